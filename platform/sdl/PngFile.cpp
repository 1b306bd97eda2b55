/*
 * Hands pixels to stb_image_write after checking that the buffer holds four bytes for each pixel,
 * since the library cannot check this.
 */
#include "platform/sdl/PngFile.h"

#include <stb/stb_image_write.h>

namespace rt {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height) * 4)
        return false;
    return stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace rt
