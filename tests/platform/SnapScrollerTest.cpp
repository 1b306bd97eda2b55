/*
 * Builds a small scroller scene from JSON, moves it by calls or by a simulated pointer, and reads
 * back where the panels stand. Two things are watched together: the index the scroller reports
 * through its callback, and the position of the content, which is -800 times the index once a move
 * is finished. Without the instant option that position is reached only over several frames, so
 * tests either run frames until the scroller has settled or ask it to snap at once.
 */
#include <cmath>
#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/SnapScroller.h"

namespace {

class SnapScrollerTest : public UiFixture {
  protected:
    // An 800 x 600 viewport in the screen's centre (x = 560..1360) with the
    // panels A, B and C in its content; panel A holds a button.
    void BuildScroller(const std::string& fields = "") {
        // Panels are laid out only 100 wide, so the 800 seen by the tests has to come from the
        // scroller.
        auto panel = [](const std::string& name, const std::string& children = "[]") {
            return R"({"name": ")" + name + R"(", "rect": {"size": [100, 600]},
                "components": [{"type": "Image"}], "children": )" +
                   children + "}";
        };
        const std::string button =
            R"([{"name": "Play", "rect": {"size": [200, 100]}, "components": [{"type": "Image"},
                {"type": "Button", "onClick": )" +
            Bind("Clicked") + "}]}]";
        // The extra fields are pasted in right after the onPanelChanged value, so a non-empty
        // string must begin with a comma.
        Build(R"([{"name": "Scroller", "rect": {"size": [800, 600]},
            "components": [{"type": "SnapScroller", "onPanelChanged": )" +
              Bind("Index") + fields + R"(}],
            "children": [{"name": "Content", "rect": {"size": [800, 600]}, "children": [)" +
              panel("A", button) + "," + panel("B") + "," + panel("C") + "]}]}]");
    }
    rt::SnapScroller& scroller() { return Get<rt::SnapScroller>("Scroller"); }
    float contentX() { return Object("Scroller/Content").localPosition.x; }
    // In screen units: the viewport's centre is 960, so panel n stands at 960 + 800 * n while the
    // content is at 0, and at 960 when it is the one shown.
    float CentreOf(const std::string& panel) { return Object(panel).ScreenRect().center().x; }
    std::vector<std::string> PanelNames() {
        std::vector<std::string> names;
        for (rt::SceneObject* p : scroller().panels()) names.push_back(p->name());
        return names;
    }
};

TEST_F(SnapScrollerTest, PanelsLieSideBySideOneViewportWide) {
    BuildScroller();
    EXPECT_EQ(scroller().content(), &Object("Scroller/Content"));
    EXPECT_EQ(PanelNames(), (std::vector<std::string>{"A", "B", "C"}));
    // The viewport's own rectangle: 960 - 400 = 560 and 540 - 300 = 240.
    EXPECT_EQ(Object("A").ScreenRect(), (rt::Rect{560, 240, 800, 600}));
    EXPECT_EQ(CentreOf("B"), 960 + 800);
    EXPECT_EQ(CentreOf("C"), 960 + 1600);

    // D starts outside the scroller and without a size. AddPanel has to reparent it, widen it to
    // the viewport and place it after C.
    rt::SceneObject* d = app.runtime().tree().CreateObject("D");
    scroller().AddPanel(d);
    EXPECT_EQ(d->parent(), &Object("Scroller/Content"));
    EXPECT_EQ(PanelNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(d->ScreenRect().width, 800);
    EXPECT_EQ(CentreOf("D"), 960 + 2400);
    // NextScreen alone would begin a glide; SnapInstantly completes it without a frame being run.
    scroller().NextScreen();
    scroller().SnapInstantly();
    EXPECT_EQ(CentreOf("B"), 960);
}

TEST_F(SnapScrollerTest, TheStartingPanelShowsWithoutANotification) {
    BuildScroller(R"(, "startingPanel": 2)");
    EXPECT_EQ(scroller().currentIndex(), 2);
    EXPECT_EQ(CentreOf("C"), 960);
    // Frames are run so that a notification sent late would be caught too.
    app.RunFrames(5);
    EXPECT_TRUE(scroller().settled());
    EXPECT_TRUE(recorder().indices.empty());
}

TEST_F(SnapScrollerTest, NextPreviousAndGoToReportEachChange) {
    struct Case {
        bool endless;
        std::vector<std::string> steps;  // "next", "previous" or a panel number
        std::vector<int> reported;
    };
    // Without endless, a step past either end changes nothing and reports nothing, so six steps
    // give four reports. With endless, next from 2 leads to 0 and previous from 0 to 2. Panel
    // numbers out of range are clamped: 7 becomes 2 and -3 becomes 0, and the 2 and 0 that follow
    // are silent because they are already current.
    for (const Case& c : {
             Case{
                 false, {"next", "next", "next", "previous", "previous", "previous"}, {1, 2, 1, 0}},
             Case{true, {"next", "next", "next", "previous", "previous"}, {1, 2, 0, 2, 1}},
             Case{true, {"previous"}, {2}},
             Case{false, {"7", "2", "-3", "0", "1"}, {2, 0, 1}},
         }) {
        SCOPED_TRACE(testing::Message()
                     << (c.endless ? "endless " : "") << c.steps.size() << " steps");
        // The reports are compared as whole lists, so each case needs a newly built scene.
        app.runtime().tree().ClearScene();
        BuildScroller(c.endless ? R"(, "endless": true, "instant": true)" : R"(, "instant": true)");
        std::vector<int> seen;  // currentIndex() while each listener runs
        scroller().onPanelChanged.AddListener(
            [&](int) { seen.push_back(scroller().currentIndex()); });
        for (const std::string& step : c.steps) {
            if (step == "next")
                scroller().NextScreen();
            else if (step == "previous")
                scroller().PreviousScreen();
            else
                scroller().GoToPanel(std::stoi(step));
            // Instant: the content is on the current panel after each step.
            EXPECT_EQ(contentX(), -800.0f * float(scroller().currentIndex()));
        }
        EXPECT_EQ(recorder().indices, c.reported);
        // Equal lists mean the index is already the new one when listeners are called.
        EXPECT_EQ(seen, c.reported);
    }
}

TEST_F(SnapScrollerTest, ASwipeMovesOnePanelAndAShortDragSpringsBack) {
    struct Case {
        const char* what;
        float from, to;
        int frames;  // of movement, one step each
        int index;
    };
    // Either distance or speed is enough to change panel. At 10 px a frame, 100 px turns the page
    // and 30 px does not, while 40 px in a single frame does. The 500 px swipe still moves one
    // panel only.
    for (const Case& c : {
             Case{"long slow swipe left", 1200, 1100, 10, 1},
             Case{"long swipe left", 1200, 700, 4, 1},
             Case{"short slow drag left", 1200, 1170, 3, 0},
             Case{"short fast flick left", 1200, 1160, 1, 1},
             Case{"swipe right at the first panel", 1000, 1300, 4, 0},
             Case{"vertical drag", 1000, 1000, 4, 0},
         }) {
        SCOPED_TRACE(c.what);
        app.runtime().tree().ClearScene();
        BuildScroller();
        app.host().Press({c.from, 400});
        app.RunFrames(1);
        for (int i = 1; i <= c.frames; ++i) {
            const float t = float(i) / float(c.frames);
            // The pointer also drifts 200 px down in every case, which must not affect the
            // content. From 1200 to 700 in four frames x is 1075, 950, 825, 700. At the first
            // panel a swipe right pulls the content to +300 before it springs back.
            app.host().MoveTo({c.from + (c.to - c.from) * t, 400 + 200 * t});
            app.RunFrames(1);
        }
        // The content follows the pointer while it is down.
        EXPECT_EQ(contentX(), c.to - c.from);
        app.host().Release();
        app.RunFrames(1);
        // The index changes in the first frame after the release, before the glide has ended.
        EXPECT_EQ(scroller().currentIndex(), c.index);
        EXPECT_EQ(recorder().indices, c.index ? std::vector<int>{c.index} : std::vector<int>{});
        app.RunFrames(40);
        EXPECT_TRUE(scroller().settled());
        EXPECT_EQ(contentX(), -800.0f * float(c.index));
        EXPECT_EQ(recorder().clicks, 0);  // the press began on panel A's button
    }
}

TEST_F(SnapScrollerTest, ATapOnAButtonInAPanelStillClicks) {
    BuildScroller();
    Tap({960, 540});
    EXPECT_EQ(recorder().clicks, 1);
    EXPECT_TRUE(recorder().indices.empty());
}

TEST_F(SnapScrollerTest, SnappingGlidesAndLandsExactlyOnThePanel) {
    BuildScroller();
    scroller().GoToPanel(2);
    float distance = std::abs(contentX() + 1600);
    EXPECT_EQ(distance, 1600);
    int frames = 0;
    // The limit of 100 frames ends the loop if the scroller never settles.
    while (!scroller().settled() && frames < 100) {
        app.RunFrames(1);
        ++frames;
        const float next = std::abs(contentX() + 1600);
        EXPECT_LT(next, distance);
        distance = next;
    }
    // exp(-10 / 30) a frame: 1600 px shrink below half a pixel in the 25th frame.
    EXPECT_EQ(frames, 25);
    // Compared exactly: the last fraction of a pixel is removed on landing, not left over.
    EXPECT_EQ(contentX(), -1600);
    EXPECT_EQ(CentreOf("C"), 960);
    EXPECT_EQ(recorder().indices, (std::vector<int>{2}));
}

TEST_F(SnapScrollerTest, InstantSnappingJumps) {
    BuildScroller(R"(, "instant": true)");
    // No frame is run before the checks, so the jump has to happen within the call.
    scroller().GoToPanel(1);
    EXPECT_TRUE(scroller().settled());
    EXPECT_EQ(CentreOf("B"), 960);
}

}  // namespace
