// The renderer in a real window (run under a virtual X server): what it
// leaves out of a frame (what lies under an opaque picture over the whole
// screen, what lies off screen or outside a scroll view), which pictures it
// blends, how it sends new glyphs, that what it draws looks as it should
// (fitted, pressed and clipped pictures included), and that a frame that
// would look like the one showing is not drawn again.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Screen.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace rt {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A picture of one colour; `clearPixel` makes its first pixel fully clear.
std::shared_ptr<const Picture> Solid(Rgb c, bool clearPixel = false) {
    auto p = std::make_shared<Picture>();
    p->width = p->height = 4;
    p->pixels.resize(16 * 4);
    for (std::size_t i = 0; i < 16; ++i) {
        std::uint8_t* px = &p->pixels[i * 4];
        px[0] = std::uint8_t(c.r);
        px[1] = std::uint8_t(c.g);
        px[2] = std::uint8_t(c.b);
        px[3] = clearPixel && i == 0 ? 0 : 255;
    }
    return p;
}

// What a scroll view does to its children, without the scrolling.
class Clip : public Component, public ClipsChildren {};

// An app in a 1280x720 window over an empty content root: the 1920x1080
// design space fills it at 2/3.
class Window {
  public:
    Window() {
        const auto temp = std::filesystem::temp_directory_path() /
                          ("animals-renderer-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(temp / "content");
        RuntimeOptions options;
        options.contentRoot = temp / "content";
        options.settingsDirectory = temp / "settings";
        options.echoLog = false;
        DesktopOptions desktop;
        desktop.width = 1280;
        desktop.height = 720;
        desktop.scripted = true;
        host_ = DesktopHost::Open(options, registry_, desktop, error_);
    }
    DesktopHost* host() { return host_.get(); }
    const std::string& error() const { return error_; }
    SceneTree& tree() { return host_->runtime().tree(); }

    // An object with a rectangle of `size` centred at `centre` (design units)
    // under `parent` (a root when null), showing `picture` in `color`.
    SceneObject* Add(const char* name, Vector2 centre, Vector2 size,
                     std::shared_ptr<const Picture> picture, Color color = Color::White(),
                     SceneObject* parent = nullptr) {
        SceneObject* o = tree().CreateObject(name, parent);
        o->hasRect = true;
        o->rect.anchorMin = o->rect.anchorMax = {0, 0};
        o->rect.sizeDelta = size;
        o->localPosition = {centre.x, centre.y, 0};
        auto* image = o->AddComponent<Image>();
        image->SetPicture(std::move(picture));
        image->SetColor(color);
        return o;
    }
    SceneObject* AddFullScreen(const char* name, std::shared_ptr<const Picture> picture,
                               Color color = Color::White()) {
        return Add(name, {960, 540}, {1920, 1080}, std::move(picture), color);
    }
    // An object that clips its children to its rectangle of `size` centred
    // at `centre`, with nothing drawn of its own.
    SceneObject* AddClip(Vector2 centre, Vector2 size) {
        SceneObject* o = tree().CreateObject("View");
        o->hasRect = true;
        o->rect.anchorMin = o->rect.anchorMax = {0, 0};
        o->rect.sizeDelta = size;
        o->localPosition = {centre.x, centre.y, 0};
        o->AddComponent<Clip>();
        return o;
    }
    // Presses the mouse at `design` and runs one frame, so that a button there shows pressed.
    void Press(Vector2 design) {
        host_->runtime().input().Queue({PointerAction::Kind::Down, kMousePointer, design});
        host_->Tick(1.0 / 30);
    }

    // Draws the tree as the window would, shaken by `shake`, and reads it back.
    const Renderer::Stats& Draw(Vector2 shake = {}, bool skipUnchanged = false) {
        Renderer& renderer = host_->renderer();
        const Vector2 pixels = host_->drawableSize();
        renderer.Begin(pixels, Viewport::Fit(host_->runtime().screen().size(), pixels), shake);
        renderer.DrawTree(tree());
        const bool drawn = renderer.End(skipUnchanged);
        EXPECT_EQ(drawn, !renderer.stats().unchanged);
        width_ = int(pixels.x);
        pixels_ = renderer.ReadPixels(width_, int(pixels.y));
        return renderer.stats();
    }
    // The drawn colour at a design point.
    Rgb At(Vector2 design) const {
        const int x = int(design.x * 2 / 3), y = int((1080 - design.y) * 2 / 3);
        const std::uint8_t* p =
            &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  private:
    ComponentRegistry registry_;
    std::unique_ptr<DesktopHost> host_;
    std::string error_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
};

void ExpectColour(Rgb got, Rgb want) {
    EXPECT_NEAR(got.r, want.r, 2);
    EXPECT_NEAR(got.g, want.g, 2);
    EXPECT_NEAR(got.b, want.b, 2);
}

constexpr Rgb kRed{255, 0, 0}, kGreen{40, 200, 90}, kBlue{0, 0, 255};

TEST(Renderer, DrawsOnlyWhatCanBeSeen) {
    struct Case {
        const char* what;
        // Builds the scene over a red full-screen overlay.
        std::function<void(Window&)> build;
        Vector2 shake;
        int drawn, hidden, offScreen, clipped, blended;
        Rgb centre, corner;  // colours at the screen's centre and near its corner
    };
    const Case cases[] = {
        {"an opaque picture over the screen hides what lies under it",
         [](Window& w) { w.AddFullScreen("Cover", Solid(kGreen)); },
         {},
         1,
         1,
         0,
         0,
         0,
         kGreen,
         kGreen},
        {"its tint shows as it would blended",
         [](Window& w) {
             w.AddFullScreen("Cover", Solid({200, 200, 200}), {0.5f, 1, 0.25f, 1});
         },
         {},
         1,
         1,
         0,
         0,
         0,
         {100, 200, 50},
         {100, 200, 50}},
        {"what comes after it is drawn over it",
         [](Window& w) {
             w.AddFullScreen("Cover", Solid(kGreen));
             w.Add("Card", {960, 540}, {200, 200}, Solid(kBlue));
         },
         {},
         2,
         1,
         0,
         0,
         0,
         kBlue,
         kGreen},
        {"a translucent colour hides nothing",
         [](Window& w) {
             w.AddFullScreen("Cover", Solid(kGreen), {1, 1, 1, 0.5f});
         },
         {},
         2,
         0,
         0,
         0,
         1,
         {148, 100, 45},
         {148, 100, 45}},
        {"a picture with one clear pixel hides nothing",
         [](Window& w) { w.AddFullScreen("Cover", Solid(kGreen, true)); },
         {},
         2,
         0,
         0,
         0,
         1,
         kGreen,
         kGreen},
        {"a control group's alpha makes it translucent",
         [](Window& w) {
             SceneObject* cover = w.AddFullScreen("Cover", Solid(kGreen));
             cover->AddComponent<ControlGroup>()->alpha = 0.5f;
         },
         {},
         2,
         0,
         0,
         0,
         1,
         {148, 100, 45},
         {148, 100, 45}},
        {"a turned picture leaves the corners free",
         [](Window& w) {
             w.AddFullScreen("Cover", Solid(kGreen))->localEulerAngles = {0, 0, 10};
         },
         {},
         2,
         0,
         0,
         0,
         0,
         kGreen,
         kRed},
        {"a shaken screen shows past the pictures' edges",
         [](Window& w) { w.AddFullScreen("Cover", Solid(kGreen)); },
         {30, 0},
         2,
         0,
         0,
         0,
         0,
         kGreen,
         {0, 0, 0}},
        {"a picture wholly off screen is left out",
         [](Window& w) {
             w.AddFullScreen("Cover", Solid(kGreen));
             w.Add("Away", {3000, 540}, {200, 200}, Solid(kBlue));
             w.Add("Below", {960, -200}, {200, 200}, Solid(kBlue));
         },
         {},
         1,
         1,
         2,
         0,
         0,
         kGreen,
         kGreen},
        {"a picture partly on screen is drawn",
         [](Window& w) {
             w.Add("Edge", {1920, 540}, {200, 200}, Solid(kBlue));
         },
         {},
         2,
         0,
         0,
         0,
         0,
         kRed,
         kRed},
        {"a picture contained in the screen leaves bars beside it",
         [](Window& w) {
             w.AddFullScreen("Cover", Solid(kGreen))->GetComponent<Image>()->fit =
                 ImageFit::Contain;
         },
         {},
         2,
         0,
         0,
         0,
         0,
         kGreen,
         kRed},
        {"a picture covering the screen, cropped, hides what lies under it",
         [](Window& w) {
             w.AddFullScreen("Cover", Solid(kGreen))->GetComponent<Image>()->fit = ImageFit::Cover;
         },
         {},
         1,
         1,
         0,
         0,
         0,
         kGreen,
         kGreen},
        {"a pressed button over the screen is drawn smaller and hides nothing",
         [](Window& w) {
             w.AddFullScreen("Cover", Solid(kGreen))->AddComponent<Button>();
             w.Press({960, 540});
         },
         {},
         2,
         0,
         0,
         0,
         0,
         kGreen,
         kRed},
        {"an opaque picture over the screen inside a scroll view is cut to it and hides nothing",
         [](Window& w) {
             SceneObject* view = w.AddClip({960, 540}, {400, 400});
             w.Add("Cover", {200, 200}, {1920, 1080}, Solid(kGreen), Color::White(), view);
         },
         {},
         2,
         0,
         0,
         0,
         0,
         kGreen,
         kRed},
        {"what lies wholly outside its scroll view is left out",
         [](Window& w) {
             SceneObject* view = w.AddClip({960, 540}, {400, 400});
             w.Add("Card", {-560, -140}, {200, 200}, Solid(kBlue), Color::White(), view);
             w.Add("Edge", {400, 200}, {200, 200}, Solid(kBlue), Color::White(), view);
         },
         {},
         2,
         0,
         0,
         1,
         0,
         kRed,
         kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        ASSERT_NE(w.host(), nullptr) << w.error();
        w.AddFullScreen("Overlay", nullptr, {1, 0, 0, 1});
        c.build(w);
        const Renderer::Stats stats = w.Draw(c.shake);
        EXPECT_EQ(stats.drawn, c.drawn);
        EXPECT_EQ(stats.hidden, c.hidden);
        EXPECT_EQ(stats.offScreen, c.offScreen);
        EXPECT_EQ(stats.clipped, c.clipped);
        EXPECT_EQ(stats.blended, c.blended);
        ExpectColour(w.At({960, 540}), c.centre);
        // Near the top-right corner; with a shake to the right, the top-left one.
        ExpectColour(w.At({c.shake.x > 0 ? 10.0f : 1900.0f, 1070}), c.corner);
    }
}

TEST(Renderer, ItemsInARowWithOneTextureShareADrawCall) {
    Window w;
    ASSERT_NE(w.host(), nullptr) << w.error();
    const auto card = Solid(kBlue);
    for (int i = 0; i < 5; ++i) w.Add("Card", {200.0f + 300 * float(i), 540}, {100, 100}, card);
    w.Add("Other", {960, 900}, {100, 100}, Solid(kGreen));
    w.Add("Again", {960, 200}, {100, 100}, card);
    const Renderer::Stats stats = w.Draw();
    EXPECT_EQ(stats.drawn, 7);
    EXPECT_EQ(stats.drawCalls, 3);
}

// The text's pixels after new glyphs were sent as a changed rectangle match
// those of a window that sent its whole atlas with them.
TEST(Renderer, NewGlyphsGoUpAsTheRectangleTheyChanged) {
    auto build = [](Window& w) {
        w.AddFullScreen("Paper", nullptr);
        SceneObject* label = w.Add("Label", {960, 540}, {1600, 300}, nullptr, {1, 1, 1, 0});
        auto* text = label->AddComponent<Text>();
        text->fontSize = 120;
        return text;
    };
    std::vector<std::uint8_t> whole;
    {
        Window w;
        ASSERT_NE(w.host(), nullptr) << w.error();
        build(w)->SetText("Zebra Yak");
        EXPECT_EQ(w.Draw().glyphBytes, std::size_t(Font::kAtlasSize) * Font::kAtlasSize * 4);
        whole = w.pixels();
    }
    Window w;
    ASSERT_NE(w.host(), nullptr) << w.error();
    Text* text = build(w);
    text->SetText("Zebra");
    EXPECT_EQ(w.Draw().glyphBytes, std::size_t(Font::kAtlasSize) * Font::kAtlasSize * 4);
    EXPECT_EQ(w.Draw().glyphBytes, 0u);  // nothing new
    text->SetText("Zebra Yak");
    const std::size_t sent = w.Draw().glyphBytes;
    EXPECT_GT(sent, 0u);
    EXPECT_LT(sent, std::size_t(Font::kAtlasSize) * Font::kAtlasSize * 4 / 20);
    EXPECT_TRUE(w.pixels() == whole) << "the text differs from the whole atlas's";
}

// Anything that changes what the frame shows draws it; a frame like the
// last drawn one is left out.
TEST(Renderer, AFrameThatLooksLikeTheLastDrawnOneIsNotDrawnAgain) {
    Window w;
    ASSERT_NE(w.host(), nullptr) << w.error();
    w.AddFullScreen("Overlay", nullptr, {1, 0, 0, 1});
    SceneObject* card = w.Add("Card", {500, 500}, {200, 200}, Solid(kBlue));
    SceneObject* canvas = w.Add("Canvas", {1400, 500}, {200, 200}, nullptr);
    auto* raw = canvas->AddComponent<RawImage>();
    auto pixels = std::const_pointer_cast<Picture>(Solid(kGreen));
    raw->SetTexture(pixels);
    auto* label =
        w.Add("Label", {960, 900}, {800, 200}, nullptr, {1, 1, 1, 0})->AddComponent<Text>();
    label->SetText("Lion");
    // A picture larger than the scroll view it is centred in, cut to it.
    SceneObject* view = w.AddClip({960, 300}, {200, 200});
    SceneObject* inView = w.Add("InView", {}, {300, 300}, Solid(kGreen), Color::White(), view);
    inView->rect.anchorMin = inView->rect.anchorMax = {0.5f, 0.5f};
    EXPECT_FALSE(w.Draw({}, true).unchanged);
    EXPECT_TRUE(w.Draw({}, true).unchanged);
    EXPECT_EQ(w.Draw({}, true).drawCalls, 0);

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector2 shake;
    };
    const Case cases[] = {
        {"a picture moved by one unit", [&] { card->localPosition.x += 1; }, {}},
        {"a picture tinted",
         [&] {
             card->GetComponent<Image>()->SetColor({1, 1, 0.5f, 1});
         },
         {}},
        {"a texture's pixels written",
         [&] {
             pixels->pixels[0] = 0;
             raw->MarkTextureChanged();
         },
         {}},
        {"a new text", [&] { label->SetText("Lynx"); }, {}},
        {"a picture hidden", [&] { card->SetActive(false); }, {}},
        {"a scroll view resized around what it shows",
         [&] {
             view->rect.sizeDelta = {250, 250};
         },
         {}},
        {"a scroll view's clip let go", [&] { view->GetComponent<Clip>()->SetEnabled(false); }, {}},
        {"the screen shaken", [] {}, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_FALSE(w.Draw(c.shake, true).unchanged);
        EXPECT_TRUE(w.Draw(c.shake, true).unchanged);
    }
    // Asked to draw whatever the frame holds, it does.
    EXPECT_FALSE(w.Draw({5, 0}, false).unchanged);
}

// A shaken screen moves a scroll view's clip box with what it shows; what
// it clips shares no draw call with what it does not, even in one colour
// texture.
TEST(Renderer, AScrollViewsClipMovesWithTheShakenScreen) {
    Window w;
    ASSERT_NE(w.host(), nullptr) << w.error();
    w.AddFullScreen("Overlay", nullptr, {1, 0, 0, 1});
    SceneObject* view = w.AddClip({960, 540}, {400, 400});
    w.Add("Cover", {200, 200}, {1920, 1080}, nullptr, {40 / 255.0f, 200 / 255.0f, 90 / 255.0f, 1},
          view);
    EXPECT_EQ(w.Draw({30, 0}).drawCalls, 2);
    // The view spans 760 to 1160, drawn 30 units to the right.
    ExpectColour(w.At({775, 540}), kRed);
    ExpectColour(w.At({1175, 540}), kGreen);
    ExpectColour(w.At({1205, 540}), kRed);
}

// The window shows a frame that looks like the last shown one again only when
// it must: after it was exposed, and after a drawing that was not shown (a
// screenshot's).
TEST(Renderer, TheWindowShowsAnUnchangedFrameOnlyWhenItMust) {
    Window w;
    ASSERT_NE(w.host(), nullptr) << w.error();
    w.AddFullScreen("Paper", nullptr);
    DesktopHost& host = *w.host();
    const Renderer& renderer = host.renderer();
    host.Present();
    EXPECT_FALSE(renderer.stats().unchanged);
    host.Present();
    EXPECT_TRUE(renderer.stats().unchanged);
    host.Draw();
    host.Present();
    EXPECT_FALSE(renderer.stats().unchanged);
    host.Present();
    EXPECT_TRUE(renderer.stats().unchanged);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    host.Tick(1.0 / 30);
    EXPECT_FALSE(renderer.stats().unchanged);
    host.Tick(1.0 / 30);
    EXPECT_TRUE(renderer.stats().unchanged);
}

}  // namespace
}  // namespace rt
