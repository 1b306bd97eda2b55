/*
 * Finishes a share within the call: a missing screenshot is filled in first, then come the trace,
 * the list and the callback, in that order.
 */
#include "platform/headless/HeadlessShare.h"

#include "platform/Resources.h"
#include "platform/Trace.h"

namespace rt {

void HeadlessShare::Share(ShareRequest request) {
    if (request.attachScreenshot && !request.screenshot) {
        auto screen = std::make_shared<Picture>();
        screen->name = "Screenshot";
        request.screenshot = std::move(screen);
    }
    const Picture* screenshot = request.screenshot.get();
    if (trace_) RecordShare(*trace_, request);
    shares_.push_back({request.text, request.address, screenshot ? screenshot->name : "",
                       request.excludedTargets});
    // Runs last, so a callback that reads shares() already finds this one there.
    if (request.onFinished) request.onFinished(ShareResult::Shared, "headless");
}

void HeadlessShare::ShowToast(const std::string& text, ToastLength length) {
    if (trace_) RecordToast(*trace_, text, length);
    toasts_.push_back({text, length});
}

}  // namespace rt
