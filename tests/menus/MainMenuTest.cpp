// The main menu on its real layout: start-up, categories, view modes, music,
// the exit dialog and the parent gate.

#include <tuple>

#include "MenuFixture.h"
#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "menus/HoldButton.h"
#include "menus/MainMenu.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/SceneTree.h"
#include "platform/Sound.h"
#include "platform/ui/Image.h"

namespace {

// Drives the booted main menu with presses, taps, the back key and a few direct handler calls,
// then checks active objects, stored texts, colours, animation states and the open scene. A test
// usually opens the scene, acts, lets frames or seconds pass for animations and loads, and reads
// the result. Loops that boot the menu repeatedly build a new TestRuntime per pass, so settings
// and scenes start over, while the category and animal in Utility are shared by the whole process.
// The last fixture builds a small layout of its own and starts handlers by their registered names.
class MainMenuTest : public MenuFixture {
  protected:
    // The tree is searched on each call, so the reference belongs to the scene open now. The main
    // menu has to be loaded, as the search result is dereferenced directly.
    MainMenu& menu() { return *app.runtime().tree().FindObjectOfType<MainMenu>(); }
    rt::SoundSource& music() { return *Get("MainMenu").GetComponent<rt::SoundSource>(); }
    rt::AnimationController& controller(const std::string& path) {
        return *Get(path).GetComponent<rt::AnimationController>();
    }
    rt::Color colour(const std::string& path) {
        return Get(path).GetComponent<rt::Image>()->color();
    }
    // This reads the dialog's "Speed" parameter, not the controller's own speed member that the
    // mascot test looks at. The tests see 0 when the dialog rests open and -1.5 while it closes.
    float dialogSpeed() { return controller("ConfirmationDialog").GetFloat("Speed"); }
    bool quit() { return app.host().device().quitRequested(); }
};

TEST_F(MainMenuTest, FirstStartAppliesTheDefaults) {
    // A rate other than the expected one is set first, so the 30 read below must come from opening
    // the menu and not from a starting value.
    runtime().time().SetTargetFrameRate(60);
    Open("MainMenu");

    EXPECT_EQ(runtime().time().targetFrameRate(), 30);
    EXPECT_TRUE(app.host().device().keepAwake());
    EXPECT_TRUE(Active("Music"));
    EXPECT_FALSE(Active("MusicMute"));
    EXPECT_TRUE(Active("BannersCartoon"));
    for (const char* hidden :
         {"Banners", "PanelCartoonPhotos", "3DButtonShadow", "3DButton", "PanelButton"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    // The mute is written again with its own value; the mode is cartoon.
    EXPECT_EQ(Stored("MusicMute"), "False");
    // The mode is stored as text: "True" stands for cartoon, "False" for photograph.
    EXPECT_EQ(Stored("AnimalViewMode"), "True");
    EXPECT_FALSE(music().mute());
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
    EXPECT_EQ(menu().backClickCounter, 0);
}

// MusicMute alone decides whether the source is muted, while MuteMusicAlways hides both buttons.
// With "False" and "True" neither button shows, yet the source is not muted.
TEST_F(MainMenuTest, StoredSettingsDecideTheMusicButtonsAndScreenSleep) {
    struct Case {
        const char* musicMute;
        const char* muteAlways;
        bool musicShown, muteShown, muted;
    };
    for (const Case& c :
         {Case{"True", "False", false, true, true}, Case{"False", "True", false, false, false},
          Case{"True", "True", false, false, true}}) {
        // The settings go into a new runtime before Boot, because the menu reads them while it
        // starts.
        TestRuntime fresh(ProjectContent());
        fresh.runtime().settings().SetString("MusicMute", c.musicMute);
        fresh.runtime().settings().SetString("MuteMusicAlways", c.muteAlways);
        fresh.runtime().settings().SetString("KeepScreenOn", "False");
        fresh.runtime().settings().SetFloat("VolumeControl", 0.25f);
        fresh.runtime().Boot("MainMenu");
        fresh.RunFrames(1);
        SCOPED_TRACE(std::string("MusicMute ") + c.musicMute + ", MuteMusicAlways " + c.muteAlways);
        EXPECT_EQ(fresh.Find("Music")->activeInHierarchy(), c.musicShown);
        EXPECT_EQ(fresh.Find("MusicMute")->activeInHierarchy(), c.muteShown);
        auto* source = fresh.Find("MainMenu")->GetComponent<rt::SoundSource>();
        EXPECT_EQ(source->mute(), c.muted);
        EXPECT_FLOAT_EQ(source->volume(), 0.25f);
        // Opening the menu must leave the stored mute as it was, also when the buttons are hidden.
        EXPECT_EQ(fresh.runtime().settings().GetString("MusicMute", "?"), c.musicMute);
        EXPECT_FALSE(fresh.host().device().keepAwake());
    }
}

TEST_F(MainMenuTest, MusicButtonsMuteAndUnmuteAndRemember) {
    Open("MainMenu");
    Tap("Music");
    EXPECT_TRUE(music().mute());
    EXPECT_FALSE(Active("Music"));
    EXPECT_TRUE(Active("MusicMute"));
    EXPECT_EQ(Stored("MusicMute"), "True");

    // The second button can be tapped because the first tap made it active; the two take each
    // other's place.
    Tap("MusicMute");
    EXPECT_FALSE(music().mute());
    EXPECT_TRUE(Active("Music"));
    EXPECT_FALSE(Active("MusicMute"));
    EXPECT_EQ(Stored("MusicMute"), "False");
}

TEST_F(MainMenuTest, CategoryNameInAnyCaseOpensTheViewer) {
    for (const char* name : {"PetFarm", "petfarm", "PETFARM"}) {
        TestRuntime fresh(ProjectContent());
        fresh.runtime().Boot("MainMenu");
        fresh.RunFrames(1);
        // Utility outlives the runtime of each pass, so the category is cleared here. Otherwise
        // PetFarm left by the pass before would satisfy the check below.
        Utility::AnimalCategorySelectedMainMenu = Category::None;
        // A leftover animal is planted so that the empty name after the tap proves it was cleared.
        Utility::AnimalNameSelectedToView = "cat";
        rt::SceneObject* button = fresh.Find("BannersCartoon/PetFarm");
        // The category comes from the name of the pressed object, so renaming the real button is
        // enough to try another spelling. The pointer is fetched before, since the old path no
        // longer matches afterwards.
        button->SetName(name);
        fresh.host().Press(button->ScreenRect().center());
        fresh.RunFrames(1);
        fresh.host().Release();
        fresh.RunFrames(1);
        // The press forgets an animal chosen earlier before the load begins.
        EXPECT_TRUE(Utility::AnimalNameSelectedToView.empty()) << name;
        EXPECT_EQ(fresh.runtime().scenes().activeSceneName(), "MainMenu") << name;
        // The tap takes two frames and leaves the menu open; this second gives the loading overlay
        // time to finish.
        fresh.RunFor(1);
        EXPECT_EQ(Utility::AnimalCategorySelectedMainMenu, Category::PetFarm) << name;
        EXPECT_EQ(fresh.runtime().scenes().activeSceneName(), "Animals") << name;
    }
}

TEST_F(MainMenuTest, ButtonNamingNoCategoryChangesNothing) {
    Open("MainMenu");
    // Sea is set beforehand so that an unknown name which overwrote the category, even with None,
    // would be noticed.
    Utility::AnimalCategorySelectedMainMenu = Category::Sea;
    Get("BannersCartoon/Wild").SetName("Dragon");
    Tap("Dragon");
    app.RunFor(1);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(Utility::AnimalCategorySelectedMainMenu, Category::Sea);
}

TEST_F(MainMenuTest, EveryCategoryButtonOfBothSetsNamesItsCategory) {
    Open("MainMenu");
    // The photograph set is inactive at the start, but Get finds inactive objects too, so both
    // sets can be checked without switching modes.
    for (const char* set : {"BannersCartoon", "Banners"}) {
        rt::SceneObject& banners = Get(set);
        // The count is asserted first, because the loop below would pass without checking anything
        // on an empty set.
        ASSERT_EQ(banners.childCount(), 7) << set;
        for (const auto& child : banners.children())
            EXPECT_TRUE(ParseCategory(child->name()).has_value()) << child->name();
    }
}

TEST_F(MainMenuTest, PhotographModeSwapsTheBannersWhileThePanelIsClosed) {
    Open("MainMenu");
    // Colours and the stored mode change with the tap, but the sets change places later, when the
    // closing panel hides the swap.
    Tap("PhotographButton");
    EXPECT_EQ(colour("PhotographButton"), MainMenu::kSelectedColor);
    EXPECT_EQ(colour("CartoonButton"), MainMenu::kNotSelectedColor);
    EXPECT_EQ(Stored("AnimalViewMode"), "False");
    EXPECT_EQ(controller("PanelBanners").currentStateName(), "BannerClosing");
    EXPECT_TRUE(Active("BannersCartoon"));

    // After a quarter of a second the sets have been swapped; the further half second lets the
    // panel open again before its state is read.
    app.RunFor(0.25);
    EXPECT_TRUE(Active("Banners"));
    EXPECT_FALSE(Active("BannersCartoon"));
    app.RunFor(0.5);
    EXPECT_EQ(controller("PanelBanners").currentStateName(), "BannerOpened");

    // The mode also picks the viewer: a photograph banner leads to AnimalsPhotograph, a cartoon
    // banner to Animals.
    Tap("Banners/Insects");
    app.RunFor(1);
    EXPECT_EQ(scene(), "AnimalsPhotograph");
    EXPECT_EQ(Utility::AnimalCategorySelectedMainMenu, Category::Insects);
}

// A tap accepted in the middle of the movement would start a second swap on top of the first. The
// stored mode and the colours must therefore still be those of the first tap.
TEST_F(MainMenuTest, ModeTapsAreIgnoredWhileTheBannersMove) {
    Open("MainMenu");
    Tap("PhotographButton");
    Tap("CartoonButton");  // the panel is still closing
    EXPECT_EQ(Stored("AnimalViewMode"), "False");
    EXPECT_EQ(colour("PhotographButton"), MainMenu::kSelectedColor);
    app.RunFor(1);
    EXPECT_TRUE(Active("Banners"));
    EXPECT_FALSE(Active("BannersCartoon"));

    // Once the panel rests the way back works.
    Tap("CartoonButton");
    app.RunFor(1);
    EXPECT_EQ(Stored("AnimalViewMode"), "True");
    EXPECT_EQ(colour("CartoonButton"), MainMenu::kSelectedColor);
    EXPECT_TRUE(Active("BannersCartoon"));
    EXPECT_FALSE(Active("Banners"));
}

TEST_F(MainMenuTest, CartoonTapInCartoonModeChangesNothing) {
    Open("MainMenu");
    // The colours are compared with what they were before the tap, so the test doesn't depend on
    // which colours the layout starts with.
    rt::Color cartoon = colour("CartoonButton"), photograph = colour("PhotographButton");
    Tap("CartoonButton");
    EXPECT_EQ(colour("CartoonButton"), cartoon);
    EXPECT_EQ(colour("PhotographButton"), photograph);
    // The panel must not even begin to close, which would show here as BannerClosing.
    EXPECT_EQ(controller("PanelBanners").currentStateName(), "BannerOpened");
}

// The visit leaves "False" stored as the mode, yet the menu must come back with the cartoon set
// and open the cartoon viewer from it.
TEST_F(MainMenuTest, ReturningAfterAPhotographVisitStartsInCartoonMode) {
    Open("MainMenu");
    Tap("PhotographButton");
    app.RunFor(1);
    Tap("Banners/Sea");
    app.RunFor(1);
    ASSERT_EQ(scene(), "AnimalsPhotograph");
    Tap("HomeButton");
    ASSERT_EQ(scene(), "MainMenu");
    // The home tap has already loaded the menu, but its components start in the next frame, so the
    // banners are settled only after this one.
    app.RunFrames(1);

    EXPECT_TRUE(Active("BannersCartoon"));
    EXPECT_FALSE(Active("Banners"));
    Tap("BannersCartoon/Birds");
    app.RunFor(1);
    EXPECT_EQ(scene(), "Animals");
}

TEST_F(MainMenuTest, ScreenButtonsOpenTheirScenes) {
    for (auto [button, target] :
         {std::tuple{"GamesButton", "GamesMainMenu"}, std::tuple{"DrawButton", "Drawing"},
          std::tuple{"SearchButton", "Search"}}) {
        TestRuntime fresh(ProjectContent());
        fresh.runtime().Boot("MainMenu");
        fresh.RunFrames(1);
        rt::SceneObject* object = fresh.Find(button);
        fresh.host().Press(object->ScreenRect().center());
        fresh.RunFrames(1);
        fresh.host().Release();
        fresh.RunFrames(1);
        // This must be read before the load ends, as the menu is looked up in the scene that is
        // still open.
        EXPECT_EQ(fresh.runtime().tree().FindObjectOfType<MainMenu>()->currentCircleButton, button);
        // Through the loading overlay: not in the frame of the tap.
        EXPECT_EQ(fresh.runtime().scenes().activeSceneName(), "MainMenu");
        fresh.RunFor(1);
        EXPECT_EQ(fresh.runtime().scenes().activeSceneName(), target) << button;
    }
}

TEST_F(MainMenuTest, ThreeDButtonOpensAtOnce) {
    Open("MainMenu");
    // The handler is called directly because the button is inactive on the real layout. One frame
    // is enough here, unlike the buttons that go through the loading overlay.
    menu().Button3D_Clicked();
    app.RunFrames(1);
    EXPECT_EQ(scene(), "3DAnimals");
}

// ---- the exit dialog ------------------------------------------------------

TEST_F(MainMenuTest, BackOnceOpensTheDialogAndTwiceQuits) {
    Open("MainMenu");
    Back();
    EXPECT_TRUE(Active("PanelButton"));
    app.RunFor(1);
    EXPECT_TRUE(Active("PanelButton"));
    EXPECT_EQ(dialogSpeed(), 0);  // open and holding still
    EXPECT_FALSE(quit());

    // The first Back opened the dialog and was counted, so this one asks the device to quit.
    Back();
    EXPECT_TRUE(quit());
}

TEST_F(MainMenuTest, NoButtonClosesTheDialogAndResetsTheBackCount) {
    Open("MainMenu");
    Back();
    app.RunFor(1);
    Tap("NoButton");
    // A negative speed marks the closing; the panel stays active until that has finished, which is
    // why a second passes before the next check.
    EXPECT_EQ(dialogSpeed(), -1.5f);
    app.RunFor(1);
    EXPECT_FALSE(Active("PanelButton"));
    EXPECT_EQ(menu().backClickCounter, 0);

    // With the count back at 0 this Back is a first one again: it opens the dialog and must not
    // quit.
    Back();
    app.RunFor(1);
    EXPECT_TRUE(Active("PanelButton"));
    EXPECT_EQ(dialogSpeed(), 0);
    EXPECT_FALSE(quit());
}

TEST_F(MainMenuTest, ExitButtonThenBackKeepsTheDialogAndASecondBackQuits) {
    Open("MainMenu");
    Tap("ExitButton");
    app.RunFor(1);
    // Opening by the button does not count as a Back. The counter reads 1 after this press, and it
    // takes one more to quit.
    Back();
    EXPECT_TRUE(Active("PanelButton"));
    EXPECT_EQ(menu().backClickCounter, 1);
    EXPECT_FALSE(quit());
    Back();
    EXPECT_TRUE(quit());
}

TEST_F(MainMenuTest, ExitButtonWhileTheDialogIsOpenDoesNothing) {
    Open("MainMenu");
    Tap("ExitButton");
    app.RunFor(1);
    ASSERT_EQ(dialogSpeed(), 0);
    // The handler is called directly, since a tap outside the dialog box would close it instead of
    // reaching the button's action.
    menu().ExitButton_clicked();
    app.RunFor(0.5);
    EXPECT_EQ(dialogSpeed(), 0);
    EXPECT_TRUE(Active("PanelButton"));
}

TEST_F(MainMenuTest, TapsAroundTheDialogCloseItAndTapsOnItDoNot) {
    Open("MainMenu");
    Tap("ExitButton");
    app.RunFor(1);
    Tap("ConfirmationDialog");  // its middle, between the question and the buttons
    app.RunFor(1);
    ASSERT_TRUE(Active("PanelButton"));

    // A point near the corner of the screen lies on the panel around the dialog, which closes it
    // and also resets the back count.
    app.host().Press({40, 40});
    app.RunFrames(1);
    Release();
    app.RunFor(1);
    EXPECT_FALSE(Active("PanelButton"));
    EXPECT_EQ(menu().backClickCounter, 0);
}

TEST_F(MainMenuTest, YesButtonQuits) {
    Open("MainMenu");
    Tap("ExitButton");
    // The answer is given after 0.2 s, well before the full second that the other dialog tests
    // wait.
    app.RunFor(0.2);
    Tap("YesButton");
    EXPECT_TRUE(quit());
}

// ---- the parent gate ------------------------------------------------------

class ParentGateTest : public MainMenuTest {
  protected:
    // Opening here means that each test starts with the gate's count at zero and the menu's frame
    // rate applied.
    void SetUp() override { Open("MainMenu"); }
    const std::vector<rt::ShownToast>& toasts() { return app.host().share().toasts(); }
    // The whole text of a line has to match; a line that merely contains it does not count.
    bool logged(const std::string& text) {
        for (const rt::LogLine& line : runtime().log().lines())
            if (line.text == text) return true;
        return false;
    }
    // Presses the settings button and keeps it held for `frames` frames in all.
    void Hold(int frames) {
        // Press already runs one frame, so one fewer follows: Hold(5) is 1 + 4. The button stays
        // down afterwards until Release.
        Press("SettingsButton");
        app.RunFrames(frames - 1);
    }
};

TEST_F(ParentGateTest, ShortTapShowsTheHintAndStays) {
    Hold(5);
    Release();
    app.RunFor(1);
    EXPECT_EQ(scene(), "MainMenu");
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0].text,
              "Settings Button - If you are a parent Press and hold button for 2 seconds");
    EXPECT_EQ(toasts()[0].length, rt::ToastLength::Short);
    EXPECT_FALSE(logged("Active now"));
}

TEST_F(ParentGateTest, HoldingForTheHoldTimeOpensSettings) {
    // At 30 frames a second 29 frames are about 0.97 s, just short of the hold time. The 30th
    // completes it, and Settings opens in that same frame.
    Hold(29);
    EXPECT_EQ(scene(), "MainMenu");
    app.RunFrames(1);  // one second held
    EXPECT_TRUE(logged("Active now"));
    EXPECT_EQ(scene(), "Settings");
}

TEST_F(ParentGateTest, LiftingEarlyRestartsTheCount) {
    Hold(20);
    Release();
    // Added together the two holds would make 40 frames and open the gate. Counted anew, 20 are
    // too few and the 10 that follow complete the 30.
    Hold(20);
    EXPECT_EQ(scene(), "MainMenu");
    app.RunFrames(10);
    EXPECT_EQ(scene(), "Settings");
}

TEST_F(ParentGateTest, ALongerHoldTimeIsWaitedForAndTheActionRunsOnce) {
    auto* gate = runtime().tree().FindObjectOfType<HoldButton>();
    int runs = 0;
    // The counter replaces the action that opens Settings, so the scene stays loaded and the gate
    // pointer stays valid.
    gate->HoldClickAction = [&] { ++runs; };
    gate->timerForActivePress = 2;
    // Two seconds are 60 frames, so nothing may have run after 59.
    Hold(59);
    EXPECT_EQ(runs, 0);
    // The press goes on well past the hold time. An action repeated on each further frame would
    // push the count far above 1.
    app.RunFor(2);
    EXPECT_EQ(runs, 1);
}

// ---- the companions -------------------------------------------------------

TEST_F(MainMenuTest, PressingTheMascotPausesItsAnimation) {
    Open("MainMenu");
    Press("Mascot");
    // The controller's own speed is set to 0 for as long as the press lasts and returns to 1 at
    // the release.
    EXPECT_EQ(controller("PanelMascot").speed, 0);
    Release();
    EXPECT_EQ(controller("PanelMascot").speed, 1);
}

TEST_F(MainMenuTest, SunTurnsThreeDegreesASecond) {
    Open("MainMenu");
    float before = Get("Sun").localEulerAngles.z;
    // The turn is summed over about 30 small frame steps, so the comparison below allows for
    // rounding.
    app.RunFor(1);
    EXPECT_NEAR(Get("Sun").localEulerAngles.z - before, 3, 1e-3);
}

}  // namespace

