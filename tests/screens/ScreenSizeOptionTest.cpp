// The screen size of a driven run: `--size WxH` and the `resize` command.

#include <gtest/gtest.h>

#include <sstream>

#include "app/ComponentRegistry.h"
#include "app/Driver.h"
#include "platform/Host.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "support/TestRuntime.h"

namespace {

TEST(ScreenSizeOption, ReadsWholePixelSizes) {
    struct Case {
        const char* text;
        std::optional<rt::Vector2> size;
    };
    // Each side may run from 1 to 16384: both limits are accepted, 0 and 16385 are not. The
    // separator is a small x, both numbers are required, and signs and fractions are refused.
    // 99999999999 does not fit a 32-bit integer and must be refused too, not wrapped into range.
    for (const Case& c : {
             Case{"1080x2340", rt::Vector2{1080, 2340}},
             Case{"1x16384", rt::Vector2{1, 16384}},
             Case{"0x100", std::nullopt},
             Case{"100x16385", std::nullopt},
             Case{"1920", std::nullopt},
             Case{"1920x", std::nullopt},
             Case{"-5x10", std::nullopt},
             Case{"19.5x9", std::nullopt},
             Case{"1920X1080", std::nullopt},
             Case{"99999999999x1", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseScreenSize(c.text), c.size);
    }
}

TEST(ScreenSizeOption, AHeadlessRunHasTheGivenScreenAndTurnsIt) {
    TestRuntime content(ProjectContent());  // for its fresh settings directory
    rt::ComponentRegistry registry;
    // The driver is handed this registry, so the components are registered before it is built.
    RegisterComponents(registry);
    DriverOptions options;
    options.contentRoot = ProjectContent();
    options.settingsDirectory = content.settingsDir();
    options.echoLog = false;
    options.screenSize = rt::Vector2{2520, 1080};
    std::ostringstream out;
    ScriptDriver driver(options, registry, out);
    // Run returns 0 when the script succeeds. The driver keeps its app between calls, so the
    // resize below turns the app that this script started.
    ASSERT_EQ(driver.Run("start\nframes 1\nexpect scene MainMenu\n", "size"), 0) << out.str();
    EXPECT_EQ(driver.host()->runtime().tree().screenRect(), (rt::Rect{0, 0, 2520, 1080}));
    ASSERT_EQ(driver.Run("resize 1080x2340\n", "turn"), 0) << out.str();
    EXPECT_EQ(driver.host()->runtime().tree().screenRect(), (rt::Rect{0, 0, 1080, 2340}));
    // A bad size makes the script return 1, and the message in `out` quotes the word given.
    EXPECT_EQ(driver.Run("resize wide\n", "bad"), 1);
    EXPECT_NE(out.str().find("\"wide\" is not a size WxH"), std::string::npos) << out.str();
}

}  // namespace
