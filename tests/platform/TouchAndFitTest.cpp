// How pictures are fitted to their rectangles, how a button answers a touch
// without moving what a tap hits, and the back key of a screen.

#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

using rt::ImageFit;
using rt::Rect;
using rt::Vector2;

TEST(FitPicture, StretchesContainsOrCoversTheRectangle) {
    struct Case {
        const char* what;
        Rect rect;
        Vector2 pivot, picture;
        ImageFit fit;
        Rect drawn;
        Vector2 uvMin, uvMax;
    };
    // Contain uses the smaller scale: a 100 x 100 picture in the wide rectangle is doubled, as 200
    // / 100 < 400 / 100. The 200 left over in width is shared out by the pivot, so x is 100 for a
    // pivot of 0.5 and 0 for a pivot of 0. In the tall one, 200 x 100 is halved to 100 x 50, with
    // 250 / 2 = 125 above it.
    const Rect wide{0, 0, 400, 200}, tall{0, 0, 100, 300};
    // Cover uses the larger scale and crops through the uv range. The square becomes 400 x 400, of
    // which the middle half shows, 0.25 to 0.75, although the pivot is 0: the crop stays centred.
    // 200 x 100 becomes 600 x 300, of which 100 / 600 = 1/6 shows, 5/12 to 7/12. A picture without
    // a size fills the rectangle, as there is no scale to work out.
    for (const Case& c : {
             Case{"stretch",
                  wide,
                  {0.5f, 0.5f},
                  {100, 100},
                  ImageFit::Stretch,
                  wide,
                  {0, 0},
                  {1, 1}},
             Case{"contain, centred",
                  wide,
                  {0.5f, 0.5f},
                  {100, 100},
                  ImageFit::Contain,
                  {100, 0, 200, 200},
                  {0, 0},
                  {1, 1}},
             Case{"contain, at the pivot's side",
                  wide,
                  {0, 0},
                  {100, 100},
                  ImageFit::Contain,
                  {0, 0, 200, 200},
                  {0, 0},
                  {1, 1}},
             Case{"contain, a wide picture in a tall rectangle",
                  tall,
                  {0.5f, 0.5f},
                  {200, 100},
                  ImageFit::Contain,
                  {0, 125, 100, 50},
                  {0, 0},
                  {1, 1}},
             Case{"cover, cropped at the top and bottom",
                  wide,
                  {0, 0},
                  {100, 100},
                  ImageFit::Cover,
                  wide,
                  {0, 0.25f},
                  {1, 0.75f}},
             Case{"cover, cropped at the sides",
                  tall,
                  {0.5f, 0.5f},
                  {200, 100},
                  ImageFit::Cover,
                  tall,
                  {5.0f / 12, 0},
                  {7.0f / 12, 1}},
             Case{"no picture", wide, {0.5f, 0.5f}, {0, 0}, ImageFit::Cover, wide, {0, 0}, {1, 1}},
         }) {
        SCOPED_TRACE(c.what);
        const rt::FittedPicture f = rt::FitPicture(c.rect, c.pivot, c.picture, c.fit);
        EXPECT_EQ(f.rect, c.drawn);
        EXPECT_NEAR(f.uvMin.x, c.uvMin.x, 1e-5);
        EXPECT_NEAR(f.uvMin.y, c.uvMin.y, 1e-5);
        EXPECT_NEAR(f.uvMax.x, c.uvMax.x, 1e-5);
        EXPECT_NEAR(f.uvMax.y, c.uvMax.y, 1e-5);
    }
}

class TouchAndFit : public UiFixture {};

TEST_F(TouchAndFit, TheFitOfAnImageComesFromItsLayout) {
    struct Case {
        const char* fields;
        ImageFit drawn;
    };
    // preserveAspect by itself means contain, but a fit given beside it wins.
    for (const Case& c : {
             Case{"", ImageFit::Stretch},
             Case{R"(, "fit": "cover")", ImageFit::Cover},
             Case{R"(, "fit": "contain")", ImageFit::Contain},
             Case{R"(, "preserveAspect": true)", ImageFit::Contain},
             Case{R"(, "preserveAspect": true, "fit": "cover")", ImageFit::Cover},
         }) {
        SCOPED_TRACE(c.fields);
        app.runtime().tree().ClearScene();
        Build(std::string(R"([{"name": "Picture", "rect": {}, "components": [{"type": "Image")") +
              c.fields + "}]}]");
        EXPECT_EQ(Get<rt::Image>("Picture").drawnFit(), c.drawn);
    }
    // Checked before the bad layout is built, so that the single error counted below can only be
    // its own.
    EXPECT_TRUE(Errors().empty());
    Build(R"([{"name": "Bad", "rect": {}, "components": [{"type": "Image", "fit": "zoom"}]}])");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Image.fit: value of the wrong kind"), std::string::npos);
}

// A 200 x 100 button at the centre of the screen (860..1060, 490..590).
std::string PressableJson(const std::string& extra = "") {
    // The extra fields end up in the Button and not in the Image, and must begin with a comma.
    return R"([{"name": "Play", "rect": {"size": [200, 100]}, "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Canvas", "component": "Recorder",
         "handler": "Clicked"}])" +
           extra + "}]}]";
}

