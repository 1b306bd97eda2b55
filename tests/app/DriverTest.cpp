/*
 * Tests the script parser on single lines, then the whole driver on small scenes written to a
 * temporary content root. The parser test is a table of lines with the error or the numbers
 * expected. The DriverTest cases each write a build list and one scene, run a short script through
 * ScriptDriver, and examine what it leaves in the trace file or the output stream. The fixture
 * registers the app's components first, so that the scenes can use them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ComponentRegistry.h"
#include "app/Driver.h"
#include "platform/Layout.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// One loop checks lines that run and lines that fail. Rows for limits sit just inside or just
// outside them, such as a wait of 3600 against one of -1, and rows such as 1e30 check that a
// number far too large is refused with an error.
TEST(ParseScriptLineTest, ReadsWordsAndNumbersAndNamesWhatIsWrong) {
    struct Case {
        std::string text;
        std::string error;  // a part of the error; empty for a line that runs
        // A row that leaves this out has its values unchecked; it does not assert that there are
        // none.
        std::vector<double> values = {};
    };
    // The values line up with the words, with 0 for a word that is not a number. The `drag` row
    // has five words and gives 0 for the command, 0 for the path, then -40, 25 and 0.5.
    const Case cases[] = {
        {"", ""},
        {"   # only a comment", ""},
        {"seed 4294967295", "", {0, 4294967295.0}},
        {"dt 0.05  # twenty frames a second", "", {0, 0.05}},
        {"wait 3600", "", {0, 3600}},
        {"frames 108000", "", {0, 108000}},
        {"drag \"Panel/Left Arm\" -40 2.5e1 0.5", "", {0, 0, -40, 25, 0.5}},
        {"setting-float VolumeControl -3.4e38", "", {0, 0, -3.4e38}},
        {"expect toast Thanks for sharing", ""},
        {"expect setting VolumeControl 1e39", ""},  // compared later, never converted
        {"jump Home", "unknown command `jump`"},
        {"tap", "`tap` takes 1 argument"},
        {"start A B", "`start` takes at most 1 argument"},
        {"release now", "`release` takes 0 arguments"},
        {"hold Button soon", "\"soon\" is not a number"},
        {"wait 1s", "\"1s\" is not a number"},
        {"wait \" 1\"", "\" 1\" is not a number"},
        {"wait inf", "\"inf\" is not a number"},
        {"wait nan", "\"nan\" is not a number"},
        {"wait 1e300", "a wait must be from 0 to 3600"},
        {"wait -1", "a wait must be from 0 to 3600"},
        {"frames 1.5", "a frame count must be a whole number from 0 to 108000"},
        {"frames 1e30", "a frame count must be a whole number"},
        {"seed -1", "the seed must be a whole number from 0 to 4294967295"},
        {"seed 1e30", "the seed must be a whole number"},
        {"dt 0", "the frame time must be from 0.001 to 1"},
        {"dt 1e-9", "the frame time must be from 0.001 to 1"},
        {"setting-float VolumeControl 1e39", "a float setting must be from"},
        {"drag Panel 1e9 0 1", "DX must be from -100000 to 100000"},
        {"drop Piece Slot forever", "\"forever\" is not a number"},
        {"expect", "`expect` takes at least 1 argument"},
        {"expect colour Sun red", "unknown expectation `colour`"},
        {"expect scene", "`expect scene` takes 1 argument"},
        {"expect text Banner", "`expect text` takes at least 2 arguments"},
        {"expect quit now", "`expect quit` takes 0 arguments"},
    };
    for (const Case& c : cases) {
        // Names the script line in any failure, as all rows share the same assertions.
        SCOPED_TRACE(c.text);
        const ScriptLine line = ParseScriptLine(c.text, 7);
        EXPECT_EQ(line.number, 7);
        EXPECT_EQ(line.text, c.text);
        if (c.error.empty()) {
            EXPECT_EQ(line.error, "");
        } else {
            // Only a part of the message has to match, so the table can leave out the rest of the
            // wording.
            EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
        }
        if (!c.values.empty()) {
            EXPECT_EQ(line.values, c.values);
        }
    }
    // Quotes are dropped and the space between them kept, so the path stays a single word. The
    // numbers remain in the word list as text.
    EXPECT_EQ(ParseScriptLine("drag \"Panel/Left Arm\" -40 25 0.5", 1).words,
              (std::vector<std::string>{"drag", "Panel/Left Arm", "-40", "25", "0.5"}));
}

// A content root of its own, removed afterwards.
class DriverTest : public ::testing::Test {
  protected:
    // The process id and the test name keep tests that run at the same time in separate folders.
    // Clearing the folder first removes anything left by an earlier run that did not reach the
    // destructor.
    DriverTest() {
        root = fs::temp_directory_path() /
               ("animals-driver-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        RegisterComponents(registry);
    }
    ~DriverTest() override { fs::remove_all(root); }

    // The stream is a temporary, so the file is closed by the end of the statement and is complete
    // before the driver reads it. Binary mode keeps the bytes exactly as given.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / "content" / path).parent_path());
        std::ofstream(root / "content" / path, std::ios::binary) << text;
    }
    DriverOptions Options() const {
        DriverOptions options;
        options.contentRoot = root / "content";
        options.settingsDirectory = root / "settings";
        options.echoLog = false;
        return options;
    }

    fs::path root;
    rt::ComponentRegistry registry;
};

TEST_F(DriverTest, ALayoutErrorQuotingBadBytesReachesTheTraceReplaced) {
    Write("Scenes/Build.json", R"({"scenes": ["Scenes/Bad.json"]})");
    // An ordinary literal rather than a raw one, so that \xff becomes a single byte, one that can
    // never occur in UTF-8.
    Write("Scenes/Bad.json", "{\"objects\": [{\"name\": \"\xff\"}]}");
    DriverOptions options = Options();
    options.tracePath = (root / "trace.jsonl").string();
    std::ostringstream out;
    ScriptDriver driver(options, registry, out);
    // The broken scene does not fail the run: the script itself expects the logged error, and the
    // result is 0.
    EXPECT_EQ(driver.Run("start\nframes 1\nexpect log Scenes/Bad\n", "bad.script"), 0) << out.str();

    // Every line is JSON, and the error is there with the byte replaced.
    std::ifstream in(options.tracePath);
    int replaced = 0, lines = 0;
    for (std::string text; std::getline(in, text); ++lines) {
        // Parsing throws on malformed JSON or bad UTF-8, so a raw \xff in any line would fail the
        // test here.
        const json line = json::parse(text);
        // Adds 1 for a log line holding U+FFFD, written as its three UTF-8 bytes. The kind is
        // tested first, so other lines need no "text".
        replaced += line["kind"] == "log" &&
                    line["text"].get<std::string>().find("\xef\xbf\xbd") != std::string::npos;
    }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(replaced, 1);
}

TEST_F(DriverTest, ADumpReportsTheSizeALabelIsDrawnAt) {
    Write("Scenes/Build.json", R"({"scenes": ["Scenes/Name.json"]})");
    Write("Scenes/Name.json", R"({"objects": [{"name": "Banner", "rect": {"size": [240, 100]},
        "components": [{"type": "Text", "text": "Hippopotamus", "fontSize": 72,
                        "bestFit": true}]}]})");
    std::ostringstream out;
    ScriptDriver driver(Options(), registry, out);
    // An assertion rather than an expectation, since the code below parses output that a failed
    // run may not have produced.
    ASSERT_EQ(driver.Run("start\nframes 1\ndump Banner\n", "dump.script"), 0) << out.str();
    const std::string text = out.str();
    // Skips whatever is printed before the first brace. The rest must be one JSON value, so the
    // dump has to be the last thing in the output.
    const json label = json::parse(text.substr(text.find('{')))["components"][0];
    EXPECT_EQ(label["type"], "Text");
    // The stated size is reported unchanged beside the drawn one.
    EXPECT_EQ(label["fontSize"], 72);
    EXPECT_EQ(label["bestFit"], true);
    // Too long at 72 for 240 units: the smaller size it is drawn at.
    EXPECT_LT(label["drawnFontSize"].get<float>(), 72);
    EXPECT_GE(label["drawnFontSize"].get<float>(), 16);
}

}  // namespace
