#pragma once
// The icon set: round, bold, bright buttons for children who cannot read
// yet, a white symbol of our own or colour glyphs on a coloured disc; and
// the rings that fill round a button (progress, holding it down).

#include <cairo.h>

#include <string>

#include "tools/content/Studio.h"

namespace content {

// Draws icon `icon` (an entry of the recipe's "icons") into the square box
// (x, y, size, size), its disc's soft shadow included.
void DrawIcon(const Studio& studio, cairo_t* cr, const Json& icon, double x, double y, double size);

// The white symbol `name` of the icons, centred on (cx, cy) and sized for a
// disc of `radius`, over a soft shade of its `ground` colour.
void DrawSymbol(cairo_t* cr, const std::string& name, const Colour& ground, double cx, double cy,
                double radius);

// The icon named `name` of the recipe.
const Json& IconNamed(const Studio& studio, const std::string& name);

// Writes every icon of the recipe as "Images/Icons/<name>".
void IconPicture(const Studio& studio, const Json& icon);

}  // namespace content
