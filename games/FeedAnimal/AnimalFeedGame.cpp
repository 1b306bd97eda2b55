/*
 * Runs one stage of the feeding game. Start gathers the scene objects and clips, then
 * SetRandAnimal draws an unused record, waits for its pictures, shows the animal, has
 * SetFoodInView fill the three slots and ends with the spoken name in hungryDelay. AnimalChosen is
 * process-wide, so the records used up carry over from stage to stage, while the pictures of the
 * current stage live in members that the later steps read. A right food leads to ShowAnimalResult
 * and ShowStageWinner.
 */
#include "games/FeedAnimal/AnimalFeedGame.h"

#include <utility>

#include "foundation/Language.h"
#include "foundation/Utility.h"
#include "games/FeedAnimal/AnimalFood.h"
#include "games/FeedAnimal/FeedAnimalModel.h"
#include "games/OptionDrop.h"
#include "games/StageCounter.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// Seconds from the start to the animal's name, and from the win to the praise.
constexpr float kNameDelay = 0.5f;
constexpr float kPraiseDelay = 0.5f;
// How often the name is looked at to see whether it has ended.
constexpr float kNamePoll = 0.2f;

// A picture on `object`'s image; none hides the image (a white box otherwise).
void ShowPicture(rt::SceneObject& object, const rt::Asset<rt::Picture>& picture) {
    if (auto* image = object.GetComponent<rt::Image>()) {
        image->SetPicture(picture);
        image->SetEnabled(picture != nullptr);
    }
}
}  // namespace

const std::array<const char*, 3> AnimalFeedGame::kPraiseClips = {"/TalkAmazing", "/TalkExcellent",
                                                                 "/Talkgreat_05"};
const std::array<const char*, 5> AnimalFeedGame::kThanksClips = {
    "/Delicious", "/Delicious1", "/TalkThank You", "/TalkThanks", "/TalkYes"};
const std::array<const char*, 4> AnimalFeedGame::kHungryClips = {"/feedme", "/hungry2", "/hungry3",
                                                                 "/hungry4"};

void AnimalFeedGame::Start() {
    for (auto [path, found] :
         {std::pair{"Food_1", &food_1}, std::pair{"Food_2", &food_2}, std::pair{"Food_3", &food_3},
          std::pair{"AnimalInView", &animalInView}, std::pair{"AnimalFoods", &animalFoods},
          std::pair{"NextStage", &nextStage}})
        if (rt::SceneObject* object = Require(path)) *found = object->ref();
    if (rt::SceneObject* panel = nextStage.get()) panel->SetActive(false);
    StartFlow();
    // Cleared after StartFlow, so that the list holds just this game's eight clips: three of
    // praise and five of thanks.
    winnerTalkARSound.clear();
    for (const char* clip : kPraiseClips) winnerTalkARSound.push_back(LoadGameSound(clip));
    for (const char* clip : kThanksClips)
        winnerTalkARSound.push_back(LoadSound(SFXPathThanks + clip));
    hungryTalkSound.clear();
    for (const char* clip : kHungryClips)
        hungryTalkSound.push_back(LoadSound(SFXPathHungry + clip));

    // A missing next-stage panel is no reason to stop, since ShowStageWinner copes without it. The
    // other five are used below without further checks.
    if (!food_1 || !food_2 || !food_3 || !animalInView || !animalFoods) {
        Abandon("the stage lacks its animal or its foods");
        return;
    }
    StartRoutine(SetRandAnimal());
}

rt::Routine AnimalFeedGame::SetRandAnimal() {
    rt::SceneObject& records = *animalFoods;
    // Checked on the first stage only, so a short layout is reported once in a game and not on
    // every stage.
    if (StageCounter::StageIndex == 1 && records.childCount() < StageCount)
        Error("\"AnimalFoods\" has " + std::to_string(records.childCount()) + " records for " +
              std::to_string(StageCount) + " stages");
    for (;;) {
        const int k = ChooseFeedRecord(records.childCount(), AnimalChosen, runtime().random());
        // A negative index means that no unused record is left, which is the only way out of the
        // loop without an animal.
        if (k < 0) {
            Abandon("every record of \"AnimalFoods\" was fed in this game already");
            co_return;
        }
        rt::SceneObject& child = *records.GetChild(k);
        // Marked before the record is examined. One that is left out below therefore counts as
        // used too; otherwise the loop could draw the same unusable record again and again.
        AnimalChosen[k] = child.name();
        AnimalFood* record = child.GetComponent<AnimalFood>();
        if (record) {
            // Only the record drawn is asked for its pictures; the others stay unloaded.
            record->RequestPictures();
            if (!record->PicturesReady()) {
                // In the window: nothing of the stage shows until its pictures do.
                ShowPicture(*animalInView, nullptr);
                for (rt::SceneObject* slot : {food_1.get(), food_2.get(), food_3.get()})
                    ShowPicture(*slot, nullptr);
                while (!record->PicturesReady()) co_await rt::NextFrame{};
            }
        }
        // The getters come after the wait, once the pictures can be taken. A record needs at least
        // its animal and the right food to be played; wrong foods and the fed picture may be
        // lacking.
        if (!record || !record->GetAnimal() || !record->GetFood_1()) {
            Error("\"AnimalFoods/" + child.name() +
                  "\" has no AnimalFood with an animal and its food; left out");
            continue;
        }
        AnimalPicture = record->GetAnimal();
        AnimalResult = record->GetAnimalResult();
        if (!AnimalResult) {
            Error("\"AnimalFoods/" + child.name() + "\" has no fed picture");
            // Falling back to the hungry picture leaves the animal visible after the meal; a null
            // one would make ShowPicture hide it.
            AnimalResult = AnimalPicture;
        }
        ShowPicture(*animalInView, AnimalPicture);
        SetFoodInView(*record);
        break;
    }
    co_await hungryDelay();
}

