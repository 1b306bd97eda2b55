/*
 * Runs one stage of the benefit game, from loading its record to the step onward. Start finds the
 * scene objects and starts SetTheView, which picks the record by StageIndex, waits for its
 * pictures, fills the three slots and ends with the product's name. CorrectAnimal and
 * AnimalResults carry the stage's data from there to the options and to the result show. A right
 * drop runs ShowStageWinner, which opens the results, and taps then step through them by
 * resultImageIndex.
 */
#include "games/AnimalBenefit/AnimalBenefitGame.h"

#include <array>
#include <utility>

#include "foundation/Language.h"
#include "games/AnimalBenefit/AnimalBenefit.h"
#include "games/OptionDrop.h"
#include "games/StageCounter.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// Seconds from the start to the product's name.
constexpr float kNameDelay = 0.4f;

// A picture on `object`'s image; none hides the image (a white box otherwise).
void ShowPicture(rt::SceneObject* object, const rt::Asset<rt::Picture>& picture) {
    // The object may be null, since callers pass on lookups that can fail; the call then does
    // nothing.
    if (auto* image = object ? object->GetComponent<rt::Image>() : nullptr) {
        image->SetPicture(picture);
        image->SetEnabled(picture != nullptr);
    }
}
}  // namespace

void AnimalBenefitGame::Start() {
    for (auto [path, found] :
         {std::pair{"Animal_1", &animal_1}, std::pair{"Animal_2", &animal_2},
          std::pair{"Animal_3", &animal_3}, std::pair{"BenefitInView", &benefitInView},
          std::pair{"NextStage", &nextStage}})
        if (rt::SceneObject* object = Require(path)) *found = object->ref();
    if (rt::SceneObject* panel = nextStage.get()) panel->SetActive(false);
    StartFlow();
    // The next-stage panel is not demanded here, because ShowStageWinner can go on without it. The
    // other four are: SetTheView uses the slots without checking them again.
    if (!animal_1 || !animal_2 || !animal_3 || !benefitInView) {
        Abandon("the stage lacks its product or its animals");
        return;
    }
    StartRoutine(SetTheView());
}

rt::Routine AnimalBenefitGame::SetTheView() {
    // On stage 3 this looks for "AnimalBenefit (3)", so the layout's object names must match to
    // the letter.
    const std::string name = "AnimalBenefit (" + std::to_string(StageCounter::StageIndex) + ")";
    rt::SceneObject* holder = runtime().tree().Find(name);
    AnimalBenefit* stage = holder ? holder->GetComponent<AnimalBenefit>() : nullptr;
    if (!stage) {
        Abandon("no object \"" + name + "\" with an AnimalBenefit");
        co_return;
    }
    stage->RequestPictures();
    if (!stage->PicturesReady()) {
        // In the window: nothing of the stage shows until its pictures do.
        for (rt::SceneObject* shown :
             {benefitInView.get(), animal_1.get(), animal_2.get(), animal_3.get()})
            ShowPicture(shown, nullptr);
        while (!stage->PicturesReady()) co_await rt::NextFrame{};
    }
    // This check has to follow the wait, as the pictures can be taken only once ready. The code
    // below reads the product's name without another null check.
    if (!stage->GetBenefit() || !stage->GetAnimal_1()) {
        PassOver("\"" + name + "\" has no product or no animal that gives it");
        co_return;
    }
    ShowPicture(benefitInView.get(), stage->GetBenefit());

    // The right animal sits at index 0 and the wrong ones follow, so size minus one counts the
    // wrong ones: 4 for a full record. The numbers in shown are indexes into this list.
    std::vector<rt::Asset<rt::Picture>> animals{stage->GetAnimal_1()};
    for (const rt::Asset<rt::Picture>& wrong : stage->WrongAnimals()) animals.push_back(wrong);
    if (animals.size() < 5)
        Error("\"" + name + "\" has " + std::to_string(animals.size() - 1) + " wrong animals of 4");
    const std::vector<int> shown = ChooseOptions(int(animals.size()) - 1, runtime().random());
    // BenefitOption compares a slot's picture with this one, so it has to be the same asset that
    // went into the list.
    CorrectAnimal = stage->GetAnimal_1();
    const std::vector<rt::Asset<rt::Picture>> results = stage->GetAnimalResults();
    AnimalResults.clear();
    // Null results are dropped so that no tap brings up an empty picture. With three named and one
    // lacking, the game keeps two, reports "2 result pictures of 3" and goes on.
    for (const rt::Asset<rt::Picture>& result : results)
        if (result) AnimalResults.push_back(result);
    if (AnimalResults.size() != results.size() || AnimalResults.empty())
        Error("\"" + name + "\" has " + std::to_string(AnimalResults.size()) +
              " result pictures of " + std::to_string(results.size()));

    const std::array<rt::SceneObject*, 3> slots{animal_1.get(), animal_2.get(), animal_3.get()};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A slot left over by a stage short of animals stays hidden.
        slots[i]->SetActive(i < shown.size());
        if (i < shown.size()) ShowPicture(slots[i], animals[std::size_t(shown[i])]);
    }
    co_await SetTextAndSoundView(stage->GetBenefit());
}

