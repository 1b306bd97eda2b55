/*
 * Carries out the app's device requests; a null trace only skips the record, while flags are still
 * set and hooks still run.
 */
#include "platform/RecordedDevice.h"

#include "platform/Trace.h"

namespace rt {

ScreenOrientation RecordedDevice::orientation() const {
    // Equal sides, such as 1000 x 1000, count as landscape.
    return screenSize_.y > screenSize_.x ? ScreenOrientation::Portrait
                                         : ScreenOrientation::LandscapeLeft;
}

void RecordedDevice::SetKeepAwake(bool keepAwake) {
    // Stored first, so a hook that calls keepAwake() sees the new value.
    keepAwake_ = keepAwake;
    ApplyKeepAwake(keepAwake);
    if (trace_) trace_->Record("keep-awake", {{"on", keepAwake}});
}

void RecordedDevice::Quit() {
    // Nothing in this class clears the flag; a repeated call only adds another record.
    quitRequested_ = true;
    if (trace_) trace_->Record("quit", nlohmann::json::object());
}

void RecordedDevice::Vibrate() {
    if (trace_) trace_->Record("vibrate", nlohmann::json::object());
    ShowVibration();
}

void RecordedDevice::OpenURL(const std::string& address) {
    if (trace_) trace_->Record("open-url", {{"address", address}});
    OpenAddress(address);
}

}  // namespace rt
