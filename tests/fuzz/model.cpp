// Fuzz target: the glTF model decoder (.gltf text and .glb binary); a buffer
// named by a file reads as missing.

#include "platform/Model.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string what;
    rt::DecodeModel(
        Bytes(data, size),
        [](const std::string&) { return std::optional<std::vector<std::uint8_t>>(); }, what);
    return 0;
}
