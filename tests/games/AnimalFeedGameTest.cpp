// The feed-the-animal game on its real scene: the animal and its foods, the
// name and the hungry words, the still foods, wrong and right foods, praise,
// the next stage, the winner show, and layouts short of records or pictures.

#include <algorithm>
#include <set>

#include "GameFixture.h"
#include "foundation/Utility.h"
#include "games/FeedAnimal/AnimalFood.h"
#include "games/FeedAnimal/FeedAnimalModel.h"
#include "platform/Resources.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Plays the feeding game in its real scene and checks pictures, sounds and timing frame by frame.
// The usual path is to set the static stage number, open the scene, wait out the still foods, drop
// a food on the animal and step to the frame where the result is due. StageIndex, AnimalChosen and
// Food::isDraggable are static and outlive a scene, so tests that loop over stages or seeds reset
// the games first unless the carry-over is what they check. A second fixture boots small
// hand-written scenes in a runtime of its own to see how the game copes with missing records and
// pictures.
class AnimalFeedGameTest : public GameFixture {
  protected:
    AnimalFeedGame& game() { return Component<AnimalFeedGame>(); }
    const rt::Picture* PictureOf(const std::string& path) {
        return Get(path).GetComponent<rt::Image>()->picture().get();
    }
    AnimalFood& Record() {
        // AnimalChosen is keyed by the record's child index under "AnimalFoods". The last key is
        // the highest one, not the latest pick, so this is sure to be the animal on show only
        // while a single animal has been chosen.
        const auto& chosen = AnimalFeedGame::AnimalChosen;
        return *Get("AnimalFoods").GetChild(chosen.rbegin()->first)->GetComponent<AnimalFood>();
    }
    // The food slot that shows the right food, and one that shows a wrong one.
    std::string RightFood() { return FoodWhere(true); }
    std::string WrongFood() { return FoodWhere(false); }
    std::string FoodWhere(bool right) {
        // Slots are told apart by picture pointer, not by name. With two wrong foods on show, the
        // first in slot order is returned, so WrongFood gives Food_2 when the right one lies in
        // Food_1.
        for (const char* food : {"Food_1", "Food_2", "Food_3"})
            if ((PictureOf(food) == game().CorrectFood.get()) == right) return food;
        // Throwing ends the test here, instead of letting it go on with a path that matches no
        // food.
        throw std::runtime_error("no such food");
    }
    // Opens the stage and waits until the foods move.
    void OpenMoving(int stage = 1) {
        // The stage must be set before the scene opens, because the game picks its sounds and its
        // ending by it.
        StageCounter::StageIndex = stage;
        Open("AnimalFeedGame");
        // The foods are still for the first 2.3 s, so 2.4 s leaves a few frames to spare.
        app.RunFor(2.4);
    }
};

TEST_F(AnimalFeedGameTest, AnAnimalWithItsRightFoodAndTwoWrongOnesAnywhere) {
    std::set<std::string> rightPlaces;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        ResetGames();
        // Each seed gives another draw after a reset, so the eight rounds are repeatable and each
        // starts with no animal chosen.
        runtime().random().Seed(seed);
        Open("AnimalFeedGame");
        ASSERT_EQ(AnimalFeedGame::AnimalChosen.size(), 1u);
        AnimalFood& record = Record();
        // Only the record shown was asked for its pictures.
        int asked = 0;
        for (const auto& child : Get("AnimalFoods").children())
            asked += child->GetComponent<AnimalFood>()->PicturesReady();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(PictureOf("AnimalInView"), record.GetAnimal().get());
        EXPECT_EQ(game().CorrectFood, record.GetFood_1());
        std::set<const rt::Picture*> wrong;
        for (const auto& food : record.WrongFoods()) wrong.insert(food.get());
        std::set<const rt::Picture*> shown;
        for (const char* food : {"Food_1", "Food_2", "Food_3"}) {
            const rt::Picture* picture = PictureOf(food);
            shown.insert(picture);
            EXPECT_TRUE(picture == record.GetFood_1().get() || wrong.count(picture)) << food;
        }
        // Three different pictures, each the right food or a listed wrong one, leave no room for a
        // wrong food shown twice. RightFood below throws if the right one is absent, which
        // completes the proof of one right and two wrong.
        EXPECT_EQ(shown.size(), 3u);
        rightPlaces.insert(RightFood());
        EXPECT_FALSE(Active("NextStage"));
        EXPECT_FALSE(Active("Winner"));
    }
    // Over eight seeds the right food must turn up in at least two slots. A game that kept it in
    // one fixed slot would pass the checks inside the loop and fail here.
    EXPECT_GT(rightPlaces.size(), 1u);
}

