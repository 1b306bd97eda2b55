// The animal benefit game on its real scene: the product and its three
// animals, the spoken name, wrong drops and drops beside the product, the
// win with its result pictures one per tap, the last stage, and stages that
// lack results or are missing.

#include <set>

#include "GameFixture.h"
#include "games/AnimalBenefit/AnimalBenefitGame.h"
#include "platform/Resources.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Helpers for playing the scene by object path. They look the object up on each call, so nothing
// goes stale when a tap opens the next stage.
class AnimalBenefitGameTest : public GameFixture {
  protected:
    AnimalBenefitGame& game() { return Component<AnimalBenefitGame>(); }
    const rt::Picture* PictureOf(const std::string& path) {
        return Get(path).GetComponent<rt::Image>()->picture().get();
    }
    // Finds an option by what it shows, because the right animal's place varies. A picture counts
    // as right if it is the same object as CorrectAnimal, not merely one of the same name. With
    // false it gives the first wrong option.
    std::string OptionWhere(bool right) {
        for (const char* option : {"Animal_1", "Animal_2", "Animal_3"})
            if ((PictureOf(option) == game().CorrectAnimal.get()) == right) return option;
        throw std::runtime_error("no such option");
    }
    int Index(const std::string& path) { return Get(path).GetSiblingIndex(); }
    // The highest sibling index is drawn last, so the child there lies on top of the canvas.
    int Last() { return Get("Canvas").childCount() - 1; }
    // Opens the stage and waits until the animals move.
    void OpenMoving(int stage = 1) {
        // A static that selects the stage, so it has to be set before the scene opens.
        StageCounter::StageIndex = stage;
        Open("AnimalBenefit");
        app.RunFor(2.4);
    }
};

TEST_F(AnimalBenefitGameTest, TheProductWithItsAnimalAndTwoWrongOnesThenItsName) {
    std::set<std::string> rightPlaces;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        ResetGames();
        // Seeded after the reset and before the scene opens, since the animals and their places
        // are already settled when Open returns.
        runtime().random().Seed(seed);
        Open("AnimalBenefit");
        const std::size_t mark = Mark();
        EXPECT_EQ(PictureOf("BenefitInView")->name, "Milk");
        EXPECT_EQ(game().CorrectAnimal->name, "Cow");
        std::set<std::string> shown;
        for (const char* option : {"Animal_1", "Animal_2", "Animal_3"})
            shown.insert(PictureOf(option)->name);
        // A set drops duplicates, so three names mean that no animal is shown twice.
        EXPECT_EQ(shown.size(), 3u);
        EXPECT_TRUE(shown.count("Cow"));
        for (const std::string& animal : shown)
            EXPECT_TRUE(
                std::set<std::string>({"Cow", "Lion", "Cat", "Frog", "Elephant"}).count(animal))
                << animal;
        rightPlaces.insert(OptionWhere(true));
        EXPECT_EQ(game().AnimalResults.size(), 3u);
        // Written and spoken 0.4 s after the start.
        app.RunFrames(11);
        // Thirty frames make a second, so 0.4 s is the twelfth frame, and after eleven nothing is
        // written yet.
        EXPECT_EQ(Get("BenefitText").GetComponent<rt::Text>()->text(), "");
        app.RunFrames(1);
        EXPECT_EQ(Get("BenefitText").GetComponent<rt::Text>()->text(), "Milk");
        EXPECT_EQ(Sounds(mark, "set", "Canvas/AnimalBenefitGame"),
                  std::vector<std::string>{"Milk"});
        EXPECT_FALSE(Active("NextStage"));
        EXPECT_EQ(Index("ResultShow"), 0);
    }
    // Over the eight seeds the right animal must turn up in more than one place.
    EXPECT_GT(rightPlaces.size(), 1u);
}

