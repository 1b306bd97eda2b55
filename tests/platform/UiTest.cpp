/*
 * Drives buttons and graphics through layouts built from JSON and simulated pointer input. The
 * button tests place a button at the screen's centre, tap or drag there and count the clicks, most
 * of them through the Recorder on the Canvas that the layout's onClick names. Tests that loop over
 * cases clear the scene and build it again for each one, so the counts start from zero. The
 * graphic tests mostly read back what the layout fields became, including values out of range and
 * unknown names.
 */
#include "UiTest.h"

#include "platform/EventSystem.h"
#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace {

// The middle of a 1920 x 1080 screen, where a button with x = 0 is centred.
constexpr rt::Vector2 kCentre{960, 540};

// A 200 x 100 button centred `x` pixels right of the screen's centre.
std::string ButtonJson(const std::string& name, float x = 0, const std::string& extra = "") {
    // `extra` is put inside the Button component right after onClick, so it has to start with a
    // comma, as in `, "interactable": false`.
    return R"({"name": ")" + name + R"(", "rect": {"size": [200, 100]}, "position": [)" +
           std::to_string(x) + R"(, 0], "components": [{"type": "Image"}, {"type": "Button",
           "onClick": [{"target": "Canvas", "component": "Recorder", "handler": "Clicked"}])" +
           extra + "}]}";
}

class ButtonTest : public UiFixture {};