TEST_F(AnimalFeedGameTest, TheNameIsWrittenAndSpokenAndOnEveryFourthStageTheHungryWords) {
    // Stages 4 and 8 are multiples of four and expect the hungry words, while 1 and 3 expect the
    // name alone.
    for (int stage : {1, 3, 4, 8}) {
        ResetGames();
        StageCounter::StageIndex = stage;
        Open("AnimalFeedGame");
        const std::size_t mark = Mark();
        // At 30 frames a second, 14 frames are about 0.47 s, the last frame before the name is
        // due.
        app.RunFrames(14);
        EXPECT_EQ(Sounds(mark), std::vector<std::string>{}) << stage;
        // 0.5 s after the start.
        app.RunFrames(1);
        const std::string key = FeedAnimalKey(game().AnimalPicture->name);
        EXPECT_EQ(Sounds(mark), std::vector<std::string>{key}) << stage;
        EXPECT_EQ(Get("AnimalNameText").GetComponent<rt::Text>()->text(),
                  Utility::GetEnglishAnimalName(key));
        // Four seconds leave time for the name to end and the hungry words to start after it.
        app.RunFor(4);
        const std::vector<std::string> heard = Sounds(mark, "set");
        if (stage % 4 == 0) {
            ASSERT_EQ(heard.size(), 2u) << stage;
            const auto& hungry = AnimalFeedGame::kHungryClips;
            EXPECT_TRUE(std::any_of(hungry.begin(), hungry.end(), [&](const char* clip) {
                // The clip constants carry one leading character that the traced name lacks, so it
                // is cut off before comparing.
                return heard[1] == std::string(clip).substr(1);
            })) << heard[1];
        } else {
            EXPECT_EQ(heard.size(), 1u) << stage;
        }
    }
}

TEST_F(AnimalFeedGameTest, TheFoodsStayStillFor2Point3SecondsThenSayTheirNames) {
    Open("AnimalFeedGame");
    // The drag below takes five frames, about 0.17 s, so it ends near 2.27 s, just inside the
    // still time. The 0.2 s after it then carries the clock past 2.3 s.
    app.RunFor(2.1);
    const rt::Vector2 start = At("Food_2");
    std::size_t mark = Mark();
    Drag("Food_2", start + rt::Vector2{0, 300}, 3);
    EXPECT_EQ(At("Food_2"), start);
    EXPECT_EQ(Sounds(mark, "", "Canvas/AnimalFeedGame"), std::vector<std::string>{});
    app.RunFor(0.2);
    mark = Mark();
    // The pointer is driven by hand so that the food can be looked at while still held; a finished
    // drag would let go and send it gliding back.
    app.host().Press(start);
    app.RunFrames(1);
    app.host().MoveTo(start + rt::Vector2{0, 300});
    app.RunFrames(1);
    // The press was at the food's own position, so the food must sit exactly where the pointer is,
    // 300 units above its start.
    EXPECT_EQ(At("Food_2"), (start + rt::Vector2{0, 300}));
    EXPECT_EQ(Sounds(mark, "set"), std::vector<std::string>{PictureOf("Food_2")->name});
    app.host().Release();
    app.RunFrames(1);
}

TEST_F(AnimalFeedGameTest, AWrongFoodFlashesRedSoundsVibratesAndGlidesBack) {
    OpenMoving();
    const std::string wrong = WrongFood();
    const rt::Vector2 start = At(wrong);
    // The second attempt shows that the first left nothing behind: the food can be dragged again,
    // and gives the same sounds, colour and glide.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::size_t mark = Mark();
        Drop(wrong, "AnimalInView");
        // The name comes from picking the food up and "Looser" from the drop, so their order
        // matters.
        EXPECT_EQ(Sounds(mark), (std::vector<std::string>{PictureOf(wrong)->name, "Looser"}));
        EXPECT_EQ(Count(mark, "vibrate"), 1);
        const rt::Color red = Get(wrong).GetComponent<rt::Image>()->color();
        EXPECT_EQ(red.r, 1);
        // The bound is not zero because the fade back to white may already have taken a step; one
        // frame of fifteen is about 0.07.
        EXPECT_LT(red.g, 0.1f);
        // Half a second: home on the fifteenth frame, the drop's own
        // included, and white again on the next.
        app.RunFrames(13);
        EXPECT_GT((At(wrong) - start).Length(), 1);
        app.RunFrames(1);
        EXPECT_LT((At(wrong) - start).Length(), 1e-3);
        EXPECT_LT(Get(wrong).GetComponent<rt::Image>()->color().g, 1);
        app.RunFrames(1);
        EXPECT_EQ(Get(wrong).GetComponent<rt::Image>()->color(), rt::Color::White());
    }
    EXPECT_FALSE(Active("NextStage"));
}