// The routines no code starts, which a layout's animation events may start by name.
class MainMenuRoutinesTest : public ::testing::Test {
  protected:
    // No project content is given here: the layout below holds just the objects that the routines
    // touch.
    TestRuntime app;
    MainMenu* menu = nullptr;

    void SetUp() override {
        // Each banner set gets its own controller. The trigger starts a 0.3 s closing clip, and
        // the end of that clip leads to Finish, the state by which a routine can tell that the set
        // has closed.
        const std::string banners = R"({"type": "AnimationController",
            "parameters": {"CloseBanner": "trigger"},
            "layers": [{"name": "Base", "default": "Shown",
              "states": {"Shown": {}, "Closing": {"clip": "Close"}, "Finish": {}},
              "transitions": [{"from": "Shown", "to": "Closing", "trigger": "CloseBanner"},
                              {"from": "Closing", "to": "Finish", "onEnd": true}]}],
            "clips": {"Close": {"length": 0.3, "curves": []}}})";
        app.BuildLayout(R"({"objects": [
            {"name": "CartoonButton", "components": [{"type": "Image"}]},
            {"name": "PhotographButton", "components": [{"type": "Image"}]},
            {"name": "BannersCartoon", "components": [)" +
                        banners + R"(]},
            {"name": "Banners", "active": false, "components": [)" +
                        banners + R"(]},
            {"name": "Menu", "components": [{"type": "MainMenu"}]}]})");
        // The menu has to start before its routines can run, so one frame passes before it is
        // looked up.
        app.RunFrames(1);
        menu = app.runtime().tree().FindObjectOfType<MainMenu>();
    }
    void Run(const std::string& handler) {
        // Handlers are found by text, the way an animation event names them, and get the menu with
        // empty arguments. The menu pointer must be set, which the tests assert before calling
        // this.
        app.runtime().registry().Find("MainMenu")->handlers.at(handler)(*menu, {});
    }
    bool Active(const char* name) { return app.Find(name)->activeInHierarchy(); }
    rt::Color colour(const char* name) {
        return app.Find(name)->GetComponent<rt::Image>()->color();
    }
    std::string mode() { return app.runtime().settings().GetString("AnimalViewMode", "?"); }
};

