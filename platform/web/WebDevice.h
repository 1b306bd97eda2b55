#pragma once
// The device of the browser page: the screen is the canvas, in CSS pixels
// (portrait when taller than wide), keep-awake holds the screen wake lock
// where the browser has one, a vibration vibrates where the browser can,
// addresses open in a new tab, and quitting closes the page (or starts it
// anew). Every request goes to the trace as headless runs record it.

#include "platform/RecordedDevice.h"

namespace rt {

class Log;
class Trace;

class WebDevice final : public RecordedDevice {
  public:
    void SetRecords(Trace* trace, Log* log) {
        SetTrace(trace);
        log_ = log;
    }
    // A scripted page asks the browser for nothing; it only records.
    void SetScripted(bool scripted) { scripted_ = scripted; }

  private:
    void ApplyKeepAwake(bool keepAwake) override;
    void ShowVibration() override;
    void OpenAddress(const std::string& address) override;
    Log* log_ = nullptr;
    bool scripted_ = false;
};

}  // namespace rt