void AnimalFeedGame::SetFoodInView(AnimalFood& record) {
    // The right food takes index 0 and the wrong ones follow. A record with two wrong foods gives
    // a list of 3, is reported as "2 wrong foods of 4" and passes 2 to ChooseOptions.
    CorrectFood = record.GetFood_1();
    std::vector<rt::Asset<rt::Picture>> foods{CorrectFood};
    for (const rt::Asset<rt::Picture>& wrong : record.WrongFoods()) foods.push_back(wrong);
    if (foods.size() < 5)
        Error("\"" + record.sceneObject().path() + "\" has " + std::to_string(foods.size() - 1) +
              " wrong foods of 4");
    const std::vector<int> shown = ChooseOptions(int(foods.size()) - 1, runtime().random());
    const std::array<rt::SceneObject*, 3> slots{food_1.get(), food_2.get(), food_3.get()};
    // The numbers in shown are indexes into foods. If only two come back, Food_1 and Food_2 are
    // filled and Food_3 is switched off.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A slot left over by a record short of foods stays hidden.
        slots[i]->SetActive(i < shown.size());
        if (i < shown.size()) ShowPicture(*slots[i], foods[std::size_t(shown[i])]);
    }
}

rt::Routine AnimalFeedGame::hungryDelay() {
    co_await rt::WaitForSeconds{kNameDelay};
    // One key, taken from the picture's name, leads to both the written name and the spoken clip.
    // If it has no display name the routine stops, so the animal is neither named nor heard asking
    // for food.
    const std::string key = FeedAnimalKey(AnimalPicture->name);
    const std::string written = Language::DisplayName(runtime().resources(), key);
    if (written.empty()) {
        Error("the animal picture \"" + AnimalPicture->name +
              "\" does not begin with an animal's name");
        co_return;
    }
    if (rt::SceneObject* label = Require("AnimalNameText"))
        if (auto* text = label->GetComponent<rt::Text>()) text->SetText(written);
    // SetAndPlay cuts off whatever is playing, so the hungry words have to wait until the name has
    // ended. Looking every 0.2 s adds at most about that much silence.
    PlaySound(SFXPathAnimalsNames + "/" + key);
    while (source && source->isPlaying()) co_await rt::WaitForSeconds{kNamePoll};
    if (FeedHungryOn(StageCounter::StageIndex))
        SetAndPlay(
            hungryTalkSound[std::size_t(runtime().random().Range(0, int(hungryTalkSound.size())))]);
}

void AnimalFeedGame::PlaySound(const std::string& soundNamePath) {
    SetAndPlay(LoadSound(soundNamePath));
}

void AnimalFeedGame::ShowAnimalResult() {
    // Nothing is drawn if the animal's object is gone by the time the food is eaten.
    if (rt::SceneObject* animal = animalInView.get()) ShowPicture(*animal, AnimalResult);
}

rt::Routine AnimalFeedGame::ShowStageWinner() {
    co_await rt::WaitForSeconds{kPraiseDelay};
    // The spoken praise depends on the stage number, but the winner sound after it plays on every
    // won stage.
    if (FeedPraiseOn(StageCounter::StageIndex)) PlayRandomOnce(winnerTalkARSound);
    PlayOnce(winnerSound[0]);
    // The last stage hands over to the winner show and never reaches the panel.
    if (IsLastStage()) {
        co_await WinnerShow();
        co_return;
    }
    co_await rt::WaitForSeconds{rules().stageWonWait};
    rt::SceneObject* panel = nextStage.get();
    // With no panel to tap, the next stage is opened directly.
    if (!panel) {
        NextStage();
        co_return;
    }
    panel->SetActive(true);
    // As last sibling the panel is drawn above the others under its parent.
    panel->SetAsLastSibling();
}

void AnimalFeedGame::Describe(rt::TypeBuilder<AnimalFeedGame>& t) {
    DescribeFlow(t, kAnimalFeedRules);
    t.Field("SFXPathThanks", &AnimalFeedGame::SFXPathThanks)
        .Field("SFXPathHungry", &AnimalFeedGame::SFXPathHungry)
        .Field("SFXPathAnimalsNames", &AnimalFeedGame::SFXPathAnimalsNames);
}
