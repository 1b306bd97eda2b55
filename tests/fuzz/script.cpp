// Fuzz target: the driver's script parser, line by line. A line it accepts
// must hold numbers the driver can use as they are.

#include <cfloat>
#include <cmath>
#include <sstream>

#include "FuzzSupport.h"
#include "app/Driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        const ScriptLine line = ParseScriptLine(text, ++number);
        if (line.values.size() != line.words.size()) __builtin_trap();
        if (!line.error.empty()) continue;
        for (double value : line.values)
            if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) __builtin_trap();
    }
    return 0;
}
