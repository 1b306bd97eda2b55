#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Viewport.h"
#include "platform/web/WebPage.h"

namespace rt {

namespace {
// The app's font is part of the first content pack.
constexpr int kSampleRate = 44100;
// Web Audio pulls 2048 frames at a time: about 46 ms, which a busy tablet
// still fills between two frames.
constexpr int kAudioFrames = 2048;
// Texture uploads for a loading scene take at most this much of a frame.
constexpr double kUploadSecondsPerFrame = 0.008;
// Voices fade in and out over 5 ms, so that starts and stops do not click.
constexpr int kRampFrames = 220;
// A frame longer than this (a hidden page, a stall) counts as this long.
constexpr double kLongestFrame = 0.1;
// Drawing with more than two pixels per CSS pixel costs much and shows little.
constexpr double kMostPixelsPerCssPixel = 2;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto* host = static_cast<WebHost*>(self);
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const int id = host->touches().Of(touch.identifier, down);
        if (id < 0) continue;
        host->Pointer(down ? PointerAction::Kind::Down
                      : up ? PointerAction::Kind::Up
                           : PointerAction::Kind::Move,
                      id, {float(touch.targetX), float(touch.targetY)});
        if (up) host->touches().Release(id);
    }
    // Handled: no scrolling, zooming or copied mouse events.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto* host = static_cast<WebHost*>(self);
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0) return EM_FALSE;
    host->Pointer(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerAction::Kind::Down
                  : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerAction::Kind::Up
                                                     : PointerAction::Kind::Move,
                  kMousePointer, {float(event->targetX), float(event->targetY)});
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}
}  // namespace

std::unique_ptr<WebHost> WebHost::Open(RuntimeOptions options, ComponentRegistry& registry,
                                       const WebOptions& web, std::string& error) {
    std::unique_ptr<WebHost> host(new WebHost());
    host->web_ = web;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;  // 3D models draw with a depth buffer
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    host->context_ = emscripten_webgl_create_context(web.canvas.c_str(), &attributes);
    if (host->context_ <= 0 ||
        emscripten_webgl_make_context_current(host->context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "this browser has no WebGL 1 for the canvas " + web.canvas;
        return nullptr;
    }
    if (!host->gl_.Load(error)) return nullptr;
    host->renderer_ = std::make_unique<Renderer>(host->gl_, true);
    if (!host->renderer_->Init(error)) return nullptr;
    host->audio_ = !web.scripted && animals_web_audio_open(kSampleRate, kAudioFrames, host.get());
    // Until the first touch lets the audio context run, sounds follow the clock.
    options.audioFollowsClock = false;
    host->Start(std::move(options), registry);
    return host;
}

WebHost::~WebHost() {
    runtime_.reset();
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebHost::Start(RuntimeOptions options, ComponentRegistry& registry) {
    runtime_ = std::make_unique<Runtime>(std::move(options), Backend{device_, share_}, registry);
    Log& log = runtime_->log();
    device_.SetRecords(&runtime_->trace(), &log);
    share_.SetRecords(&runtime_->trace(), &log);
    device_.SetScripted(web_.scripted);
    share_.SetScripted(web_.scripted);
    // The pictures a loading scene shows at once get their textures while
    // the old scene is still drawn, a few each frame.
    runtime_->scenes().SetPreparePictures([this](const std::vector<Asset<Picture>>& pictures) {
        return renderer_->Prepare(pictures, kUploadSecondsPerFrame);
    });
    share_.captureScreen = [this] {
        Draw();
        auto screen = std::make_shared<Picture>();
        screen->name = "Screenshot";
        screen->width = int(pixels_.x);
        screen->height = int(pixels_.y);
        screen->pixels = renderer_->ReadPixels(screen->width, screen->height);
        return std::shared_ptr<const Picture>(std::move(screen));
    };
    FitCanvas();
    renderer_->SetFont(&runtime_->font());
    log.Info(std::string("page: WebGL 1 on ") +
             reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER)));
    runtime_->mixer().SetRamp(kRampFrames);
    if (!web_.scripted) {
        ListenToInput();
        animals_web_trap_back();
        if (!audio_) log.Warning("no sound: this browser has no Web Audio");
    }
}

