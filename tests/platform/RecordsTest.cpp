/*
 * Runs a headless host with record keeping turned off, sends it log lines and setting changes, and
 * checks that memory keeps none of them while the trace file on disk has both kinds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ComponentRegistry.h"
#include "platform/Layout.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessHost.h"

namespace {

// Without keeping records (the app in its window) the trace and the log grow
// nothing in memory, and the trace file still gets every event.
TEST(Records, NotKeptTheyStillReachTheTraceFile) {
    const auto dir = std::filesystem::temp_directory_path() / "animals-records-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    rt::RuntimeOptions options;
    options.contentRoot = dir / "content";
    options.settingsDirectory = dir / "settings";
    options.echoLog = false;
    options.keepRecords = false;
    {
        // The host lives only in this block, so it is gone before the file is read back below.
        rt::HeadlessHost host(options, registry);
        rt::Runtime& runtime = host.runtime();
        // Opened before the loop: with no events kept, there would be nothing to write out
        // afterwards.
        ASSERT_TRUE(runtime.trace().WriteTo((dir / "trace.jsonl").string()));
        for (int i = 0; i < 100; ++i) {
            runtime.log().Warning("line " + std::to_string(i));
            runtime.settings().SetString("Key", std::to_string(i));
        }
        EXPECT_TRUE(runtime.log().lines().empty());
        EXPECT_TRUE(runtime.trace().events().empty());
    }
    std::ifstream in(dir / "trace.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    // Looking for the last of the 100 lines shows that writing went on to the end.
    EXPECT_NE(text.str().find("\"text\":\"line 99\""), std::string::npos);
    EXPECT_NE(text.str().find("\"kind\":\"setting\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
