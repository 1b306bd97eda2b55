/*
 * Turns share requests and toasts into trace entries of one fixed shape.
 */
#include "platform/Share.h"

#include "platform/Resources.h"
#include "platform/Trace.h"

namespace rt {

void RecordShare(Trace& trace, const ShareRequest& request) {
    // Without a screenshot the entry still has the key, holding a JSON null. attachScreenshot,
    // popoverPosition and onFinished are not recorded.
    const Picture* screenshot = request.screenshot.get();
    trace.Record("share", {{"text", request.text},
                           {"address", request.address},
                           {"screenshot", screenshot ? nlohmann::json(screenshot->name)
                                                     : nlohmann::json(nullptr)},
                           {"excluded", request.excludedTargets}});
}

void RecordToast(Trace& trace, const std::string& text, ToastLength length) {
    trace.Record("toast",
                 {{"text", text}, {"length", length == ToastLength::Long ? "long" : "short"}});
}

}  // namespace rt
