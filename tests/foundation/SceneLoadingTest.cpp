/*
 * Runs SceneLoading through whole scene switches and watches the active scene, the overlay's place
 * among its siblings and the fill of its bar. A test boots scene A with a chosen load time, asks
 * for another scene and then advances the frames itself, thirty to a second. The load begins one
 * frame after the request, is held back from activation until it is ready, and brings the overlay
 * forward if it still runs at 0.3 s. The objects of scene A go with the switch, so later checks
 * use the runtime or values kept beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SceneFixture.h"
#include "foundation/SceneLoading.h"
#include "platform/Layout.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TestRuntime.h"

namespace {

using nlohmann::json;

// Tells the test when its object goes, before the object's other components do.
class DestroyProbe : public rt::Component {
  public:
    std::function<void()> onDestroy;
    void OnDestroy() override {
        // The callback is optional, and calling an empty std::function would throw.
        if (onDestroy) onDestroy();
    }
};

// Scene A: a screen and, below it in drawing order, the loading overlay with
// its progress bar; scene B: a screen without an overlay.
class SceneLoadingTest : public ::testing::Test {
  protected:
    SceneLoadingTest() {
        // The overlay covers the screen and takes taps once raised; the
        // screen is one button.
        WriteScenes(app, {{"A", json::parse(R"([
                              {"name": "Loading",
                               "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                               "components": [{"type": "Image"}, {"type": "SceneLoading"}],
                               "children": [{"name": "BGLoadingProgress",
                                             "components": [{"type": "Image", "filled": true}]}]},
                              {"name": "Screen",
                               "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                               "components": [{"type": "Image"}, {"type": "Button"}]}
                          ])")},
                          {"B", json::parse(R"([{"name": "Other"}])")}});
    }

    // Boots scene A with a load of `loadSeconds`; returns the overlay once started.
    SceneLoading& Boot(double loadSeconds) {
        app.SetAsyncLoadSeconds(loadSeconds);
        app.runtime().Boot("A");
        bar = app.Find("BGLoadingProgress")->GetComponent<rt::Image>();
        // ASSERT_* returns without a value, which a function that gives back a reference cannot
        // do, hence EXPECT.
        EXPECT_NE(bar, nullptr);
        bar->SetFillAmount(0);
        // The overlay starts in this frame; only then is its imageFill expected to be the bar.
        app.RunFrames(1);
        auto* loading = app.runtime().tree().FindObjectOfType<SceneLoading>(true);
        EXPECT_NE(loading, nullptr);
        EXPECT_EQ(loading->imageFill.get(), bar);
        return *loading;
    }
    // 0 is behind the screen, 1 in front of it. Usable only while scene A is up, because Find
    // gives null for "Loading" once B has replaced it.
    int OverlayIndex() { return app.Find("Loading")->GetSiblingIndex(); }
    const std::string& ActiveScene() { return app.runtime().scenes().activeSceneName(); }

    TestRuntime app;
    rt::Image* bar = nullptr;
};

TEST_F(SceneLoadingTest, AQuickLoadSwitchesWithoutRaisingTheOverlay) {
    // 0.1 s is 3 frames. With the frame before the load and the switch itself about 5 pass, fewer
    // than the 9 after which the overlay would rise.
    SceneLoading& loading = Boot(0.1);
    SceneLoading::LoadWithProgressBarIn(loading, "B");
    int frames = 0;
    // The limit of 30 frames makes the test fail instead of hang when the switch never comes.
    while (ActiveScene() == "A" && frames < 30) {
        EXPECT_EQ(OverlayIndex(), 0) << "frame " << frames;
        app.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(ActiveScene(), "B");
    // One frame before the load begins, 0.1 s of loading, the switch.
    EXPECT_LE(frames, 6);
    EXPECT_EQ(app.Find("Loading"), nullptr);
    EXPECT_NE(app.Find("Other"), nullptr);
}

TEST_F(SceneLoadingTest, ASlowLoadRaisesTheOverlayAndFillsTheBarBeforeSwitching) {
    SceneLoading& loading = Boot(2.0);
    // The value -1 is no fill, so finding it at the end would mean that the probe never ran.
    float fillWhenLeaving = -1;
    auto* probe = app.Find("BGLoadingProgress")->AddComponent<DestroyProbe>();
    probe->onDestroy = [&] { fillWhenLeaving = bar->fillAmount(); };

    SceneLoading::LoadWithProgressBarIn(loading, "B");
    // Nine frames make 0.3 s: after eight the overlay is still behind, and the ninth brings it
    // forward.
    app.RunFrames(8);
    EXPECT_EQ(OverlayIndex(), 0) << "raised before 0.3 s";
    app.RunFrames(1);
    EXPECT_EQ(OverlayIndex(), 1) << "not raised at 0.3 s";

    std::vector<float> fills;
    // Each sample is taken before its frame runs, so the last one shows the bar just before the
    // switch. 120 samples are 4 s, twice the load time, and bound the loop.
    while (ActiveScene() == "A" && fills.size() < 120) {
        fills.push_back(bar->fillAmount());
        app.RunFrames(1);
    }
    EXPECT_EQ(ActiveScene(), "B");
    ASSERT_FALSE(fills.empty());
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    EXPECT_GT(fills.back(), 0.8f);
    EXPECT_LT(fills.back(), 0.9f);
    // The bar goes from below 0.9 to full within the frame that leaves scene A, which sampling
    // between frames cannot catch; the probe reads it while the bar's image still exists.
    EXPECT_EQ(fillWhenLeaving, 1.0f);
}

TEST_F(SceneLoadingTest, TheSwitchWaitsForActivationUntilTheSceneIsLoaded) {
    SceneLoading& loading = Boot(0.5);
    loading.LoadWithProgressBar("B");
    EXPECT_EQ(loading.asyncOperation, nullptr) << "the load begins a frame later";
    app.RunFrames(1);
    ASSERT_NE(loading.asyncOperation, nullptr);
    // Kept apart because the overlay goes with scene A, so `loading` must not be used after the
    // switch.
    auto operation = loading.asyncOperation;
    EXPECT_FALSE(operation->allowSceneActivation);
    app.RunFor(0.25);
    EXPECT_EQ(ActiveScene(), "A");
    EXPECT_FALSE(operation->allowSceneActivation);
    EXPECT_FLOAT_EQ(bar->fillAmount(), operation->progress());
    // With the 0.25 s above this makes 0.55 s, just past the 0.5 s load.
    app.RunFor(0.3);
    EXPECT_EQ(ActiveScene(), "B");
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->allowSceneActivation);
}

TEST_F(SceneLoadingTest, ALoadOfASceneNotInTheBuildEndsAtOnceAndLeavesTheScreenUsable) {
    SceneLoading& loading = Boot(0.1);
    int clicks = 0;
    app.Find("Screen")->GetComponent<rt::Button>()->onClick.AddListener([&] { ++clicks; });
    loading.LoadWithProgressBar("Nowhere");
    app.RunFrames(1);
    ASSERT_NE(loading.asyncOperation, nullptr);
    // A failed load counts as done too, so isDone alone does not mean that the scene was switched.
    EXPECT_TRUE(loading.asyncOperation->isDone());
    EXPECT_TRUE(loading.asyncOperation->failed());
    const auto& lines = app.runtime().log().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().level, rt::LogLevel::Error);
    EXPECT_NE(lines.back().text.find("'Nowhere' is not in the build"), std::string::npos);

    // Past the overlay's 0.3 s it stays behind the screen, which takes taps.
    app.RunFor(1.0);
    EXPECT_EQ(OverlayIndex(), 0);
    EXPECT_EQ(ActiveScene(), "A");
    const rt::Vector2 centre = app.Find("Screen")->ScreenRect().center();
    // Press and release get a frame each, so that the button sees both; an overlay in front would
    // take the tap and leave clicks at 0.
    app.host().Press(centre);
    app.RunFrames(1);
    app.host().Release();
    app.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SceneLoadingTest, ASceneWithoutAnOverlayDoesNotSwitch) {
    Boot(0.1);
    app.runtime().scenes().LoadSceneNow("B");
    // The probe serves only as some component of scene B to load from; its callback stays empty.
    auto* caller = app.Find("Other")->AddComponent<DestroyProbe>();
    const std::size_t linesBefore = app.runtime().log().lines().size();
    SceneLoading::LoadWithProgressBarIn(*caller, "A");
    ASSERT_EQ(app.runtime().log().lines().size(), linesBefore + 1);
    EXPECT_EQ(app.runtime().log().lines().back().level, rt::LogLevel::Info);
    // Ten times the load time, so a load that had begun would have switched by now.
    app.RunFor(1.0);
    EXPECT_EQ(ActiveScene(), "B");
}

TEST_F(SceneLoadingTest, LayoutsCanStartALoadByHandlerName) {
    SceneLoading& loading = Boot(0.1);
    const rt::ComponentType* type = app.runtime().registry().Find("SceneLoading");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->handlers.count("LoadWithProgressBar"), 1u);
    // Called with the component and a text argument. The count is asserted first because at()
    // throws on a missing name.
    type->handlers.at("LoadWithProgressBar")(loading, std::string("B"));
    app.RunFor(0.3);
    EXPECT_EQ(ActiveScene(), "B");
}

}  // namespace
