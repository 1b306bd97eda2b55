/*
 * Checks the headless device and share services, which carry nothing out but remember each request
 * and, once they are given a trace, add an event to it. The tests make requests, read back the
 * state that the service keeps, and compare the trace with a JSON list of kinds and data in call
 * order. A service without a trace must still work, so some calls are made before SetTrace.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/FrameClock.h"
#include "platform/Resources.h"
#include "platform/Trace.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessShare.h"

namespace rt {
namespace {

using json = nlohmann::json;

class HeadlessServicesTest : public ::testing::Test {
  protected:
    // The kinds and data recorded so far, as one JSON array for easy comparison.
    json Recorded() const {
        // Starting from an explicit array makes an empty trace compare as [] and not as null. Each
        // event becomes a pair of kind and data.
        json all = json::array();
        for (const TraceEvent& e : trace.events()) all.push_back({e.kind, e.data});
        return all;
    }

    // Must be declared before the trace, which is constructed from it: members are initialised in
    // order of declaration.
    FrameClock clock;
    Trace trace{clock};
};

TEST_F(HeadlessServicesTest, ScreenSizeDecidesTheOrientation) {
    HeadlessDevice device;
    EXPECT_EQ(device.screenSize(), Vector2(1920, 1080));
    EXPECT_EQ(device.orientation(), ScreenOrientation::LandscapeLeft);
    device.SetScreenSize({768, 1024});
    EXPECT_EQ(device.screenSize(), Vector2(768, 1024));
    EXPECT_EQ(device.orientation(), ScreenOrientation::Portrait);
    // A square screen counts as landscape, so portrait needs a height greater than the width.
    device.SetScreenSize({800, 800});
    EXPECT_EQ(device.orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(HeadlessServicesTest, DeviceRequestsAreKeptAndTraced) {
    HeadlessDevice device;
    device.Vibrate();  // before a trace is given: nothing recorded
    device.SetTrace(&trace);
    EXPECT_FALSE(device.keepAwake());
    device.SetKeepAwake(true);
    EXPECT_TRUE(device.keepAwake());
    device.Vibrate();
    device.OpenURL("https://example.org/app");
    device.SetKeepAwake(false);
    EXPECT_FALSE(device.keepAwake());
    EXPECT_FALSE(device.quitRequested());
    // Only sets a flag and adds an event, so the test carries on after it.
    device.Quit();
    EXPECT_TRUE(device.quitRequested());

    // There is a single vibrate entry for two calls, because the first came before the trace was
    // set.
    EXPECT_EQ(Recorded(), json::parse(R"([
        ["keep-awake", {"on": true}],
        ["vibrate", {}],
        ["open-url", {"address": "https://example.org/app"}],
        ["keep-awake", {"on": false}],
        ["quit", {}]
    ])"));
}

TEST_F(HeadlessServicesTest, SharesSucceedAtOnceAndAreRecorded) {
    HeadlessShare share;
    share.SetTrace(&trace);
    auto screenshot = std::make_shared<Picture>();
    screenshot->name = "Screenshots/Farm";

    std::vector<std::pair<ShareResult, std::string>> finished;
    ShareRequest withPicture;
    withPicture.text = "Look at the cow";
    withPicture.address = "https://example.org";
    withPicture.screenshot = screenshot;
    withPicture.excludedTargets = {"mail", "print"};
    // Runs inside Share, before it returns, so capturing the local list by reference is fine and
    // the result can be checked on the next line.
    withPicture.onFinished = [&](ShareResult result, const std::string& target) {
        finished.emplace_back(result, target);
    };
    share.Share(withPicture);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, ShareResult::Shared);
    EXPECT_EQ(finished[0].second, "headless");

    ShareRequest plain;  // no picture, no exclusions, nobody waiting for the result
    plain.text = "Hello";
    share.Share(plain);

    // A missing picture is null in the trace but an empty string in the kept list. With a picture,
    // both hold its name and not its pixels.
    EXPECT_EQ(Recorded(), json::parse(R"([
        ["share", {"text": "Look at the cow", "address": "https://example.org",
                   "screenshot": "Screenshots/Farm", "excluded": ["mail", "print"]}],
        ["share", {"text": "Hello", "address": "", "screenshot": null, "excluded": []}]
    ])"));
    ASSERT_EQ(share.shares().size(), 2u);
    EXPECT_EQ(share.shares()[0].screenshot, "Screenshots/Farm");
    EXPECT_EQ(share.shares()[0].excludedTargets, (std::vector<std::string>{"mail", "print"}));
    EXPECT_EQ(share.shares()[1].text, "Hello");
    EXPECT_EQ(share.shares()[1].screenshot, "");
}

TEST_F(HeadlessServicesTest, ToastsAreRecorded) {
    HeadlessShare share;
    share.ShowToast("untraced", ToastLength::Short);  // kept even without a trace
    share.SetTrace(&trace);
    share.ShowToast("Saved!", ToastLength::Short);
    share.ShowToast("Try again", ToastLength::Long);

    EXPECT_EQ(Recorded(), json::parse(R"([
        ["toast", {"text": "Saved!", "length": "short"}],
        ["toast", {"text": "Try again", "length": "long"}]
    ])"));
    // The service's own list has three toasts and the trace two, as the first was shown before the
    // trace was set.
    ASSERT_EQ(share.toasts().size(), 3u);
    EXPECT_EQ(share.toasts()[0].text, "untraced");
    EXPECT_EQ(share.toasts()[2].text, "Try again");
    EXPECT_EQ(share.toasts()[2].length, ToastLength::Long);
}

}  // namespace
}  // namespace rt
