// The games menu on its real layout, the screens that stand in for those not
// built yet, and the stage counter the games share.

#include <array>
#include <tuple>

#include "MenuFixture.h"
#include "games/StageCounter.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The order matters: it is the order of the fade, and the tests expect the button at index i to
// show 15 * i frames after the first.
const std::array<const char*, 5> kGameButtons = {
    "AnimalFindGame", "ShadowMatchGame", "AnimalFeedGame", "AnimalBenefitGame", "PuzzleGame"};

class GamesMainMenuTest : public MenuFixture {
  protected:
    rt::Image& buttonImage(const char* name) { return *Get(name).GetComponent<rt::Image>(); }
    // The helpers rely on the order of a button's children in the layout: child 0 is the title,
    // child 1 the picture.
    rt::Image& picture(const char* name) {
        return *Get(name).GetChild(1)->GetComponent<rt::Image>();
    }
    rt::Text& title(const char* name) { return *Get(name).GetChild(0)->GetComponent<rt::Text>(); }

    // The frame in which each named button (its image, picture and title
    // alike) first shows; -1 for one that never fades in.
    std::vector<int> FirstVisibleFrames(const std::vector<const char*>& names, int frames) {
        // Frames count from 1 and alphas are read after each has run. The -1 marks a button not
        // seen yet, so later frames can't overwrite its first one. The loop runs all its frames
        // even once every button shows, which checks that the three parts stay in step throughout
        // and lets callers look at the finished fade.
        std::vector<int> first(names.size(), -1);
        for (int frame = 1; frame <= frames; ++frame) {
            app.RunFrames(1);
            for (std::size_t i = 0; i < names.size(); ++i) {
                float a = buttonImage(names[i]).color().a;
                EXPECT_EQ(a, picture(names[i]).color().a) << names[i];
                EXPECT_EQ(a, title(names[i]).color().a) << names[i];
                if (first[i] < 0 && a > 0) first[i] = frame;
            }
        }
        return first;
    }
};

TEST_F(GamesMainMenuTest, ButtonsFadeInHalfASecondApart) {
    runtime().Boot("GamesMainMenu");
    // The last button starts 60 frames after the first, by frame 62 at the latest, so 100 frames
    // leave it at least 38 to reach the full colours checked below.
    std::vector<int> first = FirstVisibleFrames({kGameButtons.begin(), kGameButtons.end()}, 100);
    ASSERT_GE(first[0], 1);
    EXPECT_LE(first[0], 2);  // at once: invisible in the first frame, showing from the next
    // Half a second is 15 frames, so PuzzleGame at index 4 is due 60 frames after AnimalFindGame.
    // A button that never showed would keep its -1 and fail here too.
    for (std::size_t i = 1; i < first.size(); ++i) EXPECT_EQ(first[i] - first[0], int(15 * i));

    for (const char* name : kGameButtons) {
        EXPECT_EQ(buttonImage(name).color(), rt::Color::White()) << name;
        EXPECT_EQ(picture(name).color(), rt::Color::White()) << name;
        EXPECT_EQ(title(name).color(), rt::Color::Black()) << name;
    }
}

TEST_F(GamesMainMenuTest, HiddenButtonsTakeNoPlaceInTheSequence) {
    runtime().Boot("GamesMainMenu");
    // The button is hidden before the first frame runs, so the sequence has not begun when it
    // leaves.
    Get("ShadowMatchGame").SetActive(false);
    rt::Color before = buttonImage("ShadowMatchGame").color();
    std::vector<int> first = FirstVisibleFrames(
        {"AnimalFindGame", "AnimalFeedGame", "AnimalBenefitGame", "PuzzleGame"}, 90);
    // AnimalFeedGame now follows AnimalFindGame by 15 frames, not 30: the gap closes up.
    for (std::size_t i = 1; i < first.size(); ++i) EXPECT_EQ(first[i] - first[0], int(15 * i));
    EXPECT_EQ(buttonImage("ShadowMatchGame").color(), before);
}

