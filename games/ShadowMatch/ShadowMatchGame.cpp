/*
 * Runs one stage of the game on top of GameFlow: Start() prepares the praise panels and sounds and
 * counts the stage's animals by name. The animals then report drops through
 * IncreaseObjectFinished(), which advances the ShadowStage and, at the last one, locks the stage
 * and shows praise or the winner show. The count is fixed at the start, so animals added to the
 * stage later would not be included.
 */
#include "games/ShadowMatch/ShadowMatchGame.h"

#include "games/StageCounter.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"
#include "platform/ui/ControlGroup.h"

const std::array<const char*, 6> ShadowMatchGame::kGirlPraiseClips = {
    "/Girl/TalkYay",      "/Girl/TalkSuper",  "/Girl/TalkWow",
    "/Girl/TalkGood job", "/Girl/TalkHooray", "/Girl/TalkClever"};

void ShadowMatchGame::Start() {
    likes = {};
    // A panel that is not found leaves its entry null, which the praise step and HideStagePanels()
    // both allow for.
    for (std::size_t c = 0; c < likes.size(); ++c)
        if (rt::SceneObject* like = Require(c == 0 ? "LikeBoy" : "LikeGirl")) {
            likes[c] = like->ref();
            like->SetActive(false);
        }
    StartFlow();
    // Emptied first so that another Start() does not add the clips twice.
    winnerGirlTalkARSound.clear();
    for (const char* clip : kGirlPraiseClips) winnerGirlTalkARSound.push_back(LoadGameSound(clip));

    // Read after StartFlow() has run. Without a stage there is nothing to count, so the game is
    // abandoned here.
    rt::SceneObject* shown = currentStage.get();
    if (!shown) {
        Abandon("no active object \"Stage_" + std::to_string(StageCounter::StageIndex) +
                "\" under \"" + sceneObject().name() + "\"");
        return;
    }
    std::vector<std::string> names;
    for (const auto& child : shown->children()) names.push_back(child->name());
    stage = ShadowStage(CountShadowItems(names));
    // With an amount of 0, Place() would compare 1, 2 and so on with 0 and not report a win.
    if (stage.objectAmount > 0) return;
    // A stage without animals cannot be won.
    PassOver("\"" + shown->name() + "\" has no animals (children named \"Object...\")");
}

void ShadowMatchGame::IncreaseObjectFinished() {
    // With three animals the first two calls get false and end at the step sound; the third makes
    // Counter equal objectAmount and goes on.
    if (!stage.Place()) {
        SetAndPlay(goodStepSound);
        return;
    }
    // The stage is done: its animals stop reacting.
    if (rt::SceneObject* shown = currentStage.get()) {
        auto* group = shown->GetComponent<rt::ControlGroup>();
        // Added when the stage has no group of its own, so layouts need not provide one.
        if (!group) group = shown->AddComponent<rt::ControlGroup>();
        group->interactable = false;
    }
    // Must be 0 or 1: it indexes likes, and 1 - c is the other character.
    const int c = runtime().random().Range(0, 2);
    if (IsLastStage()) {
        StartRoutine(WinnerShow());
        return;
    }
    // A character missing from the layout leaves the other one to praise.
    rt::SceneObject* like = likes[std::size_t(c)].get();
    if (!like) like = likes[std::size_t(1 - c)].get();
    // With neither panel there would be no button to go on with, so the next stage starts at once.
    if (!like) {
        NextStage();
        return;
    }
    like->SetActive(true);
    PlayRandomOnce(c == 1 ? winnerGirlTalkARSound : winnerTalkARSound);
    PlayOnce(winnerSound[0]);
}

void ShadowMatchGame::PlayFailStepSound() {
    PlayOnce(failStepSound);
}

void ShadowMatchGame::PlayStartDragSound() {
    SetAndPlay(startDraggingSound);
}

void ShadowMatchGame::HideStagePanels() {
    for (const rt::Ref<rt::SceneObject>& like : likes)
        if (rt::SceneObject* shown = like.get()) shown->SetActive(false);
}

void ShadowMatchGame::Describe(rt::TypeBuilder<ShadowMatchGame>& t) {
    DescribeFlow(t, kShadowMatchRules);
    t.Handler("PlayFailStepSound", &ShadowMatchGame::PlayFailStepSound)
        .Handler("PlayStartDragSound", &ShadowMatchGame::PlayStartDragSound);
}
