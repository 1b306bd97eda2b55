/*
 * Runs the steps the games have in common, steered by the GameRules row given to the constructor.
 * StartFlow fills the references and clips that the playing and winning methods read, so it has to
 * run before them. A stage lasts for one scene load: NextStage raises the static
 * StageCounter::StageIndex and reloads, and StartFlow in the new scene reads that index again.
 * Missing objects are logged and leave empty references, which the later methods test before use.
 * After the last stage WinnerShow and delayVideo lead back to the games menu.
 */
#include "games/GameFlow.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "foundation/BGMusic.h"
#include "foundation/PlayerPrefsData.h"
#include "foundation/Utility.h"
#include "games/StageCounter.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Sound.h"

namespace {

bool IsDigit(char c) {
    // A plain char may be negative for bytes beyond ASCII, and isdigit is undefined for such
    // values, hence the cast.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The first run of digits of `name` as a number; -1 when there is none or
// it is too long to be a stage number.
int FirstNumber(std::string_view name) {
    const std::string digits = FirstDigitRun(name);
    int value = -1;
    // A run too large for int is reported through ec, so it gives -1 like a name without digits;
    // "Stage_12" gives 12.
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return digits.empty() || read.ec != std::errc() ? -1 : value;
}

const std::string kStagePrefix = "Stage_";

}  // namespace

// Each entry is appended to SFXPath as written, capitals and spaces included, so it has to match
// its clip's name.
const std::array<const char*, 18> GameFlow::kPraiseClips = {
    "/TalkAmazing",       "/TalkExcellent",  "/Talkexellent_04", "/TalkBravo1",
    "/Talkgood_04",       "/TalkBrilliant1", "/Talkgreat_05",    "/TalkWell done",
    "/TalkWell played 2", "/TalkFantastic",  "/TalkIncredible",  "/TalkAwesome",
    "/TalkBravo",         "/TalkBrilliant",  "/TalkExcellent1",  "/TalkFantastic1",
    "/TalkIncredible1",   "/TalkAmazing1"};

std::string FirstDigitRun(std::string_view name) {
    auto begin = std::find_if(name.begin(), name.end(), IsDigit);
    auto end = std::find_if_not(begin, name.end(), IsDigit);
    return std::string(begin, end);
}

// rules_ is a reference, so the row passed in must outlive the game, as the namespace-scope tables
// do.
GameFlow::GameFlow(const GameRules& rules) : StageCount(rules.stageCount), rules_(rules) {}

bool GameFlow::IsLastStage() const {
    const StageCounter* shown = counter.get();
    const int stages = shown ? shown->StagesCount : StageCount;
    // An index past the count also ends the game, so a stage number that overshoots cannot lead on
    // to further stages.
    return StageCounter::StageIndex >= stages;
}

void GameFlow::Error(const std::string& message) {
    runtime().log().Error(std::string(rules_.component) + ": " + message);
}

void GameFlow::Abandon(const std::string& message) {
    Error(message + "; back to the games menu");
    Utility::LoadUnloadScene(*this, "GamesMainMenu");
}

void GameFlow::PassOver(const std::string& message) {
    // This test ends a run of unplayable stages: each pass raises the index by one until the last
    // stage is reached.
    if (IsLastStage()) {
        Abandon(message);
        return;
    }
    Error(message + "; on to the next");
    NextStage();
}

rt::SceneObject* GameFlow::Require(const std::string& path) {
    rt::SceneObject* object = runtime().tree().Find(path);
    if (!object)
        Error("the scene \"" + runtime().scenes().activeSceneName() + "\" has no object \"" + path +
              "\"");
    return object;
}

rt::Asset<rt::SoundClip> GameFlow::LoadSound(const std::string& path) {
    rt::Asset<rt::SoundClip> clip = runtime().resources().LoadSound(path);
    if (!clip) Error("no sound \"" + path + "\"");
    return clip;
}

rt::Asset<rt::SoundClip> GameFlow::LoadGameSound(const std::string& suffix) {
    return LoadSound(SFXPath + suffix);
}

void GameFlow::StartFlow() {
    // With a count of 0, IsLastStage would already hold at index 0 and the first win would end the
    // game.
    if (StageCount < 1) {
        Error("StageCount " + std::to_string(StageCount) + " is not a number of stages; using " +
              std::to_string(rules_.stageCount));
        StageCount = rules_.stageCount;
    }
    if (auto* own = sceneObject().GetComponent<rt::SoundSource>())
        source = own->ref<rt::SoundSource>();
    else
        Error("no SoundSource on \"" + sceneObject().name() + "\"; the game is silent");
    if (rules_.volumeFromSettings && source) Utility::SetupVolume(*source);

    if (rt::SceneObject* found = Require("Winner")) {
        winner = found->ref();
        found->SetActive(false);
    }
    // The counter shows the stages already done.
    if (auto* found = runtime().tree().FindObjectOfType<StageCounter>(true)) {
        counter = found->ref<StageCounter>();
        // Copied after the correction above, because IsLastStage prefers the counter's number to
        // the field once a counter is found.
        found->StagesCount = StageCount;
        found->ShowPreviousCounter();
    } else {
        Error("the scene has no StageCounter");
    }

    // Pairs a GameSound bit with the field it fills. clip is a reference, so the assignment in the
    // loop sets the game's own member; with only kLooser set, just "/Looser" is loaded.
    struct Optional {
        GameSound bit;
        rt::Asset<rt::SoundClip>& clip;
        const char* suffix;
    };
    for (const Optional& sound : {Optional{kGoodStep, goodStepSound, "/GoodStep"},
                                  Optional{kFailStep, failStepSound, "/FailStep"},
                                  Optional{kStartDragging, startDraggingSound, "/StartDragging"},
                                  Optional{kLooser, looser, "/Looser"}})
        if (rules_.sounds & sound.bit) sound.clip = LoadGameSound(sound.suffix);
    winGame = LoadGameSound("/WinGame");
    winnerSound = {LoadGameSound("/Winner1"), LoadGameSound("/Winner2")};
    if (rules_.sharedPraise) {
        winnerTalkARSound.clear();
        for (const char* clip : kPraiseClips) winnerTalkARSound.push_back(LoadGameSound(clip));
    }

    if (rules_.stageObjects) SwitchStages();
    if (rules_.ownMusic && !PlayerPrefsData::Of(*this).GetMusicMute()) StartRoutine(BGSoundPlay());
}

void GameFlow::SwitchStages() {
    // Children are matched by number, so at index 3 both "Stage_3" and "Stage_03" are switched on.
    // A child without a number reads as -1.
    for (const auto& child : sceneObject().children())
        if (child->name().rfind(kStagePrefix, 0) == 0)
            child->SetActive(FirstNumber(child->name()) == StageCounter::StageIndex);
    const std::string name = kStagePrefix + std::to_string(StageCounter::StageIndex);
    rt::SceneObject* found = nullptr;
    // Runs after the switching, since only an object active in the hierarchy is accepted. The
    // whole tree is searched for the exact name and the first match is kept.
    runtime().tree().VisitObjects([&](rt::SceneObject& object) {
        if (!found && object.name() == name && object.activeInHierarchy()) found = &object;
    });
    currentStage = found ? found->ref() : rt::Ref<rt::SceneObject>();
}

rt::Routine GameFlow::BGSoundPlay() {
    co_await rt::NextFrame{};
    // StartFlow starts this routine only when ownMusic is set; a null pointer could not be turned
    // into the suffix string.
    BGMusic = LoadGameSound(rules_.ownMusic);
    PlayOnce(BGMusic);
}

void GameFlow::PlayOnce(const rt::Asset<rt::SoundClip>& clip) {
    if (rt::SoundSource* audio = source.get()) audio->PlayOneShot(clip);
}

void GameFlow::SetAndPlay(const rt::Asset<rt::SoundClip>& clip) {
    if (rt::SoundSource* audio = source.get()) audio->Play(clip);
}

void GameFlow::PlayRandomOnce(const std::vector<rt::Asset<rt::SoundClip>>& clips) {
    if (clips.empty()) return;
    PlayOnce(clips[std::size_t(runtime().random().Range(0, int(clips.size())))]);
}

rt::Routine GameFlow::WinnerShow() {
    co_await rt::WaitForSeconds{rules_.winnerShowWait};
    HideStagePanels();
    if (rt::SceneObject* stage = currentStage.get()) stage->SetActive(false);
    // Stopped before the two clips below are played, so that it cuts off the stage's sounds and
    // not the winner's.
    if (rt::SoundSource* audio = source.get()) audio->Stop();
    // The leading :: names the global BGMusic, not the member clip of the same name.
    if (rules_.stopsMusicPlayer) ::BGMusic::StopMusic();
    if (rt::SceneObject* shown = winner.get()) {
        shown->SetActive(true);
        shown->SetAsLastSibling();
    }
    PlayOnce(winnerSound[1]);
    PlayOnce(winGame);
    // Started as a routine of its own, so a caller awaiting WinnerShow continues once the winner
    // is shown and does not wait for the menu.
    StartRoutine(delayVideo());
}

rt::Routine GameFlow::delayVideo() {
    co_await rt::WaitForSeconds{rules_.delayVideoSeconds};
    Utility::LoadUnloadScene(*this, "GamesMainMenu");
}

void GameFlow::LoadStageScene() {
    Utility::LoadUnloadScene(*this,
                             rules_.scene ? rules_.scene : runtime().scenes().activeSceneName());
}

void GameFlow::BackButton_Clicked() {
    Utility::LoadUnloadScene(*this, "GamesMainMenu");
}

void GameFlow::NextStage() {
    // IsReplay is static and survives the reload; left set after a replay, it would carry over
    // into the next stage.
    if (rules_.clearsReplayOnNext) StageCounter::IsReplay = false;
    ++StageCounter::StageIndex;
    LoadStageScene();
}

void GameFlow::PlayLoserSound() {
    PlayOnce(looser);
}

void GameFlow::ReplayGame() {
    // StageIndex is left alone, so the reload builds the same stage, with the flag marking it as a
    // replay.
    StageCounter::IsReplay = true;
    LoadStageScene();
}
