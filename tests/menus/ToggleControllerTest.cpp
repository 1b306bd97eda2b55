// The animated switch: its still state, the frames of its animation, its
// callbacks, and the progress all switches share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/ToggleController.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Image.h"
#include "support/TestRuntime.h"

namespace {

const rt::Color kOn = rt::Color::FromBytes(0, 255, 0);
const rt::Color kOff = rt::Color::FromBytes(255, 0, 0);

// A switch 200 wide with a knob 60 wide, 5 from the ends: the knob rests at
// x = +65 (on) and -65 (off). At speed 2 and 1/30 s frames each of the four
// steps of a frame adds 1/15 to the progress, so a switch takes four frames.
std::string SwitchLayout(const std::string& name, float y, bool isOn) {
    const std::string path = "\"" + name;
    return R"({"name": ")" + name + R"(", "position": [0, )" + std::to_string(y) +
           R"(], "rect": {"size": [200, 80]},
      "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": ")" +
           name +
           R"(", "component": "ToggleController", "handler": "Switching"}]},
        {"type": "ToggleController", "isOn": )" +
           (isOn ? "true" : "false") +
           R"(, "onColorBg": "#00FF00", "offColorBg": "#FF0000", "speed": 2, "handleOffset": 5,
         "toggleBgImage": )" +
           path + R"(", "toggle": )" + path + R"(",
         "handle": )" +
           path + R"(/Handle", "onIcon": )" + path + R"(/OnIcon", "offIcon": )" + path +
           R"(/OffIcon"}],
      "children": [
        {"name": "OnIcon", "rect": {"size": [60, 60]}, "components": [{"type": "ControlGroup"}]},
        {"name": "OffIcon", "rect": {"size": [60, 60]}, "components": [{"type": "ControlGroup"}]},
        {"name": "Handle", "rect": {"size": [60, 60]}, "components": [{"type": "Image"}]}]})";
}

class ToggleControllerTest : public ::testing::Test {
  protected:
    TestRuntime app;

    void SetUp() override { ToggleController::t = 0; }

    // Builds switches named `names` (all off) and starts them.
    void Build(const std::vector<std::string>& names, bool isOn = false) {
        std::string objects;
        float y = 300;
        for (const std::string& name : names) {
            if (!objects.empty()) objects += ",";
            objects += SwitchLayout(name, y, isOn);
            y -= 150;
        }
        app.BuildLayout(R"({"objects": [)" + objects + "]}");
        app.RunFrames(1);
    }
    ToggleController& Switch(const std::string& name) {
        return *app.Find(name)->GetComponent<ToggleController>();
    }
    float Knob(const std::string& name) { return app.Find(name + "/Handle")->localPosition.x; }
    float Alpha(const std::string& path) {
        return app.Find(path)->GetComponent<rt::ControlGroup>()->alpha;
    }
    rt::Color Track(const std::string& name) {
        return app.Find(name)->GetComponent<rt::Image>()->color();
    }
    void Tap(const std::string& name) {
        app.host().Press(app.Find(name)->ScreenRect().center());
        app.RunFrames(1);
        app.host().Release();
        app.RunFrames(1);
    }
};

TEST_F(ToggleControllerTest, StartsStillInItsStateAndSlidesOverInFourFrames) {
    Build({"A"});
    EXPECT_EQ(Track("A"), kOff);
    EXPECT_FLOAT_EQ(Knob("A"), -65);
    EXPECT_FALSE(app.Find("A/OnIcon")->activeSelf());
    EXPECT_TRUE(app.Find("A/OffIcon")->activeSelf());

    int on = 0, off = 0;
    ToggleController& a = Switch("A");
    a.switchOnMethod = [&] { ++on; };
    a.switchOffMethod = [&] { ++off; };
    a.Switching();
    // Each part of the look takes the progress reached just before it.
    struct Frame {
        float colour, onAlpha, offAlpha, knob;
    };
    const Frame frames[] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 15}};
    for (const Frame& f : frames) {
        EXPECT_EQ(on, 0);
        app.RunFrames(1);
        const float colour = f.colour / 15;
        EXPECT_NEAR(Track("A").r, 1 - colour, 1e-5) << f.colour;
        EXPECT_NEAR(Track("A").g, colour, 1e-5) << f.colour;
        EXPECT_NEAR(Alpha("A/OnIcon"), f.onAlpha / 15, 1e-5) << f.colour;
        EXPECT_NEAR(Alpha("A/OffIcon"), 1 - f.offAlpha / 15, 1e-5) << f.colour;
        EXPECT_NEAR(Knob("A"), -65 + 130 * f.knob / 15, 1e-3) << f.colour;
        // Faded from the first frame on, not switched.
        EXPECT_TRUE(app.Find("A/OnIcon")->activeSelf());
        EXPECT_TRUE(app.Find("A/OffIcon")->activeSelf());
    }
    // The knob has arrived: the state flips and the on callback runs once,
    // with the track colour just short of the on colour.
    EXPECT_TRUE(a.isOn);
    EXPECT_FALSE(a.switching);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
    EXPECT_EQ(ToggleController::t, 0);
    app.RunFrames(10);
    EXPECT_EQ(on, 1);
    EXPECT_FLOAT_EQ(Knob("A"), 65);
}

