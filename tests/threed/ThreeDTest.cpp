// The 3D view on its real scene: turning on held buttons at any frame rate,
// the animation buttons and the tap on the cat, the way back, and a scene
// whose model does not load.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "media/ThreeD/AnimalIn3D.h"
#include "media/ThreeD/TurnButton.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/ModelView.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "support/TestRuntime.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a fresh app on the project's content. Open may be called several times in one
// test: it boots the scene again, and the tests count on the cat standing unturned afterwards.
// Objects are therefore looked up anew on each use instead of being kept across an Open.
class ThreeDTest : public ::testing::Test {
  protected:
    TestRuntime app{ProjectContent()};

    rt::Runtime& runtime() { return app.runtime(); }
    void Open(double frameTime = 1.0 / 30) {
        app.host().frameTime = frameTime;
        runtime().Boot("DEMO - cat");
        app.RunFrames(1);
    }
    rt::SceneObject& Cat() { return *app.Find("Cat"); }
    std::string State() {
        return Cat().GetComponent<rt::AnimationController>()->currentStateName();
    }
    std::string Playing() { return Cat().GetComponent<rt::ModelView>()->currentAnimation(); }
    // Press and release each get a frame of their own, so the app sees the pointer down before it
    // sees it up. The path must name an existing object, as the result of Find is used unchecked.
    void Tap(const std::string& path) {
        app.host().Press(app.Find(path)->ScreenRect().center());
        app.RunFrames(1);
        app.host().Release();
        app.RunFrames(1);
    }
};

TEST_F(ThreeDTest, HeldTurnButtonsTurnTheCatFiftyDegreesASecondAtAnyFrameRate) {
    struct Case {
        const char* button;
        double frameTime;
        float degrees;
    };
    // Each case holds the button for two seconds, 2 * 50 = 100 degrees, with the sign giving the
    // direction. At 0.125 seconds a frame that is 16 frames of 6.25 degrees.
    for (const Case& c : {Case{"RotateLeft", 1.0 / 30, 100}, Case{"RotateLeft", 1.0 / 60, 100},
                          Case{"RotateRight", 1.0 / 20, -100}, Case{"RotateRight", 0.125, -100}}) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.frameTime));
        Open(c.frameTime);
        // Rounded, because 2 divided by a frame time such as 1.0 / 30 may come out just under the
        // whole number and lose a frame.
        const int frames = int(std::lround(2 / c.frameTime));
        app.host().Press(app.Find(c.button)->ScreenRect().center());
        app.RunFrames(frames);
        app.host().Release();
        // Frames after the release would show a cat that goes on turning.
        app.RunFrames(3);
        EXPECT_NEAR(Cat().localEulerAngles.y, c.degrees, 1e-3);
        EXPECT_EQ(Cat().localEulerAngles.x, 0);
        EXPECT_EQ(Cat().localEulerAngles.z, 0);
    }
    // Both held: the turns cancel.
    Open();
    // Sets the flag directly on the buttons, so both are held in the same frames, which a single
    // press at one point cannot do.
    for (TurnButton* button : runtime().tree().FindObjectsOfType<TurnButton>())
        button->ispressed = true;
    app.RunFrames(30);
    EXPECT_NEAR(Cat().localEulerAngles.y, 0, 1e-4);
}

TEST_F(ThreeDTest, EachButtonPlaysItsAnimationAndTheCatGoesBackToItsIdle) {
    struct Case {
        const char* button;
        const char* state;
    };
    Open();
    EXPECT_EQ(State(), "Cat Idle");
    EXPECT_EQ(Playing(), "Cat Idle");
    for (const Case& c : {Case{"EmojiSuccess", "Cat Success"}, Case{"EmojiFail", "Cat Failure"},
                          Case{"EmojiFall", "Cat Fall"}, Case{"EmojiTalk", "Cat Talk"},
                          Case{"EmojiSleep", "Cat Sleep"}, Case{"Jump", "Cat Damage"},
                          Case{"Walk", "Cat Walk In Place"}, Case{"Run", "Cat Run In Place"}}) {
        SCOPED_TRACE(c.button);
        Tap(c.button);
        // The controller's state and the clip the model view plays are checked apart, since one
        // could change without the other.
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(Playing(), c.state);
        EXPECT_TRUE(Cat().GetComponent<rt::ModelView>()->isPlaying());
        // Nine seconds must outlast each of the animations, the walk and the run included, so that
        // the next case starts from the idle again.
        app.RunFor(9);
        EXPECT_EQ(State(), "Cat Idle");
        EXPECT_EQ(Playing(), "Cat Idle");
    }
    // Reads the whole log at the end, so an error from any of the taps above fails the test.
    for (const rt::LogLine& line : runtime().log().lines())
        EXPECT_NE(line.level, rt::LogLevel::Error) << line.text;
}

