// The pieces that fit a screen to every device shape: the design space of a
// reference size, arrangements of children, orientation blocks, and the
// layout step that follows a screen that is resized or turned.

#include "UiTest.h"
#include "platform/OrientationLayout.h"
#include "platform/Screen.h"
#include "platform/ui/Arrangement.h"

namespace {

using rt::Rect;
using rt::ScreenMatch;
using rt::Vector2;

// Compares side by side, so a failure names the side that is off. In the expected rectangles x and
// y are the lower left corner and y grows upwards: a child hanging from a top edge at 840 has 840
// minus its height as y.
void ExpectRect(const Rect& have, const Rect& want) {
    EXPECT_NEAR(have.x, want.x, 0.01f);
    EXPECT_NEAR(have.y, want.y, 0.01f);
    EXPECT_NEAR(have.width, want.width, 0.01f);
    EXPECT_NEAR(have.height, want.height, 0.01f);
}

// Expand on 2560x1600 (shape 1.6) takes width 1920 and height 1920 / 1.6 = 1200, which covers
// 1080. On 3360x1440 that width would give a height of just 823, so height 1080 decides and the
// width becomes 2520. On 1536x2048 the reference is first turned to 1080x1920, and height 1920
// gives width 1440.
TEST(DesignSize, KeepsTheDevicesShapeAndHoldsTheReference) {
    struct Case {
        Vector2 device;
        Vector2 reference;
        ScreenMatch match;
        Vector2 design;
    };
    const Vector2 hd{1920, 1080};
    // Matching one side leaves the other to the shape, even below the reference: 1080 * 1.6 =
    // 1728. The reference is turned here too, so on 1080x2340 the height is 1920 and the width
    // 1920 * 1080 / 2340 = 886.154.
    for (const Case& c : {
             // The default: the smallest space of the screen's shape that holds the reference,
             // turned to the screen's orientation.
             Case{{1920, 1080}, hd, ScreenMatch::Expand, {1920, 1080}},
             Case{{1280, 720}, hd, ScreenMatch::Expand, {1920, 1080}},
             Case{{2560, 1600}, hd, ScreenMatch::Expand, {1920, 1200}},
             Case{{2048, 1536}, hd, ScreenMatch::Expand, {1920, 1440}},
             Case{{3360, 1440}, hd, ScreenMatch::Expand, {2520, 1080}},
             Case{{1080, 2340}, hd, ScreenMatch::Expand, {1080, 2340}},
             Case{{1080, 1920}, hd, ScreenMatch::Expand, {1080, 1920}},
             Case{{1536, 2048}, hd, ScreenMatch::Expand, {1440, 1920}},
             Case{{800, 800}, hd, ScreenMatch::Expand, {1920, 1920}},
             // A portrait reference on a landscape screen is turned too.
             Case{{2560, 1600}, {1080, 1920}, ScreenMatch::Expand, {1920, 1200}},
             // Matching one side.
             Case{{2560, 1600}, hd, ScreenMatch::Height, {1728, 1080}},
             Case{{3360, 1440}, hd, ScreenMatch::Width, {1920, 822.857f}},
             Case{{1080, 2340}, hd, ScreenMatch::Height, {886.154f, 1920}},
             // A degenerate device size counts as one pixel.
             Case{{0, 0}, hd, ScreenMatch::Expand, {1920, 1920}},
         }) {
        SCOPED_TRACE(testing::Message() << c.device.x << "x" << c.device.y);
        const Vector2 design = rt::DesignSize(c.device, {c.reference, c.match});
        EXPECT_NEAR(design.x, c.design.x, 0.01f);
        EXPECT_NEAR(design.y, c.design.y, 0.01f);
    }
}

class ScreenShapes : public UiFixture {
  protected:
    void Turn(Vector2 size) { app.host().device().SetScreenSize(size); }
    // The errors logged since there were `count`.
    std::vector<std::string> ErrorsSince(std::size_t count) {
        std::vector<std::string> all = Errors();
        // The clamp gives an empty list, not a start beyond the end, if the log has shrunk since
        // `count` was taken.
        return {all.begin() + std::ptrdiff_t(std::min(count, all.size())), all.end()};
    }
    Rect RectOf(const std::string& path) { return Object(path).ScreenRect(); }
};

TEST_F(ScreenShapes, ASceneGivesItsReferenceSizeAndBadValuesAreErrors) {
    // The device keeps this 16:10 shape for the whole test: matching the height of 1280x720 gives
    // 720 * 1.6 = 1152, and the default reference gives 1920 x 1200, to which the bad screen
    // blocks below must fall back.
    Turn({2560, 1600});
    app.BuildLayout(
        R"({"screen": {"referenceSize": [1280, 720], "match": "height"}, "objects": []})");
    ExpectRect(app.runtime().tree().screenRect(), {0, 0, 1152, 720});
    // A scene without one has the default again.
    app.BuildLayout(R"({"objects": []})");
    ExpectRect(app.runtime().tree().screenRect(), {0, 0, 1920, 1200});
    struct Case {
        const char* screen;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"referenceSize": [0, 720]})", "test.json: screen.referenceSize: a reference"},
             Case{R"({"referenceSize": "big"})", "test.json: screen.referenceSize: a reference"},
             Case{R"({"match": "diagonal"})", "test.json: screen.match: \"match\" is"},
             Case{R"({"fit": "width"})", "test.json: screen.fit: unknown key"},
             Case{R"([1920, 1080])", "test.json: screen: value of the wrong kind"},
         }) {
        SCOPED_TRACE(c.screen);
        const std::size_t before = Errors().size();
        app.BuildLayout(std::string(R"({"screen": )") + c.screen + R"(, "objects": []})");
        const std::vector<std::string> errors = ErrorsSince(before);
        // One mistake gives one message and the layout still gets a screen. ASSERT, because
        // errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        ExpectRect(app.runtime().tree().screenRect(), {0, 0, 1920, 1200});
    }
}

