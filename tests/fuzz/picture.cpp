// Fuzz target: the picture decoder (PNG and JPEG).

#include "FuzzSupport.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto picture = rt::DecodePicture(Bytes(data, size)))
        if (picture->pixels.size() != std::size_t(picture->width) * picture->height * 4)
            __builtin_trap();
    return 0;
}
