#pragma once
// The desktop backend in one piece, the twin of HeadlessHost: an SDL window
// with an OpenGL ES 2.0 context (desktop GL 2.1 when ES is missing), the
// renderer, sound pulled from the runtime's mixer by the audio device, mouse
// and touch input, and a runtime over SdlDevice and SdlShare.
//
// Run() paces real-time frames at the runtime's target frame rate; each one
// is Tick(seconds), so that another loop (a browser's animation frames) can
// drive the same frames. A scripted host runs the driver's fixed frames as
// fast as they draw, with sound following the frame clock as headless.

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlShare.h"
#include "platform/sdl/Viewport.h"

union SDL_Event;

namespace rt {

class Renderer;

struct DesktopOptions {
    int width = 1280;
    int height = 800;
    bool fullscreen = false;
    // Frames come from a script: no pacing, no audio device, sound follows the clock.
    bool scripted = false;
    std::string title = "Animals";
};

class DesktopHost : public Host {
  public:
    // Opens the window; null, with a one-line reason in `error`, when there is
    // no display or no usable OpenGL.
    static std::unique_ptr<DesktopHost> Open(RuntimeOptions options, ComponentRegistry& registry,
                                             const DesktopOptions& desktop, std::string& error);
    ~DesktopHost() override;

    Runtime& runtime() override { return *runtime_; }
    SdlDevice& device() { return device_; }
    Renderer& renderer() { return *renderer_; }
    SdlShare& share() { return share_; }

    // Real-time frames until the app quits, the window is closed or
    // `seconds` of real time have passed.
    void Run(double seconds = std::numeric_limits<double>::infinity());
    // One frame that lasted `seconds`: window events, the runtime's frame,
    // drawing. False once the app asked to quit.
    bool Tick(double seconds);
    // Draws the current state of the tree into the back buffer.
    void Draw();
    // Draws the current state and shows it; with skipUnchanged, a frame that
    // would look exactly like the one showing is neither drawn nor shown.
    void Present();
    // On by default; measurements of drawing turn it off.
    bool skipUnchanged = true;
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;

    void SetFullscreen(bool on);
    // Sets the window's size (in points); the screen follows it.
    void Resize(Vector2 size) override;
    // The window's drawable size in pixels.
    Vector2 drawableSize() const;
    // The textures the renderer keeps (for the memory figures).
    std::size_t textureCount() const;

  protected:
    void Frame(double seconds) override { Tick(seconds); }

  private:
    struct Window;
    struct Audio;
    DesktopHost(std::unique_ptr<Window> window, std::unique_ptr<Audio> audio);
    void Start(RuntimeOptions options, ComponentRegistry& registry);
    void PumpEvents();
    void Handle(const SDL_Event& event);
    void Resized();
    bool DrawFrame(bool skipIfUnchanged);
    Vector2 WindowToDesign(Vector2 window) const;

    std::unique_ptr<Window> window_;
    Gl gl_;
    std::unique_ptr<Renderer> renderer_;
    SdlDevice device_;
    SdlShare share_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Audio> audio_;
    Vector2 windowSize_{1, 1};
    TouchIds fingers_;
    bool scripted_ = false;
    // The window must be drawn whatever the frame holds: at first, once it
    // was exposed or resized, and after a drawing that was not shown.
    bool redraw_ = true;
};

}  // namespace rt
