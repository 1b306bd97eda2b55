/*
 * Answers the app's device requests by changing plain state and writing trace records; without a
 * trace the state still changes.
 */
#include "platform/headless/HeadlessDevice.h"

#include "platform/Trace.h"

namespace rt {

ScreenOrientation HeadlessDevice::orientation() const {
    // A square screen, such as 800 by 800, counts as landscape, since only a greater height gives
    // portrait.
    return screenSize_.y > screenSize_.x ? ScreenOrientation::Portrait
                                         : ScreenOrientation::LandscapeLeft;
}

void HeadlessDevice::SetKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    if (trace_) trace_->Record("keep-awake", {{"on", keepAwake}});
}

void HeadlessDevice::Quit() {
    quitRequested_ = true;
    if (trace_) trace_->Record("quit", nlohmann::json::object());
}

void HeadlessDevice::Vibrate() {
    if (trace_) trace_->Record("vibrate", nlohmann::json::object());
}

void HeadlessDevice::OpenURL(const std::string& address) {
    if (trace_) trace_->Record("open-url", {{"address", address}});
}

}  // namespace rt
