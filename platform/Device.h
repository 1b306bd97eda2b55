#pragma once
// Screen and device services the app asks the system for.

#include <string>

#include "platform/Math.h"

namespace rt {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown };

class DeviceServices {
  public:
    virtual ~DeviceServices() = default;
    virtual Vector2 screenSize() const = 0;
    virtual ScreenOrientation orientation() const = 0;
    // Keep the screen from dimming or sleeping while the app runs.
    virtual void SetKeepAwake(bool keepAwake) = 0;
    virtual bool keepAwake() const = 0;
    // Ask the app to end after the current frame.
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;
    // One short vibration.
    virtual void Vibrate() = 0;
    // Open an address with the system (a browser, the store).
    virtual void OpenURL(const std::string& address) = 0;
};

}  // namespace rt
