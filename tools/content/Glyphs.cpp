/*
 * Turns emoji and text into shapes on a cairo canvas. EmojiFont decodes glyphs through FreeType
 * into 32-bit pixel images, tints them on the way and keeps them in a map, from which Get hands
 * them out for DrawGlyph to scale into a box. Load changes both the map and the shared FreeType
 * face, so it has to come before Get and must not run beside it. TextFont wraps a FreeType face in
 * a cairo one and ties its lifetime to cairo's reference count.
 */
#include "tools/content/Glyphs.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace content {

// Takes the length from the lead byte, then six bits from each continuation byte. E2 82 AC has
// length 3, starts as 2 and grows to 0x82, then 0x20AC.
char32_t FirstCodePoint(std::string_view utf8) {
    if (utf8.empty()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    unsigned char lead = byte(0);
    size_t length = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 0;
    // A stray continuation byte or a character cut short gives 0 instead of reading past the end.
    if (length == 0 || utf8.size() < length) return 0;
    if (length == 1) return lead;
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = value << 6 | (byte(i) & 0x3F);
    }
    return value;
}

namespace {

// Hue, saturation and lightness adjustment of one straight (not
// premultiplied) colour, all channels 0..1.
void AdjustColour(double& r, double& g, double& b, const Tint& tint) {
    double high = std::max({r, g, b}), low = std::min({r, g, b});
    double l = (high + low) / 2, h = 0, s = 0;
    double d = high - low;
    // Greys skip this and keep saturation 0, so no tint can give them a hue; only lightness
    // changes them.
    if (d > 1e-9) {
        s = l > 0.5 ? d / (2 - high - low) : d / (high + low);
        if (high == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (high == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
    }
    // Adding 1 before the remainder keeps the hue in 0..1 for negative turns down to -360 degrees.
    h = std::fmod(h + tint.hue / 360.0 + 1.0, 1.0);
    s = std::clamp(s * tint.saturation, 0.0, 1.0);
    l = std::clamp(l * tint.lightness, 0.0, 1.0);
    auto channel = [](double p, double q, double t) {
        t = std::fmod(t + 1.0, 1.0);
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    if (s < 1e-9) {
        r = g = b = l;
        return;
    }
    // Back to RGB: pure red turned by 120 degrees has h = 1/3, s = 1, l = 0.5, so q = 1 and p = 0,
    // which gives green.
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    r = channel(p, q, h + 1.0 / 3);
    g = channel(p, q, h);
    b = channel(p, q, h - 1.0 / 3);
}

}  // namespace

EmojiFont::EmojiFont(const std::filesystem::path& file) {
    if (FT_Init_FreeType(&library_) || FT_New_Face(library_, file.c_str(), 0, &face_))
        throw std::runtime_error("cannot open the emoji font " + file.string());
    // Fonts made of bitmaps come in fixed sizes, and one must be selected before a glyph can load;
    // the first is taken.
    if (face_->num_fixed_sizes > 0) FT_Select_Size(face_, 0);
}

EmojiFont::~EmojiFont() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

// Glyph index 0 is FreeType's "missing" glyph. A true result does not promise a colour bitmap, so
// Load can still throw.
bool EmojiFont::Has(std::string_view emoji) const {
    return FT_Get_Char_Index(face_, FT_ULong(FirstCodePoint(emoji))) != 0;
}

// Only the first code point counts. U+1F426 without a tint becomes "1f426/0/1/1"; hex affects the
// integer alone.
std::string EmojiFont::Key(std::string_view emoji, const Tint& tint) {
    std::ostringstream key;
    key << std::hex << std::uint32_t(FirstCodePoint(emoji)) << '/' << tint.hue << '/'
        << tint.saturation << '/' << tint.lightness;
    return key.str();
}

void EmojiFont::Load(std::string_view emoji, const Tint& tint) {
    std::string key = Key(emoji, tint);
    if (glyphs_.count(key)) return;
    FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(FirstCodePoint(emoji)));
    if (!index || FT_Load_Glyph(face_, index, FT_LOAD_COLOR) ||
        face_->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
        throw std::runtime_error("the emoji font has no colour glyph for " + std::string(emoji));
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    GlyphImage image;
    image.width = int(bitmap.width);
    image.height = int(bitmap.rows);
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        // The pitch is signed and may exceed the row's width, so rows are found through it and not
        // through the width.
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < image.width; ++x) {
            // FreeType's colour bitmaps are premultiplied BGRA, as cairo wants.
            const unsigned char* p = row + x * 4;
            std::uint32_t a = p[3];
            std::uint32_t r = p[2], g = p[1], b = p[0];
            // AdjustColour wants straight colour, so alpha is divided out and multiplied back
            // afterwards. Alpha 0 is skipped to avoid dividing by zero.
            if (!tint.IsIdentity() && a > 0) {
                double rr = r / double(a), gg = g / double(a), bb = b / double(a);
                AdjustColour(rr, gg, bb, tint);
                r = std::uint32_t(std::lround(rr * a));
                g = std::uint32_t(std::lround(gg * a));
                b = std::uint32_t(std::lround(bb * a));
            }
            image.pixels[size_t(y) * size_t(image.width) + size_t(x)] =
                a << 24 | r << 16 | g << 8 | b;
        }
    }
    glyphs_.emplace(std::move(key), std::move(image));
}

// A pure lookup that leaves FreeType alone. The tint must match the one given to Load; the
// reference survives later loads, since map nodes do not move.
const GlyphImage& EmojiFont::Get(std::string_view emoji, const Tint& tint) const {
    auto found = glyphs_.find(Key(emoji, tint));
    if (found == glyphs_.end()) throw std::runtime_error("emoji not loaded: " + std::string(emoji));
    return found->second;
}

void DrawGlyph(cairo_t* cr, const GlyphImage& glyph, double x, double y, double size,
               bool mirrored) {
    // A private surface per call: cairo surfaces are not shared across threads.
    std::vector<std::uint32_t> copy = glyph.pixels;
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(copy.data()), CAIRO_FORMAT_ARGB32, glyph.width,
        glyph.height, glyph.width * 4);
    // The longer side fills the box: a 136 by 128 glyph at size 68 is halved to 68 by 64.
    double scale = size / std::max(glyph.width, glyph.height);
    cairo_save(cr);
    cairo_translate(cr, x + size / 2, y + size / 2);
    cairo_scale(cr, mirrored ? -scale : scale, scale);
    cairo_translate(cr, -glyph.width / 2.0, -glyph.height / 2.0);
    cairo_set_source_surface(cr, source, 0, 0);
    // Bilinear when enlarging: the glyphs are small bitmaps, and the best
    // filter turns to square pixels at the sizes the animals are drawn.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Repeating the edge pixels keeps the filter from blending the border with transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, glyph.width, glyph.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

namespace {

// The FreeType objects behind a cairo font face; cairo may keep the face in
// its caches after its last user lets go, so they are freed only when cairo
// destroys it.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Only the address of this key matters to cairo, not its contents.
const cairo_user_data_key_t kFreeTypeFaceKey{};

void DestroyFreeTypeFace(void* data) {
    auto* owned = static_cast<FreeTypeFace*>(data);
    FT_Done_Face(owned->face);
    FT_Done_FreeType(owned->library);
    delete owned;
}

}  // namespace

TextFont::TextFont(const std::filesystem::path& file) {
    auto owned = std::make_unique<FreeTypeFace>();
    if (FT_Init_FreeType(&owned->library)) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(owned->library, file.c_str(), 0, &owned->face)) {
        // FreeTypeFace has no destructor, so a failed open must release the library by hand.
        FT_Done_FreeType(owned->library);
        throw std::runtime_error("cannot open the font " + file.string());
    }
    cairoFace_ = cairo_ft_font_face_create_for_ft_face(owned->face, 0);
    // From here cairo owns the FreeType objects and calls DestroyFreeTypeFace with them.
    cairo_font_face_set_user_data(cairoFace_, &kFreeTypeFaceKey, owned.release(),
                                  &DestroyFreeTypeFace);
}

TextFont::~TextFont() {
    cairo_font_face_destroy(cairoFace_);
}

void TextFont::CentredPath(cairo_t* cr, std::string_view text, double cx, double cy,
                           double size) const {
    std::string owned(text);
    cairo_set_font_face(cr, cairoFace_);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, owned.c_str(), &extents);
    // The bearings lead from the text's origin to its ink. With cx 50, width 20 and x bearing 2
    // the origin is 38 and the ink spans 40 to 60.
    cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing,
                  cy - extents.height / 2 - extents.y_bearing);
    cairo_text_path(cr, owned.c_str());
}

}  // namespace content