TEST_F(AnimalBenefitGameTest, WrongDropsAndDropsBesideTheProductSlideBack) {
    OpenMoving();
    const std::string wrong = OptionWhere(false), right = OptionWhere(true);
    struct Case {
        const char* what;
        std::string option;
        bool onProduct;  // else beside it
        bool offAgain;   // over the product and off before letting go
        std::vector<std::string> sounds;
    };
    for (const Case& c : {
             Case{"a wrong animal on the product", wrong, true, false, {"Looser"}},
             Case{"a wrong animal beside it", wrong, false, false, {}},
             Case{"the right animal beside it", right, false, false, {}},
             Case{"the right animal over it and off again", right, true, true, {}},
         }) {
        // Read before the press, because the option must return to this place and the steps below
        // are measured from it.
        const rt::Vector2 start = At(c.option), product = At("BenefitInView");
        const std::size_t mark = Mark();
        app.host().Press(Get(c.option).ScreenRect().center());
        app.RunFrames(1);
        // Two moves: for a drop on the product 100 units along y and then to its centre, otherwise
        // away from the start by 60 and then by 100 on both axes.
        for (rt::Vector2 step :
             {c.onProduct ? start + rt::Vector2{0, 100} : start - rt::Vector2{0, 60},
              c.onProduct ? product : start - rt::Vector2{100, 100}}) {
            app.host().MoveTo(step);
            app.RunFrames(2);
        }
        if (c.offAgain) {
            // Leaving the product again must cancel the hit, so here even the right animal does
            // not win.
            app.host().MoveTo(start);
            app.RunFrames(2);
        }
        app.host().Release();
        app.RunFrames(1);
        EXPECT_EQ(Sounds(mark), c.sounds) << c.what;
        // One vibration goes with "Looser", and none with a drop that hits nothing.
        EXPECT_EQ(Count(mark, "vibrate"), int(c.sounds.size())) << c.what;
        if (!c.sounds.empty()) {
            // A frame after a wrong drop the tint has taken nearly all green out of the picture;
            // 0.5 s later it must be white again.
            EXPECT_LT(Get(c.option).GetComponent<rt::Image>()->color().g, 0.1f) << c.what;
        }
        app.RunFor(0.5);
        EXPECT_LT((At(c.option) - start).Length(), 1e-3) << c.what;
        EXPECT_EQ(Get(c.option).GetComponent<rt::Image>()->color(), rt::Color::White());
        // One flag serves all options, so if it stayed false the next case could not drag either.
        EXPECT_TRUE(BenefitOption::isDraggable) << c.what;
    }
    EXPECT_FALSE(Active("NextStage"));
}

TEST_F(AnimalBenefitGameTest, TheRightAnimalWinsThenTheResultPicturesComeOnePerTap) {
    OpenMoving();
    const std::string right = OptionWhere(true), wrong = OptionWhere(false);
    std::size_t mark = Mark();
    Drop(right, "BenefitInView");
    const rt::Vector2 dropped = At(right);
    const std::vector<std::string> praise = Sounds(mark, "once");
    ASSERT_EQ(praise.size(), 2u);
    EXPECT_EQ(praise[1], "Winner1");
    EXPECT_FALSE(BenefitOption::isDraggable);
    // It stays where it was dropped; the others no longer move.
    Drag(wrong, At(wrong) + rt::Vector2{0, 300}, 3);
    app.RunFor(0.5);
    // Compared exactly: unlike a wrong drop, the right one does not slide at all.
    EXPECT_EQ(At(right), dropped);
    mark = Mark();
    // 2 s after the win (the drag since took 5 frames, the wait 15).
    app.RunFrames(39);
    EXPECT_FALSE(Active("NextStage"));
    // 5 + 15 + 39 frames make 59, so this is the sixtieth, 2 s after the win.
    app.RunFrames(1);
    ASSERT_TRUE(Active("NextStage"));
    EXPECT_EQ(Index("ResultShow"), Last());
    // The next-stage panel already waits right under the results, so moving those to the back is
    // enough to show it.
    EXPECT_EQ(Index("NextStage"), Last() - 1);
    EXPECT_EQ(Sounds(mark, "set"), std::vector<std::string>{"1"});
    for (const char* next : {"1", "2", "3"}) {
        // The picture is checked before the tap that leaves it; after "3" there is none to follow,
        // and the tap closes the view.
        EXPECT_EQ(PictureOf("ResultImage")->name, next);
        EXPECT_EQ(Index("ResultShow"), Last()) << next;
        Tap("ResultShow");
    }
    // The third tap uncovers the next-stage panel.
    EXPECT_EQ(Index("ResultShow"), 0);
    EXPECT_EQ(Index("NextStage"), Last());
    // The result view is at the back now, so one more tap at its place must change nothing.
    Tap("ResultShow");
    EXPECT_EQ(Index("NextStage"), Last());
    Tap("NextStage/NextButton");
    app.RunFrames(1);
    EXPECT_EQ(StageCounter::StageIndex, 2);
    // The counter is one behind StageIndex: it reads 1 when the second stage opens.
    EXPECT_EQ(Get("Counter").GetComponent<rt::Text>()->text(), "1");
    EXPECT_EQ(PictureOf("BenefitInView")->name, "Eggs");
}

