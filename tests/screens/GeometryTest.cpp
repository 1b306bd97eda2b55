// The geometry check: every scene of the build, on every device shape, keeps
// the controls a child can press on the screen and apart. A new scene is
// checked by adding it to the build list; nothing here names the scenes
// that pass.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/MainMenu.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "support/GeometryCheck.h"
#include "support/TestRuntime.h"
#include "viewer/AnimalViewPhotograph.h"
#include "viewer/InfoAnimal.h"
#include "viewer/Photograph.h"

namespace {

// A control: a 200 x 100 button at `x`, `y` from the screen's centre.
std::string Control(const std::string& name, float x, float y, const std::string& extra = "",
                    const std::string& image = "") {
    // `image` adds fields inside the Image and so begins with a comma; `extra` lands after the
    // Button, as further entries of the component list. The rectangle is centred on the position,
    // on a 1920 x 1080 screen whose y runs upwards: x = -150, y = 0 gives a left edge at 960 - 150
    // - 100 = 710 and a lower edge at 540 - 50 = 490.
    return R"({"name": ")" + name + R"(", "rect": {"size": [200, 100]}, "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "components": [{"type": "Image")" +
           image + R"(}, {"type": "Button"})" + extra + "]}";
}

// `objects` is the inside of a JSON list, without its brackets. Each call starts its own app, so
// no case sees another's objects. Control problems come first and text problems after them, which
// is the order an expected list has to follow.
std::vector<std::string> Check(const std::string& objects) {
    TestRuntime app;
    app.BuildLayout(R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0],
        "anchorMax": [1, 1], "size": [0, 0]}, "children": [)" +
                    objects + "]}]}");
    app.RunFrames(1);
    // A layout that logs anything fails here, so a broken one does not pass as having no problems.
    // The message is evaluated only on failure, so lines()[0] is never read from an empty log.
    EXPECT_TRUE(app.runtime().log().lines().empty()) << app.runtime().log().lines()[0].text;
    std::vector<std::string> problems = ControlGeometryProblems(app.runtime());
    for (const std::string& line : TextFitProblems(app.runtime())) problems.push_back(line);
    return problems;
}

// A label of `text` in a `width` x `height` rectangle, with more fields.
std::string Label(const std::string& text, int width, int height, const std::string& extra = "") {
    // `extra` goes inside the Text and so begins with a comma. Text problems give the rectangle
    // relative to the label's own centre: a 100 x 60 label is reported at -50, -30, wherever it
    // lies on the screen.
    return R"({"name": "L", "rect": {"size": [)" + std::to_string(width) + ", " +
           std::to_string(height) + R"(]}, "components": [{"type": "Text", "text": ")" + text +
           R"(", "fontSize": 40)" + extra + "}]}";
}

