#include "tools/content/AnimalPictures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace content {

namespace {

// The layouts are made for a 1920 x 1080 screen; a view picture, shown at
// the size the layout gives it, shows its animal at least this tall.
constexpr double kScreenHeight = 1080;
constexpr double kLeastStanding = kScreenHeight / 3;

Colour CategoryColour(const Studio& studio, const Json& animal) {
    return Colour::Parse(
        studio.animals["categories"][animal["category"].get<std::string>()]["colour"]
            .get<std::string>());
}

// Something of the habitat beside the animal, in the unit box's coordinates.
struct Prop {
    const GlyphImage* glyph;
    double x, y, size;
};

// Paints a picture held in memory at (x, y), `scale` times its size.
void PaintPixels(cairo_t* cr, const PixelImage& image, double x, double y, double scale) {
    std::vector<std::uint32_t> copy = image.pixels;
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(copy.data()), CAIRO_FORMAT_ARGB32, image.width,
        image.height, image.width * 4);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

}  // namespace

void CataloguePicture(const Studio& studio, const TextFont& font, const Json& animal) {
    const int size = studio.Width("catalogue");
    Canvas canvas(size, size);
    const double margin = size * 0.05, card = size - 2 * margin, pad = card * 0.09;
    WithShadow(
        canvas,
        [&](cairo_t* cr) {
            Card(cr, margin, margin * 0.8, card, card, card * 0.16, CategoryColour(studio, animal));
        },
        0, size * 0.016, std::max(1, size / 50), 0.35);
    WithShadow(
        canvas,
        [&](cairo_t* cr) {
            DrawAnimalFitted(studio, font, cr, animal, margin + pad, margin * 0.8 + pad,
                             card - 2 * pad, card - 2 * pad);
        },
        0, size * 0.02, std::max(1, size / 60), 0.35);
    std::string name = animal.value("prefix", "") + animal["name"].get<std::string>();
    if (animal.contains("background")) {
        name += '_';
        name += animal["background"].get<std::string>();
    }
    std::string path = "Images/Animals/Cartoons/Catalog/";
    path += animal["category"].get<std::string>();
    path += "/" + name;
    canvas.SavePng(studio.File(path));
    if (studio.review) studio.review->Add(animal["name"], 0, canvas);
}

void ViewPicture(const Studio& studio, const TextFont& font, const Json& animal,
                 std::size_t index) {
    const std::string name = animal["name"].get<std::string>();
    const std::string suffix = animal["views"][index].get<std::string>();
    const std::string category = animal["category"].get<std::string>();
    const bool mirrored = index == 1;
    const int boxWidth = studio.Width("view"), boxHeight = studio.Height("view");
    const int margin = std::max(4, boxHeight / 60);
    const UnitBox body = AnimalInk(studio, font, animal, mirrored);
    // Swimmers and fliers have no floor under them.
    const bool grounded = category != "Sea" && suffix.find("[Top]") == std::string::npos &&
                          animal.value("ground", true);
    // The widest the picture may grow (in units) before the animal, fitted
    // into the box, would stand below a third of the screen.
    const double widest =
        (boxWidth - 2.0 * margin) * body.Height() / (kLeastStanding + 2.0 * margin);
    std::optional<Prop> prop;
    if (index > 0) {
        // Beside the animal, never behind it, where it could read as part of it.
        const Json& props = studio.animals["categories"][category]["props"];
        const Json& entry = props[(index - 1) % props.size()];
        const double gap = 0.05 * body.Height();
        const double size = std::min(0.5 * body.Height(), widest - body.Width() - gap);
        if (size >= 0.16 * body.Height())
            prop = Prop{&studio.emoji.Get(entry["emoji"].get<std::string>()),
                        index == 1 ? body.x0 - gap - size : body.x1 + gap,
                        entry.value("high", false) ? body.y0 : body.y1 - size, size};
    }
    // The whole picture with the animal's unit box at (ox, oy), `scale` pixels a unit.
    auto paint = [&](const Canvas& canvas, double ox, double oy, double scale) {
        cairo_t* cr = canvas.cr();
        if (grounded) {
            Ellipse(cr, ox + (body.x0 + body.x1) / 2 * scale, oy + (body.y1 - 0.012) * scale,
                    body.Width() * 0.42 * scale, 0.035 * scale);
            cairo_set_source_rgba(cr, 0.1, 0.08, 0.2, 0.2);
            cairo_fill(cr);
        }
        WithShadow(
            canvas,
            [&](cairo_t* layer) {
                DrawAnimal(studio, font, layer, animal, ox, oy, scale, mirrored);
            },
            0, 0.012 * scale, std::max(1, int(0.012 * scale)), 0.3);
        if (prop)
            WithShadow(
                canvas,
                [&](cairo_t* layer) {
                    DrawGlyph(layer, *prop->glyph, ox + prop->x * scale, oy + prop->y * scale,
                              prop->size * scale);
                },
                0, 0.008 * scale, std::max(1, int(0.008 * scale)), 0.3);
    };
    // Drawn once small, with a unit of room round the box, to see where the
    // ink goes; then again, cropped to it and as large as the box allows.
    constexpr double kProbe = 200;
    Canvas probe(int(kProbe) * 3, int(kProbe) * 3);
    paint(probe, kProbe, kProbe, kProbe);
    const PixelBounds ink = probe.InkBounds();
    const UnitBox all{(ink.x0 - kProbe) / kProbe, (ink.y0 - kProbe) / kProbe,
                      (ink.x1 - kProbe) / kProbe, (ink.y1 - kProbe) / kProbe};
    const double scale = std::min((boxWidth - 2.0 * margin) / all.Width(),
                                  (boxHeight - 2.0 * margin) / all.Height());
    // Rounded up to whole pixels, but never past the box.
    Canvas canvas(std::min(boxWidth, int(std::ceil(all.Width() * scale)) + 2 * margin),
                  std::min(boxHeight, int(std::ceil(all.Height() * scale)) + 2 * margin));
    paint(canvas, margin - all.x0 * scale, margin - all.y0 * scale, scale);
    // The layout fits the picture into its box, keeping the aspect.
    const double shown =
        std::min({1.0, double(boxWidth) / canvas.width(), double(boxHeight) / canvas.height()});
    const double standing = body.Height() * scale * shown;
    const std::string file = name + (index > 0 ? std::to_string(index + 1) : "") + suffix;
    if (standing < kLeastStanding)
        throw std::runtime_error("the view picture " + file + " shows the animal " +
                                 std::to_string(int(standing)) +
                                 " px tall, below a third of the screen");
    canvas.SavePng(studio.File("Images/Animals/Cartoons/View/" + name + "/" + file));
    if (studio.review) studio.review->Add(name, int(index) + 1, canvas);
}

