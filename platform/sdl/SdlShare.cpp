#include "platform/sdl/SdlShare.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Trace.h"
#include "platform/sdl/PngFile.h"

namespace rt {

namespace {
std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}
}  // namespace

std::filesystem::path UserPicturesDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirs =
        (config && *config ? std::filesystem::path(config) : Home() / ".config") / "user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) return Home().string() + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return Home() / "Pictures";
}

SdlShare::SdlShare() : picturesDirectory(UserPicturesDirectory()) {}

void SdlShare::Share(ShareRequest request) {
    const Picture* screenshot = request.screenshot.get();
    if (trace_) RecordShare(*trace_, request);
    std::string message;
    if (screenshot) {
        char stamp[32] = "";
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::filesystem::path file =
            picturesDirectory /
            ("Animals-" + std::string(stamp) + "-" + std::to_string(++saved_) + ".png");
        std::error_code ignored;
        std::filesystem::create_directories(picturesDirectory, ignored);
        if (WritePng(file, screenshot->width, screenshot->height, screenshot->pixels))
            message = "Picture saved to " + file.string();
        else if (log_)
            log_->Warning("cannot save the shared picture to " + file.string());
    }
    std::string clip = request.text;
    if (!request.address.empty()) clip += (clip.empty() ? "" : "\n") + request.address;
    if (!clip.empty() && SDL_SetClipboardText(clip.c_str()) == 0)
        message +=
            message.empty() ? "Text copied to the clipboard" : "; text copied to the clipboard";
    if (!message.empty()) ShowToast(message, ToastLength::Long);
    if (request.onFinished)
        request.onFinished(message.empty() ? ShareResult::NotShared : ShareResult::Shared,
                           "desktop");
}

void SdlShare::ShowToast(const std::string& text, ToastLength length) {
    if (trace_) RecordToast(*trace_, text, length);
    toasts_.Show(text, length);
}

}  // namespace rt
