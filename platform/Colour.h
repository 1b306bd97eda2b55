#pragma once
// Colours from HTML notation: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a
// colour name ("red", "cyan", ...). Anything else gives nothing.

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace rt {

std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace rt
