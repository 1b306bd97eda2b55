// The drawing screen on its real layout and content: the pointer gate, the
// tools panel, colours and their names, eraser, transparency, new board,
// the background sound, sharing, the video catalogue and the media
// controls, and its controls on every screen shape with the tools and a
// video open.

#include <gtest/gtest.h>

#include <filesystem>

#include "drawing/Drawable.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingBoard.h"
#include "drawing/PenSettings.h"
#include "media/SliderNavigate.h"
#include "media/VPlayerControl.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/Trace.h"
#include "platform/Video.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/GeometryCheck.h"
#include "support/TestRuntime.h"

namespace {

// Each test gets its own runtime on the project's content, but the pen in Drawable is static and
// shared by the whole process, so SetUp puts its width and its gate back. Tests call Open
// themselves, since some boot another runtime instead.
class DrawingScreenTest : public ::testing::Test {
  protected:
    TestRuntime app{ProjectContent()};

    void SetUp() override {
        if (!std::filesystem::exists(ProjectContent() / "Scenes" / "Drawing.json"))
            GTEST_SKIP() << "no content";
        // A width of 3 reaches 3 pixels to each side, so one dab is 7 x 7 = 49 pixels; the pixel
        // count below rests on it.
        Drawable::Pen_Width = 3;
        Drawable::SetIsDraw(true);
    }
    // The size is set before booting so the first layout already uses it. The board starts in the
    // first frame and does more work in the next, so two frames run before a test touches
    // anything.
    void Open(rt::Vector2 screen = {1920, 1080}) {
        app.host().Resize(screen);
        app.runtime().Boot("Drawing");
        app.RunFrames(2);
    }