// Four children of 100 x 50 (the third 200 x 80) in a 1000 x 600 parent
// centred on a 1920 x 1080 screen (its corner at 460, 240).
std::string Arranged(const std::string& settings) {
    // The settings are spliced in behind the comma after the type, so they must hold at least one
    // field and end without a comma.
    std::string children;
    for (int i = 0; i < 4; ++i)
        children += std::string(i ? ", " : "") + R"({"name": "C)" + std::to_string(i) +
                    R"(", "rect": {"size": )" + (i == 2 ? "[200, 80]" : "[100, 50]") + "}}";
    return R"([{"name": "Box", "rect": {"size": [1000, 600]},
        "components": [{"type": "Arrangement", )" +
           settings + R"(}], "children": [)" + children + "]}]";
}

TEST_F(ScreenShapes, ArrangementsPlaceChildrenInCells) {
    struct Case {
        const char* what;
        const char* settings;
        // C1 is not checked. C0 shows where the cells start, C2 how a child of another size is
        // treated, and C3 the wrap or the end of the line.
        Rect c0, c2, c3;
    };
    // The second grid has 1000 - 20 = 980 for its columns, room for three of 300, so C3 opens a
    // second row. The row at the right needs 500 for the children and three gaps of 10, so it
    // starts at 1460 - 530. The column shares out 600 - 2 * 10 - 3 * 20 = 520, 130 for each child.
    for (
        const Case& c : {
            // Cells are 200 x 80. Two columns and the gap of 10 need 410, which leaves (1000 -
            // 410) / 2 = 295 at the left; two rows and the gap of 20 put the upper row 10 above
            // the middle. C0 sits centred in its cell, 50 in and 15 up.
            Case{"a centred grid of two columns, cells of the largest child",
                 R"("columns": 2, "spacing": [10, 20])",
                 {460 + 295 + 50, 240 + 300 + 10 + 15, 100, 50},
                 {460 + 295, 240 + 300 - 10 - 80, 200, 80},
                 {460 + 295 + 210 + 50, 240 + 300 - 10 - 65, 100, 50}},
            Case{
                "a grid from the top left with as many columns as fit",
                R"("cellSize": [300, 100], "childAlignment": "topLeft", "padding": [20, 30, 0, 0])",
                {480, 840 - 30 - 50, 100, 50},
                {480 + 600, 840 - 30 - 80, 200, 80},
                {480, 840 - 130 - 50, 100, 50}},
            Case{"a row at the bottom right, cells as wide as their child",
                 R"("mode": "row", "spacing": 10, "childAlignment": "bottomRight")",
                 {1460 - 530, 240, 100, 50},
                 {1460 - 310, 240, 200, 80},
                 {1460 - 100, 240, 100, 50}},
            Case{"a column sharing the height, the children fitted to it",
                 R"("mode": "column", "fitChildren": true, "spacing": 20, "padding": 10)",
                 {470, 840 - 10 - 130, 980, 130},
                 {470, 840 - 10 - 130 * 3 - 40, 980, 130},
                 {470, 250, 980, 130}},
            Case{"a row of fixed cells, children fitted to them",
                 R"("mode": "row", "cellSize": [150, 60], "fitChildren": true)",
                 {960 - 300, 510, 150, 60},
                 {960, 510, 150, 60},
                 {960 + 150, 510, 150, 60}},
        }) {
        SCOPED_TRACE(c.what);
        // The cases build objects of the same names, and RectOf finds them by name, so the
        // previous ones go first.
        app.runtime().tree().ClearScene();
        Build(Arranged(c.settings));
        EXPECT_TRUE(Errors().empty());
        ExpectRect(RectOf("C0"), c.c0);
        ExpectRect(RectOf("C2"), c.c2);
        ExpectRect(RectOf("C3"), c.c3);
    }
}

