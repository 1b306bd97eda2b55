/*
 * Finds the pictures folder once, when the share is made, then writes each kept picture there
 * under a time-stamped name and hands text to SDL's clipboard.
 */
#include "platform/sdl/SdlShare.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/Log.h"
#include "platform/Resources.h"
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
        // The prefix test comes first, so back() is not called on an empty line.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Joined as strings: "$HOME/Photos" leaves "/Photos", and joining that as an absolute path
        // would replace the home folder.
        if (value.rfind("$HOME", 0) == 0) return Home().string() + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return Home() / "Pictures";
}

SdlShare::SdlShare() : LocalShare("desktop"), picturesDirectory(UserPicturesDirectory()) {}

std::string SdlShare::KeepPicture(const Picture& picture) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The counter keeps apart two pictures saved by this object within one second.
    const std::filesystem::path file = picturesDirectory / ("Animals-" + std::string(stamp) + "-" +
                                                            std::to_string(++saved_) + ".png");
    // An error here is dropped because a failed write below is logged and gives the empty result.
    std::error_code ignored;
    std::filesystem::create_directories(picturesDirectory, ignored);
    if (WritePng(file, picture.width, picture.height, picture.pixels))
        return "Picture saved to " + file.string();
    if (log()) log()->Warning("cannot save the shared picture to " + file.string());
    return "";
}

bool SdlShare::CopyText(const std::string& text) {
    // SDL returns 0 on success.
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace rt
