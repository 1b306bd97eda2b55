#pragma once
// The device of the browser page: the screen is the canvas, in CSS pixels
// (portrait when taller than wide), keep-awake holds the screen wake lock
// where the browser has one, a vibration vibrates where the browser can,
// addresses open in a new tab, and quitting closes the page (or starts it
// anew). Every request goes to the trace as headless runs record it.

#include "platform/Device.h"

namespace rt {

class Log;
class Trace;

class WebDevice : public DeviceServices {
  public:
    void SetRecords(Trace* trace, Log* log) {
        trace_ = trace;
        log_ = log;
    }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }
    // A scripted page asks the browser for nothing; it only records.
    void SetScripted(bool scripted) { scripted_ = scripted; }

    Vector2 screenSize() const override { return screenSize_; }
    ScreenOrientation orientation() const override;
    void SetKeepAwake(bool keepAwake) override;
    bool keepAwake() const override { return keepAwake_; }
    void Quit() override;
    bool quitRequested() const override { return quitRequested_; }
    void Vibrate() override;
    void OpenURL(const std::string& address) override;

  private:
    Trace* trace_ = nullptr;
    Log* log_ = nullptr;
    Vector2 screenSize_{1920, 1080};
    bool scripted_ = false;
    bool keepAwake_ = false;
    bool quitRequested_ = false;
};

}  // namespace rt
