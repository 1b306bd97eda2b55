/*
 * Encodes a shared picture as a PNG in memory and offers it as a download, and copies text to the
 * clipboard. When scripted, both report the same results without calling the page.
 */
#include "platform/web/WebShare.h"

#include <stb/stb_image_write.h>

#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/web/WebPage.h"

namespace rt {

std::string WebShare::KeepPicture(const Picture& picture) {
    // The encoder reads width x height x 4 bytes, so a shorter buffer is turned away first.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < std::size_t(picture.width) * std::size_t(picture.height) * 4)
        return "";
    std::vector<unsigned char> png;
    // The encoder frees its buffer after this call, so the bytes are copied out.
    auto append = [](void* to, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(to)->insert(
            static_cast<std::vector<unsigned char>*>(to)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, picture.width, picture.height, 4,
                                picture.pixels.data(), picture.width * 4)) {
        if (log()) log()->Warning("cannot make a PNG of the shared picture");
        return "";
    }
    // The count rises only after a successful encoding, so the first picture is Animals-1.png.
    const std::string name = "Animals-" + std::to_string(++saved_) + ".png";
    if (!scripted_) animals_web_download(name.c_str(), "image/png", png.data(), png.size());
    return "Picture saved to your downloads";
}

bool WebShare::CopyText(const std::string& text) {
    if (!scripted_) animals_web_copy_text(text.c_str());
    return true;
}

}  // namespace rt