TEST_F(MainMenuRoutinesTest, PhotographAndCartoonRoutinesSwapWhenTheBannersFinish) {
    ASSERT_NE(menu, nullptr);
    Run("PhotographCorotine");
    // After 0.2 s the 0.3 s clip is still playing and the old set must be visible. At 0.5 s in all
    // it has ended and the swap is done.
    app.RunFor(0.2);
    EXPECT_TRUE(Active("BannersCartoon"));  // still closing
    app.RunFor(0.3);
    EXPECT_TRUE(Active("Banners"));
    EXPECT_FALSE(Active("BannersCartoon"));
    EXPECT_EQ(mode(), "False");
    EXPECT_EQ(colour("PhotographButton"), MainMenu::kSelectedColor);
    EXPECT_EQ(colour("CartoonButton"), MainMenu::kNotSelectedColor);

    // The way back closes the photograph set, which the first half has made active.
    Run("CartoonCorotine");
    app.RunFor(0.5);
    EXPECT_TRUE(Active("BannersCartoon"));
    EXPECT_FALSE(Active("Banners"));
    EXPECT_EQ(mode(), "True");
    EXPECT_EQ(colour("CartoonButton"), MainMenu::kSelectedColor);
    EXPECT_EQ(colour("PhotographButton"), MainMenu::kNotSelectedColor);
}

TEST_F(MainMenuRoutinesTest, BannerActiveShowsTheSetOfTheStoredMode) {
    ASSERT_NE(menu, nullptr);
    // The layout already hides the photograph set, so with this one hidden too neither shows, and
    // what appears later is the routine's work.
    app.Find("BannersCartoon")->SetActive(false);
    app.runtime().settings().SetString("AnimalViewMode", "False");
    Run("BannerActive");
    // The routine waits before it shows anything: nothing is visible at 0.4 s, and the set is
    // there at 0.6 s.
    app.RunFor(0.4);
    EXPECT_FALSE(Active("Banners"));
    app.RunFor(0.2);
    EXPECT_TRUE(Active("Banners"));
    EXPECT_FALSE(Active("BannersCartoon"));
}
