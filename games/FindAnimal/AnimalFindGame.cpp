/*
 * Builds and runs one stage per scene load. Start finds the labels and the button parent, runs the
 * shared flow, then fills the buttons from ChooseFindAnswers and has the asked name spoken. Each
 * button's object is renamed to its animal's key, and a tap is judged by comparing that name with
 * the key held in stage. A right tap starts NextStage, which raises the stage index and reloads
 * the scene or, on the last stage, runs the winner show. AnimalHistoryAsked is static and outlives
 * the reloads, so later stages can prefer animals not asked yet.
 */
#include "games/FindAnimal/AnimalFindGame.h"

#include <algorithm>

#include "foundation/Language.h"
#include "foundation/Utility.h"
#include "games/StageCounter.h"
#include "platform/Device.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Sound.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// Must not exceed the size of randIndexes and choosenSprites, which SetUpAnswers indexes by
// button.
constexpr int kAnswers = 4;
// Seconds between the fade-ins of two answers.
constexpr float kFadeStep = 0.3f;
}  // namespace

void AnimalFindGame::Start() {
    for (auto [path, label] : {std::pair{"AnimalName", &animalNameText},
                               std::pair{"AnimalNameShadow", &animalNameShadowText}})
        if (rt::SceneObject* object = Require(path)) {
            if (auto* text = object->GetComponent<rt::Text>()) {
                *label = text->ref<rt::Text>();
            } else {
                // Built by appending: GCC 12 at -O3 warns falsely of
                // overlapping copies in "\"" + std::string(path).
                std::string message = "\"";
                message += path;
                Error(message += "\" has no text label");
            }
        }
    if (rt::SceneObject* buttons = Require("ChooseAnimal")) chooseAnimal = buttons->ref();
    // StartFlow comes first because it sets source, through which the speech started by
    // SetUpAnswers is played.
    StartFlow();
    SetUpAnswers();
}

std::vector<rt::Asset<rt::Picture>> AnimalFindGame::PicturesOf(const std::string& key) {
    const std::string folder = animalViewPath + "/" + key;
    std::vector<rt::Asset<rt::Picture>> pictures = runtime().resources().LoadAllPictures(folder);
    if (pictures.empty()) Error("no pictures in \"" + folder + "\"; the animal is left out");
    return pictures;
}

void AnimalFindGame::SetUpAnswers() {
    rt::SceneObject* buttons = chooseAnimal.get();
    if (!buttons) {
        Abandon("no answer buttons");
        return;
    }
    // With three buttons count is 3, the error below is logged and the stage is still played; with
    // none count is 0, no answers come back and the game is abandoned.
    const int count = std::min(buttons->childCount(), kAnswers);
    if (buttons->childCount() != kAnswers)
        Error("\"ChooseAnimal\" has " + std::to_string(buttons->childCount()) +
              " answer buttons instead of " + std::to_string(kAnswers));
    FindChoice choice = ChooseFindAnswers(
        Utility::NamesEnToEnKeys(), AnimalHistoryAsked,
        [this](const std::string& key) { return PicturesOf(key); }, runtime().random(), count);
    if (choice.answers.empty()) {
        Abandon("no animal to ask");
        return;
    }
    if (choice.reusedAsked)
        runtime().log().Warning(std::string(rules().component) + ": fewer than " +
                                std::to_string(count) +
                                " animals not asked yet have pictures; answers asked before "
                                "fill up the stage");

    for (int k = 0; k < buttons->childCount(); ++k) {
        rt::SceneObject* button = buttons->GetChild(k);
        // Buttons beyond the four, or beyond the animals there are, stay hidden.
        if (k >= int(choice.answers.size())) {
            button->SetActive(false);
            continue;
        }
        const FindAnswer& answer = choice.answers[std::size_t(k)];
        randIndexes[std::size_t(k)] = answer.position;
        choosenSprites[std::size_t(k)] = answer.picture;
        // AnimalButton_Clicked reads this name back as the answer, so it has to be exactly the
        // key.
        button->SetName(answer.key);
        if (auto* image = button->GetComponent<rt::Image>()) {
            image->SetPicture(answer.picture);
            // The picture starts transparent, and FadeImage is given a later time for each button:
            // 0, 0.3, 0.6 and 0.9 s.
            image->SetColor({1, 1, 1, 0});
            StartRoutine(Utility::FadeImage(*image, kFadeStep * float(k)));
        } else {
            Error("answer button " + std::to_string(k) + " has no picture");
        }
    }

    const std::string& key = choice.answers[std::size_t(choice.asked)].key;
    const std::string written = Language::DisplayName(runtime().resources(), key);
    for (const rt::Ref<rt::Text>& label : {animalNameText, animalNameShadowText})
        if (rt::Text* text = label.get()) text->SetText(written);
    stage = FindAnimalStage(key);
    // Recorded when asked, not when answered. The other animals on screen are not added, so a
    // later stage can still ask them as fresh ones.
    AnimalHistoryAsked.push_back(key);
    SetSounds(key);
}

