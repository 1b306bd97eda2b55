#pragma once
// The device of a run without a screen: a screen size set by the driver or a
// test, and every request the app makes (vibrate, open an address, keep
// awake, quit) recorded to the trace when one is given.

#include "platform/Device.h"

namespace rt {

class Trace;

class HeadlessDevice : public DeviceServices {
  public:
    // Records go to `trace` from now on; none while it is null.
    void SetTrace(Trace* trace) { trace_ = trace; }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    Vector2 screenSize() const override { return screenSize_; }
    // Portrait when the screen is taller than wide, else landscape.
    ScreenOrientation orientation() const override;
    void SetKeepAwake(bool keepAwake) override;
    bool keepAwake() const override { return keepAwake_; }
    void Quit() override;
    bool quitRequested() const override { return quitRequested_; }
    void Vibrate() override;
    void OpenURL(const std::string& address) override;

  private:
    Trace* trace_ = nullptr;
    Vector2 screenSize_{1920, 1080};
    bool keepAwake_ = false;
    bool quitRequested_ = false;
};

}  // namespace rt
