/*
 * Checks that strings and floats given to a SettingsStore survive in its JSON file, that a
 * damaged, odd or unwritable file costs no more than a log line, and where the default directory
 * lies. Most tests use a fixture with a fresh directory and a quiet Log, and compare what the
 * store answers with the file, the directory's other names and the log. A store reads its file
 * when it is constructed, so a test plants the file first and opens a second store to see what was
 * kept. A set writes at once unless PaceWrites has announced a drag; then the value waits for a
 * later PaceWrites or for the store's end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Trace.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Binary mode keeps the bytes as they are, which the comparison of broken files needs. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents. The temporary stream closes at the end of the statement, so a store
// opened next sees the whole text.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The key of the i-th float. (Built by appending: GCC 12 at -O3 warns falsely
// of overlapping copies in "f" + std::to_string(i).)
std::string FloatKey(std::size_t i) {
    std::string key = "f";
    return key += std::to_string(i);
}

// Each test gets a fresh directory of its own, removed afterwards.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        // The process id and the test's name keep runs side by side out of each other's directory.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        directory = fs::temp_directory_path() /
                    ("animals-settings-" + std::to_string(::getpid()) + "-" + info->name());
        // A run that was cut short may have left a directory of the same name behind.
        fs::remove_all(directory);
        fs::create_directories(directory);
        log.SetEcho(false);
    }
    ~SettingsTest() override { fs::remove_all(directory); }

    fs::path File() const { return directory / "settings.json"; }
    // Parsing throws on a missing or half-written file, so a test that calls this also shows that
    // the file is there and whole.
    json FileJson() const { return json::parse(ReadFile(File())); }

    int CountLines(LogLevel level) const {
        int count = 0;
        for (const LogLine& line : log.lines()) count += line.level == level;
        return count;
    }
    // Whether some line of `level` contains every one of `parts`.
    bool Logged(LogLevel level, std::initializer_list<std::string> parts) const {
        for (const LogLine& line : log.lines()) {
            if (line.level != level) continue;
            bool all = true;
            for (const std::string& part : parts)
                all = all && line.text.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    // The names in the directory other than the settings file itself.
    std::vector<std::string> Others() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            if (entry.path() != File()) names.push_back(entry.path().filename().string());
        // The order of a directory_iterator is unspecified; sorting lets tests compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path directory;
    Log log;
};

TEST_F(SettingsTest, ValuesSurviveReopeningTheStore) {
    // Values that a careless trip through text would change: fractions without an exact binary
    // form, a subnormal (1e-40f), both ends of the normal range, 2^24, where floats stop holding
    // each whole number, and negative zero.
    const float awkward[] = {0.1f,
                             1.0f / 3.0f,
                             1e-40f,
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::min(),
                             16777216.0f,
                             -0.0f};
    {
        SettingsStore store(directory, log);
        store.SetString("language", "Français ✓");
        store.SetString("empty", "");
        store.SetString("quoted", "a \"b\"\n\\c");
        for (std::size_t i = 0; i < std::size(awkward); ++i)
            store.SetFloat(FloatKey(i), awkward[i]);
        store.SetFloat("changes kind", 2.0f);
        store.SetString("changes kind", "now text");
        store.SetFloat("volume", 0.25f);
        store.SetFloat("volume", 0.75f);
    }
    SettingsStore reopened(directory, log);
    EXPECT_EQ(reopened.GetString("language", "?"), "Français ✓");
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "?"), "");
    EXPECT_EQ(reopened.GetString("quoted", "?"), "a \"b\"\n\\c");
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        SCOPED_TRACE(i);
        // The fallback is none of the stored values, so a lost key cannot pass for a good one. The
        // comparison below is exact on purpose.
        float back = reopened.GetFloat(FloatKey(i), 12345.0f);
        EXPECT_EQ(back, awkward[i]);
        // -0.0f equals 0.0f, so a lost sign shows up just here.
        EXPECT_EQ(std::signbit(back), std::signbit(awkward[i]));
    }
    EXPECT_EQ(reopened.GetString("changes kind", "?"), "now text");
    EXPECT_EQ(reopened.GetFloat("volume", 0), 0.75f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, EverySetIsOnDiskBeforeItReturns) {
    SettingsStore store(directory, log);
    store.SetString("name", "Ada");
    EXPECT_EQ(FileJson(), json({{"name", "Ada"}}));
    store.SetFloat("music", 0.5f);
    EXPECT_EQ(FileJson(), json({{"name", "Ada"}, {"music", 0.5}}));
    store.SetString("name", "Bo");
    EXPECT_EQ(FileJson()["name"], "Bo");
    EXPECT_EQ(Others(), std::vector<std::string>{});  // no temporary file is left
}

TEST_F(SettingsTest, DraggedControlWritesAtMostFourTimesASecondAndOnceAtTheRelease) {
    SettingsStore store(directory, log);
    auto onDisk = [&] { return FileJson()["volume"].get<float>(); };
    // A slider dragged for a second at 30 frames a second sets the value every frame.
    std::vector<float> written;
    const double dt = 1.0 / 30;
    for (int frame = 0; frame < 30; ++frame) {
        // The press frame is announced as not dragged, which is why its value goes out at once.
        store.PaceWrites(frame * dt, frame > 0);
        store.SetFloat("volume", float(frame) / 100);
        EXPECT_EQ(store.GetFloat("volume", -1), float(frame) / 100);
        // The values differ from frame to frame, so a change on disk means that a write took
        // place.
        if (written.empty() || onDisk() != written.back()) written.push_back(onDisk());
    }
    // The press frame's value at once, then one write every quarter second.
    EXPECT_EQ(written, (std::vector<float>{0.0f, 0.07f, 0.15f, 0.23f}));
    // Still held and no longer moving: the last value goes out when it is due.
    store.PaceWrites(30 * dt, true);
    // The last write was in frame 24, at 0.8 s, so the next is due at 1.05 s: frame 30 (1.0 s) is
    // too early, frame 32 (1.067 s) is not.
    EXPECT_EQ(onDisk(), 0.23f);
    store.PaceWrites(32 * dt, true);
    EXPECT_EQ(onDisk(), 0.29f);

    // One more step, then the finger lifts in the next frame: written at once.
    store.SetFloat("volume", 0.5f);
    EXPECT_EQ(onDisk(), 0.29f);
    // Just one frame has passed since the last write; the end of the drag overrides the quarter
    // second.
    store.PaceWrites(33 * dt, false);
    EXPECT_EQ(onDisk(), 0.5f);
    // With nothing dragged every set is on disk before it returns again.
    store.SetString("name", "Ada");
    EXPECT_EQ(FileJson()["name"], "Ada");
}

TEST_F(SettingsTest, AWaitingChangeIsWrittenWhenTheStoreEnds) {
    {
        SettingsStore store(directory, log);
        // Even in a drag the first set goes out at once, as nothing was written before it. The
        // second has to wait, so the file still holds 0.1f when the store ends.
        store.PaceWrites(0, true);
        store.SetFloat("volume", 0.1f);
        store.SetFloat("volume", 0.2f);
        EXPECT_EQ(FileJson()["volume"], 0.1f);
    }
    EXPECT_EQ(SettingsStore(directory, log).GetFloat("volume", 0), 0.2f);
}

TEST_F(SettingsTest, MissingDirectoryIsAnEmptyStoreUntilTheFirstSet) {
    // Two levels are missing, so the first set has to create the parent as well. Opening and
    // reading must create nothing.
    fs::path nested = directory / "not" / "yet";
    SettingsStore store(nested, log);
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(store.file(), nested / "settings.json");
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_TRUE(log.lines().empty());

    store.SetString("name", "Ada");
    EXPECT_EQ(SettingsStore(nested, log).GetString("name", "?"), "Ada");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, BrokenFileIsMovedAsideAndTheStoreGoesOn) {
    // Cut-off text, an empty file, valid JSON that is not an object (a list, a string, a number)
    // and bytes that are not UTF-8. An object is the one form accepted at the top level.
    const char* contents[] = {"{\"name\": \"Ada\"", "",   "[1, 2]",
                              "\"just text\"",      "42", "\xff\xfe{}"};
    for (const char* text : contents) {
        SCOPED_TRACE(text);
        fs::remove_all(directory);
        fs::create_directories(directory);
        WriteFile(File(), text);
        // A new Log drops the lines of the earlier case, and its echo has to be turned off again.
        log = Log();
        log.SetEcho(false);

        SettingsStore store(directory, log);
        EXPECT_FALSE(store.HasKey("name"));
        fs::path broken = directory / "settings.json.broken-1";
        EXPECT_EQ(ReadFile(broken), text);
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_TRUE(Logged(LogLevel::Warning, {File().string(), broken.string()}));

        store.SetFloat("music", 0.5f);
        EXPECT_EQ(FileJson(), json({{"music", 0.5}}));
        EXPECT_EQ(CountLines(LogLevel::Error), 0);
    }
}

TEST_F(SettingsTest, UnreadableFileIsMovedAsideToo) {
    fs::create_directories(File());  // a directory where the file should be
    SettingsStore store(directory, log);
    // The directory is moved as a whole, which frees the name for the regular file that the next
    // set writes.
    EXPECT_TRUE(fs::is_directory(directory / "settings.json.broken-1"));
    EXPECT_TRUE(Logged(LogLevel::Warning, {File().string(), "settings.json.broken-1"}));
    store.SetString("name", "Ada");
    EXPECT_EQ(FileJson(), json({{"name", "Ada"}}));
}

TEST_F(SettingsTest, OnlyASmallRegularFileIsReadAndAnythingElseIsSetAside) {
    const fs::path elsewhere = directory / "elsewhere.json";
    struct Case {
        const char* what;
        // Runs after the directory was emptied. An ASSERT inside leaves the lambda, not the test.
        std::function<void()> plant;
        const char* problem;
    };
    // Two of the cases would load well if they were read: the link leads to good settings, and the
    // large file is valid JSON padded with 1048576 spaces, 15 bytes over the limit. They are
    // refused for what they are, not for their contents.
    const Case cases[] = {
        // A pipe would block the start for ever, /dev/zero would read until
        // memory runs out.
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", File()); }, "a link"},
        {"a link to a good settings file",
         [&] {
             WriteFile(elsewhere, R"({"name": "Ada"})");
             fs::create_symlink(elsewhere, File());
         },
         "a link"},
        {"a link to nowhere", [&] { fs::create_symlink(directory / "nowhere", File()); }, "a link"},
        {"a file over 1 MB",
         [&] { WriteFile(File(), R"({"name": "Ada")" + std::string(1 << 20, ' ') + "}"); },
         "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(directory);
        fs::create_directories(directory);
        log = Log();
        log.SetEcho(false);
        c.plant();
        // symlink_status looks at the link itself. Following it would report the target's type, or
        // nothing found for the link to nowhere, and could not show that the link was moved
        // unchanged.
        const auto planted = fs::symlink_status(File()).type();

        SettingsStore store(directory, log);
        EXPECT_FALSE(store.HasKey("name"));
        const fs::path broken = directory / "settings.json.broken-1";
        EXPECT_EQ(fs::symlink_status(broken).type(), planted);  // set aside as it was
        EXPECT_TRUE(Logged(LogLevel::Warning, {File().string(), c.problem, broken.string()}))
            << (log.lines().empty() ? "" : log.lines()[0].text);

        store.SetString("name", "Bo");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
        EXPECT_EQ(FileJson(), json({{"name", "Bo"}}));
        EXPECT_EQ(SettingsStore(directory, log).GetString("name", "?"), "Bo");
        // Exists just in the case that links to it; the set above must have replaced the name in
        // the directory, not the target's contents.
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(ReadFile(elsewhere), R"({"name": "Ada"})");
        }
    }
}

TEST_F(SettingsTest, SavesNeverWriteThroughALinkPlantedBesideTheFile) {
    // The name a save once used for its temporary file, and the file itself,
    // both lead to a file that is not the store's.
    const fs::path victim = directory / "victim";
    WriteFile(victim, "keep me");
    fs::create_symlink(victim, directory / "settings.json.tmp");
    {
        SettingsStore store(directory, log);
        store.SetString("name", "Ada");
        store.SetFloat("music", 0.5f);
    }
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_EQ(FileJson(), json({{"name", "Ada"}, {"music", 0.5}}));
    // The link is still there, so the saves used another temporary name and removed what they
    // made.
    EXPECT_EQ(Others(), (std::vector<std::string>{"settings.json.tmp", "victim"}));

    fs::remove(File());
    fs::create_symlink(victim, File());
    SettingsStore relinked(directory, log);  // the link is set aside
    relinked.SetString("name", "Bo");
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_EQ(FileJson(), json({{"name", "Bo"}}));
}

TEST_F(SettingsTest, LaterBreakageKeepsEarlierBrokenCopies) {
    WriteFile(directory / "settings.json.broken-1", "first");
    WriteFile(directory / "settings.json.broken-3", "third");
    WriteFile(File(), "second");
    // The lowest free number is taken: 2 lies between the copies already there, and the next
    // breakage then skips 3 and gets 4. The first store is still alive but sets nothing, so it
    // does not write over the text planted next.
    SettingsStore first(directory, log);
    WriteFile(File(), "fourth");
    SettingsStore second(directory, log);

    EXPECT_EQ(ReadFile(directory / "settings.json.broken-1"), "first");
    EXPECT_EQ(ReadFile(directory / "settings.json.broken-2"), "second");
    EXPECT_EQ(ReadFile(directory / "settings.json.broken-3"), "third");
    EXPECT_EQ(ReadFile(directory / "settings.json.broken-4"), "fourth");
    EXPECT_TRUE(Logged(LogLevel::Warning, {"settings.json.broken-4"}));
}

TEST_F(SettingsTest, WrongKindOrMissingKeyGivesTheFallback) {
    SettingsStore store(directory, log);
    store.SetString("text", "hello");
    store.SetFloat("number", 3.5f);
    // A getter answers for its own kind and does not convert, while HasKey is true for either
    // kind.
    EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(store.GetFloat("absent", 7.0f), 7.0f);
    EXPECT_TRUE(store.HasKey("text"));
    EXPECT_FALSE(store.HasKey("absent"));
}

TEST_F(SettingsTest, EntriesOfOtherKindsAreSkippedAndTheRestKept) {
    // A whole number counts as a float, but 1e300 is beyond a float's range of about 3.4e38 and is
    // skipped like the kinds the store does not hold.
    WriteFile(File(), R"({"name": "Ada", "flag": true, "nothing": null, "list": [1],
                          "object": {"a": 1}, "whole": 2, "huge": 1e300, "music": 0.5})");
    SettingsStore store(directory, log);
    EXPECT_EQ(store.GetString("name", "?"), "Ada");
    EXPECT_EQ(store.GetFloat("whole", 0), 2.0f);
    EXPECT_EQ(store.GetFloat("music", 0), 0.5f);
    for (const char* skipped : {"flag", "nothing", "list", "object", "huge"}) {
        SCOPED_TRACE(skipped);
        EXPECT_FALSE(store.HasKey(skipped));
        EXPECT_TRUE(Logged(LogLevel::Warning, {std::string("\"") + skipped + "\""}));
    }
    // One warning for each skipped entry. The file as a whole is sound, so it is not set aside.
    EXPECT_EQ(CountLines(LogLevel::Warning), 5);
    EXPECT_FALSE(fs::exists(directory / "settings.json.broken-1"));
}

TEST_F(SettingsTest, FailedWriteIsLoggedAndTheValueKept) {
    WriteFile(directory / "plain-file", "");
    // A plain file stands where a directory is needed, so creating the path fails whatever the
    // user's permissions are. Opening the store there is silent; the error comes with the first
    // set.
    SettingsStore store(directory / "plain-file" / "animals", log);
    EXPECT_TRUE(log.lines().empty());

    store.SetString("name", "Ada");
    EXPECT_EQ(store.GetString("name", "?"), "Ada");
    EXPECT_EQ(CountLines(LogLevel::Error), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, {"plain-file"}));
    store.SetFloat("music", 0.5f);
    EXPECT_EQ(store.GetFloat("music", 0), 0.5f);
    // A failed write does not stop later attempts: the second set tries again and logs its own
    // error.
    EXPECT_EQ(CountLines(LogLevel::Error), 2);
}

TEST_F(SettingsTest, FailedReplaceIsLoggedAndLeavesNoTemporary) {
    SettingsStore store(directory, log);
    store.SetString("name", "Ada");
    // A non-empty directory cannot be replaced by the new file.
    fs::remove(File());
    // The new text can still be written beside the file, so it is the final replacement that
    // fails, and the temporary has to be removed on that path too.
    fs::create_directories(File() / "inside");
    store.SetString("name", "Bo");
    EXPECT_EQ(store.GetString("name", "?"), "Bo");
    EXPECT_TRUE(Logged(LogLevel::Error, {File().string()}));
    EXPECT_EQ(Others(), std::vector<std::string>{});
}

TEST_F(SettingsTest, NonFiniteFloatsAreRefused) {
    SettingsStore store(directory, log);
    store.SetFloat("music", 0.5f);
    // JSON has no form for NaN or infinity. A refused set leaves the earlier value in memory and
    // on disk and logs one warning.
    store.SetFloat("music", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("music", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("music", 0), 0.5f);
    EXPECT_EQ(FileJson(), json({{"music", 0.5}}));
    EXPECT_EQ(CountLines(LogLevel::Warning), 2);
}

TEST_F(SettingsTest, SetsAreTraced) {
    // Clock and trace are declared before the store that uses them, so they outlive it. One
    // BeginFrame makes the current frame 1, the number the events carry.
    FrameClock clock;
    clock.BeginFrame(1.0 / 30);
    Trace trace(clock);
    SettingsStore store(directory, log, &trace);
    store.SetString("name", "Ada");
    store.SetFloat("music", 0.5f);
    ASSERT_EQ(trace.events().size(), 2u);
    EXPECT_EQ(trace.events()[0].kind, "setting");
    EXPECT_EQ(trace.events()[0].frame, 1);
    EXPECT_EQ(trace.events()[0].data, json({{"key", "name"}, {"value", "Ada"}}));
    EXPECT_EQ(trace.events()[1].data, json({{"key", "music"}, {"value", 0.5}}));
    EXPECT_TRUE(trace.events()[1].data["value"].is_number());
}

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before Apply, because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }

  private:
    void Apply(const std::optional<std::string>& value) {
        // No value means that the variable is absent, which differs from an empty string; the test
        // below relies on both.
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsDefaultDirectoryTest, FollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> dataHome, home;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins. A relative, empty or absent one gives way to .local/share
    // under HOME, and with HOME empty or absent too the result is a directory relative to the
    // working directory.
    const Case cases[] = {
        {"/data", "/home/ada", "/data/animals"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/animals"},
        {"", "/home/ada", "/home/ada/.local/share/animals"},
        {std::nullopt, "/home/ada", "/home/ada/.local/share/animals"},
        {std::nullopt, std::nullopt, "animals-data"},
        {std::nullopt, "", "animals-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both variables are set or cleared in each round, so the environment the tests were
        // started in has no say in the result.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsStore::DefaultDirectory(), c.expected);
    }
}

}  // namespace
}  // namespace rt
