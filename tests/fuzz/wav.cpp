// Fuzz target: the WAV decoder. A clip it gives has whole frames of
// samples from -1 to 1.

#include "FuzzSupport.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto clip = rt::DecodeWav(Bytes(data, size))) {
        if (clip->channels < 1 || clip->samples.size() % std::size_t(clip->channels) != 0)
            __builtin_trap();
        for (float sample : clip->samples)
            if (!(sample >= -1.0f && sample <= 1.0f)) __builtin_trap();
    }
    return 0;
}