TEST_F(AnimalFeedGameTest, AFoodBesideTheAnimalOnlyGlidesBack) {
    OpenMoving();
    const rt::Vector2 start = At("Food_1");
    const std::size_t mark = Mark();
    // A drop 200 units above the slot misses the animal, so picking the food up gives its name but
    // the drop gives neither "Looser" nor a vibration.
    Drag("Food_1", start + rt::Vector2{0, 200});
    EXPECT_EQ(Sounds(mark), std::vector<std::string>{PictureOf("Food_1")->name});
    EXPECT_EQ(Count(mark, "vibrate"), 0);
    app.RunFor(0.5);
    EXPECT_LT((At("Food_1") - start).Length(), 1e-3);
}

TEST_F(AnimalFeedGameTest, TheRightFoodIsEatenAndPraiseFollowsOnEvenStages) {
    // Stage 1 expects the winner sound alone and stage 2 a praise clip before it, so one odd and
    // one even stage cover both cases.
    for (int stage : {1, 2}) {
        ResetGames();
        OpenMoving(stage);
        const std::string right = RightFood(), wrong = WrongFood();
        // The expected fed picture comes from the record on show, which Record can find because
        // the reset left only this stage's animal chosen.
        const rt::Picture* fed = Record().GetAnimalResult().get();
        Drop(right, "AnimalInView");
        EXPECT_FALSE(Get(right).GetComponent<rt::Image>()->enabled()) << "eaten";
        EXPECT_EQ(PictureOf("AnimalInView"), fed);
        // The flag is static and shared by the foods, so winning with one of them stops the others
        // too.
        EXPECT_FALSE(Food::isDraggable);
        // The other foods are still now.
        const rt::Vector2 still = At(wrong);
        // Marked before the drag, so the silence checked below also proves that a still food does
        // not say its name. The drag's five frames and the nine after it make 14, and the praise
        // is due on the fifteenth.
        std::size_t mark = Mark();
        Drag(wrong, still + rt::Vector2{0, 300}, 3);
        EXPECT_EQ(At(wrong), still);
        // Praise 0.5 s after the win (the drag since took 5 frames).
        app.RunFrames(9);
        EXPECT_EQ(Sounds(mark), std::vector<std::string>{}) << stage;
        app.RunFrames(1);
        const std::vector<std::string> heard = Sounds(mark, "once");
        ASSERT_EQ(heard.size(), stage == 2 ? 2u : 1u) << stage;
        EXPECT_EQ(heard.back(), "Winner1");
        // The next-stage panel 2 s later, above everything.
        app.RunFrames(59);
        EXPECT_FALSE(Active("NextStage"));
        app.RunFrames(1);
        ASSERT_TRUE(Active("NextStage"));
        // The last sibling is drawn over the ones before it, so the panel must have been moved to
        // the end of its parent.
        EXPECT_EQ(Get("NextStage").GetSiblingIndex(), Get("NextStage").parent()->childCount() - 1);
        EXPECT_FALSE(Active("Winner"));
    }
}

TEST_F(AnimalFeedGameTest, TheNextStageFeedsAnotherAnimal) {
    OpenMoving();
    const int first = AnimalFeedGame::AnimalChosen.begin()->first;
    Drop(RightFood(), "AnimalInView");
    // The panel needs 0.5 s to the praise and 2 s more; 2.6 s passes both, so its button can be
    // tapped.
    app.RunFor(2.6);
    Tap("NextStage/NextButton");
    app.RunFrames(1);
    EXPECT_EQ(scene(), "AnimalFeedGame");
    EXPECT_EQ(StageCounter::StageIndex, 2);
    // The counter shows the stages already done, one less than the stage number.
    EXPECT_EQ(Get("Counter").GetComponent<rt::Text>()->text(), "1");
    ASSERT_EQ(AnimalFeedGame::AnimalChosen.size(), 2u);
    // The first key is still there and the size is two, so the new stage must have added a
    // different animal.
    EXPECT_TRUE(AnimalFeedGame::AnimalChosen.count(first));
    // The foods were stopped by the win: still again for the new stage.
    EXPECT_FALSE(Food::isDraggable);
}