void WebHost::ListenToInput() {
    const char* canvas = web_.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still end a drag.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
}

void WebHost::Pointer(PointerAction::Kind kind, int pointerId, Vector2 canvasPoint) {
    const Vector2 design = Viewport::Fit(runtime_->screen().size(), cssSize_).ToDesign(canvasPoint);
    runtime_->input().Queue({kind, pointerId, design});
}

void WebHost::FitCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(web_.canvas.c_str(), &w, &h);
    const Vector2 css{float(std::max(1.0, w)), float(std::max(1.0, h))};
    const double ratio =
        std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostPixelsPerCssPixel);
    const Vector2 pixels{float(std::lround(css.x * ratio)), float(std::lround(css.y * ratio))};
    if (css.x != cssSize_.x || css.y != cssSize_.y || pixels.x != pixels_.x ||
        pixels.y != pixels_.y) {
        cssSize_ = css;
        pixels_ = pixels;
        emscripten_set_canvas_element_size(web_.canvas.c_str(), int(pixels.x), int(pixels.y));
    }
    // The next frame's layout step lays the tree out for a new shape.
    device_.SetScreenSize(cssSize_);
}

void WebHost::Resize(Vector2 size) {
    emscripten_set_element_css_size(web_.canvas.c_str(), size.x, size.y);
    FitCanvas();
}

void WebHost::Run() {
    emscripten_request_animation_frame_loop(&WebHost::AnimationFrame, this);
}

int WebHost::AnimationFrame(double milliseconds, void* self) {
    auto* host = static_cast<WebHost*>(self);
    const double now = milliseconds / 1000;
    const double period = 1.0 / std::max(1, host->runtime_->time().targetFrameRate());
    if (host->lastFrameAt_ < 0) host->lastFrameAt_ = now - period;
    double dt = now - host->lastFrameAt_;
    // Animation frames come at the display's rate; a frame runs once its
    // period is nearly over (within a quarter of a 120 Hz display's frame).
    if (dt < period - 0.002) return EM_TRUE;
    host->lastFrameAt_ = now;
    // A frame within a little of the period counts as exactly the period, so
    // that motion stays even despite the browser's jitter.
    if (std::abs(dt - period) < 0.004) dt = period;
    if (host->Tick(std::min(dt, kLongestFrame))) return EM_TRUE;
    animals_web_quit();
    return EM_FALSE;
}

bool WebHost::Tick(double seconds) {
    FitCanvas();
    if (!web_.scripted)
        for (int n = animals_web_take_back_presses(); n > 0; --n)
            runtime_->input().QueueKey(Key::Back);
    // Without running audio (before the first touch, in a script) sounds
    // follow the frame clock, so that waits on them end as with sound.
    const bool audible = audio_ && animals_web_audio_running();
    if (!audible) runtime_->mixer().Advance(seconds);
    runtime_->RunFrame(seconds);
    share_.Advance(seconds);
    Draw();
    if (firstFrame_) {
        firstFrame_ = false;
        animals_web_first_frame();
    }
    return !runtime_->quitRequested();
}

const float* WebHost::PullAudio(int frames) {
    audioBuffer_.assign(std::size_t(std::max(0, frames)) * 2, 0.0f);
    runtime_->mixer().Mix(audioBuffer_.data(), frames);
    return audioBuffer_.data();
}

void WebHost::Draw() {
    renderer_->Begin(pixels_, Viewport::Fit(runtime_->screen().size(), pixels_));
    renderer_->DrawTree(runtime_->tree());
    renderer_->DrawToasts(share_.visibleToasts());
    renderer_->End();
}

void WebHost::Finish() {
    std::uint8_t pixel[4];
    gl_.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

bool WebHost::Screenshot(const std::filesystem::path& file, std::string& error) {
    Draw();
    const int w = int(pixels_.x), h = int(pixels_.y);
    if (!WritePng(file, w, h, renderer_->ReadPixels(w, h))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace rt

extern "C" EMSCRIPTEN_KEEPALIVE const float* animals_web_audio_pull(void* host, int frames) {
    return static_cast<rt::WebHost*>(host)->PullAudio(frames);
}