TEST_F(ThreeDTest, TapsOnTheCatPlayItsTwoIdlesInTurnFromTheStartOfEachVisit) {
    for (int visit = 0; visit < 2; ++visit) {
        Open();
        std::vector<std::string> played;
        // The odd number of taps matters. Were the turn carried over to the second visit, its
        // first tap would play "Cat Idle"; after an even number the two visits would look alike
        // either way.
        for (int tap = 0; tap < 3; ++tap) {
            Tap("Cat");
            played.push_back(Playing());
        }
        EXPECT_EQ(played, (std::vector<std::string>{"Cat Idle 2", "Cat Idle", "Cat Idle 2"}));
    }
}

TEST_F(ThreeDTest, TheHomeButtonAndTheBackKeyReturnToTheMainMenu) {
    Open();
    Tap("BackButton");
    EXPECT_EQ(runtime().scenes().activeSceneName(), "MainMenu");
    app.RunFrames(1);
    // Leaves the main menu first, so the last check cannot pass on the result of the button. The
    // back key is tried from the "3DAnimals" scene, not from the cat's.
    runtime().Boot("3DAnimals");
    app.RunFrames(1);
    app.host().PressBack();
    app.RunFrames(1);
    EXPECT_EQ(runtime().scenes().activeSceneName(), "MainMenu");
}

// The cat's scene over a model file that is no glTF: the error is logged, the
// buttons show and work, nothing breaks.
TEST(ThreeDBrokenModelTest, AModelThatFailsToLoadLeavesTheButtonsWorking) {
    // Without a content root the app gets an empty temporary one, so the broken files never touch
    // the project's content.
    TestRuntime app;
    const std::filesystem::path source =
        std::filesystem::path(ANIMALS_TEST_DATA).parent_path().parent_path() / "content";
    for (const char* file : {"Templates/ThreeD/Background.json", "Templates/ThreeD/Controls.json",
                             "Scenes/DEMO - cat.json"})
        app.WriteContent(file, ReadFile(source / file));
    std::string cat = ReadFile(source / "Templates/ThreeD/Cat.json");
    const std::string model = "\"Models/Cat\"";
    // If the template no longer named this model, find would return npos and replace would throw,
    // so the test cannot go on with the working model unnoticed.
    cat.replace(cat.find(model), model.size(), "\"Models/Broken\"");
    app.WriteContent("Templates/ThreeD/Cat.json", cat);
    // Valid JSON, but its node points at mesh 4 while the file defines no meshes.
    app.WriteContent("Models/Broken.gltf",
                     "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{\"mesh\": 4}]}");
    // The scene list names the main menu too, so an empty one is written below.
    app.WriteContent("Scenes/Build.json",
                     R"({"scenes": ["Scenes/DEMO - cat.json", "Scenes/MainMenu.json"]})");
    app.WriteContent("Scenes/MainMenu.json", R"({"objects": []})");
    app.runtime().Boot("DEMO - cat");
    app.RunFrames(2);
    bool logged = false;
    for (const rt::LogLine& line : app.runtime().log().lines())
        logged = logged || (line.level == rt::LogLevel::Error &&
                            line.text.find("Models/Broken") != std::string::npos);
    EXPECT_TRUE(logged);
    // The component is still there with no model in it, which is what the animation and turning
    // checks below run against.
    EXPECT_EQ(app.Find("Cat")->GetComponent<rt::ModelView>()->model, nullptr);
    EXPECT_TRUE(app.Find("EmojiSuccess")->activeInHierarchy());
    app.host().Press(app.Find("EmojiSuccess")->ScreenRect().center());
    app.RunFrames(1);
    app.host().Release();
    app.RunFrames(30);
    // The state changes although there is no model to animate.
    EXPECT_EQ(app.Find("Cat")->GetComponent<rt::AnimationController>()->currentStateName(),
              "Cat Success");
    app.host().Press(app.Find("RotateLeft")->ScreenRect().center());
    app.RunFrames(30);
    app.host().Release();
    app.RunFrames(1);
    // 50 degrees is one second of turning. No frame time is set in this test, so the 30 frames
    // above count on the host's default being 1/30 of a second.
    EXPECT_NEAR(app.Find("Cat")->localEulerAngles.y, 50, 1e-3);
}

}  // namespace