TEST_F(ScreenShapes, AnArrangementFollowsChildrenAndCanFitItsContent) {
    // Fitting works along the column alone: the width stays 1000 while the height of 600 gives
    // way.
    Build(Arranged(R"("mode": "column", "childAlignment": "top", "fitContent": true)"));
    // Its height is its children's: 50 + 50 + 80 + 50, growing about its centre.
    ExpectRect(RectOf("Box"), {460, 540 - 115, 1000, 230});
    ExpectRect(RectOf("C3"), {910, 425, 100, 50});
    // A hidden child gives up its cell; one added in code gets one; both
    // before the frame is drawn.
    Object("C1").SetActive(false);
    rt::SceneObject* added = app.runtime().tree().CreateObject("Added", &Object("Box"));
    added->hasRect = true;
    added->rect.sizeDelta = {60, 20};
    app.RunFrames(1);
    // C0, C2, C3 and Added need 50 + 80 + 50 + 20 = 200, from 440 up to 640. C2 moves up into C1's
    // place and the new child comes last, at the bottom.
    ExpectRect(RectOf("Box"), {460, 540 - 100, 1000, 200});
    ExpectRect(RectOf("C0"), {910, 590, 100, 50});
    ExpectRect(RectOf("C2"), {860, 510, 200, 80});
    ExpectRect(RectOf("Added"), {930, 440, 60, 20});
    // A child the app moves stays where it was put while nothing changes.
    Object("C0").localPosition.x += 30;
    app.RunFrames(2);
    EXPECT_NEAR(RectOf("C0").x, 940, 0.01f);
}

// The check goes beyond the JSON type: -1 is a number but no count of columns, and a padding of
// two numbers is refused although one or four are accepted.
TEST_F(ScreenShapes, ArrangementFieldsOfTheWrongKindAreLayoutErrors) {
    for (const char* settings :
         {R"("mode": "circle")", R"("columns": -1)", R"("spacing": "wide")", R"("padding": [1, 2])",
          R"("childAlignment": "middle")", R"("fitChildren": 1)"}) {
        SCOPED_TRACE(settings);
        app.runtime().tree().ClearScene();
        const std::size_t before = Errors().size();
        Build(Arranged(settings));
        const std::vector<std::string> errors = ErrorsSince(before);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("value of the wrong kind"), std::string::npos) << errors[0];
    }
}

// A bar along the bottom in landscape that is a column on the left in
// portrait, with a hint shown only in portrait.
constexpr const char* kTurningBar = R"([
    {"name": "Bar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                             "size": [0, 200]},
     "position": [0, 20],
     "portrait": {"rect": {"anchorMax": [0, 1], "pivot": [0, 0.5], "size": [200, 0]},
                  "position": [20, 0], "arrangement": {"mode": "column"}},
     "components": [{"type": "Arrangement", "mode": "row", "spacing": 40}],
     "children": [
        {"name": "A", "rect": {"size": [160, 160]}, "scale": [1, 1]},
        {"name": "B", "rect": {"size": [160, 160]}}]},
    {"name": "Hint", "active": false, "portrait": {"active": true, "scale": [2, 2]},
     "rect": {"size": [300, 100]}}])";

