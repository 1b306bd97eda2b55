/*
 * Looks up animals and picture sizes in the recipe and draws an animal's cartoon, either as a
 * glyph with optional marks or as a constructed creature. DrawAnimal is the centre: AnimalInk runs
 * it on a scratch canvas to find where the ink lies, and DrawAnimalFitted uses that measurement to
 * run it again at the right scale and place. Missing animals, missing sizes, unknown mark shapes
 * and animals without ink end in exceptions.
 */
#include "tools/content/Studio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/content/Creatures.h"

namespace content {

// Without a "tint" the default Tint is returned; a partial one is completed with hue 0 and factors
// of 1. DrawAnimal also passes a shape here, to tint its head.
Tint TintOf(const Json& animal) {
    Tint tint;
    if (!animal.contains("tint")) return tint;
    const Json& t = animal["tint"];
    tint.hue = t.value("hue", 0.0);
    tint.saturation = t.value("saturation", 1.0);
    tint.lightness = t.value("lightness", 1.0);
    return tint;
}

// Returns the first match as a reference into this Studio's recipe, so it must not outlive the
// Studio or a change to `animals`.
const Json& Studio::Animal(const std::string& name) const {
    for (const Json& animal : animals["animals"])
        if (animal["name"] == name) return animal;
    throw std::runtime_error("the recipe has no animal " + name);
}

std::string Studio::BackgroundOf(const Json& animal) const {
    // The fallback argument is evaluated first, so an animal needs a string "category" even when
    // it names a background.
    return animal.value("background", animal["category"].get<std::string>());
}

std::filesystem::path Studio::File(const std::string& path, const char* extension) const {
    // The extension is appended as text and must bring its own dot; dots already in the path are
    // kept. The path should be relative, as an absolute one would replace root.
    return root / (path + extension);
}

namespace {

const Json& SizeOf(const Studio& studio, const std::string& kind) {
    const Json& sizes = studio.pictures["sizes"];
    // Checked first because operator[] on a const object must not be given a missing key.
    if (!sizes.contains(kind)) throw std::runtime_error("the recipe has no size for " + kind);
    return sizes[kind];
}

}  // namespace

int Studio::Width(const std::string& kind) const {
    const Json& size = SizeOf(*this, kind);
    return size.is_array() ? size[0].get<int>() : size.get<int>();
}

int Studio::Height(const std::string& kind) const {
    const Json& size = SizeOf(*this, kind);
    return size.is_array() ? size[1].get<int>() : size.get<int>();
}

namespace {

Colour MarkColour(const Json& mark) {
    return Colour::Parse(mark.value("colour", std::string("#1F2937")));
}

// One mark of the recipe, in the glyph's unit box: an ellipse (ears, a muzzle)
// or a set of stripes. "layer" says where it goes: "behind" the glyph, "over"
// it, or "on" it (only where the glyph already has ink, as stripes are).
void PaintMark(cairo_t* cr, const Json& mark) {
    const std::string layer = mark.value("layer", "on");
    // DEST_OVER paints beneath the existing ink and ATOP only where there is ink. Any layer name
    // other than "behind" and "over" counts as "on".
    cairo_set_operator(cr, layer == "behind" ? CAIRO_OPERATOR_DEST_OVER
                           : layer == "over" ? CAIRO_OPERATOR_OVER
                                             : CAIRO_OPERATOR_ATOP);
    const Colour colour = MarkColour(mark);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    const std::string shape = mark.value("shape", "ellipse");
    if (shape == "stripes") {
        // Parallel bands across the clip box, turned by "angle" degrees.
        const Json clip = mark.value("clip", Json::array({0, 0, 1, 1}));
        double x0 = clip[0], y0 = clip[1], x1 = clip[2], y1 = clip[3];
        double spacing = mark.value("spacing", 0.08), width = mark.value("width", 0.035);
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(cr);
        // The clip is set before this, so it stays upright while the bands turn about its centre.
        cairo_translate(cr, (x0 + x1) / 2, (y0 + y1) / 2);
        cairo_rotate(cr, mark.value("angle", 0.0) * M_PI / 180);
        // Bands span -1.5 to 1.5, more than the diagonal of the unit box, so they reach its
        // corners at any angle. The spacing must be above zero or the loop would not end.
        for (double u = -1.5; u <= 1.5; u += spacing) {
            // Slightly wavy bands read as painted stripes, not as a grid.
            cairo_move_to(cr, u - width / 2, -1.5);
            cairo_curve_to(cr, u - width / 2 + 0.03, -0.5, u - width / 2 - 0.03, 0.5, u - width / 2,
                           1.5);
            cairo_line_to(cr, u + width / 2, 1.5);
            // The bends mirror the left edge's on the way back up, so the band keeps its width.
            cairo_curve_to(cr, u + width / 2 - 0.03, 0.5, u + width / 2 + 0.03, -0.5, u + width / 2,
                           -1.5);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (shape == "ellipse") {
        const Json at = mark.at("at"), radii = mark.at("radii");
        cairo_save(cr);
        cairo_translate(cr, at[0].get<double>(), at[1].get<double>());
        cairo_rotate(cr, mark.value("angle", 0.0) * M_PI / 180);
        Ellipse(cr, 0, 0, radii[0].get<double>(), radii[1].get<double>());
        // The path is already fixed in device space, so restoring before the fill does not move
        // the ellipse.
        cairo_restore(cr);
        cairo_fill(cr);
    } else {
        throw std::runtime_error("unknown mark shape " + shape);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

void DrawAnimal(const Studio& studio, const TextFont& font, cairo_t* cr, const Json& animal,
                double x, double y, double size, bool mirrored) {
    if (animal.contains("emoji")) {
        const GlyphImage& glyph =
            studio.emoji.Get(animal["emoji"].get<std::string>(), TintOf(animal));
        if (!animal.contains("marks")) return DrawGlyph(cr, glyph, x, y, size, mirrored);
        // The marks are painted with the glyph on a group of their own, so
        // that "on" and "behind" refer to the glyph alone.
        cairo_push_group(cr);
        DrawGlyph(cr, glyph, x, y, size, mirrored);
        cairo_save(cr);
        // Mirroring starts from the right edge with a negative x scale: a mark at 0.2 lands at x +
        // 0.8 size, in step with the mirrored glyph.
        cairo_translate(cr, mirrored ? x + size : x, y);
        cairo_scale(cr, mirrored ? -size : size, size);
        for (const Json& mark : animal["marks"]) PaintMark(cr, mark);
        cairo_restore(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        return;
    }
    const Json shape = animal.value("shape", Json::object());
    const GlyphImage* head =
        shape.contains("head") ? &studio.emoji.Get(shape["head"].get<std::string>(), TintOf(shape))
                               : nullptr;
    cairo_save(cr);
    if (mirrored) {
        // Flips about the middle of the box: with x = 100 and size = 50, 100 becomes 150 and 150
        // becomes 100.
        cairo_translate(cr, x * 2 + size, 0);
        cairo_scale(cr, -1, 1);
    }
    DrawCreature(cr, shape, animal["name"].get<std::string>(), font, head, x, y, size);
    cairo_restore(cr);
}

// Measures by drawing at 400 pixels and dividing: ink from 100 to 300 gives 0.25 to 0.75. Ink
// outside the box falls off the probe and is not counted.
UnitBox AnimalInk(const Studio& studio, const TextFont& font, const Json& animal, bool mirrored) {
    constexpr int kProbe = 400;
    Canvas probe(kProbe, kProbe);
    DrawAnimal(studio, font, probe.cr(), animal, 0, 0, kProbe, mirrored);
    PixelBounds ink = probe.InkBounds(24);
    if (ink.Empty()) throw std::runtime_error(animal["name"].get<std::string>() + " draws nothing");
    return {ink.x0 / double(kProbe), ink.y0 / double(kProbe), ink.x1 / double(kProbe),
            ink.y1 / double(kProbe)};
}

void DrawAnimalFitted(const Studio& studio, const TextFont& font, cairo_t* cr, const Json& animal,
                      double x, double y, double w, double h, bool mirrored) {
    UnitBox ink = AnimalInk(studio, font, animal, mirrored);
    // The smaller ratio keeps the proportions. For ink from 0.25 to 0.75 on both axes and a 200 x
    // 100 box, the scale is 200 and the ink 100 x 100, with 50 free on either side.
    double scale = std::min(w / ink.Width(), h / ink.Height());
    DrawAnimal(studio, font, cr, animal, x + (w - ink.Width() * scale) / 2 - ink.x0 * scale,
               y + (h - ink.Height() * scale) / 2 - ink.y0 * scale, scale, mirrored);
}

void WithShadow(const Canvas& canvas, const std::function<void(cairo_t*)>& paint, double dx,
                double dy, int blur, double opacity) {
    // The layer is as large as the canvas, so `paint` uses canvas coordinates. The shadow goes
    // down before the layer, or it would darken the picture itself.
    Canvas layer(canvas.width(), canvas.height());
    paint(layer.cr());
    canvas.DrawShadow(layer, dx, dy, blur, {0.1, 0.08, 0.2, opacity});
    canvas.Draw(layer, 0, 0);
}

void Card(cairo_t* cr, double x, double y, double w, double h, double radius,
          const Colour& colour) {
    RoundedRect(cr, x, y, w, h, radius);
    FillVerticalGradient(cr, y, y + h, colour.Lighter(0.45), colour, true);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The rim is 2.5% of the width but at least 2 units: 10 for a width of 400, 2 for 60. The
    // stroke is centred on the outline, so half of it lies outside the box.
    cairo_set_line_width(cr, std::max(2.0, w * 0.025));
    cairo_stroke(cr);
}

}  // namespace content
