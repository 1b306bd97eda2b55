// The script driver's reading of lines and paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Driver.h"
#include "platform/SceneTree.h"
#include "support/TestRuntime.h"

namespace {

// Quotes and the position of a # together decide what reaches a script command, so the cases cover
// a # inside a word, in front of one, inside quotes and right after them.
TEST(ScriptWordsTest, AHashStartsACommentOnlyAtTheStartOfAWord) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    for (const Case& c : {
             // The first # follows a slash inside a word and stays; the second comes after a space
             // and drops the rest of the line.
             Case{"tap ChooseAnimal/#2 # the third answer", {"tap", "ChooseAnimal/#2"}},
             Case{"# a comment", {}},
             Case{"expect text Counter \"\"", {"expect", "text", "Counter", ""}},
             Case{"tap \"#1/Button\"", {"tap", "#1/Button"}},
             Case{"expect sound \"TalkWell done\"#x", {"expect", "sound", "TalkWell done#x"}},
         })
        EXPECT_EQ(SplitScriptLine(c.line), c.words) << c.line;
}

// Sibling names repeat here (two Rights, two Wrongs), so a wrong step shows up as a different full
// path.
TEST(ScriptPathTest, SegmentsCanBeChildIndices) {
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
             // Indices count from 0 among the children of the object before the slash: Dog is #0,
             // Cat #1, Fish #2. A leading index counts the roots instead, so #1 alone is Game. A
             // leading name may lie deeper, as Cat does.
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
            // The assertion leaves the test here, before the next line would dereference a null
            // object.
            ASSERT_NE(found, nullptr) << c.path;
            EXPECT_EQ(found->path(), c.found) << c.path;
        } else {
            EXPECT_EQ(found, nullptr) << c.path;
        }
    }
}

}  // namespace
