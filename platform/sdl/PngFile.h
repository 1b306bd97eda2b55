#pragma once
// Writing RGBA8 pixels (top row first) as a PNG file.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rt {

// False when the file cannot be written or the pixels do not fill the size.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& pixels);

}  // namespace rt
