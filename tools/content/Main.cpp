// The picture half of the app's demo content. Reads the recipe
// (animals.json, pictures.json) and writes every picture the app and its
// layouts name into the content root: the cartoons of the catalogue and
// the animal panels with their information texts, photographs, habitat
// backgrounds, letters, menu pictures and game pictures.
//
//   make-pictures RECIPE_DIR CONTENT_ROOT EMOJI_FONT TEXT_FONT [JOBS]
//
// Every picture is its own task, seeded by its path, so the output is the
// same whatever the number of workers.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/content/Canvas.h"
#include "tools/content/Creatures.h"
#include "tools/content/Glyphs.h"
#include "tools/content/Scenery.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Tint TintOf(const Json& animal) {
    Tint tint;
    if (!animal.contains("tint")) return tint;
    const Json& t = animal["tint"];
    tint.hue = t.value("hue", 0.0);
    tint.saturation = t.value("saturation", 1.0);
    tint.lightness = t.value("lightness", 1.0);
    return tint;
}

// What every task reads: the recipe, the fonts and the output root.
struct Studio {
    Json animals;
    Json pictures;
    const EmojiFont& emoji;
    fs::path textFont;
    fs::path root;

    const Json& Animal(const std::string& name) const {
        for (const Json& animal : animals["animals"])
            if (animal["name"] == name) return animal;
        throw std::runtime_error("the recipe has no animal " + name);
    }
    std::string BackgroundOf(const Json& animal) const {
        return animal.value("background", animal["category"].get<std::string>());
    }
    fs::path File(const std::string& path) const { return root / (path + ".png"); }
};

// The animal's cartoon in the box (x, y, size, size).
void DrawAnimal(const Studio& studio, const TextFont& font, cairo_t* cr, const Json& animal,
                double x, double y, double size, bool mirrored = false) {
    if (animal.contains("emoji")) {
        DrawGlyph(cr, studio.emoji.Get(animal["emoji"].get<std::string>(), TintOf(animal)), x, y,
                  size, mirrored);
        return;
    }
    cairo_save(cr);
    if (mirrored) {
        cairo_translate(cr, x * 2 + size, 0);
        cairo_scale(cr, -1, 1);
    }
    DrawCreature(cr, animal.value("shape", Json::object()), animal["name"].get<std::string>(),
                 font, x, y, size);
    cairo_restore(cr);
}

// Draws `paint` on its own layer and puts it on `canvas` over a soft shadow.
void WithShadow(const Canvas& canvas, const std::function<void(cairo_t*)>& paint, double dx,
                double dy, int blur, double opacity) {
    Canvas layer(canvas.width(), canvas.height());
    paint(layer.cr());
    canvas.DrawShadow(layer, dx, dy, blur, {0.1, 0.08, 0.2, opacity});
    canvas.Draw(layer, 0, 0);
}

// A bright colour of the given hue (degrees).
Colour FromHue(double hue) {
    double h6 = hue / 60, chroma = 0.8;
    double second = chroma * (1 - std::fabs(std::fmod(h6, 2) - 1));
    const double sectors[6][3] = {{chroma, second, 0}, {second, chroma, 0}, {0, chroma, second},
                                  {0, second, chroma}, {second, 0, chroma}, {chroma, 0, second}};
    const double* rgb = sectors[int(h6) % 6];
    return {rgb[0] + 0.15, rgb[1] + 0.15, rgb[2] + 0.15, 1};
}

void Card(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& colour) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
    Colour top = colour.Lighter(0.45), bottom = colour;
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    RoundedRect(cr, x, y, w, h, radius);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, std::max(6.0, w * 0.025));
    cairo_stroke(cr);
}

Colour CategoryColour(const Studio& studio, const Json& animal) {
    return Colour::Parse(
        studio.animals["categories"][animal["category"].get<std::string>()]["colour"]
            .get<std::string>());
}

void CataloguePicture(const Studio& studio, const TextFont& font, const Json& animal) {
    Canvas canvas(512, 512);
    WithShadow(canvas, [&](cairo_t* cr) { Card(cr, 28, 24, 456, 456, 72, CategoryColour(studio, animal)); }, 0, 8, 10, 0.35);
    WithShadow(canvas, [&](cairo_t* cr) { DrawAnimal(studio, font, cr, animal, 76, 68, 360); }, 0, 10, 8, 0.35);
    std::string name = animal.value("prefix", "") + animal["name"].get<std::string>();
    if (animal.contains("background")) name += "_" + animal["background"].get<std::string>();
    canvas.SavePng(studio.File("Images/Animals/Cartoons/Catalog/" +
                               animal["category"].get<std::string>() + "/" + name));
}

void ViewPicture(const Studio& studio, const TextFont& font, const Json& animal, size_t index) {
    const std::string name = animal["name"].get<std::string>();
    const std::string suffix = animal["views"][index].get<std::string>();
    const Json& props = studio.animals["categories"][animal["category"].get<std::string>()]["props"];
    Canvas canvas(768, 768);
    cairo_t* cr = canvas.cr();
    // A soft ground shadow, then the animal; later pictures turn it round and
    // give it something of its habitat to play with.
    Ellipse(cr, 384, 700, 250, 38);
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.2, 0.18);
    cairo_fill(cr);
    double size = index == 2 ? 540 : 600;
    WithShadow(canvas, [&](cairo_t* layer) { DrawAnimal(studio, font, layer, animal, 384 - size / 2, 690 - size, size, index == 1); }, 0, 12, 10, 0.3);
    if (index > 0) {
        const std::string& prop = props[(index - 1) % props.size()].get_ref<const std::string&>();
        double px = index == 1 ? 40 : 560, py = index == 1 ? 520 : 40;
        WithShadow(canvas, [&](cairo_t* layer) { DrawGlyph(layer, studio.emoji.Get(prop), px, py, 170); }, 0, 6, 5, 0.3);
    }
    std::string file = name + (index > 0 ? std::to_string(index + 1) : "") + suffix;
    canvas.SavePng(studio.File("Images/Animals/Cartoons/View/" + name + "/" + file));
}

