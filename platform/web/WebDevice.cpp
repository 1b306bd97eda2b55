#include "platform/web/WebDevice.h"

#include "platform/Log.h"
#include "platform/Trace.h"
#include "platform/web/WebPage.h"

namespace rt {

namespace {
constexpr int kVibrationMilliseconds = 40;
}  // namespace

ScreenOrientation WebDevice::orientation() const {
    return screenSize_.y > screenSize_.x ? ScreenOrientation::Portrait
                                         : ScreenOrientation::LandscapeLeft;
}

void WebDevice::SetKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    if (!scripted_) animals_web_keep_awake(keepAwake);
    if (trace_) trace_->Record("keep-awake", {{"on", keepAwake}});
}

void WebDevice::Quit() {
    quitRequested_ = true;
    if (trace_) trace_->Record("quit", nlohmann::json::object());
}

void WebDevice::Vibrate() {
    if (trace_) trace_->Record("vibrate", nlohmann::json::object());
    if (!scripted_ && !animals_web_vibrate(kVibrationMilliseconds) && log_)
        log_->Info("vibrate: this browser cannot vibrate");
}

void WebDevice::OpenURL(const std::string& address) {
    if (trace_) trace_->Record("open-url", {{"address", address}});
    if (!scripted_) animals_web_open_address(address.c_str());
}

}  // namespace rt