TEST(GeometryCheck, FindsControlsOffTheScreenOrOverEachOther) {
    struct Case {
        const char* what;
        std::string objects;
        // The beginnings of the expected lines, in the order they are reported; empty where
        // nothing may be found.
        std::vector<std::string> problems;
    };
    // A spans x from 710 to 910 and B from 860 to 1060, so they share a strip 50 wide.
    const std::string left = Control("A", -150, 0), overlapping = Control("B", 0, 0);
    // The text stops inside the content's list: a case adds its buttons and closes it with "]}]}".
    // The view shows x from 760 to 1160. A button at 200 spans 1060 to 1260 and is cut to 1060 to
    // 1160, hence the 100 x 100 in the last case. A neighbour at 300 begins exactly at 1160 and
    // only touches it, while one at 140 spans 1000 to 1200 and overlaps the shown half.
    const std::string viewport = R"({"name": "View", "rect": {"size": [400, 400]},
        "components": [{"type": "Image"}, {"type": "ScrollView", "content": "View/Content"}],
        "children": [{"name": "Content", "rect": {"size": [1600, 400]}, "children": [)";
    // Many cases differ from a neighbour in one fact. The overlapping A and B are reported, but
    // not once one of them is inactive, faded out, not interactable or no raycast target; a
    // full-screen button under B is reported unless it has a Backdrop, and a button may lie on its
    // own parent. The edges follow from the sizes: a button at 900 runs from 1760 to 1960, 40 past
    // the right edge, and the slider's lower edge is 540 - 520 - 40 = -20.
    for (const Case& c : {
             Case{"apart", left + ", " + Control("B", 150, 0), {}},
             Case{"over the right edge",
                  Control("A", 900, 0),
                  {"Canvas/A (1760, 490, 200 x 100) leaves the screen (0, 0, 1920 x 1080)"}},
             Case{"a slider below the bottom edge",
                  R"({"name": "S", "rect": {"size": [600, 80]}, "position": [0, -520],
                      "components": [{"type": "Image"}, {"type": "Slider"}]})",
                  {"Canvas/S (660, -20, 600 x 80) leaves the screen"}},
             Case{"over each other",
                  left + ", " + overlapping,
                  {"Canvas/A (710, 490, 200 x 100) overlaps Canvas/B (860, 490, 200 x 100)"}},
             Case{"over each other, one inactive",
                  left + R"(, {"name": "Off", "active": false, "children": [)" + overlapping + "]}",
                  {}},
             Case{"over each other, one behind a group that takes no input",
                  left + R"(, {"name": "G", "components": [{"type": "ControlGroup",
                      "interactable": false}], "children": [)" +
                      overlapping + "]}",
                  {}},
             Case{"over each other, one faded out",
                  left + ", " + Control("B", 0, 0, "", R"(, "color": [1, 1, 1, 0])"),
                  {}},
             Case{"over each other, one in a group faded out",
                  left + R"(, {"name": "G", "components": [{"type": "ControlGroup", "alpha": 0}],
                      "children": [)" +
                      overlapping + "]}",
                  {}},
             Case{"over each other, one that nothing can hit",
                  left + ", " + Control("B", 0, 0, "", R"(, "raycastTarget": false)"),
                  {}},
             Case{"a dialog's button over its backdrop",
                  R"({"name": "Shade", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                      "size": [0, 0]}, "components": [{"type": "Image"}, {"type": "Button"},
                      {"type": "Backdrop"}]}, )" +
                      overlapping,
                  {}},
             Case{"a dialog's button over a full-screen button",
                  R"({"name": "Shade", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                      "size": [0, 0]}, "components": [{"type": "Image"}, {"type": "Button"}]}, )" +
                      overlapping,
                  {"Canvas/Shade (0, 0, 1920 x 1080) overlaps Canvas/B (860, 490, 200 x 100)"}},
             Case{"one under a picture drawn later",
                  left + ", " + overlapping +
                      R"(, {"name": "Cover", "rect": {"size": [1000, 1000]},
                      "components": [{"type": "Image"}]})",
                  {}},
             Case{"one exactly under the other",
                  overlapping + ", " + Control("A", 0, 0),
                  {"Canvas/B (860, 490, 200 x 100) overlaps Canvas/A (860, 490, 200 x 100)"}},
             Case{"a button on a panel that takes taps",
                  R"({"name": "Panel", "rect": {"size": [600, 400]}, "components": [
                      {"type": "Image"}, {"type": "Button"}], "children": [)" +
                      overlapping + "]}",
                  {}},
             Case{"a scroll view's buttons, one scrolled out of sight",
                  viewport + Control("In", 0, 0) + ", " + Control("Out", 500, 0) + "]}]}",
                  {}},
             Case{"a scroll view's button half out of sight, its hidden half over another",
                  viewport + Control("Half", 200, 0) + "]}]}, " + Control("Beside", 300, 0),
                  {}},
             Case{"a label that fits", Label("Sea Turtle", 400, 60), {}},
             Case{"a word wider than its label",
                  Label("Hippopotamus", 100, 60),
                  {"Canvas/L \"Hippopotamus\" does not fit (-50, -30, 100 x 60) at size 40"}},
             Case{"the same label shrinking to fit",
                  Label("Hippopotamus", 100, 60, R"(, "bestFit": true, "minFontSize": 8)"),
                  {}},
             Case{"two lines in a label one line high",
                  Label("Sea Turtle", 150, 60),
                  {"Canvas/L \"Sea Turtle\" does not fit"}},
             Case{"a label faded out",
                  Label("Hippopotamus", 100, 60, R"(, "color": [0, 0, 0, 0])"),
                  {}},
             Case{"a scroll view's button half out of sight, the shown half over another",
                  viewport + Control("Half", 200, 0) + "]}]}, " + Control("Beside", 140, 0),
                  {"Canvas/View/Content/Half (1060, 490, 100 x 100) overlaps Canvas/Beside "
                   "(1000, 490, 200 x 100)"}},
         }) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = Check(c.objects);
        // The loop below indexes both lists, so their sizes must agree first. A mismatch leaves
        // the whole test, and the cases after it do not run.
        ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems[0]);
        // rfind with position 0 can match only at the start, so an expected line may stop early,
        // as the slider's does after "leaves the screen".
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
    }
}

struct Pair {
    // A scene's name or, when the build list could not be read, a message that begins with "(";
    // the test tells the two apart by that character.
    std::string scene;
    DeviceShape shape;
};

