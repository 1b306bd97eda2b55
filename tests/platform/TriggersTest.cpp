/*
 * Checks how trigger areas report overlaps, answer point queries and work out their bounds. Most
 * tests build a TriggerScene, move or switch its objects, run a frame and compare the journal that
 * the Recorders filled, so the order of callbacks is checked along with their content. Exits
 * caused by deactivating or disabling appear in the journal at once, while those caused by moving
 * or destroying appear in the next frame. The last test needs no frames: it compares the world
 * bounds of single areas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Triggers.h"
#include "support/TestRuntime.h"

using rt::TriggerArea;

namespace {

// Writes "Self+Other" on entering and "Self-Other" on leaving into a journal
// shared by the whole scene, so the order across objects shows.
class Recorder : public rt::Component {
  public:
    // Must be set before the first callback, as Write uses it without a check.
    std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter2D(TriggerArea& other) override { Write('+', other); }
    void OnTriggerExit2D(TriggerArea& other) override { Write('-', other); }

  private:
    void Write(char what, TriggerArea& other) {
        journal->push_back(sceneObject().name() + what + other.sceneObject().name());
    }
};

using Journal = std::vector<std::string>;

// Areas of 100 x 100 (the default without a rectangle) on Cat at the origin,
// Bowl at x 300 and Ball at x 600, each with a Recorder.
class TriggerScene {
  public:
    // The areas are centred on their objects, so along x Cat covers -50..50, Bowl 250..350 and
    // Ball 550..650, and nothing overlaps at the start.
    TriggerScene() {
        app.BuildLayout(R"({"objects": [
            {"name": "Cat", "components": [{"type": "TriggerArea"}]},
            {"name": "Bowl", "position": [300, 0], "components": [{"type": "TriggerArea"}]},
            {"name": "Ball", "position": [600, 0], "components": [{"type": "TriggerArea"}]}]})");
        for (const char* name : {"Cat", "Bowl", "Ball"})
            app.Find(name)->AddComponent<Recorder>()->journal = &journal;
        cat = app.Find("Cat");
        bowl = app.Find("Bowl");
        ball = app.Find("Ball");
    }
    // Runs a frame and hands back what was written in it.
    Journal Frame() {
        // Drops whatever was written since the last frame too. A test that wants the callbacks
        // made by SetActive or SetEnabled reads the journal itself before calling this.
        journal.clear();
        app.RunFrames(1);
        return journal;
    }

    Journal journal;  // outlives the objects, which may still write as they go
    TestRuntime app;
    rt::SceneObject* cat = nullptr;
    rt::SceneObject* bowl = nullptr;
    rt::SceneObject* ball = nullptr;
};

}  // namespace

TEST(TriggerWorld, ReportsEnterAndExitAsObjectsMove) {
    TriggerScene scene;
    EXPECT_EQ(scene.Frame(), Journal{});
    // Cat now covers 200..300 and reaches 50 into Bowl, which starts at 250.
    scene.cat->localPosition = {250, 0, 0};
    EXPECT_EQ(scene.Frame(), (Journal{"Cat+Bowl", "Bowl+Cat"}));
    scene.cat->localPosition = {260, 10, 0};
    EXPECT_EQ(scene.Frame(), Journal{});  // still overlapping: nothing new
    // Touching edges do not overlap.
    scene.cat->localPosition = {200, 0, 0};
    // Cat covers 150..250 and Bowl starts at 250, so they share an edge but no area.
    EXPECT_EQ(scene.Frame(), (Journal{"Cat-Bowl", "Bowl-Cat"}));
    // Moving between two areas at once: the ended pair first, then the new one.
    scene.cat->localPosition = {290, 0, 0};
    scene.Frame();
    scene.cat->localPosition = {550, 0, 0};
    // From 240..340, over Bowl, Cat has jumped to 500..600, over Ball. Both changes fall into one
    // frame, with the exits written before the enters.
    EXPECT_EQ(scene.Frame(), (Journal{"Cat-Bowl", "Bowl-Cat", "Cat+Ball", "Ball+Cat"}));
}

TEST(TriggerWorld, ObjectsMovedByTheirParentOverlapToo) {
    TriggerScene scene;
    scene.ball->SetParent(scene.bowl);  // now at 300 + 600
    // 300 - 280 puts Ball at 20 in the world, over Cat. Its local position alone would place it
    // far from there.
    scene.ball->localPosition = {-280, 0, 0};
    EXPECT_EQ(scene.Frame(), (Journal{"Cat+Ball", "Ball+Cat"}));
}

TEST(TriggerWorld, AnAreaThatTakesNoPartMeetsNothing) {
    TriggerScene scene;
    scene.bowl->SetActive(false);
    scene.ball->GetComponent<TriggerArea>()->SetEnabled(false);
    scene.bowl->localPosition = {0, 0, 0};
    scene.ball->localPosition = {20, 0, 0};
    // All three areas lie on top of each other now, but with Bowl inactive and Ball's area
    // disabled, Cat has no partner left.
    EXPECT_EQ(scene.Frame(), Journal{});
    scene.bowl->SetActive(true);
    EXPECT_EQ(scene.Frame(), (Journal{"Cat+Bowl", "Bowl+Cat"}));
    scene.ball->GetComponent<TriggerArea>()->SetEnabled(true);
    // Two pairs begin in the same frame. They come in scene order, Cat's before Bowl's, and within
    // a pair the earlier object is told first.
    EXPECT_EQ(scene.Frame(), (Journal{"Cat+Ball", "Ball+Cat", "Bowl+Ball", "Ball+Bowl"}));
}

TEST(TriggerWorld, DeactivatingOrDisablingEndsOverlapsForBoth) {
    TriggerScene scene;
    scene.bowl->localPosition = {50, 0, 0};
    scene.Frame();
    scene.journal.clear();
    scene.bowl->SetActive(false);
    // No frame has run since SetActive: the exits are written during the call, and the object
    // being switched off gets its own as well. The next frame therefore has nothing left to
    // report.
    EXPECT_EQ(scene.journal, (Journal{"Cat-Bowl", "Bowl-Cat"}));
    EXPECT_EQ(scene.Frame(), Journal{});
    scene.bowl->SetActive(true);
    EXPECT_EQ(scene.Frame(), (Journal{"Cat+Bowl", "Bowl+Cat"}));
    scene.journal.clear();
    scene.cat->GetComponent<TriggerArea>()->SetEnabled(false);
    EXPECT_EQ(scene.journal, (Journal{"Cat-Bowl", "Bowl-Cat"}));
}

TEST(TriggerWorld, DestroyingEndsOverlapsForTheOthersOnly) {
    TriggerScene scene;
    scene.bowl->localPosition = {50, 0, 0};
    scene.ball->SetParent(scene.bowl);  // a child goes with its parent
    // Ball lands at (50, 20) in the world, so all three pairs overlap before Bowl is destroyed.
    scene.ball->localPosition = {0, 20, 0};
    scene.Frame();
    scene.app.runtime().tree().Destroy(scene.bowl);
    // Frame clears the journal first, so these exits were written in the frame after Destroy. Bowl
    // and Ball write nothing, not even about each other.
    EXPECT_EQ(scene.Frame(), (Journal{"Cat-Bowl", "Cat-Ball"}));
    EXPECT_EQ(scene.app.Find("Bowl"), nullptr);
    EXPECT_EQ(scene.Frame(), Journal{});
    EXPECT_EQ(scene.app.runtime().triggers().OverlapPoint({0, 0}),
              scene.cat->GetComponent<TriggerArea>());
}

TEST(TriggerWorld, OverlapPointHonoursTheLayerMask) {
    TriggerScene scene;
    // Bowl covers -10..90 and shares -10..50 with Cat. No frame runs before the queries, so they
    // have to go by the current positions.
    scene.bowl->localPosition = {40, 0, 0};
    scene.bowl->layer = 5;
    auto& world = scene.app.runtime().triggers();
    auto* catArea = scene.cat->GetComponent<TriggerArea>();
    auto* bowlArea = scene.bowl->GetComponent<TriggerArea>();
    auto* ballArea = scene.ball->GetComponent<TriggerArea>();
    struct Case {
        rt::Vector2 point;
        std::uint32_t mask;
        TriggerArea* expected;
    };
    // A mask has one bit per layer: 1u << 5 lets only Bowl through, and 1u finds Ball on layer 0.
    // Where Cat and Bowl both match, Cat, the earlier one, is returned. At {80, 50} the point lies
    // exactly on Bowl's top edge, which still counts as inside.
    for (const Case& c : {Case{{20, 0}, ~0u, catArea}, Case{{20, 0}, 1u << 5, bowlArea},
                          Case{{20, 0}, 1u << 4, nullptr}, Case{{-40, 0}, 1u << 5, nullptr},
                          Case{{80, 50}, ~0u, bowlArea}, Case{{600, 0}, 1u, ballArea},
                          Case{{600, 0}, 1u << 5, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " mask " << c.mask);
        EXPECT_EQ(world.OverlapPoint(c.point, c.mask), c.expected);
    }
    scene.cat->SetActive(false);
    EXPECT_EQ(world.OverlapPoint({20, 0}, ~0u), bowlArea);
}

TEST(TriggerArea, BoundsFollowSizeOffsetRectangleAndTransform) {
    struct Case {
        const char* object;
        rt::Rect expected;
    };
    TestRuntime app;
    app.BuildLayout(R"({"objects": [
        {"name": "Plain", "position": [10, 20], "components": [{"type": "TriggerArea"}]},
        {"name": "Sized", "position": [10, 20],
         "components": [{"type": "TriggerArea", "size": [40, 10], "offset": [5, -5]}]},
        {"name": "Holder", "position": [100, 100], "scale": [2, 2, 1], "children": [
            {"name": "Scaled", "components": [{"type": "TriggerArea", "size": [10, 10]}]},
            {"name": "Turned", "rotation": [0, 0, 90],
             "components": [{"type": "TriggerArea", "size": [40, 10]}]}]},
        {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                   "size": [200, 80]}, "position": [30, 40],
         "components": [{"type": "TriggerArea"}]}]})");
    // Rectangles are x, y of the lower left corner, then width and height. Sized is centred at (10
    // + 5, 20 - 5), so it starts at (15 - 20, 15 - 5) = (-5, 10). Turned is 40 x 10, doubled by
    // Holder to 80 x 20 and turned upright to 20 x 80 around (100, 100). Panel gives no size, so
    // it takes its 200 x 80 rectangle, which starts at the position because the pivot is (0, 0).
    for (const Case& c : {Case{"Plain", {-40, -30, 100, 100}}, Case{"Sized", {-5, 10, 40, 10}},
                          Case{"Scaled", {90, 90, 20, 20}}, Case{"Turned", {90, 60, 20, 80}},
                          Case{"Panel", {30, 40, 200, 80}}}) {
        SCOPED_TRACE(c.object);
        rt::Rect got = app.Find(c.object)->GetComponent<TriggerArea>()->WorldBounds();
        // Rotation and scale go through floating point, so the results are compared with a small
        // tolerance.
        EXPECT_NEAR(got.x, c.expected.x, 1e-3);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3);
        EXPECT_NEAR(got.width, c.expected.width, 1e-3);
        EXPECT_NEAR(got.height, c.expected.height, 1e-3);
    }
}