void Review::Add(const std::string& animal, int slot, const Canvas& picture) {
    // Kept at the sheet's scale: a third of the size.
    Entry entry{picture.Thumbnail(std::max(picture.width(), picture.height()) / 3), picture.width(),
                picture.height()};
    std::lock_guard<std::mutex> hold(lock_);
    pictures_[animal][slot] = std::move(entry);
}

void Review::Write(const Studio& studio, const std::filesystem::path& file) const {
    std::lock_guard<std::mutex> hold(lock_);
    // Each view picture in a box a third of its layout box, placed as the
    // layout places it, with a line a third of the screen above its feet.
    const double scale = 1.0 / 3;
    const double boxWidth = studio.Width("view") * scale, boxHeight = studio.Height("view") * scale;
    const double pad = 14, label = 40;
    const double cellWidth = pad + boxHeight + 3 * (pad + boxWidth) + pad;
    const double cellHeight = label + boxHeight + pad;
    const int columns = 3;
    const Json& animals = studio.animals["animals"];
    const int rows = int((animals.size() + columns - 1) / columns);
    Canvas sheet(int(cellWidth) * columns, int(cellHeight) * rows);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    cairo_paint(cr);
    TextFont font(studio.textFont);
    for (std::size_t i = 0; i < animals.size(); ++i) {
        const std::string name = animals[i]["name"].get<std::string>();
        const double x = double(i % columns) * int(cellWidth),
                     y = double(i / columns) * int(cellHeight);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
        std::string caption = std::to_string(i + 1) + ". " + name + " (" +
                              animals[i]["category"].get<std::string>() + ")";
        font.CentredPath(cr, caption, x + cellWidth / 2, y + label / 2, 24);
        cairo_fill(cr);
        auto found = pictures_.find(name);
        if (found == pictures_.end()) continue;
        for (const auto& [slot, entry] : found->second) {
            const PixelImage& picture = entry.image;
            if (slot == 0) {
                PaintPixels(cr, picture, x + pad, y + label,
                            boxHeight / std::max(picture.width, picture.height));
                continue;
            }
            const double bx = x + pad + boxHeight + (slot - 1) * (pad + boxWidth) + pad,
                         by = y + label;
            cairo_rectangle(cr, bx, by, boxWidth, boxHeight);
            cairo_set_source_rgb(cr, 0.78, 0.88, 0.96);
            cairo_fill(cr);
            const double fit = std::min({1.0, studio.Width("view") / double(entry.width),
                                         studio.Height("view") / double(entry.height)}) *
                               scale;
            const double w = entry.width * fit, h = entry.height * fit;
            const double px = bx + (boxWidth - w) / 2, py = by + (boxHeight - h) / 2;
            PaintPixels(cr, picture, px, py, w / picture.width);
            cairo_move_to(cr, bx, py + h - kLeastStanding * scale);
            cairo_line_to(cr, bx + boxWidth, py + h - kLeastStanding * scale);
            cairo_set_source_rgba(cr, 0.9, 0.3, 0.1, 0.8);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    sheet.SavePng(file);
}

}  // namespace content
