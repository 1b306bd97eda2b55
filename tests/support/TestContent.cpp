/*
 * Makes a tiny picture and a sound in memory. The strings returned hold raw bytes, zeros included,
 * so they must be written by length.
 */
#include "support/TestContent.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), std::size_t(size));
}

// Lowest byte first, as WAV wants it: 258 in two bytes becomes 2, 1.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string TestPng() {
    const std::uint8_t pixels[] = {255, 200, 0,  255, 0,   120, 255, 255,
                                   0,   200, 80, 255, 255, 255, 255, 128};
    std::string png;
    // Four channels a pixel, so a row of two takes 8 bytes.
    stbi_write_png_to_func(Append, &png, 2, 2, 4, pixels, 8);
    return png;
}

std::string TestWav(double seconds) {
    const int rate = 1000;
    const auto frames = std::uint32_t(std::lround(seconds * rate));
    std::string data;
    // A rising ramp that wraps at 16 bits.
    for (std::uint32_t i = 0; i < frames; ++i) Put(data, std::uint32_t(std::uint16_t(i * 50)), 2);
    std::string file = "RIFF";
    // 36 is what follows this field before the samples: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header.
    Put(file, std::uint32_t(36 + data.size()), 4);
    file += "WAVEfmt ";
    Put(file, 16, 4);
    Put(file, 1, 2);
    Put(file, 1, 2);
    Put(file, rate, 4);
    Put(file, rate * 2, 4);
    Put(file, 2, 2);
    Put(file, 16, 2);
    file += "data";
    Put(file, std::uint32_t(data.size()), 4);
    return file + data;
}
