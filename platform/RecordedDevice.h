#pragma once
// What every backend's device shares: the screen's size (portrait when
// taller than wide), the keep-awake and quit flags, and a trace record of
// every request the app makes (keep awake, quit, vibrate, open an address),
// so a headless run, the window and the browser record alike. A backend adds
// what a request does on its platform through the protected hooks.

#include <string>

#include "platform/Device.h"

namespace rt {

class Trace;

class RecordedDevice : public DeviceServices {
  public:
    // Records go to `trace` from now on; none while it is null.
    void SetTrace(Trace* trace) { trace_ = trace; }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    Vector2 screenSize() const override { return screenSize_; }
    ScreenOrientation orientation() const override;
    void SetKeepAwake(bool keepAwake) override;
    bool keepAwake() const override { return keepAwake_; }
    void Quit() override;
    bool quitRequested() const override { return quitRequested_; }
    void Vibrate() override;
    void OpenURL(const std::string& address) override;

  protected:
    explicit RecordedDevice(Vector2 screenSize = {1920, 1080}) : screenSize_(screenSize) {}
    // What the platform does beside the record; nothing by default.
    virtual void ApplyKeepAwake(bool /*keepAwake*/) {}
    virtual void ShowVibration() {}
    virtual void OpenAddress(const std::string& /*address*/) {}

  private:
    Trace* trace_ = nullptr;
    Vector2 screenSize_;
    bool keepAwake_ = false;
    bool quitRequested_ = false;
};

}  // namespace rt
