#pragma once
// What every picture task of the content tool reads (the recipe, the fonts,
// the output root) and the drawing steps many of them share: an animal's
// cartoon, soft drop shadows and rounded cards.

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/content/Canvas.h"
#include "tools/content/Glyphs.h"
#include "tools/content/Photographs.h"

namespace content {

using Json = nlohmann::json;

class Review;

// A glyph's colour adjustment as the recipe gives it ("tint").
Tint TintOf(const Json& animal);

struct Studio {
    Json animals;
    Json pictures;
    const EmojiFont& emoji;
    std::filesystem::path textFont;
    std::filesystem::path root;
    // Collects the animals' pictures for the review sheet; null when none is made.
    Review* review = nullptr;
    StampPictures stamps;  // the real photographs, by animal

    const Json& Animal(const std::string& name) const;
    std::string BackgroundOf(const Json& animal) const;
    std::filesystem::path File(const std::string& path, const char* extension = ".png") const;
    // A picture size of the recipe's "sizes": one number (a square) or [w, h].
    int Width(const std::string& kind) const;
    int Height(const std::string& kind) const;
};

// The animal's cartoon in the box (x, y, size, size), as its recipe entry
// says: a glyph (tinted, with marks painted over it) or a shape of our own.
void DrawAnimal(const Studio& studio, const TextFont& font, cairo_t* cr, const Json& animal,
                double x, double y, double size, bool mirrored = false);

// Where the animal's ink lies in its unit box (0..1 on both axes).
struct UnitBox {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
};
UnitBox AnimalInk(const Studio& studio, const TextFont& font, const Json& animal,
                  bool mirrored = false);

// Draws the animal so that its ink fills the box (x, y, w, h), centred.
void DrawAnimalFitted(const Studio& studio, const TextFont& font, cairo_t* cr, const Json& animal,
                      double x, double y, double w, double h, bool mirrored = false);

// Draws `paint` on its own layer and puts it on `canvas` over a soft shadow.
void WithShadow(const Canvas& canvas, const std::function<void(cairo_t*)>& paint, double dx,
                double dy, int blur, double opacity);

// A rounded card with a soft vertical gradient and a white rim.
void Card(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& colour);

}  // namespace content