    rt::SceneObject& Get(const std::string& path) {
        rt::SceneObject* o = app.Find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    template <class T>
    T& On(const std::string& path) {
        T* c = Get(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    Drawable& canvas() { return On<Drawable>("ReadWriteEnabledImageToDrawOn"); }
    DrawingBoard& board() { return On<DrawingBoard>("CanvasBoard"); }
    rt::AnimationController& tools() { return On<rt::AnimationController>("BoardTools"); }
    rt::VideoPlayer& player() { return On<rt::VideoPlayer>("VideoPlayerControl"); }
    long long Changed() { return canvas().Summary()["changed"]; }
    rt::Vector2 Centre(const std::string& path) { return Get(path).ScreenRect().center(); }

    // The frame run after the input lets the scene act on it, so results can be checked as soon as
    // this returns.
    void Press(rt::Vector2 at) {
        app.host().Press(at);
        app.RunFrames(1);
    }
    void Move(rt::Vector2 at) {
        app.host().MoveTo(at);
        app.RunFrames(1);
    }
    void Release() {
        app.host().Release();
        app.RunFrames(1);
    }
    void Tap(const std::string& path) {
        Press(Centre(path));
        Release();
    }
    // Sound clips started since event `from`.
    std::vector<std::string> SoundsSince(std::size_t from) {
        std::vector<std::string> clips;
        const auto& events = app.runtime().trace().events();
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].kind == "sound-start") clips.push_back(events[i].data["clip"]);
        return clips;
    }
    // An index into the trace, not a time: taken before an action, it lets SoundsSince skip
    // everything earlier.
    std::size_t Now() { return app.runtime().trace().events().size(); }
    bool Logged(const std::string& text) {
        for (auto& line : app.runtime().log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DrawingScreenTest, AFingerOnAControlOverTheBoardPaintsOnlyOnceItEntersTheBoard) {
    Open();
    Tap("ButtonDrawBrush");
    app.RunFor(0.3);
    // The open tools lie over the board's left edge; a press on them paints nothing.
    const rt::Rect panel = Get("BoardTools/Panel").ScreenRect();
    const rt::Rect paper = Get("ReadWriteEnabledImageToDrawOn").ScreenRect();
    ASSERT_LT(paper.x, panel.x + panel.width);
    // Halfway between the board's left edge and the panel's right edge, so the point lies on both;
    // the assertion above makes sure they overlap.
    const rt::Vector2 onBoth{(paper.x + panel.x + panel.width) / 2, paper.center().y};
    Press(onBoth);
    Move(onBoth + rt::Vector2{0, 5});
    EXPECT_FALSE(Drawable::IsDraw());
    EXPECT_EQ(Changed(), 0);
    // Sliding straight onto the board starts painting there, with one square.
    const rt::Vector2 inside{panel.x + panel.width + 40, paper.center().y};
    Move(inside);
    EXPECT_TRUE(Drawable::IsDraw());
    // 49 is a single dab: had the stroke been joined to the press point, the line from there would
    // have added more pixels.
    EXPECT_EQ(Changed(), 49);
    Release();
    // Painting closed the tools.
    app.RunFor(0.3);
    EXPECT_EQ(tools().currentStateName(), "Closed");
    EXPECT_FALSE(Get("BoardTools/Panel").activeInHierarchy());
}

// Walks the animator through None, Open, Closed, Open. None is the state before the first opening,
// and a dab of paint there must not send it to Closed, as there is nothing to close.
TEST_F(DrawingScreenTest, ThePanelOpensOnTheFirstBrushTapAndThenToggles) {
    Open();
    EXPECT_EQ(tools().currentStateName(), "None");
    // Painting before the panel was ever opened leaves it in its first state.
    Tap("ReadWriteEnabledImageToDrawOn");
    app.RunFrames(2);
    EXPECT_EQ(tools().currentStateName(), "None");
    Tap("ButtonDrawBrush");
    EXPECT_EQ(tools().currentStateName(), "Open");
    Tap("ButtonDrawBrush");
    EXPECT_EQ(tools().currentStateName(), "Closed");
    Tap("ButtonDrawBrush");
    EXPECT_EQ(tools().currentStateName(), "Open");
    // A press on the board itself closes it.
    app.RunFor(0.3);
    Press(Get("CanvasBoard").ScreenRect().center());
    app.RunFrames(1);
    EXPECT_TRUE(tools().GetBool("Move"));
    Release();
}

// The button's name carries both parts: the hex digits after the underscore set the pen and the
// word before it picks the clip, so red_#FF0000 gives {1, 0, 0, 1} and Red.
TEST_F(DrawingScreenTest, AColourSetsThePenSaysItsNameOnceAndClosesThePanel) {
    Open();
    Tap("ButtonDrawBrush");
    app.RunFor(0.3);
    const std::size_t from = Now();
    Tap("red_#FF0000");
    EXPECT_EQ(Drawable::Pen_Colour, (rt::Color{1, 0, 0, 1}));
    app.RunFor(0.2);
    Tap("red_#FF0000");  // still speaking: not started again
    EXPECT_EQ(SoundsSince(from), std::vector<std::string>{"Red"});
    Tap("blue_#1E6FE8");
    EXPECT_EQ(SoundsSince(from), (std::vector<std::string>{"Red", "Blue"}));
    // Choosing a colour does not close the tools at once: the flag is still false right after the
    // tap and has turned true 1.1 s later.
    EXPECT_FALSE(tools().GetBool("Move"));
    app.RunFor(1.1);
    EXPECT_TRUE(tools().GetBool("Move"));
}

TEST_F(DrawingScreenTest, NamesThatAreNoColourLeaveThePenAsItWas) {
    Open();
    Drawable::Pen_Colour = {0, 1, 0, 1};
    board().IsEraserMode = true;
    // No "_" at all, and a colour of five digits (whose name has no clip).
    for (const char* name : {"Rainbow", "sky_#12345"}) {
        rt::SceneObject* button = app.runtime().tree().CreateObject(name);
        // The click handler takes no argument and learns the name from the selected object, so
        // selecting the made-up button stands in for a tap.
        app.runtime().events().SetSelectedGameObject(button);
        const std::size_t from = Now();
        board().ButtonColorPen_clicked();
        // The eraser ends even for a name that gives no colour, while the pen keeps its green and
        // no clip starts.
        EXPECT_FALSE(board().IsEraserMode);
        EXPECT_EQ(Drawable::Pen_Colour, (rt::Color{0, 1, 0, 1})) << name;
        EXPECT_TRUE(SoundsSince(from).empty());
    }
}

TEST_F(DrawingScreenTest, TheEraserPaintsWhiteWhateverThePenSaysUntilAColourIsChosen) {
    Open();
    Tap("ButtonEraser");
    EXPECT_TRUE(board().IsEraserMode);
    Drawable::Pen_Colour = {0, 0, 1, 1};  // set by something else in between
    Tap("ReadWriteEnabledImageToDrawOn");
    // The tap at the board's centre covers pixel 500, 500. White there, although the pen was set
    // to blue after the eraser button, shows that eraser mode decides the colour when painting.
    EXPECT_EQ(canvas().PixelAt(500, 500), PenPixel({1, 1, 1, 1}));
    Tap("ButtonDrawBrush");
    app.RunFor(0.3);
    On<rt::Slider>("SliderTransparency").SetValue(0.5f);
    Tap("green_#2EB82E");
    EXPECT_FALSE(board().IsEraserMode);
    // Alpha is one minus the slider, 1 - 0.5 = 0.5. The swatch's name holds no alpha, so the
    // chosen transparency has to be added to its colour.
    EXPECT_NEAR(Drawable::Pen_Colour.a, 0.5f, 1e-6);
}

TEST_F(DrawingScreenTest, TransparencyTintsTheSwatchesAndFadesThePen) {
    Open();
    board().SetTransparency(0.25f);
    for (const auto& swatch : Get("PanelColors").children())
        EXPECT_EQ(swatch->GetComponent<rt::Image>()->color(), (rt::Color{0.75f, 0.75f, 0.75f, 1}))
            << swatch->name();
    // The board started with a black pen.
    Tap("ReadWriteEnabledImageToDrawOn");
    EXPECT_EQ(canvas().PixelAt(500, 500), PenPixel({0, 0, 0, 0.75f}));
    std::uint32_t pixel = canvas().PixelAt(500, 500);
    // The fourth byte of a pixel is its alpha: 0.75 x 255 = 191.25, stored as 191.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(&pixel)[3], 191);
    // At 1 the pen writes fully transparent pixels.
    board().SetTransparency(1);
    // Painted over the same spot as before: the zero pixel shows that the pen replaces what is
    // there, as blending in a fully transparent colour would have left the alpha of 191.
    Tap("ReadWriteEnabledImageToDrawOn");
    EXPECT_EQ(canvas().PixelAt(500, 500), PenPixel({0, 0, 0, 0}));
}

TEST_F(DrawingScreenTest, ANewBoardClearsEraserModeAndGivesABlackPenKeepingTheTransparency) {
    Open();
    board().SetTransparency(0.5f);
    Tap("ButtonEraser");
    Tap("ReadWriteEnabledImageToDrawOn");
    EXPECT_GT(Changed(), 0);
    Tap("ButtonNewBoard");
    EXPECT_EQ(Changed(), 0);
    EXPECT_FALSE(board().IsEraserMode);
    // The 0.5 comes from the transparency set at the start: black with alpha 1 - 0.5, not a fully
    // opaque pen.
    EXPECT_EQ(Drawable::Pen_Colour, (rt::Color{0, 0, 0, 0.5f}));
    EXPECT_TRUE(tools().GetBool("Move"));
}

TEST_F(DrawingScreenTest, TheBackgroundSoundPlaysOnceAFrameAfterTheStartUnlessMusicIsMuted) {
    for (const char* muted : {"False", "True"}) {
        SCOPED_TRACE(muted);
        // The setting has to be stored before booting so that it is there when the board starts;
        // each value therefore gets a runtime of its own and the fixture's app stays unused.
        TestRuntime fresh(ProjectContent());
        fresh.runtime().settings().SetString("MusicMute", muted);
        fresh.runtime().Boot("Drawing");
        fresh.RunFrames(3);
        bool heard = false;
        for (const auto& e : fresh.runtime().trace().events())
            if (e.kind == "sound-start" && e.data["clip"] == "DrawBG") {
                heard = true;
                EXPECT_EQ(e.data["how"], "once");
                EXPECT_EQ(e.frame, 2);  // the first frame starts the board; the next plays it
            }
        EXPECT_EQ(heard, std::string(muted) == "False");
    }
}

TEST_F(DrawingScreenTest, SharingSendsTheScreenshotWithTheTextAndAddress) {
    Open();
    const std::size_t from = Now();
    Tap("ButtonScreenshot");
    EXPECT_EQ(SoundsSince(from), std::vector<std::string>{"Screenshot"});
    ASSERT_EQ(app.host().share().shares().size(), 1u);
    const rt::SharedItem& shared = app.host().share().shares()[0];
    EXPECT_EQ(shared.text,
              "This is my drawing on the Tirobel App :)"
              "https://play.google.com/store/apps/details?id=com.tirobel.animals");
    EXPECT_EQ(shared.screenshot, "Screenshot");
    EXPECT_EQ(Changed(), 0);  // the tap painted nothing
}

TEST_F(DrawingScreenTest, TheSeekBarHoldsStillWhileHeldAndSeeksOnRelease) {
    Open();
    Tap("Cat");
    ASSERT_TRUE(player().isPlaying());
    app.RunFor(1);
    rt::Slider& seek = On<rt::Slider>("SliderSeek");
    EXPECT_EQ(seek.maxValue(), 120);
    // The bar counts in video frames, 24 to the second: 1 s gives 24, and the further 0.5 s below
    // takes the video to 36.
    EXPECT_EQ(seek.value(), 24);
    SliderNavigate& navigate = On<SliderNavigate>("SliderSeek");
    rt::PointerEventData event;
    navigate.OnPointerDown(event);
    // 120.7 lies past the maximum of 120, and the bar holds 120.
    seek.SetValue(120.7f);
    app.RunFor(0.5);
    EXPECT_EQ(player().frame(), 36);  // the video went on; the bar stayed
    EXPECT_FLOAT_EQ(seek.value(), 120);
    navigate.OnPointerUp(event);
    // The release moves the video, from 36 to the bar's 120.
    EXPECT_EQ(player().frame(), 120);
    EXPECT_EQ(seek.value(), 120);
}

TEST_F(DrawingScreenTest, TouchingThePlayingVideoShowsTheControlsUntilLifted) {
    Open();
    Tap("Elephant");
    auto& group = On<rt::ControlGroup>("Canvas Group Media Control");
    auto& fade = On<rt::AnimationController>("Canvas Group Media Control");
    EXPECT_EQ(group.alpha, 0);
    // The same object holds the group and the animator that fades its alpha, so the animator stays
    // off until a fade is wanted.
    EXPECT_FALSE(fade.enabled());
    Press(Centre("Raw Image Video"));
    app.RunFor(1);
    EXPECT_EQ(group.alpha, 1);
    Release();
    EXPECT_TRUE(fade.enabled());
    EXPECT_EQ(fade.currentStateName(), "FadeMediaControls");
    // The fade keeps full alpha for its first 2 s and has reached zero 1.1 s later, so both sides
    // are checked.
    app.RunFor(2);
    EXPECT_EQ(group.alpha, 1);
    app.RunFor(1.1);
    EXPECT_EQ(group.alpha, 0);  // faded out by its animation, while the video plays on
    EXPECT_TRUE(player().isPlaying());
}

TEST_F(DrawingScreenTest, CloseInFullScreenRestoresTheLayoutAndClearsThePicture) {
    Open();
    const rt::Rect windowed = Get("VideoPlayerControl").ScreenRect();
    Tap("Fish");
    app.RunFor(0.5);
    auto& control = On<VPlayerControl>("VideoPlayerControl");
    control.Fullscreen();
    app.RunFrames(1);
    // A square as high as the screen, centred across it: (1920 - 1080) / 2 = 420.
    EXPECT_EQ(Get("VideoPlayerControl").ScreenRect(), (rt::Rect{420, 0, 1080, 1080}));
    control.ButtonCloseVideo_Click();
    app.RunFrames(1);
    EXPECT_FALSE(control.fullscreen);
    EXPECT_EQ(Get("VideoPlayerControl").ScreenRect(), windowed);
    EXPECT_FALSE(Get("Raw Image Video").activeSelf());
    EXPECT_FALSE(player().isPlaying());
    const auto& pixels = player().picture()->pixels;
    // Every byte at 255 is opaque white, so no frame of the closed video is left in the picture.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 255; }));
}

TEST_F(DrawingScreenTest, AMissingVideoIsLoggedAndOnlyTheWayOutShows) {
    Open();
    Tap("Cat");
    app.RunFor(0.5);
    auto& control = On<VPlayerControl>("VideoPlayerControl");
    // Asked for while the cat is still playing, so a clip left over from it would be caught below.
    control.PlayVideo("Videos/Drawing/Unicorn");
    app.RunFrames(2);
    EXPECT_TRUE(Logged("Video clip couldn't be load: Videos/Drawing/Unicorn"));
    EXPECT_FALSE(player().isPlaying());
    EXPECT_FALSE(player().clip());  // the previous clip does not play instead
    EXPECT_TRUE(Get("CloseVideo").activeInHierarchy());
    control.Play();
    EXPECT_TRUE(Logged("There is no video clip to play"));
    Tap("CloseVideo");
    EXPECT_FALSE(Get("Raw Image Video").activeSelf());
}

TEST_F(DrawingScreenTest, ControlsStayOnTheScreenApartWithTheToolsAndAVideoOpen) {
    for (const DeviceShape& shape : DeviceShapes()) {
        SCOPED_TRACE(shape.name);
        // A fresh runtime for each shape, resized before booting so the layout is built for it.
        // The fixture's helpers act on its own app, so the lambda below repeats Tap for this one.
        TestRuntime run(ProjectContent());
        run.host().Resize(shape.pixels);
        run.runtime().Boot("Drawing");
        run.RunFrames(2);
        auto tap = [&](const char* path) {
            run.host().Press(run.Find(path)->ScreenRect().center());
            run.RunFrames(1);
            run.host().Release();
            run.RunFrames(1);
        };
        tap("ButtonDrawBrush");
        run.RunFor(0.5);
        EXPECT_EQ(ControlGeometryProblems(run.runtime()), std::vector<std::string>{});
        tap("Cat");
        tap("Pause");  // every control shows while paused
        run.RunFor(0.5);
        EXPECT_EQ(ControlGeometryProblems(run.runtime()), std::vector<std::string>{});
        run.Find("VideoPlayerControl")->GetComponent<VPlayerControl>()->Fullscreen();
        run.RunFor(0.5);
        EXPECT_EQ(ControlGeometryProblems(run.runtime()), std::vector<std::string>{});
    }
}

}  // namespace
