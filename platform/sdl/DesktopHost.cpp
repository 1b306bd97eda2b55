#include "platform/sdl/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/Renderer.h"

namespace rt {

namespace {
// The font of the content, and the system's when the content has none.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Audio buffers of 512 frames: about 12 ms at 44.1 kHz.
constexpr int kAudioFrames = 512;
// Voices fade in and out over 5 ms, so that starts and stops do not click.
constexpr int kRampFrames = 220;
// A frame longer than this (a stall, a debugger) counts as this long.
constexpr double kLongestFrame = 0.1;
// Time a frame may spend uploading the textures of a scene that is loading.
constexpr double kUploadSecondsPerFrame = 0.008;
}  // namespace

// The SDL window and its GL context; SDL itself ends with it.
struct DesktopHost::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The audio device, pulling interleaved float stereo from the mixer.
struct DesktopHost::Audio {
    SDL_AudioDeviceID device = 0;
    Mixer* mixer = nullptr;
    static void Pull(void* self, Uint8* stream, int bytes) {
        auto* audio = static_cast<Audio*>(self);
        const int frames = bytes / int(sizeof(float) * 2);
        if (audio->mixer)
            audio->mixer->Mix(reinterpret_cast<float*>(stream), frames);
        else
            std::memset(stream, 0, std::size_t(bytes));
    }
    ~Audio() {
        if (device) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

std::unique_ptr<DesktopHost> DesktopHost::Open(RuntimeOptions options, ComponentRegistry& registry,
                                               const DesktopOptions& desktop, std::string& error) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Without a display SDL falls back to drawing nowhere; that counts as no
    // display unless SDL_VIDEODRIVER asked for it.
    const bool init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    const char* driver = init ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool nowhere =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!init || (nowhere && !std::getenv("SDL_VIDEODRIVER"))) {
        error = std::string("no display to open a window on (") +
                (init ? "DISPLAY and WAYLAND_DISPLAY are unset" : SDL_GetError()) +
                "); run without one with `animals --tour` or `animals --headless --script FILE`";
        if (init) SDL_Quit();
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (desktop.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // OpenGL ES 2.0 first, then desktop GL 2.1, which runs the same shaders.
    for (bool gles : {true, false}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);  // 3D models draw with a depth buffer
        window->window =
            SDL_CreateWindow(desktop.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             desktop.width, desktop.height, flags);
        if (!window->window) continue;
        window->context = SDL_GL_CreateContext(window->window);
        if (window->context) {
            window->gles = gles;
            break;
        }
        SDL_DestroyWindow(window->window);
        window->window = nullptr;
    }
    if (!window->context) {
        error = std::string("cannot open a window with OpenGL ES 2.0 or OpenGL 2.1 (") +
                SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(desktop.scripted ? 0 : 1);

    // Sound: a scripted run keeps the headless timing of sounds and opens no device.
    std::unique_ptr<Audio> audio;
    if (!desktop.scripted && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audio = std::make_unique<Audio>();
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kAudioFrames;
        want.callback = &Audio::Pull;
        want.userdata = audio.get();
        audio->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!audio->device) audio.reset();
    }
    std::string audioError = audio ? "" : SDL_GetError();

    std::unique_ptr<DesktopHost> host(new DesktopHost(std::move(window), std::move(audio)));
    host->scripted_ = desktop.scripted;
    if (!host->gl_.Load(error)) return nullptr;
    host->renderer_ = std::make_unique<Renderer>(host->gl_, host->window_->gles);
    if (!host->renderer_->Init(error)) return nullptr;
    options.audioFollowsClock = !host->audio_;
    host->Start(std::move(options), registry);
    if (!host->audio_ && !desktop.scripted)
        host->runtime_->log().Warning("no sound: " + audioError);
    return host;
}

DesktopHost::DesktopHost(std::unique_ptr<Window> window, std::unique_ptr<Audio> audio)
    : window_(std::move(window)), audio_(std::move(audio)) {}

DesktopHost::~DesktopHost() {
    // The device stops pulling before the mixer goes; the GL objects go
    // before their context.
    audio_.reset();
    runtime_.reset();
    renderer_.reset();
}

void DesktopHost::Start(RuntimeOptions options, ComponentRegistry& registry) {
    runtime_ = std::make_unique<Runtime>(std::move(options), Backend{device_, share_}, registry);
    Log& log = runtime_->log();
    device_.SetRecords(&runtime_->trace(), &log);
    share_.SetRecords(&runtime_->trace(), &log);
    // The pictures a loading scene shows at once get their textures while
    // the old scene is still drawn, a few each frame.
    runtime_->scenes().SetPreparePictures([this](const std::vector<Asset<Picture>>& pictures) {
        return renderer_->Prepare(pictures, kUploadSecondsPerFrame);
    });
    // The screen saver is allowed until the app asks to keep awake.
    SDL_EnableScreenSaver();
    Resized();

    std::string error;
    auto font = runtime_->resources().Resolve("Fonts/Main", {".ttf", ".otf"});
    if (!font || !renderer_->LoadFont(*font, error)) {
        if (!renderer_->LoadFont(kFallbackFont, error))
            log.Error("no font for text: " + error + " (install fonts-dejavu-core)");
    }
    log.Info(std::string("window: ") + (window_->gles ? "OpenGL ES 2.0" : "OpenGL 2.1") + " on " +
             reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER)));
    if (audio_) {
        SDL_LockAudioDevice(audio_->device);
        runtime_->mixer().SetRamp(kRampFrames);
        audio_->mixer = &runtime_->mixer();
        SDL_UnlockAudioDevice(audio_->device);
        SDL_PauseAudioDevice(audio_->device, 0);
    }
}