TEST_F(ToggleControllerTest, TapsFlipItEvenWithoutCallbacksAndATapMidWayChangesNothing) {
    Build({"A"});
    Tap("A");  // the click arrives in the second frame and the first step runs with it
    EXPECT_TRUE(Switch("A").switching);
    Tap("A");
    EXPECT_TRUE(Switch("A").switching);
    EXPECT_FALSE(Switch("A").isOn);
    app.RunFrames(1);
    EXPECT_FALSE(Switch("A").switching);
    EXPECT_TRUE(Switch("A").isOn);
    EXPECT_FLOAT_EQ(Knob("A"), 65);
    Tap("A");
    app.RunFrames(3);
    EXPECT_FALSE(Switch("A").isOn);
    EXPECT_FLOAT_EQ(Knob("A"), -65);
}

TEST_F(ToggleControllerTest, SetValueJumpsToTheOtherSideAndEndsInTheValueItWasGiven) {
    Build({"A"}, true);
    EXPECT_EQ(Track("A"), kOn);
    EXPECT_FLOAT_EQ(Knob("A"), 65);
    EXPECT_TRUE(app.Find("A/OnIcon")->activeSelf());
    EXPECT_FALSE(app.Find("A/OffIcon")->activeSelf());
    int on = 0, off = 0;
    ToggleController& a = Switch("A");
    a.switchOnMethod = [&] { ++on; };
    a.switchOffMethod = [&] { ++off; };
    a.SetValue(true);
    app.RunFrames(1);
    EXPECT_NEAR(Knob("A"), -65 + 130 * 4.0f / 15, 1e-3);  // from the off side
    app.RunFrames(3);
    EXPECT_TRUE(a.isOn);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
    // InitToggle only sets the state.
    a.InitToggle(false);
    app.RunFrames(5);
    EXPECT_FALSE(a.isOn);
    EXPECT_EQ(on + off, 1);
    EXPECT_FLOAT_EQ(Knob("A"), 65);
}

TEST_F(ToggleControllerTest, SwitchesSetTogetherShareTheProgressAndEndOneAfterAnother) {
    Build({"A", "B", "C"});
    std::vector<std::pair<std::string, int>> ended;
    for (const char* name : {"A", "B", "C"}) {
        ToggleController& s = Switch(name);
        s.switchOnMethod = [&ended, &s, name, this] {
            ended.push_back({name, int(app.runtime().time().frameCount())});
            EXPECT_TRUE(s.isOn);
        };
        s.SetValue(true);
    }
    const int first = int(app.runtime().time().frameCount()) + 1;
    app.RunFrames(10);
    // In tree order each takes its four steps of the shared progress: A ends
    // in the second frame, C (further along) in the third, B starts over after
    // C's reset and ends last.
    const std::vector<std::pair<std::string, int>> expected = {
        {"A", first + 1}, {"C", first + 2}, {"B", first + 6}};
    EXPECT_EQ(ended, expected);
    for (const char* name : {"A", "B", "C"}) EXPECT_FLOAT_EQ(Knob(name), 65) << name;
}

TEST_F(ToggleControllerTest, ASwitchGoneMidWayLeavesNoProgressBehind) {
    Build({"A"});
    Switch("A").Switching();
    app.RunFrames(1);
    EXPECT_GT(ToggleController::t, 0);
    app.runtime().tree().Destroy(app.Find("A"));
    app.RunFrames(1);
    EXPECT_EQ(ToggleController::t, 0);
}

}  // namespace