TEST_F(ScreenShapes, OrientationBlocksPlaceObjectsAtLoadAndWhenTheScreenTurns) {
    struct Case {
        Vector2 device;
        bool portrait;
        Rect bar, b;
    };
    // A, B and the gap take 160 + 40 + 160 = 360. The row is centred on 960 and runs from 780, so
    // B starts at 980. The portrait block names just the mode, so the gap of 40 stays: the column
    // runs from 1350 down to 990, and B is its lower child.
    const Case landscape{{1920, 1080}, false, {0, 20, 1920, 200}, {960 + 20, 40, 160, 160}};
    const Case portrait{{1080, 2340}, true, {20, 0, 200, 2340}, {40, 1170 - 20 - 160, 160, 160}};
    // Loaded in portrait, the landscape values have not been on screen yet, so the first turn must
    // take them from the layout text.
    for (const Case& start : {landscape, portrait}) {
        SCOPED_TRACE(start.portrait ? "loaded in portrait" : "loaded in landscape");
        app.runtime().tree().ClearScene();
        Turn(start.device);
        Build(kTurningBar);
        EXPECT_TRUE(Errors().empty());
        // The first entry repeats the loaded size and so checks the load itself; the others turn
        // the screen away and back.
        for (const Case& now : {start, start.portrait ? landscape : portrait, start}) {
            Turn(now.device);
            app.RunFrames(1);
            ExpectRect(RectOf("Bar"), now.bar);
            ExpectRect(RectOf("B"), now.b);
            // The Hint is inactive in landscape and its own block has to wake it, so blocks must
            // reach inactive objects too.
            EXPECT_EQ(Object("Hint").activeSelf(), now.portrait);
            EXPECT_EQ(Object("Hint").localScale,
                      (now.portrait ? rt::Vector3(2, 2, 1) : rt::Vector3(1, 1, 1)));
            // The layout text lists no such component; the bar's portrait block brings it.
            auto* layout = Object("Bar").GetComponent<rt::OrientationLayout>();
            ASSERT_NE(layout, nullptr);
            EXPECT_STREQ(layout->applied(), now.portrait ? "portrait" : "landscape");
        }
    }
}

// A turn sets the properties that a block of the object names and leaves the rest to the code. The
// bar's portrait block names rect, position and arrangement, so a position set in code lasts until
// the next turn and a scale survives it.
TEST_F(ScreenShapes, OnlyWhatABlockNamesIsSetAgain) {
    Build(kTurningBar);
    rt::SceneObject& bar = Object("Bar");
    bar.localScale = {0.5f, 0.5f, 1};  // no block names the bar's scale
    Turn({1080, 2340});
    app.RunFrames(1);
    EXPECT_EQ(bar.localScale, (rt::Vector3{0.5f, 0.5f, 1}));
    // The app moved it in portrait; back in landscape it has its own place again.
    bar.localPosition = {99, 99, 0};
    Turn({1920, 1080});
    app.RunFrames(1);
    EXPECT_EQ(bar.localPosition, (rt::Vector3{0, 20, 0}));
}

TEST_F(ScreenShapes, BadOrientationBlocksAreLayoutErrors) {
    struct Case {
        const char* object;
        const char* error;
    };
    // Some cases add just enough to pass an earlier check: the empty rect lets the unknown key
    // inside the portrait rect be reached, and the Arrangement component does the same for the
    // unknown field.
    for (const Case& c : {
             Case{R"("portrait": {"colour": 1})", "Canvas/X: portrait.colour: unknown key"},
             Case{R"("landscape": {"rect": {"size": [1, 1]}})",
                  "Canvas/X: landscape.rect: a rectangle for one orientation needs"},
             Case{R"("rect": {}, "portrait": {"rect": {"middle": [1, 1]}})",
                  "Canvas/X: portrait.rect.middle: unknown key"},
             Case{R"("portrait": {"arrangement": {"columns": 2}})",
                  "Canvas/X: portrait.arrangement: no Arrangement on the object"},
             Case{R"("components": [{"type": "Arrangement"}],
                     "portrait": {"arrangement": {"rows": 2}})",
                  "Canvas/X: portrait.arrangement.rows: unknown field"},
             Case{R"("portrait": {"active": "yes"})",
                  "Canvas/X: portrait.active: value of the wrong kind"},
             Case{R"("portrait": [1])", "Canvas/X: portrait: value of the wrong kind"},
         }) {
        SCOPED_TRACE(c.object);
        app.runtime().tree().ClearScene();
        const std::size_t before = Errors().size();
        // The case's text follows the name's comma, so it is a list of fields with no comma at
        // either end.
        Build(std::string(R"([{"name": "X", )") + c.object + "}]");
        const std::vector<std::string> errors = ErrorsSince(before);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

}  // namespace