TEST_F(TouchAndFit, AButtonShrinksWhilePressedAndSpringsBackOnRelease) {
    Build(PressableJson());
    rt::Button& button = Get<rt::Button>("Play");
    // Drawn at 0.92 about its centre, the button covers only 868..1052 and 494..586, so the press
    // at (1057, 587) is outside the drawing. If touches were tested against what is drawn, the
    // button would be let go in the next frame and the click lost.
    const Rect laidOut = Object("Play").ScreenRect();
    // Pressed near its corner: outside what is drawn while pressed, inside its rectangle.
    app.host().Press({1057, 587});
    for (int frame = 0; frame < 3; ++frame) {
        app.RunFrames(1);
        EXPECT_FLOAT_EQ(button.drawnScale(), 0.92f);
        EXPECT_EQ(Object("Play").ScreenRect(), laidOut);
    }
    app.host().Release();
    // Over 0.1 s (three frames) it comes back with a slight overshoot.
    std::vector<float> scales;
    for (int frame = 0; frame < 4; ++frame) {
        app.RunFrames(1);
        scales.push_back(button.drawnScale());
    }
    // The first frame is about 96 % of the way from 0.92 back to 1 and the second about 9 % beyond
    // it. From the third on the scale is 1 again.
    const std::vector<float> expected{0.9965f, 1.0071f, 1, 1};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(scales[i], expected[i], 1e-3) << "frame " << i;
    EXPECT_EQ(recorder().clicks, 1);
}

TEST_F(TouchAndFit, AFingerSlidingOffLetsTheButtonGoAndBackOnPressesItAgain) {
    Build(PressableJson());
    rt::Button& button = Get<rt::Button>("Play");
    app.host().Press({960, 540});
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(button.drawnScale(), 0.92f);
    // The right edge is at 1060, so the finger is well outside but still down.
    app.host().MoveTo({1300, 540});
    // Springing back takes three frames, so after four the scale has come to rest.
    app.RunFrames(4);
    EXPECT_FLOAT_EQ(button.drawnScale(), 1.0f);
    app.host().MoveTo({1000, 540});
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(button.drawnScale(), 0.92f);
    app.host().Release();
    app.RunFrames(1);
    // The click depends on where the finger is lifted; having been outside in between does not
    // cancel it.
    EXPECT_EQ(recorder().clicks, 1);
}

TEST_F(TouchAndFit, NoPressFeedbackWithoutAClickToCome) {
    struct Case {
        const char* what;
        std::string layout;
        std::vector<Vector2> moves;
        int clicks;
    };
    for (
        const Case& c : {
            // A button that is not interactable neither shrinks nor clicks, while a pressScale of
            // 1 only takes away the shrinking. In the last case the finger moves 40 px down but
            // stays within the button's 490..590, so it is the scroll view taking over the drag
            // that ends the press, not leaving the button.
            Case{"not interactable", PressableJson(R"(, "interactable": false)"), {}, 0},
            Case{"turned off, still a button", PressableJson(R"(, "pressScale": 1)"), {}, 1},
            Case{
                "a drag began in the scroll view around it",
                R"([{"name": "View", "rect": {"size": [600, 400]}, "components": [{"type": "Image"},
                      {"type": "ScrollView", "content": "View/Content"}],
                      "children": [{"name": "Content", "rect": {"size": [600, 1200]},
                      "children": )" +
                    PressableJson() + "}]}]",
                {{960, 560}, {960, 580}},
                0},
        }) {
        SCOPED_TRACE(c.what);
        app.runtime().tree().ClearScene();
        Build(c.layout);
        // Only clicks made from here on are compared, so the result does not rest on the recorder
        // starting at 0.
        const int before = recorder().clicks;
        app.host().Press({960, 540});
        app.RunFrames(1);
        for (Vector2 to : c.moves) {
            app.host().MoveTo(to);
            app.RunFrames(1);
        }
        // Enough for a spring back to finish, as the button in the scroll view may shrink before
        // the drag begins. The finger is still down at the check, so a press that held on would
        // show as 0.92.
        app.RunFrames(3);
        EXPECT_FLOAT_EQ(Get<rt::Button>("Play").drawnScale(), 1.0f);
        app.host().Release();
        app.RunFrames(1);
        EXPECT_EQ(recorder().clicks - before, c.clicks);
    }
}

TEST_F(TouchAndFit, TheBackKeyCallsTheScreensHandlerWhileItsObjectIsActive) {
    Build(R"([{"name": "Back", "components": [{"type": "BackKey", "onBack": )" + Bind("Clicked") +
          "}]}]");
    app.host().PressBack();
    app.RunFrames(1);
    EXPECT_EQ(recorder().clicks, 1);
    app.RunFrames(3);  // one press, one call
    EXPECT_EQ(recorder().clicks, 1);
    // With the object inactive the key finds no handler: nothing is called, and no error is logged
    // either.
    Object("Back").SetActive(false);
    app.host().PressBack();
    app.RunFrames(1);
    EXPECT_EQ(recorder().clicks, 1);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
