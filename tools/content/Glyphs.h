#pragma once
// The two fonts the pictures use: the colour emoji font, whose glyphs are
// the cartoons of most animals and icons, and a round text font for letters
// and labels.

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/Canvas.h"

namespace content {

// A colour adjustment for a glyph: hue turned by `hue` degrees, saturation
// and lightness multiplied. Lets one glyph serve as a black crow or a grey
// pigeon.
struct Tint {
    double hue = 0;
    double saturation = 1;
    double lightness = 1;
    bool IsIdentity() const { return hue == 0 && saturation == 1 && lightness == 1; }
};

// A decoded glyph picture.
using GlyphImage = PixelImage;

// The first code point of a UTF-8 text (variation selectors after it are
// ignored); 0 for an empty or broken text.
char32_t FirstCodePoint(std::string_view utf8);

class EmojiFont {
  public:
    explicit EmojiFont(const std::filesystem::path& file);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    bool Has(std::string_view emoji) const;
    // Decodes and keeps the glyph of `emoji` with `tint`; throws when the font
    // lacks it. Call from one thread before the workers start.
    void Load(std::string_view emoji, const Tint& tint = {});
    // A glyph loaded before.
    const GlyphImage& Get(std::string_view emoji, const Tint& tint = {}) const;

  private:
    static std::string Key(std::string_view emoji, const Tint& tint);
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::map<std::string, GlyphImage> glyphs_;
};

// Draws a glyph scaled smoothly into the box (x, y, size, size), centred,
// keeping its aspect, optionally mirrored.
void DrawGlyph(cairo_t* cr, const GlyphImage& glyph, double x, double y, double size,
               bool mirrored = false);

// A text font owned by one thread: each task that writes text makes its own.
class TextFont {
  public:
    explicit TextFont(const std::filesystem::path& file);
    ~TextFont();
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;
    // Adds `text` as a path, centred on (cx, cy) by its ink extents.
    void CentredPath(cairo_t* cr, std::string_view text, double cx, double cy, double size) const;

  private:
    cairo_font_face_t* cairoFace_ = nullptr;
};

}  // namespace content
