#pragma once
// The headless backend in one piece: recorded device and share services, a
// runtime over them and a fixed frame time. Tests and the script driver run
// the app through it; nothing is drawn and no sound reaches a device.

#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessShare.h"

namespace rt {

class HeadlessHost {
  public:
    HeadlessHost(RuntimeOptions options, ComponentRegistry& registry);

    Runtime& runtime() { return runtime_; }
    HeadlessDevice& device() { return device_; }
    HeadlessShare& share() { return share_; }

    // The fixed frame time, 1/30 s unless set.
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

  private:
    HeadlessDevice device_;
    HeadlessShare share_;
    Runtime runtime_;
    Vector2 pointer_;
    bool pressed_ = false;
};

}  // namespace rt
