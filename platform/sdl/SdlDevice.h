#pragma once
// The device of the desktop window: the screen is the window (its size in
// points; portrait when taller than wide), keep-awake holds off the screen
// saver, addresses open with xdg-open, and a vibration becomes a short shake
// of the picture. Every request goes to the trace as headless runs record it.

#include <sys/types.h>

#include <vector>

#include "platform/RecordedDevice.h"

namespace rt {

class Log;
class Trace;

class SdlDevice final : public RecordedDevice {
  public:
    SdlDevice() : RecordedDevice({1280, 800}) {}
    ~SdlDevice() override;
    void SetRecords(Trace* trace, Log* log) {
        SetTrace(trace);
        log_ = log;
    }

    // The host's clock (unscaled seconds), which times the shake.
    void SetTime(double now) { now_ = now; }
    // How far a vibration shakes the picture now, in design units; zero once over.
    Vector2 ShakeOffset() const;

  private:
    void ApplyKeepAwake(bool keepAwake) override;
    void ShowVibration() override;
    void OpenAddress(const std::string& address) override;
    void ReapChildren();
    Log* log_ = nullptr;
    double now_ = 0;
    double vibratedAt_ = -1;
    std::vector<pid_t> children_;
};

}  // namespace rt