TEST_F(AnimalFeedGameTest, TheLastStageEndsInTheWinnerShowAndTheGamesMenu) {
    OpenMoving(10);
    Drop(RightFood(), "AnimalInView");
    // Marked after the drop, so the food's own name is not among the sounds counted later.
    const std::size_t mark = Mark();
    // 0.5 s to the praise and 3 s to the winner show.
    app.RunFrames(104);
    EXPECT_FALSE(Active("Winner"));
    app.RunFrames(1);
    ASSERT_TRUE(Active("Winner"));
    EXPECT_FALSE(Active("NextStage"));
    const std::vector<std::string> heard = Sounds(mark, "once");
    // Stage 10 is even, so a praise clip comes first. Which clip it is does not matter here, so
    // the comparison below starts from the second sound.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(heard.begin() + 1, heard.end()),
              (std::vector<std::string>{"Winner1", "Winner2", "WinGame"}));
    // The winner show lasts 300 frames, 10 s, before the menu opens; the frame before that must
    // still be in the game.
    app.RunFrames(299);
    EXPECT_EQ(scene(), "AnimalFeedGame");
    app.RunFrames(1);
    EXPECT_EQ(scene(), "GamesMainMenu");
}

TEST_F(AnimalFeedGameTest, TenStagesFeedTenDifferentAnimals) {
    std::set<std::string> animals;
    // There is no reset between the rounds: the chosen animals must add up across scene loads,
    // since that is what keeps a later stage from repeating one.
    for (int stage = 1; stage <= 10; ++stage) {
        StageCounter::StageIndex = stage;
        Open("AnimalFeedGame");
        animals.insert(PictureOf("AnimalInView")->name);
    }
    EXPECT_EQ(animals.size(), 10u);
    EXPECT_EQ(AnimalFeedGame::AnimalChosen.size(), 10u);
}

TEST_F(AnimalFeedGameTest, FoodsLeftMovingMoveAtOnceInTheNextGame) {
    OpenMoving();
    // Leaving without a win is the point here: nothing stops the foods, so the static flag stays
    // true into the next game.
    Back();
    EXPECT_EQ(scene(), "GamesMainMenu");
    Tap("AnimalFeedGame");
    // One second is well short of the 2.3 s still time, so the drag below can move the food only
    // because of the flag left over.
    app.RunFor(1);
    ASSERT_EQ(scene(), "AnimalFeedGame");
    EXPECT_EQ(AnimalFeedGame::AnimalChosen.size(), 1u) << "the games menu starts a fresh game";
    const rt::Vector2 start = At("Food_1");
    Drag("Food_1", start + rt::Vector2{0, 300}, 3);
    EXPECT_NE(At("Food_1"), start);
}

// ---- broken layouts ------------------------------------------------------