TEST_F(GamesMainMenuTest, GameButtonsStartTheirGameFromTheFirstStage) {
    // Button and scene share a name except for AnimalBenefitGame, which leads to the scene
    // AnimalBenefit.
    for (auto [button, target] : {std::tuple{"AnimalFindGame", "AnimalFindGame"},
                                  std::tuple{"ShadowMatchGame", "ShadowMatchGame"},
                                  std::tuple{"AnimalFeedGame", "AnimalFeedGame"},
                                  std::tuple{"AnimalBenefitGame", "AnimalBenefit"},
                                  std::tuple{"PuzzleGame", "PuzzleGame"}}) {
        // Each case ends in another scene, so each gets a runtime of its own that starts from the
        // menu.
        TestRuntime fresh(ProjectContent());
        fresh.runtime().Boot("GamesMainMenu");
        fresh.RunFrames(1);
        // These are static and outlive any runtime. They are set to values a new game must not
        // have, so that the 1 and the false below can only come from the tap.
        StageCounter::StageIndex = 4;
        StageCounter::IsReplay = true;
        // Tapped while it is still fading in.
        fresh.host().Press(fresh.Find(button)->ScreenRect().center());
        fresh.RunFrames(1);
        fresh.host().Release();
        fresh.RunFrames(1);
        EXPECT_EQ(StageCounter::StageIndex, 1) << button;
        EXPECT_FALSE(StageCounter::IsReplay) << button;
        // The stage is reset with the tap, while the menu is still the active scene; the game's
        // scene follows within the next second.
        EXPECT_EQ(fresh.runtime().scenes().activeSceneName(), "GamesMainMenu");
        fresh.RunFor(1);
        EXPECT_EQ(fresh.runtime().scenes().activeSceneName(), target) << button;
    }
}

TEST_F(GamesMainMenuTest, CornerButtonsSwitchAtOnce) {
    for (auto [button, target] :
         {std::tuple{"HomeButton", "MainMenu"}, std::tuple{"SearchButton", "Search"},
          std::tuple{"DrawButton", "Drawing"}}) {
        TestRuntime fresh(ProjectContent());
        fresh.runtime().Boot("GamesMainMenu");
        fresh.RunFrames(1);
        fresh.host().Press(fresh.Find(button)->ScreenRect().center());
        fresh.RunFrames(1);
        fresh.host().Release();
        fresh.RunFrames(1);
        // The new scene is already active after the tap's two frames, without the further second
        // the game buttons are given.
        EXPECT_EQ(fresh.runtime().scenes().activeSceneName(), target) << button;
    }
}

TEST_F(GamesMainMenuTest, HomeRunsTheMainMenuStartUpAgain) {
    Open("MainMenu");
    // Muting here leaves a mark to look for later: after the way through the games menu, the main
    // menu must show MusicMute in place of Music.
    Tap("Music");
    Tap("GamesButton");
    app.RunFor(1);
    ASSERT_EQ(scene(), "GamesMainMenu");
    Tap("HomeButton");
    ASSERT_EQ(scene(), "MainMenu");
    app.RunFrames(1);
    EXPECT_TRUE(Active("MusicMute"));
    EXPECT_FALSE(Active("Music"));
    EXPECT_FALSE(Active("PanelButton"));
}

// ---- the stage counter ----------------------------------------------------

class StageCounterTest : public ::testing::Test {
  protected:
    TestRuntime app;
    StageCounter* counter = nullptr;
    void SetUp() override {
        app.BuildLayout(R"({"objects": [
            {"name": "Game", "components": [{"type": "StageCounter", "StagesCount": 5}]},
            {"name": "Counter", "rect": {"size": [200, 80]},
             "components": [{"type": "Text", "text": "?"}]}]})");
        app.RunFrames(1);
        counter = app.runtime().tree().FindObjectOfType<StageCounter>();
    }
    // The static values would carry over into later tests of the same process, and the last case
    // below sets IsReplay to true.
    void TearDown() override {
        StageCounter::StageIndex = 1;
        StageCounter::IsReplay = false;
    }
    std::string label() { return app.Find("Counter")->GetComponent<rt::Text>()->text(); }
};

TEST_F(StageCounterTest, PreviousStageIsShownExceptOnTheFirstAndInAReplay) {
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->StagesCount, 5);
    // The layout sets only StagesCount, so the text object must have been found without being
    // named there.
    ASSERT_NE(counter->counterText.get(), nullptr);
    struct Case {
        int stage;
        bool replay;
        const char* shown;
    };
    // Stage 12 shows "11". Stage 0 must give an empty label and not "-1", and a replay of stage 3
    // must not show "2".
    for (const Case& c : {Case{1, false, ""}, Case{2, false, "1"}, Case{12, false, "11"},
                          Case{0, false, ""}, Case{3, true, ""}}) {
        StageCounter::StageIndex = c.stage;
        StageCounter::IsReplay = c.replay;
        counter->ShowPreviousCounter();
        EXPECT_EQ(label(), c.shown) << c.stage << (c.replay ? " replay" : "");
        // This shows the current stage, on the first stage and in a replay too. It also leaves
        // text behind for the next case: after "12", stage 0 passes only if ShowPreviousCounter
        // really clears the label.
        counter->IncreaseCounter();
        EXPECT_EQ(label(), std::to_string(c.stage));
    }
}

}  // namespace
