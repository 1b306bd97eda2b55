#pragma once
// The device of the desktop window: the screen is the window (its size in
// points; portrait when taller than wide), keep-awake holds off the screen
// saver, addresses open with xdg-open, and a vibration becomes a short shake
// of the picture. Every request goes to the trace as headless runs record it.

#include <sys/types.h>

#include <vector>

#include "platform/Device.h"

namespace rt {

class Log;
class Trace;

class SdlDevice : public DeviceServices {
  public:
    ~SdlDevice() override;
    void SetRecords(Trace* trace, Log* log) {
        trace_ = trace;
        log_ = log;
    }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    Vector2 screenSize() const override { return screenSize_; }
    ScreenOrientation orientation() const override;
    void SetKeepAwake(bool keepAwake) override;
    bool keepAwake() const override { return keepAwake_; }
    void Quit() override;
    bool quitRequested() const override { return quitRequested_; }
    void Vibrate() override;
    void OpenURL(const std::string& address) override;

    // The host's clock (unscaled seconds), which times the shake.
    void SetTime(double now) { now_ = now; }
    // How far a vibration shakes the picture now, in design units; zero once over.
    Vector2 ShakeOffset() const;

  private:
    void ReapChildren();
    Trace* trace_ = nullptr;
    Log* log_ = nullptr;
    Vector2 screenSize_{1280, 800};
    bool keepAwake_ = false;
    bool quitRequested_ = false;
    double now_ = 0;
    double vibratedAt_ = -1;
    std::vector<pid_t> children_;
};

}  // namespace rt
