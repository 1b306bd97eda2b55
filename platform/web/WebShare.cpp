#include "platform/web/WebShare.h"

#include <stb/stb_image_write.h>

#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Trace.h"
#include "platform/web/WebPage.h"

namespace rt {

void WebShare::Share(ShareRequest request) {
    if (request.attachScreenshot && !request.screenshot && captureScreen)
        request.screenshot = captureScreen();
    const Picture* screenshot = request.screenshot.get();
    if (trace_) RecordShare(*trace_, request);
    std::string message;
    if (screenshot && screenshot->width > 0 && screenshot->height > 0 &&
        screenshot->pixels.size() >=
            std::size_t(screenshot->width) * std::size_t(screenshot->height) * 4) {
        std::vector<unsigned char> png;
        auto append = [](void* to, void* data, int size) {
            auto* bytes = static_cast<unsigned char*>(data);
            static_cast<std::vector<unsigned char>*>(to)->insert(
                static_cast<std::vector<unsigned char>*>(to)->end(), bytes, bytes + size);
        };
        if (stbi_write_png_to_func(append, &png, screenshot->width, screenshot->height, 4,
                                   screenshot->pixels.data(), screenshot->width * 4)) {
            const std::string name = "Animals-" + std::to_string(++saved_) + ".png";
            if (!scripted_) animals_web_download(name.c_str(), "image/png", png.data(), png.size());
            message = "Picture saved to your downloads";
        } else if (log_) {
            log_->Warning("cannot make a PNG of the shared picture");
        }
    }
    std::string clip = request.text;
    if (!request.address.empty()) clip += (clip.empty() ? "" : "\n") + request.address;
    if (!clip.empty()) {
        if (!scripted_) animals_web_copy_text(clip.c_str());
        message +=
            message.empty() ? "Text copied to the clipboard" : "; text copied to the clipboard";
    }
    if (!message.empty()) ShowToast(message, ToastLength::Long);
    if (request.onFinished)
        request.onFinished(message.empty() ? ShareResult::NotShared : ShareResult::Shared,
                           "browser");
}

void WebShare::ShowToast(const std::string& text, ToastLength length) {
    if (trace_) RecordToast(*trace_, text, length);
    toasts_.Show(text, length);
}

}  // namespace rt
