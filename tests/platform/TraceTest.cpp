/*
 * Records text with broken UTF-8 through a Trace, then reads the file back as one JSON object per
 * line to check what was written. The event in memory keeps its raw bytes; only the written line
 * gets U+FFFD in their place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/FrameClock.h"
#include "platform/Trace.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::vector<json> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

TEST(TraceTest, WritesTextThatIsNoUtf8WithReplacementCharacters) {
    const fs::path file =
        fs::temp_directory_path() / ("animals-trace-" + std::to_string(::getpid()) + ".jsonl");
    FrameClock clock;
    // The first frame begun is frame 1, at 0.5 s; the first line below expects both.
    clock.BeginFrame(0.5);
    {
        // The inner scope ends the trace before its file is read back.
        Trace trace(clock);
        ASSERT_TRUE(trace.WriteTo(file.string()));
        // The two bytes of the cut sequence become one U+FFFD together, not one each.
        trace.Record("log", {{"text", "bad byte \xff, cut sequence \xe2\x82, end"}});
        trace.Record("setting", {{"key", "name\xc3"}, {"value", "Ad\xe9"}});
        trace.Record("log", {{"text", "Café ✓"}});
        // What the driver checks keeps the bytes as they were.
        EXPECT_EQ(trace.events()[0].data["text"], "bad byte \xff, cut sequence \xe2\x82, end");
    }
    const std::vector<json> lines = ReadLines(file);
    // Removed before the checks, so a failing one leaves no file behind.
    fs::remove(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], json({{"frame", 1},
                              {"time", 0.5},
                              {"kind", "log"},
                              {"text", "bad byte \xef\xbf\xbd, cut sequence \xef\xbf\xbd, end"}}));
    EXPECT_EQ(lines[1]["key"], "name\xef\xbf\xbd");
    EXPECT_EQ(lines[1]["value"], "Ad\xef\xbf\xbd");
    EXPECT_EQ(lines[2]["text"], "Café ✓");
}

}  // namespace
}  // namespace rt