TEST_F(AnimalBenefitGameTest, TheLastStageSaysItsResultThenTheWinnerShow) {
    OpenMoving(5);
    EXPECT_EQ(PictureOf("BenefitInView")->name, "Silk");
    std::size_t mark = Mark();
    Drop(OptionWhere(true), "BenefitInView");
    EXPECT_EQ(Sounds(mark), std::vector<std::string>{"5"}) << "no praise on the last stage";
    mark = Mark();
    // On the last stage 90 frames, or 3 s, pass before the winner show, against 60 before the
    // results of an ordinary win.
    app.RunFrames(89);
    EXPECT_FALSE(Active("Winner"));
    app.RunFrames(1);
    ASSERT_TRUE(Active("Winner"));
    EXPECT_EQ(Index("Winner"), Last());
    EXPECT_EQ(Sounds(mark), (std::vector<std::string>{"Winner2", "WinGame"}));
    EXPECT_NE(Index("ResultShow"), Last());
    // The show lasts 300 frames, or 10 s, and the last of them brings back the menu.
    app.RunFrames(299);
    EXPECT_EQ(scene(), "AnimalBenefit");
    app.RunFrames(1);
    EXPECT_EQ(scene(), "GamesMainMenu");
}

// ---- broken layouts ------------------------------------------------------

class AnimalBenefitInputTest : public GameFixture {
  protected:
    // A second app with a small content folder of its own, so that a test can write a scene with
    // pieces left out.
    TestRuntime bare;
    void SetUp() override {
        GameFixture::SetUp();
        bare.WriteContent(
            "Scenes/Build.json",
            R"({"scenes": ["Scenes/GamesMainMenu.json", "Scenes/AnimalBenefit.json"]})");
        // Empty, since it only has to be there as the scene the game leaves to.
        bare.WriteContent("Scenes/GamesMainMenu.json", R"({"objects": []})");
        CopyPicture(bare, "Images/Animals/Cartoons/View/Cow/Cow", "Images/Cow");
        CopyPicture(bare, "Images/Animals/Cartoons/View/Cat/Cat", "Images/Cat");
        CopyPicture(bare, "Images/Games/Benefit/Products/Milk", "Images/Milk");
    }
    // A benefit scene with `stages` among its objects.
    void OpenBenefit(const std::string& stages) {
        // `stages` is spliced in after the canvas's last child, so it must begin with a comma; the
        // text after it closes the lists and objects opened here.
        bare.WriteContent("Scenes/AnimalBenefit.json", R"({"objects": [{"name": "Canvas",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
            {"name": "Game", "components": [{"type": "SoundSource"}, {"type": "AnimalBenefitGame"}],
             "children": [
              {"name": "BenefitInView", "components": [{"type": "Image"}, {"type": "TriggerArea"}]},
              {"name": "Animal_1", "components": [{"type": "Image"}, {"type": "TriggerArea"},
                                                  {"type": "BenefitOption"}]},
              {"name": "Animal_2", "components": [{"type": "Image"}, {"type": "BenefitOption"}]},
              {"name": "Animal_3", "components": [{"type": "Image"}, {"type": "BenefitOption"}]}]},
            {"name": "NextStage"}, {"name": "Winner"})" + stages +
                                                           "]}]}");
        bare.runtime().Boot("AnimalBenefit");
        bare.RunFrames(1);
    }
    std::string sceneName() { return bare.runtime().scenes().activeSceneName(); }
};