class AnimalFeedInputTest : public GameFixture {
  protected:
    // A separate runtime beside the fixture's own, filled with content written by the test, so a
    // logged error can be traced to the layout it wrote.
    TestRuntime bare;
    void SetUp() override {
        GameFixture::SetUp();
        // The games menu is an empty scene. It exists so that a game that gives up has a place to
        // go, which the tests see by the active scene's name.
        bare.WriteContent(
            "Scenes/Build.json",
            R"({"scenes": ["Scenes/GamesMainMenu.json", "Scenes/AnimalFeedGame.json"]})");
        bare.WriteContent("Scenes/GamesMainMenu.json", R"({"objects": []})");
    }
    // A feed scene whose "AnimalFoods" holds `records`.
    void OpenFeed(const std::string& records) {
        // The records are pasted unchanged into a JSON array, so a caller passes one or more
        // objects separated by commas, without the brackets.
        bare.WriteContent("Scenes/AnimalFeedGame.json", R"({"objects": [{"name": "Game",
            "components": [{"type": "SoundSource"}, {"type": "AnimalFeedGame"}],
            "children": [{"name": "AnimalInView", "components": [{"type": "Image"}]},
              {"name": "Food_1", "components": [{"type": "Image"}, {"type": "Food"}]},
              {"name": "Food_2", "components": [{"type": "Image"}, {"type": "Food"}]},
              {"name": "Food_3", "components": [{"type": "Image"}, {"type": "Food"}]},
              {"name": "AnimalFoods", "children": [)" + records +
                                                            "]}]}]}");
        bare.runtime().Boot("AnimalFeedGame");
        bare.RunFrames(1);
    }
    std::string sceneName() { return bare.runtime().scenes().activeSceneName(); }
};

TEST_F(AnimalFeedInputTest, RecordsRunningOutEndTheGameAtTheGamesMenu) {
    // Both records lack the AnimalFood component, so each is refused in turn until none is left,
    // and the game goes to the menu within the first frame.
    OpenFeed(R"({"name": "One"}, {"name": "Two"})");
    EXPECT_TRUE(bare.LoggedError("\"AnimalFoods\" has 2 records for 10 stages"));
    EXPECT_TRUE(
        bare.LoggedError("\"AnimalFoods/One\" has no AnimalFood with an animal and its food"));
    EXPECT_TRUE(
        bare.LoggedError("\"AnimalFoods/Two\" has no AnimalFood with an animal and its food"));
    EXPECT_TRUE(
        bare.LoggedError("AnimalFeedGame: every record of \"AnimalFoods\" was fed in this game"));
    EXPECT_EQ(sceneName(), "GamesMainMenu");
}

TEST_F(AnimalFeedInputTest, ARecordShortOfFoodsShowsWhatItHas) {
    // Pictures the recipe makes; the layout names two foods of five.
    for (const char* picture : {"Animals/Cat hungry", "Food/Fish", "Food/Bone"})
        CopyPicture(bare, std::string("Images/Games/FeedGame/") + picture,
                    std::string("Images/") + picture);
    OpenFeed(R"({"name": "Cat", "components": [{"type": "AnimalFood",
        "Animal": "Images/Animals/Cat hungry", "Food_1": "Images/Food/Fish",
        "Food_2": "Images/Food/Bone"}]})");
    EXPECT_TRUE(bare.LoggedError("\"Game/AnimalFoods/Cat\" has 1 wrong foods of 4"));
    EXPECT_TRUE(bare.LoggedError("\"AnimalFoods/Cat\" has no fed picture"));
    EXPECT_EQ(sceneName(), "AnimalFeedGame");
    int shown = 0;
    // One right food and one wrong food fill two slots; the third must be switched off, not left
    // empty on the screen.
    for (const char* food : {"Food_1", "Food_2", "Food_3"}) shown += bare.Find(food)->activeSelf();
    EXPECT_EQ(shown, 2);
}

TEST_F(AnimalFeedInputTest, InTheWindowTheStageShowsOnceItsPicturesAreDecoded) {
    for (const char* picture : {"Animals/Cat hungry", "Animals/Cat fed", "Food/Fish", "Food/Bone"})
        CopyPicture(bare, std::string("Images/Games/FeedGame/") + picture,
                    std::string("Images/") + picture);
    bare.SetAsyncLoadByWork(true);
    // The workers are held before the scene boots, so no picture can be decoded until Release.
    // Held any later, the loads might already be done and the hidden state would never be seen.
    HeldWorkers workers(bare.runtime().workers());
    OpenFeed(R"({"name": "Cat", "components": [{"type": "AnimalFood",
        "Animal": "Images/Animals/Cat hungry", "AnimalResult": "Images/Animals/Cat fed",
        "Food_1": "Images/Food/Fish", "Food_2": "Images/Food/Bone", "Food_3": "Images/Lost"}]})");
    auto image = [&](const char* path) { return bare.Find(path)->GetComponent<rt::Image>(); };
    bare.RunFrames(20);
    for (const char* hidden : {"AnimalInView", "Food_1", "Food_2", "Food_3"})
        EXPECT_FALSE(image(hidden)->enabled()) << hidden;
    workers.Release();
    bare.RunFrames(1);
    ASSERT_TRUE(image("AnimalInView")->enabled());
    EXPECT_EQ(image("AnimalInView")->picture()->name, "Cat hungry");
    // Foods are gathered by name because their slots vary. "Images/Lost" has no file behind it, so
    // it must count as missing: Bone remains the one wrong food of four.
    std::set<std::string> foods;
    for (const char* food : {"Food_1", "Food_2", "Food_3"})
        if (bare.Find(food)->activeSelf() && image(food)->enabled())
            foods.insert(image(food)->picture()->name);
    EXPECT_EQ(foods, (std::set<std::string>{"Fish", "Bone"}));
    EXPECT_TRUE(bare.LoggedError("\"Game/AnimalFoods/Cat\" has 1 wrong foods of 4"));
}

}  // namespace
