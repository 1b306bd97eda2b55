/*
 * Runs the random tapper, RunMonkey, against a scene with a single button whose handler quits,
 * logs an error, throws or stalls. Each test picks the handler through ButtonScene, then checks
 * the result code and the printed summary. The scene refers to the handler by name, so Effects has
 * to be registered before a run. The cases separate what ends a run (an exception or a frame that
 * takes too long) from what is only counted (quits and log errors).
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/ComponentRegistry.h"
#include "app/Monkey.h"
#include "platform/Component.h"
#include "platform/Device.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {

namespace fs = std::filesystem;

// What a tap on the screen's one button does.
class Effects : public rt::Component {
  public:
    // These names are what ButtonScene writes into the scene as "handler", so the two must match.
    static void Describe(rt::TypeBuilder<Effects>& t) {
        t.Handler("Quit", &Effects::Quit)
            .Handler("Complain", &Effects::Complain)
            .Handler("Throw", &Effects::Throw)
            .Handler("Stall", &Effects::Stall);
    }
    void Quit() { runtime().device().Quit(); }
    void Complain() { runtime().log().Error("the button was pressed"); }
    void Throw() { throw std::runtime_error("the button broke"); }
    // Sleeps well past the 0.5 seconds that the runaway test allows for a frame.
    void Stall() { std::this_thread::sleep_for(std::chrono::seconds(3)); }
};

class MonkeyTest : public ::testing::Test {
  protected:
    MonkeyTest() {
        root = fs::temp_directory_path() /
               ("animals-monkey-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        RegisterComponents(registry);
        registry.Register<Effects>("Effects");
        options.contentRoot = root / "content";
        options.settingsDirectory = root / "settings";
        options.events = 300;
    }
    ~MonkeyTest() override { fs::remove_all(root); }

    // One scene whose screen is one button with `handler`.
    void ButtonScene(const std::string& handler) {
        // The anchors run from corner to corner with no extra size, so the button fills the screen
        // and taps at random can hit it.
        Write("Scenes/Build.json", R"({"scenes": ["Scenes/Main.json"]})");
        Write("Scenes/Main.json", R"({"objects": [{"name": "Screen",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Effects"}, {"type": "Image"}, {"type": "Button",
                "onClick": [{"target": "Screen", "component": "Effects", "handler": ")" +
                                      handler + R"("}]}]}]})");
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((options.contentRoot / path).parent_path());
        std::ofstream(options.contentRoot / path) << text;
    }
    // The output is handed back even when the run fails, so that a test can print it with its
    // assertion.
    int Run(std::string& output) {
        std::ostringstream out;
        const int result = RunMonkey(options, registry, out);
        output = out.str();
        return result;
    }

    fs::path root;
    rt::ComponentRegistry registry;
    MonkeyOptions options;
};

// The summary without its last line, the slowest frame's real time.
std::string WithoutTiming(const std::string& summary) {
    // Real time differs between runs with the same seed, so it must go before summaries are
    // compared. If the phrase is absent, find gives npos and the whole text is kept.
    return summary.substr(0, summary.find("slowest frame"));
}

TEST_F(MonkeyTest, StartsAgainWhenTheAppQuitsAndTheSameSeedRunsTheSame) {
    ButtonScene("Quit");
    std::string first, second;
    ASSERT_EQ(Run(first), 0) << first;
    ASSERT_EQ(Run(second), 0) << second;
    EXPECT_EQ(WithoutTiming(first), WithoutTiming(second));
    EXPECT_NE(first.find("monkey: seed 1, 300 events in "), std::string::npos) << first;
    // Every quit is followed by a fresh start in the first scene, which is
    // also the scene of every switch at random.
    auto countBefore = [&first](const std::string& what) {
        // Reads the number just before a phrase. In "42 restarts after a quit" the match starts at
        // the space after 42, the search backwards finds the space before it, and stoi reads 42.
        // An absent phrase gives -1.
        const std::size_t at = first.find(what);
        return at == std::string::npos ? -1 : std::stoi(first.substr(first.rfind(' ', at - 1) + 1));
    };
    const int quits = countBefore(" restarts after a quit"), jumps = countBefore(" switches at");
    // Shows that taps really reached the button; without quits the sum below would prove little.
    EXPECT_GT(quits, 10);
    EXPECT_GE(jumps, 0);
    // The 1 is the first start: 40 quits and 5 switches would make "Main 46".
    EXPECT_NE(first.find("scenes reached: Main " + std::to_string(1 + quits + jumps) + "\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("log errors: 0\n"), std::string::npos) << first;

    options.seed = 2;
    std::string other;
    ASSERT_EQ(Run(other), 0);
    // A different seed has to change the summary, or the equality above could hold merely because
    // the seed was ignored.
    EXPECT_NE(WithoutTiming(other), WithoutTiming(first));
}

// The button logs an error when pressed, yet the result stays 0. The message itself must appear in
// the summary after its count and an "x".
TEST_F(MonkeyTest, LogErrorsAreCountedButDoNotFailTheRun) {
    ButtonScene("Complain");
    std::string output;
    EXPECT_EQ(Run(output), 0) << output;
    EXPECT_NE(output.find(" different)\n"), std::string::npos) << output;
    EXPECT_NE(output.find(" x the button was pressed\n"), std::string::npos) << output;
}

TEST_F(MonkeyTest, AnExceptionOutOfAFrameFailsTheRunAndSaysWhere) {
    ButtonScene("Throw");
    std::string output;
    // The exception is caught inside RunMonkey and turned into result 1, so the output can still
    // say which event and which object were involved.
    EXPECT_EQ(Run(output), 1) << output;
    EXPECT_NE(output.find("monkey: an exception in event "), std::string::npos) << output;
    EXPECT_NE(output.find("scene \"Main\": on Screen"), std::string::npos) << output;
    EXPECT_NE(output.find("the button broke"), std::string::npos) << output;
}

TEST_F(MonkeyTest, AFrameThatRunsAwayEndsTheRun) {
    ButtonScene("Stall");
    options.frameLimitSeconds = 0.5;
    std::string output;
    // The run ends by exiting the process with code 3 instead of returning, so it needs a death
    // test, which runs it in a child process. The text is a regular expression matched against
    // standard error, hence the escaped brackets.
    EXPECT_EXIT(Run(output), ::testing::ExitedWithCode(3),
                "a frame has run for more than 0.5 s, in event [0-9]+ of seed 1 \\(tapping "
                "scene \"Main\": on Screen\\)");
}

}  // namespace