TEST_F(AnimalBenefitInputTest, AStageWithoutResultsGoesOnToTheNextStagePanel) {
    // The delimiter json is needed because the )" at the end of the stage's name would close a
    // plain raw string early.
    OpenBenefit(R"json(, {"name": "AnimalBenefit (1)", "components": [{"type": "AnimalBenefit",
        "Animal_1": "Images/Cow", "Animal_2": "Images/Cat", "Benefit": "Images/Milk"}]})json");
    // Only Animal_2 is given, so one wrong animal of four is there, and the third option, with
    // nothing to show, is switched off.
    EXPECT_TRUE(bare.LoggedError("\"AnimalBenefit (1)\" has 1 wrong animals of 4"));
    EXPECT_TRUE(bare.LoggedError("\"AnimalBenefit (1)\" has 0 result pictures of 0"));
    EXPECT_FALSE(bare.Find("Animal_3")->activeSelf());
    // Won: 2 s later the next-stage panel, without a result sound.
    auto* game = bare.runtime().tree().FindObjectOfType<AnimalBenefitGame>();
    // Starts the win directly, without a drag, so the 60 frames below count from here.
    game->StartRoutine(game->ShowStageWinner());
    bare.RunFrames(59);
    EXPECT_FALSE(bare.Find("NextStage")->activeSelf());
    bare.RunFrames(1);
    EXPECT_TRUE(bare.Find("NextStage")->activeSelf());
    EXPECT_FALSE(bare.LoggedError("no sound \"Sounds/Games/Benefit/Result/1\""));
}

TEST_F(AnimalBenefitInputTest, AMissingStageEndsTheGameAtTheGamesMenu) {
    // Stage 2 is asked for while the layout holds only stage 1; the single frame that OpenBenefit
    // runs is enough to reach the menu.
    StageCounter::StageIndex = 2;
    OpenBenefit(R"json(, {"name": "AnimalBenefit (1)", "components": [{"type": "AnimalBenefit",
        "Animal_1": "Images/Cow", "Benefit": "Images/Milk"}]})json");
    EXPECT_TRUE(bare.LoggedError(
        "AnimalBenefitGame: no object \"AnimalBenefit (2)\" with an AnimalBenefit"));
    EXPECT_EQ(sceneName(), "GamesMainMenu");
}

TEST_F(AnimalBenefitInputTest, InTheWindowTheStageShowsOnceItsPicturesAreDecoded) {
    bare.SetAsyncLoadByWork(true);
    // Holds the decoding back until Release, so the waiting state lasts as long as the test needs.
    // It has to be in place before the scene is opened, or the pictures could be ready at once.
    HeldWorkers workers(bare.runtime().workers());
    OpenBenefit(R"json(, {"name": "AnimalBenefit (1)", "components": [{"type": "AnimalBenefit",
        "Animal_1": "Images/Cow", "Animal_2": "Images/Cat", "Benefit": "Images/Milk",
        "AnimalResults": ["Images/Cat"]}]})json");
    auto image = [&](const char* path) { return bare.Find(path)->GetComponent<rt::Image>(); };
    // Twenty frames are more than the twelve after which the name is spoken, so a delay counted
    // from the boot instead of from the showing would be caught below.
    bare.RunFrames(20);
    for (const char* hidden : {"BenefitInView", "Animal_1", "Animal_2", "Animal_3"})
        EXPECT_FALSE(image(hidden)->enabled()) << hidden;
    // This folder holds no sounds, so the error line marks the moment the name is asked for.
    EXPECT_FALSE(bare.LoggedError("no sound \"Sounds/Games/Benefit/Milk\""));
    workers.Release();
    bare.RunFrames(1);
    ASSERT_TRUE(image("BenefitInView")->enabled());
    EXPECT_EQ(image("BenefitInView")->picture()->name, "Milk");
    std::set<std::string> shown;
    // Animal_3 has no animal left to show, so only options that are active and have an enabled
    // image are counted.
    for (const char* option : {"Animal_1", "Animal_2", "Animal_3"})
        if (bare.Find(option)->activeSelf() && image(option)->enabled())
            shown.insert(image(option)->picture()->name);
    EXPECT_EQ(shown, (std::set<std::string>{"Cow", "Cat"}));
    const auto* game = bare.runtime().tree().FindObjectOfType<AnimalBenefitGame>();
    EXPECT_EQ(game->CorrectAnimal->name, "Cow");
    EXPECT_EQ(game->AnimalResults.size(), 1u);
    // The product's name 0.4 s after the stage shows.
    bare.RunFrames(11);
    EXPECT_FALSE(bare.LoggedError("no sound \"Sounds/Games/Benefit/Milk\""));
    bare.RunFrames(1);
    EXPECT_TRUE(bare.LoggedError("no sound \"Sounds/Games/Benefit/Milk\""));
}

}  // namespace
