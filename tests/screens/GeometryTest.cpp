// The geometry check: every scene of the build, on every device shape, keeps
// the controls a child can press on the screen and apart. A new scene is
// checked by adding it to the build list; nothing here names the scenes
// that pass.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Scenes.h"
#include "support/GeometryCheck.h"
#include "support/TestRuntime.h"

namespace {

// A control: a 200 x 100 button at `x`, `y` from the screen's centre.
std::string Control(const std::string& name, float x, float y, const std::string& extra = "",
                    const std::string& image = "") {
    return R"({"name": ")" + name + R"(", "rect": {"size": [200, 100]}, "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "components": [{"type": "Image")" +
           image + R"(}, {"type": "Button"})" + extra + "]}";
}

std::vector<std::string> Check(const std::string& objects) {
    TestRuntime app;
    app.BuildLayout(R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0],
        "anchorMax": [1, 1], "size": [0, 0]}, "children": [)" +
                    objects + "]}]}");
    app.RunFrames(1);
    EXPECT_TRUE(app.runtime().log().lines().empty()) << app.runtime().log().lines()[0].text;
    return ControlGeometryProblems(app.runtime());
}

TEST(GeometryCheck, FindsControlsOffTheScreenOrOverEachOther) {
    struct Case {
        const char* what;
        std::string objects;
        std::vector<std::string> problems;
    };
    const std::string left = Control("A", -150, 0), overlapping = Control("B", 0, 0);
    const std::string viewport = R"({"name": "View", "rect": {"size": [400, 400]},
        "components": [{"type": "Image"}, {"type": "ScrollView", "content": "View/Content"}],
        "children": [{"name": "Content", "rect": {"size": [1600, 400]}, "children": [)";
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
             Case{"a scroll view's button half out of sight, the shown half over another",
                  viewport + Control("Half", 200, 0) + "]}]}, " + Control("Beside", 140, 0),
                  {"Canvas/View/Content/Half (1060, 490, 100 x 100) overlaps Canvas/Beside "
                   "(1000, 490, 200 x 100)"}},
         }) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = Check(c.objects);
        ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems[0]);
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
    }
}

// The scene and shape pairs whose layouts do not fit yet (made for 1920x1080
// only); the layouts are being reworked, and each pair fixed leaves this
// table. A pair listed here that passes fails the test, so the table stays
// true.
const std::set<std::pair<std::string, std::string>> kExpectedFailures = {
    {"Animals", "9x19.5"},           {"Animals", "9x16"},           {"Animals", "3x4"},
    {"AnimalsPhotograph", "9x19.5"}, {"AnimalsPhotograph", "9x16"}, {"AnimalsPhotograph", "3x4"},
};

struct Pair {
    std::string scene;
    DeviceShape shape;
};

std::vector<Pair> BuildScenesOnEveryShape() {
    std::vector<Pair> pairs;
    std::ifstream in(ProjectContent() / "Scenes" / "Build.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
        return {{"(no build list in " + ProjectContent().string() + ")", DeviceShapes()[0]}};
    for (const auto& path : list["scenes"])
        if (path.is_string())
            for (const DeviceShape& shape : DeviceShapes())
                pairs.push_back(
                    {rt::SceneManager::SceneNameFromPath(path.get<std::string>()), shape});
    return pairs;
}

void PrintTo(const Pair& pair, std::ostream* out) {
    *out << pair.scene << " on " << pair.shape.name;
}

class ScreenShape : public testing::TestWithParam<Pair> {};

TEST_P(ScreenShape, ControlsStayOnTheScreenApart) {
    const Pair& p = GetParam();
    const std::vector<std::string> problems = SceneGeometryProblems(p.scene, p.shape);
    std::string all;
    for (const std::string& line : problems) all += "\n  " + line;
    if (kExpectedFailures.count({p.scene, p.shape.name})) {
        EXPECT_FALSE(problems.empty())
            << p.scene << " on " << p.shape.name << " passes now: take it out of kExpectedFailures";
        std::cout << "still to fix (expected):" << all << "\n";
    } else
        EXPECT_TRUE(problems.empty()) << all;
}

// "Animals_9x19_5".
std::string PairName(const testing::TestParamInfo<Pair>& pair) {
    std::string name = pair.param.scene + "_" + pair.param.shape.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(geometry, ScreenShape, testing::ValuesIn(BuildScenesOnEveryShape()),
                         PairName);

}  // namespace
