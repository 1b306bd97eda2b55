#pragma once
// Procedural habitat pictures: the full-screen backgrounds of the animal
// screens and menus, and the settings behind photographs and puzzles.

#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string_view>

namespace content {

// Paints the scenery `look` (from the recipe's "backgrounds") over the whole
// width x height area. The design space is 1920 x 1080, scaled to cover the
// area; `seed` fixes the placement of clouds, trees, bubbles and stars.
void DrawScenery(cairo_t* cr, const nlohmann::json& look, std::string_view seed, double width,
                 double height);

}  // namespace content