// The scenes are read from the layouts in the source tree, which the content
// is made from: the tests are listed when they are built, before the content
// exists on a fresh machine.
std::vector<Pair> BuildScenesOnEveryShape() {
    std::vector<Pair> pairs;
    const std::filesystem::path file =
        std::filesystem::path(ANIMALS_SOURCE_CONTENT) / "Scenes" / "Build.json";
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file gives a discarded value, which is not an
    // object. The single pair returned for it carries the message, so the trouble shows up as a
    // failing test instead of a list with no tests in it.
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    // contains() has to come before the lookup: operator[] on a const json must not be given a
    // missing key.
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
        return {{"(no build list in " + file.string() + ")", DeviceShapes()[0]}};
    for (const auto& path : list["scenes"])
        if (path.is_string())
            for (const DeviceShape& shape : DeviceShapes())
                pairs.push_back(
                    {rt::SceneManager::SceneNameFromPath(path.get<std::string>()), shape});
    return pairs;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in Pair's namespace; without
// it a failing parameter is printed as raw bytes.
void PrintTo(const Pair& pair, std::ostream* out) {
    *out << pair.scene << " on " << pair.shape.name;
}

class ScreenShape : public testing::TestWithParam<Pair> {};

TEST_P(ScreenShape, ControlsStayOnTheScreenApart) {
    const Pair& p = GetParam();
    // A message in place of a name stops the test here, before it is used as a scene to open.
    ASSERT_NE(p.scene.front(), '(') << p.scene;
    const std::vector<std::string> problems = SceneGeometryProblems(p.scene, p.shape);
    // Joined into one text, so that a single failure lists every problem of this scene and shape.
    std::string all;
    for (const std::string& line : problems) all += "\n  " + line;
    EXPECT_TRUE(problems.empty()) << all;
}

// The screen's first component T.
template <class T>
T& First(rt::Runtime& runtime) {
    T* found = runtime.tree().FindObjectOfType<T>(true);
    // The function returns a reference, which cannot stand for "not found", so a missing component
    // throws.
    if (!found) throw std::runtime_error("the screen has none");
    return *found;
}

// Screens with a panel or dialog open, on every shape: what opens them.
TEST(GeometryCheck, OpenPanelsAndDialogsKeepControlsApartAndLabelsWhole) {
    struct Opened {
        const char* scene;
        const char* what;
        std::function<void(rt::Runtime&)> open;
    };
    // The openers call the components' methods directly instead of tapping, so they do not depend
    // on where a button lies on a given shape.
    const Opened opened[] = {
        {"MainMenu", "the exit dialog",
         [](rt::Runtime& r) { First<MainMenu>(r).ExitButton_clicked(); }},
        {"Animals", "the photograph windowed",
         [](rt::Runtime& r) { First<Photograph>(r).ViewPhotographButton(); }},
        {"Animals", "the photograph full screen",
         [](rt::Runtime& r) {
             // Full screen is reached from the open photograph, so the windowed step comes first.
             First<Photograph>(r).ViewPhotographButton();
             First<Photograph>(r).FullscreenPhotograph();
         }},
        {"Animals", "the information",
         [](rt::Runtime& r) {
             InfoAnimal& info = First<InfoAnimal>(r);
             // An empty text would fit any panel, and the label check would then prove nothing.
             EXPECT_FALSE(info.infoText.empty());
             info.InfoButton_Clicked();
         }},
        {"AnimalsPhotograph", "a photograph full screen",
         [](rt::Runtime& r) { First<AnimalViewPhotograph>(r).FullScreen(); }},
    };
    for (const Opened& o : opened)
        for (const DeviceShape& shape : DeviceShapes()) {
            SCOPED_TRACE(std::string(o.scene) + " with " + o.what + " on " + shape.name);
            std::string all;
            for (const std::string& line : SceneGeometryProblems(o.scene, shape, 3, o.open))
                all += "\n  " + line;
            EXPECT_TRUE(all.empty()) << all;
        }
}

// "Animals_9x19_5".
std::string PairName(const testing::TestParamInfo<Pair>& pair) {
    std::string name = pair.param.scene + "_" + pair.param.shape.name;
    // GoogleTest accepts only letters, digits and underscores here, and the names must be unique:
    // shapes whose names differ only in punctuation would collide. The cast is needed because
    // isalnum is undefined for a negative char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// Gives one test per pair, named like
// geometry/ScreenShape.ControlsStayOnTheScreenApart/Animals_9x19_5, so one scene on one shape can
// be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(geometry, ScreenShape, testing::ValuesIn(BuildScenesOnEveryShape()),
                         PairName);

}  // namespace
