#pragma once
// What drives a runtime: frames and a touch pointer. The headless backend and
// the desktop window both are hosts, so the script driver runs on either.

#include <filesystem>
#include <string>

#include "platform/Math.h"

namespace rt {

class Runtime;

class Host {
  public:
    virtual ~Host() = default;

    virtual Runtime& runtime() = 0;

    // The fixed frame time of RunFrames and RunFor, 1/30 s unless set.
    double frameTime = 1.0 / 30.0;

    void RunFrames(int frames);
    // Runs frames until `seconds` of scaled time have passed.
    void RunFor(double seconds);

    // The touch pointer, acted on in the next frame.
    void Press(Vector2 screen);
    void MoveTo(Vector2 screen);
    void Release();
    bool pressed() const { return pressed_; }
    void PressBack();

    // Gives the screen another size (pixels), as a window resized or a device
    // turned; the next frame lays the tree out for it.
    virtual void Resize(Vector2 size) = 0;

    // Writes the current frame as a PNG; false, with the reason in `error`,
    // when the host draws nothing or the file cannot be written.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error);

  protected:
    // Runs one frame of `seconds`; a drawing host also draws it.
    virtual void Frame(double seconds);

  private:
    Vector2 pointer_;
    bool pressed_ = false;
};

}  // namespace rt
