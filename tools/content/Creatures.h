#pragma once
// Procedural cartoons for animals that the emoji font has no glyph for:
// simple friendly shapes built from a few parameters in the recipe.

#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "tools/content/Glyphs.h"

namespace content {

// Draws the creature described by `shape` ("kind": bird, quadruped, sitter,
// mole, sea turtle, starfish, dragonfly, seahorse; anything else is a round friend with
// the name's initial) into the square box (x, y, size, size). A sitter wears
// `head`, a glyph's face, on a body of our own.
void DrawCreature(cairo_t* cr, const nlohmann::json& shape, std::string_view name,
                  const TextFont& font, const GlyphImage* head, double x, double y, double size);

}  // namespace content
