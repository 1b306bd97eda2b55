/*
 * Forwards device requests to the page, and makes no page call while scripted.
 */
#include "platform/web/WebDevice.h"

#include "platform/Log.h"
#include "platform/web/WebPage.h"

namespace rt {

namespace {
constexpr int kVibrationMilliseconds = 40;
}  // namespace

void WebDevice::ApplyKeepAwake(bool keepAwake) {
    if (!scripted_) animals_web_keep_awake(keepAwake);
}

void WebDevice::ShowVibration() {
    // The order matters: a scripted device stops before the page call, and the log is used only
    // after a refused vibration.
    if (!scripted_ && !animals_web_vibrate(kVibrationMilliseconds) && log_)
        log_->Info("vibrate: this browser cannot vibrate");
}

void WebDevice::OpenAddress(const std::string& address) {
    if (!scripted_) animals_web_open_address(address.c_str());
}

}  // namespace rt