void AnimalFindGame::SetSounds(const std::string& animalName) {
    const std::string folder = animalSoundPath + "/" + animalName;
    // Cleared first, so that a folder without a match ends in the error below and not with the
    // clip of an earlier call.
    animalSound = nullptr;
    // The animal's own sound is the last of its folder whose name starts "Sound-".
    for (rt::Asset<rt::SoundClip>& clip : runtime().resources().LoadAllSounds(folder))
        if (clip->name.rfind("Sound-", 0) == 0) animalSound = clip;
    if (!animalSound) Error("no \"Sound-\" clip in \"" + folder + "\"");
    nameSound = LoadSound(pathAnimalNamesSoundsToImport + "/" + animalName);
    StartRoutine(AutoPlayNameAndSound());
}

// Play replaces the source's clip, so the sound may only start once the name has ended; the loop
// checks for that every 0.1 s. Without a source the loop is skipped.
rt::Routine AnimalFindGame::AutoPlayNameAndSound() {
    co_await rt::WaitForSeconds{0.3f};
    SetAndPlay(nameSound);
    while (source && source->isPlaying()) co_await rt::WaitForSeconds{0.1f};
    co_await rt::WaitForSeconds{0.2f};
    SetAndPlay(animalSound);
}

void AnimalFindGame::ShowMark(rt::SceneObject& button, const char* mark) {
    rt::SceneObject* object = button.Find(mark);
    auto* image = object ? object->GetComponent<rt::Image>() : nullptr;
    if (image)
        image->SetColor(rt::Color::White());
    else
        Error("answer \"" + button.name() + "\" has no \"" + mark + "\" picture");
}

// One handler serves all the answer buttons, so the tapped one is taken from the event system's
// selection; with nothing selected the tap is dropped.
void AnimalFindGame::AnimalButton_Clicked() {
    rt::SceneObject* button = runtime().events().currentSelectedGameObject();
    if (!button) return;
    switch (stage.Answer(button->name())) {
        case FindAnimalStage::Tap::Ignored:
            return;
        case FindAnimalStage::Tap::Right:
            // Asked after Answer has recorded the right tap, which EarnsPraise requires. After an
            // earlier wrong tap only the winner sound is played.
            if (stage.EarnsPraise()) PlayRandomOnce(winnerTalkARSound);
            PlayOnce(winnerSound[0]);
            ShowMark(*button, "Right");
            StartRoutine(NextStage());
            return;
        case FindAnimalStage::Tap::Wrong:
            PlayOnce(looser);
            runtime().device().Vibrate();
            ShowMark(*button, "Wrong");
            if (auto* control = button->GetComponent<rt::Button>()) control->SetInteractable(false);
            return;
    }
}

// Hides GameFlow::NextStage, which is not virtual, so a call made inside GameFlow still runs the
// base version, without this wait.
rt::Routine AnimalFindGame::NextStage() {
    if (IsLastStage()) {
        co_await WinnerShow();
        co_return;
    }
    // Raised only after the last-stage test: with ten stages, a win at index 9 makes it 10 and
    // reloads, and a win at index 10 goes to the winner show.
    ++StageCounter::StageIndex;
    co_await rt::WaitForSeconds{rules().stageWonWait};
    LoadStageScene();
}

void AnimalFindGame::Describe(rt::TypeBuilder<AnimalFindGame>& t) {
    // These rules have neither a won-stage panel nor a replay, so DescribeFlow binds no NextStage
    // or ReplayGame handler.
    DescribeFlow(t, kAnimalFindRules);
    t.Field("animalViewPath", &AnimalFindGame::animalViewPath)
        .Field("animalSoundPath", &AnimalFindGame::animalSoundPath)
        .Field("pathAnimalNamesSoundsToImport", &AnimalFindGame::pathAnimalNamesSoundsToImport)
        .Handler("AnimalButton_Clicked", &AnimalFindGame::AnimalButton_Clicked);
}