rt::Routine AnimalBenefitGame::SetTextAndSoundView(rt::Asset<rt::Picture> benefit) {
    co_await rt::WaitForSeconds{kNameDelay};
    // The picture's name serves both as the clip's file name and as the key of the written word,
    // so renaming a picture means renaming both.
    SetAndPlay(LoadSound(benefitSoundsPath + "/" + benefit->name));
    if (rt::SceneObject* label = Require("BenefitText"))
        if (auto* text = label->GetComponent<rt::Text>())
            text->SetText(Language::Word(runtime().resources(), benefit->name));
}

rt::Asset<rt::SoundClip> AnimalBenefitGame::ResultSound() {
    // With the default path, stage 2 plays "Sounds/Games/Benefit/Result/2".
    return LoadSound(resultSoundsPath + "/" + std::to_string(StageCounter::StageIndex));
}

rt::Routine AnimalBenefitGame::ShowStageWinner() {
    // The last stage says its result and goes to the winner show; its result pictures and the
    // next-stage panel are skipped.
    if (IsLastStage()) {
        SetAndPlay(ResultSound());
        co_await WinnerShow();
        co_return;
    }
    PlayRandomOnce(winnerTalkARSound);
    PlayOnce(winnerSound[0]);
    co_await rt::WaitForSeconds{rules().stageWonWait};
    if (!AnimalResults.empty()) {
        // Picture 0 is shown here, which is why resultImageIndex starts at 1.
        ShowPicture(Require("ResultImage"), AnimalResults[0]);
        if (rt::SceneObject* show = Require("ResultShow")) show->SetAsLastSibling();
        showingResults_ = true;
        SetAndPlay(ResultSound());
    }
    rt::SceneObject* panel = nextStage.get();
    // Without a panel there is nothing to tap, so the game moves on by itself.
    if (!panel) {
        NextStage();
        co_return;
    }
    // Just below the last child: under the result show while it shows.
    const int siblings =
        panel->parent() ? panel->parent()->childCount() : int(runtime().tree().roots().size());
    panel->SetActive(true);
    // With 8 siblings the last has index 7 and the panel gets 6.
    panel->SetSiblingIndex(siblings - 2);
}

void AnimalBenefitGame::ShowNextResultImage() {
    // The show is behind everything until a stage is won.
    if (!showingResults_) return;
    // With three result pictures the win shows 0, two taps show 1 and 2, and the third tap closes
    // the show.
    if (resultImageIndex >= int(AnimalResults.size())) {
        if (rt::SceneObject* show = Require("ResultShow")) show->SetAsFirstSibling();
        showingResults_ = false;
        return;
    }
    ShowPicture(Require("ResultImage"), AnimalResults[std::size_t(resultImageIndex++)]);
}

void AnimalBenefitGame::Describe(rt::TypeBuilder<AnimalBenefitGame>& t) {
    DescribeFlow(t, kAnimalBenefitRules);
    t.Field("benefitSoundsPath", &AnimalBenefitGame::benefitSoundsPath)
        .Field("resultSoundsPath", &AnimalBenefitGame::resultSoundsPath)
        .Handler("ShowNextResultImage", &AnimalBenefitGame::ShowNextResultImage);
}
