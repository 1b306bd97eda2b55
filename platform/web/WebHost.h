#pragma once
// The browser backend in one piece, the twin of DesktopHost: the page's
// canvas with a WebGL 1 context and the same renderer, sound pulled from the
// runtime's mixer by Web Audio (from the first touch on), touch and mouse
// events with the desktop's pointer rules, the canvas sized to the window
// with the desktop's screen rules, the back navigation and Escape as
// the back key, and a runtime over WebDevice and WebShare.
//
// Run() hands the frames to the browser's animation frames, paced at the
// runtime's target frame rate; each one is Tick(seconds), the same one-frame
// function a scripted page calls with the driver's fixed frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/sdl/Gl.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebShare.h"

namespace rt {

class Renderer;

struct WebOptions {
    // The canvas, as a CSS selector.
    std::string canvas = "#canvas";
    // Frames come from a script: no input events, no audio, sound follows the clock.
    bool scripted = false;
};

class WebHost : public Host {
  public:
    // Makes the WebGL context on the canvas; null, with a one-line reason in
    // `error`, when the browser has no WebGL.
    static std::unique_ptr<WebHost> Open(RuntimeOptions options, ComponentRegistry& registry,
                                         const WebOptions& web, std::string& error);
    ~WebHost() override;

    Runtime& runtime() override { return *runtime_; }
    WebDevice& device() { return device_; }
    WebShare& share() { return share_; }

    // Real-time frames from the browser's animation frames, from now on.
    void Run();
    // One frame that lasted `seconds`: the canvas's size, the back key, the
    // runtime's frame, drawing. False once the app asked to quit.
    bool Tick(double seconds);
    void Draw();
    // Waits until the GPU has drawn what was sent (for timing frames): a
    // browser's finish returns at once, reading a pixel back does not.
    void Finish();
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
    // The canvas takes `size` CSS pixels instead of the whole window.
    void Resize(Vector2 size) override;

    // Pointer events of the page, in CSS pixels of the canvas.
    void Pointer(PointerAction::Kind kind, int pointerId, Vector2 canvasPoint);
    TouchIds& touches() { return touches_; }
    // Web Audio's processor: `frames` stereo frames from the mixer, interleaved.
    const float* PullAudio(int frames);

  protected:
    void Frame(double seconds) override { Tick(seconds); }

  private:
    WebHost() = default;
    void Start(RuntimeOptions options, ComponentRegistry& registry);
    void ListenToInput();
    void FitCanvas();
    static int AnimationFrame(double milliseconds, void* self);

    WebOptions web_;
    std::intptr_t context_ = 0;
    Gl gl_;
    std::unique_ptr<Renderer> renderer_;
    WebDevice device_;
    WebShare share_;
    std::unique_ptr<Runtime> runtime_;
    TouchIds touches_;
    Vector2 cssSize_;
    Vector2 pixels_{1, 1};
    bool audio_ = false;
    std::vector<float> audioBuffer_;
    bool firstFrame_ = true;
    double lastFrameAt_ = -1;
};

}  // namespace rt