TEST_F(ButtonTest, ATapInsideClicksOnceAndATapOutsideDoesNot) {
    Build(List({ButtonJson("Play")}));
    // The button reaches 100 to each side of its centre and 50 up and down: (90, 40) is just
    // inside, (110, 0) is 10 past the right edge.
    Tap(kCentre + rt::Vector2{90, 40});
    EXPECT_EQ(recorder().clicks, 1);
    Tap(kCentre + rt::Vector2{110, 0});
    EXPECT_EQ(recorder().clicks, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ButtonTest, APressMustBeReleasedOverTheButtonWithoutADrag) {
    struct Case {
        const char* what;
        bool inScrollView;  // a drag handler above the button
        std::vector<rt::Vector2> moves;
        int clicks;
    };
    for (const Case& c : {
             // Without a drag handler above, only the place of release counts, so leaving and
             // coming back still clicks. Inside a scroll view a drag takes the press away from the
             // button: 6 px is still a tap, while 30 px is a drag and gives no click, although the
             // pointer never leaves the button (y = 490..590).
             Case{"slides off before release", false, {{1300, 540}}, 0},
             Case{"slides off and back", false, {{1300, 540}, {960, 540}}, 1},
             Case{"jitters below the drag threshold", true, {{966, 540}, {960, 544}}, 1},
             Case{"drags within the button", true, {{960, 555}, {960, 570}}, 0},
         }) {
        SCOPED_TRACE(c.what);
        // Takes away the last case's button, which would otherwise lie in the same place and could
        // take the press.
        app.runtime().tree().ClearScene();
        const std::string button = ButtonJson("Play");
        Build(c.inScrollView ? R"([{"name": "View", "rect": {"size": [600, 400]},
                "components": [{"type": "Image"}, {"type": "ScrollView", "content": "View/Content"}],
                "children": [{"name": "Content", "rect": {"size": [600, 1200]},
                              "children": [)" +
                                   button + "]}]}]"
                             : List({button}));
        app.host().Press(kCentre);
        app.RunFrames(1);
        for (rt::Vector2 to : c.moves) {
            app.host().MoveTo(to);
            // A frame after each move lets the runtime see every point of the path. With one frame
            // at the end, sliding off and back would look like no movement.
            app.RunFrames(1);
        }
        app.host().Release();
        app.RunFrames(1);
        EXPECT_EQ(recorder().clicks, c.clicks);
    }
}

TEST_F(ButtonTest, NoClickWhenTheButtonOrAGroupAboveIsNotInteractable) {
    struct Case {
        const char* what;
        std::string layout;
        bool interactable;
    };
    // A ControlGroup switches off the buttons on its own object and on the objects below it, but
    // only while the group itself is enabled, as the last case shows.
    const std::string group = R"({"type": "ControlGroup", "interactable": false})";
    for (const Case& c : {
             Case{"interactable", List({ButtonJson("Play")}), true},
             Case{"own flag off", List({ButtonJson("Play", 0, R"(, "interactable": false)")}),
                  false},
             Case{"group on the same object",
                  R"([{"name": "Play", "rect": {"size": [200, 100]}, "components": [
                     {"type": "Image"}, {"type": "Button", "onClick": )" +
                      Bind("Clicked") + "}, " + group + "]}]",
                  false},
             Case{"group on a parent",
                  R"([{"name": "Panel", "rect": {"size": [800, 800]}, "components": [)" + group +
                      R"(], "children": [)" + ButtonJson("Play") + "]}]",
                  false},
             Case{"disabled group on a parent",
                  R"([{"name": "Panel", "rect": {"size": [800, 800]}, "components": [
                     {"type": "ControlGroup", "interactable": false, "enabled": false}],
                     "children": [)" +
                      ButtonJson("Play") + "]}]",
                  true},
         }) {
        SCOPED_TRACE(c.what);
        app.runtime().tree().ClearScene();
        Build(c.layout);
        // The flag and the tap are both checked, since a button could report that it is not
        // interactable and still click.
        EXPECT_EQ(Get<rt::Button>("Play").IsInteractable(), c.interactable);
        Tap(kCentre);
        EXPECT_EQ(recorder().clicks, c.interactable ? 1 : 0);
    }
}

TEST_F(ButtonTest, ALaterSiblingIsOnTopAndGetsTheTap) {
    // Back and Front overlap between x = 960 and 1060.
    Build(List({ButtonJson("Back"), ButtonJson("Front", 100)}));
    // Both buttons call the same Recorder handler, so its count could not tell which one was hit.
    // The listeners hold references to these locals, which must outlive the last tap.
    int backClicks = 0, frontClicks = 0;
    Get<rt::Button>("Back").onClick.AddListener([&] { ++backClicks; });
    Get<rt::Button>("Front").onClick.AddListener([&] { ++frontClicks; });
    // Back covers x = 860..1060 and Front 960..1160: 1000 lies in both and goes to the later
    // sibling alone, while 900 lies only in Back.
    Tap({1000, 540});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    Tap({900, 540});
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 1);
}

// A full-screen picture drawn above everything before it.
std::string OverlayJson(bool active, bool raycastTarget) {
    // Anchors at opposite corners with a size of zero stretch the picture over its whole parent.
    return std::string(R"({"name": "Overlay", "active": )") + (active ? "true" : "false") +
           R"(, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
           "components": [{"type": "Image", "raycastTarget": )" +
           (raycastTarget ? "true" : "false") + "}]}";
}

TEST_F(ButtonTest, InactiveObjectsAndPassiveOverlaysLetTapsThrough) {
    struct Case {
        const char* what;
        std::string overlay;
        bool buttonActive;
        int clicks;
    };
    // An overlay blocks the button only if it is active and a raycast target; being drawn on top
    // is not enough.
    for (const Case& c : {
             Case{"no overlay", "", true, 1},
             Case{"inactive button", "", false, 0},
             Case{"active overlay", OverlayJson(true, true), true, 0},
             Case{"hidden overlay", OverlayJson(false, true), true, 1},
             Case{"overlay not a raycast target", OverlayJson(true, false), true, 1},
         }) {
        SCOPED_TRACE(c.what);
        app.runtime().tree().ClearScene();
        // The empty string stands for no overlay and is left out of the list, as it is no JSON
        // object.
        Build(c.overlay.empty() ? List({ButtonJson("Play")})
                                : List({ButtonJson("Play"), c.overlay}));
        Object("Play").SetActive(c.buttonActive);
        Tap(kCentre);
        EXPECT_EQ(recorder().clicks, c.clicks);
    }
}

TEST_F(ButtonTest, ThePressedButtonBecomesTheSelectedObject) {
    Build(R"([{"name": "Play", "rect": {"size": [200, 100]},
        "components": [{"type": "Image"}, {"type": "Button"}],
        "children": [{"name": "Label", "rect": {"size": [100, 50]},
                      "components": [{"type": "Text", "text": "Play"}]}]},
        {"name": "Backdrop", "rect": {"size": [100, 100]}, "position": [500, 0],
         "components": [{"type": "Image"}]}])");
    rt::EventSystem& events = app.runtime().events();
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    // Text is a raycast target by default, so the label is what the pointer hits. The selection
    // still goes to the object with the Button, its parent.
    Tap(kCentre);  // on the label, inside the button
    EXPECT_EQ(events.currentSelectedGameObject(), &Object("Play"));
    // Backdrop takes the press but has no Button on it or above it, so the selection is cleared
    // instead of staying on Play.
    Tap(kCentre + rt::Vector2{500, 0});
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

class GraphicTest : public UiFixture {};

TEST_F(GraphicTest, LayoutFieldsOfPicturesAndLabels) {
    Build(R"([{"name": "Bar", "rect": {"size": [10, 10]}, "components": [{"type": "Image",
        "color": "#FF0000", "raycastTarget": false, "filled": true, "fillMethod": "Radial360",
        "fillAmount": 1.5, "preserveAspect": true}]},
        {"name": "Title", "rect": {"size": [10, 10]}, "components": [{"type": "Text",
        "text": "Hello", "fontSize": 48, "alignment": "Left"}]},
        {"name": "Canvas2", "rect": {"size": [10, 10]}, "components": [{"type": "RawImage",
        "uvRect": [0, 0, 0.5, 1]}]}])");
    auto& image = Get<rt::Image>("Bar");
    // A colour of six hex digits is opaque: alpha becomes 1.
    EXPECT_EQ(image.color(), (rt::Color{1, 0, 0, 1}));
    EXPECT_FALSE(image.raycastTarget());
    EXPECT_TRUE(image.filled);
    EXPECT_EQ(image.fillMethod, rt::FillMethod::Radial360);
    // The layout gives 1.5; the amount is held within 0..1 on loading, and by SetFillAmount
    // further down.
    EXPECT_EQ(image.fillAmount(), 1.0f);
    EXPECT_TRUE(image.preserveAspect);

    auto& text = Get<rt::Text>("Title");
    EXPECT_EQ(text.text(), "Hello");
    EXPECT_EQ(text.fontSize, 48);
    EXPECT_EQ(text.alignment, rt::TextAlign::Left);
    // The layout names neither colour nor raycastTarget for the label, so these two are the
    // defaults.
    EXPECT_EQ(text.color(), rt::Color::Black());
    EXPECT_TRUE(text.raycastTarget());

    EXPECT_EQ(Get<rt::RawImage>("Canvas2").uvRect, (rt::Rect{0, 0, 0.5f, 1}));
    EXPECT_TRUE(Errors().empty());

    image.SetFillAmount(-0.25f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(GraphicTest, UnknownNamesAreLayoutErrors) {
    Build(R"([{"name": "Bar", "components": [{"type": "Image", "fillMethod": "Diagonal"},
        {"type": "Text", "alignment": "Middle"}]}])");
    // One error for each unknown name. The first does not stop the loading: both components exist,
    // with the defaults checked below.
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Get<rt::Image>("Bar").fillMethod, rt::FillMethod::Horizontal);
    EXPECT_EQ(Get<rt::Text>("Bar").alignment, rt::TextAlign::Center);
}

TEST_F(GraphicTest, ARawImageShowsAPictureWrittenElsewhere) {
    Build(
        R"([{"name": "Paper", "rect": {"size": [10, 10]}, "components": [{"type": "RawImage"}]}])");
    auto& raw = Get<rt::RawImage>("Paper");
    // Two pixels by one at four bytes each make the 8 bytes, all 255.
    auto paper = std::make_shared<rt::Picture>(
        rt::Picture{"paper", 2, 1, std::vector<std::uint8_t>(8, 255)});
    // The later check is relative to this, so the test does not depend on where the count starts.
    const auto start = raw.textureRevision();
    raw.SetTexture(paper);
    EXPECT_EQ(raw.texture(), paper);
    paper->pixels[0] = 0;  // the canvas paints
    // The RawImage shares the picture instead of copying it, so the new byte shows through
    // texture() anyway. The call is what raises the revision, which tells that the pixels have
    // changed although the pointer is the same.
    raw.MarkTextureChanged();
    EXPECT_EQ(raw.texture()->pixels[0], 0);
    // One step for SetTexture and one for MarkTextureChanged.
    EXPECT_EQ(raw.textureRevision(), start + 2);
}

}  // namespace