void InfoText(const Studio& studio, const Json& animal) {
    const std::string name = animal["name"].get<std::string>();
    fs::path file = studio.root / "Images/Animals/Cartoons/View" / name / "Info.txt";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << animal["info"].get<std::string>() << "\n";
}

// Turns a rendered scene into an old printed photograph: softened, faded
// towards warm tones, darker at the corners, grainy, in a white border.
void AgePhotograph(Canvas& canvas, const std::string& seed) {
    canvas.Blur(1);
    cairo_surface_flush(canvas.surface());
    Random random(seed);
    const int w = canvas.width(), h = canvas.height();
    std::vector<int> grain(size_t((w + 1) / 2) * size_t((h + 1) / 2));
    for (int& g : grain) g = int(random.Uniform(-9, 9));
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = canvas.Row(y);
        for (int x = 0; x < w; ++x) {
            double r = (row[x] >> 16 & 255) / 255.0, g = (row[x] >> 8 & 255) / 255.0,
                   b = (row[x] & 255) / 255.0;
            double grey = r * 0.3 + g * 0.59 + b * 0.11;
            r = r * 0.55 + grey * 0.45 + 0.04;
            g = g * 0.55 + grey * 0.45 + 0.01;
            b = b * 0.55 + grey * 0.45 - 0.04;
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            double vignette = 1 - 0.38 * std::pow(std::min(1.0, (dx * dx + dy * dy) / 2), 1.2);
            // Posterised a little, as a painted print, which also keeps the file small.
            int noise = grain[size_t(y / 2) * size_t((w + 1) / 2) + size_t(x / 2)];
            auto channel = [&](double c) {
                int value = int(std::lround(std::clamp(c * vignette, 0.0, 1.0) * 255)) + noise;
                value = std::clamp(value, 0, 255) / 6 * 6;
                return std::uint32_t(value);
            };
            row[x] = 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    cairo_surface_mark_dirty(canvas.surface());
    cairo_t* cr = canvas.cr();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, 30, 30, w - 60, h - 60);
    cairo_set_source_rgb(cr, 0.98, 0.97, 0.93);
    cairo_fill(cr);
    cairo_rectangle(cr, 30.5, 30.5, w - 61, h - 61);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The animal standing in its habitat, w x h.
void HabitatScene(const Studio& studio, const TextFont& font, const Canvas& canvas, const Json& animal,
                  double animalSize) {
    const std::string background = studio.BackgroundOf(animal);
    DrawScenery(canvas.cr(), studio.pictures["backgrounds"][background], background, canvas.width(),
                canvas.height());
    double x = (canvas.width() - animalSize) / 2, y = canvas.height() * 0.95 - animalSize;
    Ellipse(canvas.cr(), canvas.width() / 2.0, canvas.height() * 0.93, animalSize * 0.38, animalSize * 0.06);
    cairo_set_source_rgba(canvas.cr(), 0.1, 0.08, 0.2, 0.25);
    cairo_fill(canvas.cr());
    WithShadow(canvas, [&](cairo_t* cr) { DrawAnimal(studio, font, cr, animal, x, y, animalSize); }, 0, 10, 8, 0.3);
}

void Photograph(const Studio& studio, const TextFont& font, const Json& animal) {
    const std::string name = animal["name"].get<std::string>();
    Canvas canvas(1024, 768);
    HabitatScene(studio, font, canvas, animal, 560);
    AgePhotograph(canvas, name);
    canvas.SavePng(studio.File("Images/Animals/Photograph/" + name + "/" + name));
}

void Background(const Studio& studio, const std::string& name) {
    Canvas canvas(1920, 1080);
    DrawScenery(canvas.cr(), studio.pictures["backgrounds"][name], name, 1920, 1080);
    canvas.SavePng(studio.File("Images/Animals/Backgrounds/" + name));
}

void LetterPicture(const Studio& studio, const TextFont& font, int number) {
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    std::string letter(1, char('A' + number - 1));
    // Neighbouring letters get colours far apart on the colour wheel.
    Colour colour = FromHue(std::fmod(number * 360.0 / 26 * 7, 360.0));
    WithShadow(canvas, [&](cairo_t* layer) {
        font.CentredPath(layer, letter, 128, 128, 230);
        cairo_set_line_join(layer, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(layer, 0.2, 0.15, 0.25);
        cairo_set_line_width(layer, 26);
        cairo_stroke_preserve(layer);
        cairo_set_source_rgb(layer, 1, 1, 1);
        cairo_set_line_width(layer, 14);
        cairo_stroke_preserve(layer);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 40, 0, 216);
        Colour top = colour.Lighter(0.35);
        cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(gradient, 1, colour.r, colour.g, colour.b);
        cairo_set_source(layer, gradient);
        cairo_fill(layer);
        cairo_pattern_destroy(gradient);
    }, 0, 6, 4, 0.35);
    char file[32];
    std::snprintf(file, sizeof file, "Images/Search/Letter_%02d", number);
    canvas.SavePng(studio.File(file));
}
