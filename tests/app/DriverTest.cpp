// The script driver's reading of lines and paths.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ComponentRegistry.h"
#include "app/Driver.h"
#include "platform/SceneTree.h"
#include "support/TestRuntime.h"

namespace {

TEST(DriverTest, AHashStartsACommentOnlyAtTheStartOfAWord) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    for (const Case& c : {
             Case{"tap ChooseAnimal/#2 # the third answer", {"tap", "ChooseAnimal/#2"}},
             Case{"# a comment", {}},
             Case{"expect text Counter \"\"", {"expect", "text", "Counter", ""}},
             Case{"tap \"#1/Button\"", {"tap", "#1/Button"}},
             Case{"expect sound \"TalkWell done\"#x", {"expect", "sound", "TalkWell done#x"}},
         })
        EXPECT_EQ(SplitScriptLine(c.line), c.words) << c.line;
}

TEST(DriverTest, PathSegmentsCanBeChildIndices) {
    TestRuntime app;
    app.BuildLayout(R"({"objects": [
        {"name": "Canvas", "children": [
          {"name": "ChooseAnimal", "children": [
            {"name": "Dog", "children": [{"name": "Right"}, {"name": "Wrong"}]},
            {"name": "Cat", "children": [{"name": "Right"}, {"name": "Wrong"}]},
            {"name": "Fish"}]}]},
        {"name": "Game"}]})");
    const rt::SceneTree& tree = app.runtime().tree();
    struct Case {
        const char* path;
        const char* found;  // the path of the object found; null for none
    };
    for (const Case& c : {
             Case{"ChooseAnimal/#1", "Canvas/ChooseAnimal/Cat"},
             Case{"ChooseAnimal/#1/Wrong", "Canvas/ChooseAnimal/Cat/Wrong"},
             Case{"ChooseAnimal/#0/#1", "Canvas/ChooseAnimal/Dog/Wrong"},
             Case{"Canvas/ChooseAnimal/#2", "Canvas/ChooseAnimal/Fish"}, Case{"#1", "Game"},
             Case{"#0/ChooseAnimal/#0", "Canvas/ChooseAnimal/Dog"},
             Case{"Cat/Right", "Canvas/ChooseAnimal/Cat/Right"}, Case{"ChooseAnimal/#3", nullptr},
             Case{"ChooseAnimal/#2/Right", nullptr}, Case{"Nothing/#0", nullptr},
             Case{"#7", nullptr}, Case{"ChooseAnimal/#99999999999", nullptr},
             Case{"ChooseAnimal/#x", nullptr},  // not an index: a name
         }) {
        rt::SceneObject* found = FindScriptObject(tree, c.path);
        if (c.found) {
            ASSERT_NE(found, nullptr) << c.path;
            EXPECT_EQ(found->path(), c.found) << c.path;
        } else {
            EXPECT_EQ(found, nullptr) << c.path;
        }
    }
}

TEST(DriverTest, ADumpReportsTheSizeALabelIsDrawnAt) {
    TestRuntime content(ProjectContent());  // for its fresh settings directory
    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    DriverOptions options;
    options.contentRoot = ProjectContent();
    options.settingsDirectory = content.settingsDir();
    options.echoLog = false;
    options.screenSize = rt::Vector2{1080, 2340};
    std::ostringstream out;
    ScriptDriver driver(options, registry, out);
    // Upright, the menu's title has less room than its size asks for.
    ASSERT_EQ(driver.Run("start\nframes 1\ndump Canvas/Title\n", "dump"), 0) << out.str();
    const std::string text = out.str();
    const nlohmann::json state = nlohmann::json::parse(text.substr(text.find('{')));
    const nlohmann::json& label = state["components"][0];
    EXPECT_EQ(label["type"], "Text");
    EXPECT_EQ(label["text"], "Animals");
    EXPECT_EQ(label["bestFit"], true);
    EXPECT_LT(label["drawnFontSize"].get<float>(), label["fontSize"].get<float>());
    EXPECT_GE(label["drawnFontSize"].get<float>(), 16);
}

}  // namespace
