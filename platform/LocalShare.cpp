/*
 * Carries out a share within one call: the picture and clipboard steps each add words to a
 * message, which then decides both the toast and the reported result.
 */
#include "platform/LocalShare.h"

#include "platform/Resources.h"
#include "platform/Trace.h"

namespace rt {

void LocalShare::Share(ShareRequest request) {
    if (request.attachScreenshot && !request.screenshot && captureScreen)
        request.screenshot = captureScreen();
    // Recorded after the capture, so the trace is given the request with its screenshot filled in.
    if (trace_) RecordShare(*trace_, request);
    std::string message;
    if (const Picture* screenshot = request.screenshot.get()) message = KeepPicture(*screenshot);
    std::string clip = request.text;
    // The newline goes in only between two non-empty parts; an address alone starts the clip.
    if (!request.address.empty()) clip += (clip.empty() ? "" : "\n") + request.address;
    if (!clip.empty() && CopyText(clip))
        message +=
            message.empty() ? "Text copied to the clipboard" : "; text copied to the clipboard";
    if (!message.empty()) ShowToast(message, ToastLength::Long);
    // One step that worked is enough for Shared; a request with nothing to keep or copy ends as
    // NotShared, without a toast.
    if (request.onFinished)
        request.onFinished(message.empty() ? ShareResult::NotShared : ShareResult::Shared, target_);
}

void LocalShare::ShowToast(const std::string& text, ToastLength length) {
    if (trace_) RecordToast(*trace_, text, length);
    toasts_.Show(text, length);
}

}  // namespace rt