void DesktopHost::Run(double seconds) {
    const double frequency = double(SDL_GetPerformanceFrequency());
    auto now = [&] { return double(SDL_GetPerformanceCounter()) / frequency; };
    double last = now();
    const double end = last + seconds;
    double deadline = last;
    double dt = 0;
    for (;;) {
        const double period = 1.0 / std::max(1, runtime_->time().targetFrameRate());
        // A frame within a little of the period counts as exactly the period,
        // so that motion stays even despite the scheduler's jitter.
        if (dt <= 0 || std::abs(dt - period) < 0.002) dt = period;
        if (!Tick(std::min(dt, kLongestFrame))) break;
        deadline += period;
        const double after = now();
        if (after >= end) break;
        if (deadline < after - period) deadline = after;  // fell behind: start again from now
        if (deadline > after) SDL_Delay(Uint32((deadline - after) * 1000));
        const double t = now();
        dt = t - last;
        last = t;
    }
}

bool DesktopHost::Tick(double seconds) {
    PumpEvents();
    device_.SetTime(runtime_->time().unscaledTime());
    runtime_->RunFrame(seconds);
    share_.Advance(seconds);
    Present();
    return !runtime_->quitRequested();
}

void DesktopHost::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void DesktopHost::Handle(const SDL_Event& event) {
    Input& input = runtime_->input();
    switch (event.type) {
        case SDL_QUIT:
            device_.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                redraw_ = true;
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (event.key.repeat) break;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
                input.QueueKey(Key::Back);
            else if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))
                SetFullscreen(!(SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; the mouse copies SDL makes of them are dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            input.Queue({event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Kind::Down
                                                           : PointerAction::Kind::Up,
                         kMousePointer,
                         WindowToDesign({float(event.button.x), float(event.button.y)})});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.Queue({PointerAction::Kind::Move, kMousePointer,
                         WindowToDesign({float(event.motion.x), float(event.motion.y)})});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = event.type == SDL_FINGERDOWN;
            const int id = fingers_.Of(event.tfinger.fingerId, down);
            if (id < 0) break;
            const Vector2 at =
                WindowToDesign({event.tfinger.x * windowSize_.x, event.tfinger.y * windowSize_.y});
            input.Queue({down                             ? PointerAction::Kind::Down
                         : event.type == SDL_FINGERMOTION ? PointerAction::Kind::Move
                                                          : PointerAction::Kind::Up,
                         id, at});
            if (event.type == SDL_FINGERUP) fingers_.Release(id);
            break;
        }
        default:
            break;
    }
}

void DesktopHost::Resized() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window, &w, &h);
    windowSize_ = {float(std::max(1, w)), float(std::max(1, h))};
    // The next frame's layout step lays the tree out for the new shape.
    device_.SetScreenSize(windowSize_);
}

Vector2 DesktopHost::WindowToDesign(Vector2 window) const {
    return Viewport::Fit(runtime_->screen().size(), windowSize_).ToDesign(window);
}

void DesktopHost::Resize(Vector2 size) {
    SDL_SetWindowSize(window_->window, int(size.x), int(size.y));
    Resized();
}

Vector2 DesktopHost::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_->window, &w, &h);
    return {float(std::max(1, w)), float(std::max(1, h))};
}

std::size_t DesktopHost::textureCount() const {
    return renderer_->textureCount();
}

void DesktopHost::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Resized();
}

bool DesktopHost::DrawFrame(bool skipIfUnchanged) {
    const Vector2 pixels = drawableSize();
    renderer_->Begin(pixels, Viewport::Fit(runtime_->screen().size(), pixels),
                     device_.ShakeOffset());
    renderer_->DrawTree(runtime_->tree());
    renderer_->DrawToasts(share_.visibleToasts());
    return renderer_->End(skipIfUnchanged);
}

void DesktopHost::Draw() {
    DrawFrame(false);
    redraw_ = true;  // not shown: the next frame is, whatever it holds
}

void DesktopHost::Present() {
    if (!DrawFrame(skipUnchanged && !redraw_)) return;
    redraw_ = false;
    SDL_GL_SwapWindow(window_->window);
}

bool DesktopHost::Screenshot(const std::filesystem::path& file, std::string& error) {
    Draw();
    const Vector2 pixels = drawableSize();
    const int w = int(pixels.x), h = int(pixels.y);
    if (!WritePng(file, w, h, renderer_->ReadPixels(w, h))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace rt
