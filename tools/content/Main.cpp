// The picture half of the app's demo content. Reads the recipe
// (animals.json, pictures.json) and writes every picture the app and its
// layouts name into the content root: the cartoons of the catalogue and
// the animal panels with their information texts, photographs, habitat
// backgrounds, letters, menu pictures and game pictures.
//
//   make-pictures RECIPE_DIR CONTENT_ROOT EMOJI_FONT TEXT_FONT [JOBS [REVIEW_SHEET]]
//
// Every picture is its own task, seeded by its path, so the output is the
// same whatever the number of workers. With REVIEW_SHEET, the catalogue and
// view pictures of every animal are also put on one labelled sheet there.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/content/AnimalPictures.h"
#include "tools/content/Canvas.h"
#include "tools/content/Glyphs.h"
#include "tools/content/Icons.h"
#include "tools/content/Photographs.h"
#include "tools/content/Scenery.h"
#include "tools/content/Studio.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// A bright colour of the given hue (degrees).
Colour FromHue(double hue) {
    // The colour wheel is cut into six sectors of 60 degrees: one channel is full, one is zero and
    // the third rises or falls within the sector. Hue 137.5 gives h6 = 2.29 and second = 0.23, so
    // sector 2 yields (0, 0.8, 0.23), and the 0.15 added below makes it (0.15, 0.95, 0.38). Every
    // channel therefore stays between 0.15 and 0.95.
    double h6 = hue / 60, chroma = 0.8;
    double second = chroma * (1 - std::fabs(std::fmod(h6, 2) - 1));
    const double sectors[6][3] = {{chroma, second, 0}, {second, chroma, 0}, {0, chroma, second},
                                  {0, second, chroma}, {second, 0, chroma}, {chroma, 0, second}};
    // The remainder brings a hue of 360 or more back to the first sectors, but a negative hue
    // would index before the table, so callers must pass zero or more.
    const double* rgb = sectors[int(h6) % 6];
    return {rgb[0] + 0.15, rgb[1] + 0.15, rgb[2] + 0.15, 1};
}

void InfoText(const Studio& studio, const Json& animal) {
    const std::string name = animal["name"].get<std::string>();
    fs::path file = studio.root / "Images/Animals/Cartoons/View" / name / "Info.txt";
    // An existing folder is no error here, so the program can run again into the same content
    // root.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << animal["info"].get<std::string>() << "\n";
}

// Turns a rendered scene into an old printed photograph: faded towards warm
// tones, darker at the corners, grainy, in a white border.
void AgePhotograph(Canvas& canvas, const std::string& seed) {
    // The pixels are read and written directly below, so cairo must first finish its pending
    // drawing.
    cairo_surface_flush(canvas.surface());
    Random random(seed);
    const int w = canvas.width(), h = canvas.height();
    // There is one grain value for each 2 x 2 block, rounded up so that an odd width or height
    // still has a value for its last column or row. The values are drawn before the pixel loop
    // from a generator seeded by the caller, so the same seed gives the same grain. The cast cuts
    // towards zero, which makes 0 twice as likely as any other value.
    std::vector<int> grain(size_t((w + 1) / 2) * size_t((h + 1) / 2));
    for (int& g : grain) g = int(random.Uniform(-4, 4));
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = canvas.Row(y);
        for (int x = 0; x < w; ++x) {
            // Alpha is ignored here and written back as fully opaque, so the scene must already
            // cover the whole canvas.
            double r = (row[x] >> 16 & 255) / 255.0, g = (row[x] >> 8 & 255) / 255.0,
                   b = (row[x] & 255) / 255.0;
            // The grey value is taken before any channel changes, since all three are mixed with
            // it. Pure blue has grey 0.11 and becomes about (0.09, 0.06, 0.56): weaker, and
            // shifted towards red.
            double grey = r * 0.3 + g * 0.59 + b * 0.11;
            r = r * 0.55 + grey * 0.45 + 0.04;
            g = g * 0.55 + grey * 0.45 + 0.01;
            b = b * 0.55 + grey * 0.45 - 0.04;
            // Both distances run from -1 to 1 across the picture, so half the sum of their squares
            // is 0 in the centre and 1 in a corner. The factor is then 1 in the centre, about 0.83
            // in the middle of an edge and 0.62 in the corner.
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            double vignette = 1 - 0.38 * std::pow(std::min(1.0, (dx * dx + dy * dy) / 2), 1.2);
            // Fine grain in 2 x 2 dots: enough to read as film, little
            // enough that the JPEG stays small.
            int noise = grain[size_t(y / 2) * size_t((w + 1) / 2) + size_t(x / 2)];
            // The value is clamped again after the noise is added, because a result below 0 or
            // above 255 would spill into the neighbouring channel when it is shifted into the
            // pixel.
            auto channel = [&](double c) {
                int value = int(std::lround(std::clamp(c * vignette, 0.0, 1.0) * 255)) + noise;
                return std::uint32_t(std::clamp(value, 0, 255));
            };
            row[x] = 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    // Cairo has to be told that the pixels changed behind its back before it draws the border on
    // them.
    cairo_surface_mark_dirty(canvas.surface());
    cairo_t* cr = canvas.cr();
    // Under the even-odd rule the inner rectangle cuts a hole in the outer one, so only a band 30
    // pixels wide is filled. The winding rule would paint over the whole photograph, as both
    // rectangles run the same way round.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, 30, 30, w - 60, h - 60);
    cairo_set_source_rgb(cr, 0.98, 0.97, 0.93);
    cairo_fill(cr);
    cairo_rectangle(cr, 30.5, 30.5, w - 61, h - 61);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The context belongs to the caller's canvas, so the fill rule goes back to cairo's default.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The animal standing in its habitat, w x h.
void HabitatScene(const Studio& studio, const TextFont& font, const Canvas& canvas,
                  const Json& animal, double animalSize) {
    const std::string background = studio.BackgroundOf(animal);
    DrawScenery(canvas.cr(), studio.pictures["backgrounds"][background], background, canvas.width(),
                canvas.height());
    // The animal's square is centred, with its lower edge at 95% of the height. On 1024 x 768 with
    // size 560 that gives x = 232 and y = 169.6. The flat ellipse at 93% lies just above that edge
    // and is painted first, so the animal covers part of it and appears to stand on the ground.
    double x = (canvas.width() - animalSize) / 2, y = canvas.height() * 0.95 - animalSize;
    Ellipse(canvas.cr(), canvas.width() / 2.0, canvas.height() * 0.93, animalSize * 0.38,
            animalSize * 0.06);
    cairo_set_source_rgba(canvas.cr(), 0.1, 0.08, 0.2, 0.25);
    cairo_fill(canvas.cr());
    WithShadow(
        canvas, [&](cairo_t* cr) { DrawAnimal(studio, font, cr, animal, x, y, animalSize); }, 0, 10,
        8, 0.3);
}

void Photograph(const Studio& studio, const TextFont& font, const Json& animal) {
    const std::string name = animal["name"].get<std::string>();
    Canvas canvas(1024, 768);
    // Animals with a stamp get the cut-out on a blurred habitat, and the others the drawn scene
    // made to look old. The name serves as the seed in both cases, so the grain is the same on
    // every run.
    if (const StampPicture* stamp = studio.stamps.Find(name)) {
        const std::string background = studio.BackgroundOf(animal);
        // The scenery is handed over as a function because RealPhotograph must paint and blur it
        // before the cut-out goes on top.
        RealPhotograph(
            canvas, *stamp,
            [&](cairo_t* cr) {
                DrawScenery(cr, studio.pictures["backgrounds"][background], background,
                            canvas.width(), canvas.height());
            },
            name);
    } else {
        HabitatScene(studio, font, canvas, animal, 560);
        AgePhotograph(canvas, name);
    }
    // A photograph is grain and soft shades: JPEG keeps it at a tenth of the PNG.
    canvas.SaveJpeg(studio.File("Images/Animals/Photograph/" + name + "/" + name, ".jpg"), 85);
}

void Background(const Studio& studio, const std::string& name) {
    Canvas canvas(1920, 1080);
    DrawScenery(canvas.cr(), studio.pictures["backgrounds"][name], name, 1920, 1080);
    canvas.SavePng(studio.File("Images/Animals/Backgrounds/" + name));
}

void LetterPicture(const Studio& studio, const TextFont& font, int number) {
    Canvas canvas(256, 256);
    // The number must be from 1 to 26, as Plan passes it: 1 gives A and 26 gives Z.
    std::string letter(1, char('A' + number - 1));
    // Neighbouring letters get colours far apart on the colour wheel.
    Colour colour = FromHue(std::fmod(number * 137.5, 360.0));
    WithShadow(
        canvas,
        [&](cairo_t* layer) {
            // One path serves three passes, widest first. Half of each stroke lies outside the
            // outline, so the dark one reaches 13 pixels out and the white one 7, which leaves a
            // dark rim of 6 around the white. The gradient comes last and covers the inner halves
            // of both strokes.
            font.CentredPath(layer, letter, 128, 128, 230);
            cairo_set_line_join(layer, CAIRO_LINE_JOIN_ROUND);
            cairo_set_source_rgb(layer, 0.2, 0.15, 0.25);
            cairo_set_line_width(layer, 26);
            cairo_stroke_preserve(layer);
            cairo_set_source_rgb(layer, 1, 1, 1);
            cairo_set_line_width(layer, 14);
            cairo_stroke_preserve(layer);
            FillVerticalGradient(layer, 40, 216, colour.Lighter(0.35), colour);
        },
        0, 6, 4, 0.35);
    char file[32];
    std::snprintf(file, sizeof file, "Images/Search/Letter_%02d", number);
    canvas.SavePng(studio.File(file));
}

// The animal's shadow; for the animals of the shadow game's stages also the
// animal itself in the same place, so each matches its shadow exactly.
void ShadowPicture(const Studio& studio, const TextFont& font, const Json& animal, bool inStage) {
    const std::string name = animal["name"];
    Canvas canvas(300, 300);
    DrawAnimal(studio, font, canvas.cr(), animal, 10, 10, 280);
    // This save has to come before the silhouette, which recolours the same canvas in place.
    // Drawing only once is what makes the two pictures match.
    if (inStage) canvas.SavePng(studio.File("Images/Games/ShadowMatch/Animals/" + name));
    canvas.Silhouette({0.22, 0.2, 0.36, 0.92});
    canvas.SavePng(studio.File("Images/Games/ShadowMatch/" + name));
}

// A glyph alone on a transparent square, over a soft shadow.
void GlyphPicture(const Studio& studio, const std::string& emoji, int size,
                  const std::string& path) {
    Canvas canvas(size, size);
    WithShadow(
        canvas,
        [&](cairo_t* cr) {
            // The glyph sits a little above the middle, leaving more room below for the shadow. At
            // size 384 it is about 323 wide, with 23 pixels above it and 38 below.
            DrawGlyph(cr, studio.emoji.Get(emoji), size * 0.08, size * 0.06, size * 0.84);
        },
        0, size * 0.03, 6, 0.3);
    canvas.SavePng(studio.File(path));
}

// A speech bubble at (x, y) with a glyph inside.
void Bubble(const Studio& studio, cairo_t* cr, double x, double y, double size,
            const std::string& emoji) {
    // The ellipse and the tail form one path, so a single fill and a single stroke cover both. In
    // the feed game's call the tail's tip lands at (430, 230), inside the animal's square, which
    // starts at (40, 150) and is 460 wide.
    Ellipse(cr, x + size / 2, y + size / 2, size / 2, size * 0.42);
    cairo_move_to(cr, x + size * 0.25, y + size * 0.8);
    cairo_line_to(cr, x + size * 0.05, y + size * 1.05);
    cairo_line_to(cr, x + size * 0.45, y + size * 0.85);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.25);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    DrawGlyph(cr, studio.emoji.Get(emoji), x + size * 0.2, y + size * 0.14, size * 0.6);
}

// The feed game's animal before ("<Name> hungry": wishing for its food) and
// after it has eaten ("<Name> fed": with hearts).
void FeedAnimal(const Studio& studio, const TextFont& font, const Json& entry, bool fed) {
    const Json& animal = studio.Animal(entry["animal"].get<std::string>());
    Canvas canvas(640, 640);
    WithShadow(
        canvas, [&](cairo_t* cr) { DrawAnimal(studio, font, cr, animal, 40, 150, 460); }, 0, 10, 8,
        0.3);
    cairo_t* cr = canvas.cr();
    if (fed) {
        const double hearts[][3] = {{440, 60, 120}, {520, 200, 90}, {380, 10, 70}};
        for (auto& heart : hearts)
            DrawGlyph(cr, studio.emoji.Get("💖"), heart[0], heart[1], heart[2]);
    } else {
        // The first food of the entry is the one the animal wishes for.
        const std::string& food = entry["foods"][0].get_ref<const std::string&>();
        // The lookup on a constant Json has no fallback for a missing key. Plan refuses foods that
        // are not in the list before any task runs, and this line relies on that.
        Bubble(studio, cr, 420, 20, 200, studio.pictures["foods"][food].get<std::string>());
    }
    canvas.SavePng(studio.File("Images/Games/FeedGame/Animals/" +
                               animal["name"].get<std::string>() + (fed ? " fed" : " hungry")));
}

void BenefitResult(const Studio& studio, const Json& entry, size_t index) {
    Canvas canvas(768, 576);
    WithShadow(
        canvas,
        [&](cairo_t* cr) {
            Card(cr, 24, 20, 720, 520, 60, {0.99, 0.86, 0.55, 1});
        },
        0, 8, 10, 0.3);
    // The glyph gets a shadow pass of its own so that it casts a shadow onto the card. Its square
    // of 380 is centred on (384, 280), the card's own centre.
    WithShadow(
        canvas,
        [&](cairo_t* cr) {
            DrawGlyph(cr, studio.emoji.Get(entry["results"][index].get<std::string>()), 194, 90,
                      380);
        },
        0, 10, 8, 0.3);
    // The results are indexed from 0 but their files are numbered from 1, so index 0 is saved as
    // "1".
    canvas.SavePng(studio.File("Images/Games/Benefit/Results/" +
                               entry["product"].get<std::string>() + "/" +
                               std::to_string(index + 1)));
}

// One puzzle stage: the whole picture as the thumbnail and one picture per
// part, named "Part (row,col)" after the slot it belongs in.
void PuzzleStage(const Studio& studio, const TextFont& font, const Json& stage, int number) {
    Canvas picture(1024, 768);
    HabitatScene(studio, font, picture, studio.Animal(stage["animal"].get<std::string>()), 600);
    const std::string folder = "Images/Games/Puzzle/Stage_" + std::to_string(number);
    picture.SavePng(studio.File(folder + "/Thumb"));
    int rows = stage["rows"], cols = stage["cols"];
    // Both counts must be at least 1, since they divide here. The division drops any remainder:
    // three columns of 1024 give parts 341 wide, and the last pixel column belongs to no part.
    int w = picture.width() / cols, h = picture.height() / rows;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            Canvas part(w, h);
            // The negative offset slides the wanted part to the origin, and the small canvas cuts
            // off the rest. With parts of 341 x 384, part (2,3) draws the picture at (-682, -384).
            part.Draw(picture, -(c - 1) * w, -(r - 1) * h);
            cairo_rectangle(part.cr(), 2, 2, w - 4, h - 4);
            cairo_set_source_rgba(part.cr(), 1, 1, 1, 0.85);
            cairo_set_line_width(part.cr(), 4);
            cairo_stroke(part.cr());
            part.SavePng(studio.File(folder + "/Part (" + std::to_string(r) + "," +
                                     std::to_string(c) + ")"));
        }
}

void MenuPicture(const Studio& studio, const Json& item) {
    const std::string kind = item["kind"];
    const int w = item["size"][0], h = item["size"][1];
    const Colour colour = Colour::Parse(item.value("colour", std::string("#FFFFFF")));
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    std::vector<std::string> glyphs;
    // The recipe may give one glyph or a list; both end up in the same vector, which stays empty
    // when there is no emoji.
    if (item.contains("emoji")) {
        if (item["emoji"].is_array())
            glyphs = item["emoji"].get<std::vector<std::string>>();
        else
            glyphs.push_back(item["emoji"]);
    }
    const double m = std::min(w, h) * 0.06;  // room for the shadow
    if (kind == "scenery") {
        DrawScenery(cr, studio.pictures["backgrounds"][item["look"].get<std::string>()],
                    item["path"].get<std::string>(), w, h);
    } else if (kind == "icon") {
        DrawIcon(studio, cr, IconNamed(studio, item["icon"]), 0, 0, std::min(w, h));
    } else if (kind == "shadow") {
        // The radius leaves a margin for the blur to spread into, and the disc sits slightly low.
        // For 200 x 200, m is 12, the radius 88 and the centre's y 107.2, so the disc ends at
        // 195.2 before blurring.
        double radius = std::min(w, h) / 2.0 - m;
        Ellipse(cr, w / 2.0, h / 2.0 + m * 0.6, radius, radius);
        cairo_set_source_rgba(cr, 0.1, 0.08, 0.2, 0.45);
        cairo_fill(cr);
        canvas.Blur(int(m / 2));
    } else if (kind == "pill" || kind == "bar") {
        WithShadow(
            canvas,
            [&](cairo_t* layer) {
                // A corner radius of half the card's height makes the ends full half circles. The
                // glyph's square is h - 3.6m high and starts at 1.8m, which centres it vertically:
                // with w = 400 and h = 100, m is 6 and the glyph is 78.4 wide at (13.2, 10.8). A
                // bar is the same shape with a shadow strength of 0.
                Card(layer, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2, colour);
                if (!glyphs.empty())
                    DrawGlyph(layer, studio.emoji.Get(glyphs[0]), m * 2.2, m * 1.8, h - m * 3.6);
                // A symbol stands where a glyph would, leaving the middle to
                // the layout's label.
                if (item.contains("symbol"))
                    DrawSymbol(layer, item["symbol"], colour, m * 2.2 + (h - m * 3.6) / 2,
                               m * 1.8 + (h - m * 3.6) / 2, (h - m * 3.6) * 0.62);
            },
            0, m * 0.3, int(m / 3), kind == "bar" ? 0.0 : 0.3);
    } else if (kind == "frame") {
        // The dark stroke goes first and is 1.6 times as wide, so it shows as an edge on both
        // sides of the coloured one. It reaches 0.8 of a line width outside the path, and the path
        // is inset by a full line width, so nothing is cut off. For 200 x 200 the line is 8 and
        // each dark edge 2.4.
        double line = std::max(8.0, std::min(w, h) * 0.04);
        RoundedRect(cr, line, line, w - 2 * line, h - 2 * line, std::min(w, h) * 0.2);
        cairo_set_source_rgba(cr, 0.2, 0.15, 0.3, 0.6);
        cairo_set_line_width(cr, line * 1.6);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, 1);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    } else if (kind == "panel") {
        WithShadow(
            canvas,
            [&](cairo_t* layer) {
                RoundedRect(layer, m, m, w - 2 * m, h - 2 * m, 60);
                cairo_set_source_rgb(layer, 1, 0.99, 0.96);
                cairo_fill_preserve(layer);
                cairo_set_source_rgb(layer, colour.r, colour.g, colour.b);
                // Half of this border lies outside the rounded rectangle and takes 8 pixels of the
                // margin m.
                cairo_set_line_width(layer, 16);
                cairo_stroke(layer);
            },
            0, m * 0.4, int(m / 3), 0.35);
    } else if (kind == "card") {
        WithShadow(
            canvas,
            [&](cairo_t* layer) {
                Card(layer, m, m, w - 2 * m, h - 2 * m, std::min(w, h) * 0.14, colour);
                // The glyphs are limited by the card's height or by their share of its width,
                // whichever is smaller. Counting at least one glyph avoids a division by zero on
                // an empty card. For 400 x 300 with two glyphs, m is 18 and the limits are 186 and
                // 172.9, so the size is 172.9.
                double size =
                    std::min(h * 0.62, (w - 2 * m) / std::max<size_t>(1, glyphs.size()) * 0.95);
                double total = size * double(glyphs.size()) * (glyphs.size() > 1 ? 0.8 : 1.0);
                // A wide card leaves its lower part to the layout's label.
                double x = (w - total) / 2, y = h > w * 0.8 ? (h - size) / 2 : h * 0.08;
                for (size_t i = 0; i < glyphs.size(); ++i) {
                    // Each glyph starts 0.8 of a size after the one before, so neighbours overlap
                    // by a fifth.
                    double gx = x + double(i) * size * 0.8;
                    if (item.value("shadowed", false)) {
                        // The shadow game's icon: the animal and its dark shadow.
                        Canvas shape{int(size), int(size)};
                        // The silhouette recolours everything on its canvas, so the shadow is made
                        // on a separate one and then painted onto the card. The bright glyph
                        // follows, smaller and shifted up and to the left, so that the dark shape
                        // shows behind it.
                        DrawGlyph(shape.cr(), studio.emoji.Get(glyphs[i]), 0, 0, size);
                        shape.Silhouette({0.22, 0.2, 0.36, 0.9});
                        cairo_set_source_surface(layer, shape.surface(), gx + size * 0.25,
                                                 y + size * 0.1);
                        cairo_paint(layer);
                        DrawGlyph(layer, studio.emoji.Get(glyphs[i]), gx - size * 0.15,
                                  y - size * 0.05, size * 0.9);
                    } else {
                        DrawGlyph(layer, studio.emoji.Get(glyphs[i]), gx, y, size);
                    }
                }
            },
            0, m * 0.4, int(m / 3), 0.3);
    } else if (kind == "emoji") {
        WithShadow(
            canvas,
            [&](cairo_t* layer) {
                // An item of this kind without a glyph makes at() throw, which ends the run with
                // an error instead of saving an empty picture.
                DrawGlyph(layer, studio.emoji.Get(glyphs.at(0)), m, m, std::min(w, h) - 2 * m);
            },
            0, m * 0.5, int(m / 2), 0.3);
    } else if (kind == "cloud") {
        WithShadow(
            canvas,
            [&](cairo_t* layer) {
                // Each row holds a centre as parts of the width and height, and a radius as a part
                // of the width alone. The puffs are filled as one path, so their overlaps show no
                // seams.
                const double puffs[][3] = {{0.25, 0.62, 0.2},
                                           {0.45, 0.42, 0.26},
                                           {0.68, 0.5, 0.22},
                                           {0.5, 0.68, 0.2},
                                           {0.8, 0.66, 0.14}};
                for (auto& puff : puffs)
                    Ellipse(layer, puff[0] * w, puff[1] * h, puff[2] * w, puff[2] * w * 0.8);
                cairo_set_source_rgb(layer, 1, 1, 1);
                cairo_fill(layer);
            },
            0, m * 0.5, int(m / 2), 0.15);
    } else if (kind == "sun") {
        // The rays end at 1.6 times the radius, which is 0.48 of the shorter side and so just
        // inside the picture. For 200 x 200 the radius is 60 and the tips lie 96 from the centre.
        double cx = w / 2.0, cy = h / 2.0, radius = std::min(w, h) * 0.3;
        for (int i = 0; i < 12; ++i) {
            double angle = i * M_PI / 6;
            // The rays are triangles 30 degrees apart. Their bases start at 1.15 times the radius,
            // which leaves a gap between them and the disc.
            cairo_move_to(cr, cx + std::cos(angle - 0.12) * radius * 1.15,
                          cy + std::sin(angle - 0.12) * radius * 1.15);
            cairo_line_to(cr, cx + std::cos(angle) * radius * 1.6,
                          cy + std::sin(angle) * radius * 1.6);
            cairo_line_to(cr, cx + std::cos(angle + 0.12) * radius * 1.15,
                          cy + std::sin(angle + 0.12) * radius * 1.15);
            cairo_close_path(cr);
        }
        cairo_set_source_rgb(cr, 1, 0.72, 0.2);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 0.84, 0.25);
        cairo_fill(cr);
        // Each pass draws one eye and one cheek, mirrored by the sign of side.
        for (double side : {-1.0, 1.0}) {
            Ellipse(cr, cx + side * radius * 0.35, cy - radius * 0.15, radius * 0.09,
                    radius * 0.12);
            cairo_set_source_rgb(cr, 0.25, 0.15, 0.1);
            cairo_fill(cr);
            Ellipse(cr, cx + side * radius * 0.55, cy + radius * 0.2, radius * 0.13, radius * 0.08);
            cairo_set_source_rgba(cr, 1, 0.45, 0.35, 0.6);
            cairo_fill(cr);
        }
        // Cairo's y axis points down, so angles from 0.3 to just under pi run along the lower half
        // of the circle and the mouth smiles.
        cairo_arc(cr, cx, cy + radius * 0.1, radius * 0.4, 0.3, M_PI - 0.3);
        cairo_set_source_rgb(cr, 0.25, 0.15, 0.1);
        cairo_set_line_width(cr, radius * 0.07);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        // Nothing has been saved at this point. The worker running the task catches the exception
        // and stops the run.
        throw std::runtime_error("unknown picture kind " + kind);
    }
    canvas.SavePng(studio.File(item["path"].get<std::string>()));
}

using Task = std::function<void(const TextFont&)>;

// Checks the recipe and lists a task per picture.
std::vector<Task> Plan(const Studio& studio) {
    // The tasks keep references to the studio and to entries inside its recipe, so the studio must
    // outlive them and its recipe must not change meanwhile. Recipe errors found here throw before
    // any picture is drawn.
    std::vector<Task> tasks;
    const Json& backgrounds = studio.pictures["backgrounds"];
    std::set<std::string> needed, names;
    // The animals of the shadow game's stages, each in one stage only.
    std::set<std::string> shadowAnimals;
    // A failed insertion means that the animal already stood in this or an earlier stage. The
    // animal loop below takes out each name it meets, so whatever is left afterwards matches no
    // animal.
    for (const Json& stage : studio.pictures["shadowMatch"])
        for (const Json& animal : stage)
            if (!shadowAnimals.insert(animal.get<std::string>()).second)
                throw std::runtime_error("the shadow game has " + animal.get<std::string>() +
                                         " twice");
    for (const Json& animal : studio.animals["animals"]) {
        const std::string name = animal["name"];
        if (!names.insert(name).second) throw std::runtime_error("animal listed twice: " + name);
        if (!studio.animals["categories"].contains(animal["category"].get<std::string>()))
            throw std::runtime_error(name + " has an unknown category");
        size_t views = animal["views"].size();
        if (views < 1 || views > 3) throw std::runtime_error(name + " needs one to three views");
        // Many animals can share a background; collecting the names in a set gives each one a
        // single task.
        needed.insert(animal["category"].get<std::string>());
        needed.insert(studio.BackgroundOf(animal));
        for (const Json& view : animal["views"]) {
            const std::string suffix = view;
            // A view may name its own background after its first underscore: "a_b" asks for "b",
            // while a view without an underscore adds nothing.
            size_t underscore = suffix.find('_');
            if (underscore != std::string::npos) needed.insert(suffix.substr(underscore + 1));
        }
        tasks.push_back(
            [&studio, &animal](const TextFont& font) { CataloguePicture(studio, font, animal); });
        // The index is captured by value, because the loop variable is gone by the time the task
        // runs.
        for (size_t i = 0; i < views; ++i)
            tasks.push_back([&studio, &animal, i](const TextFont& font) {
                ViewPicture(studio, font, animal, i);
            });
        tasks.push_back([&studio, &animal](const TextFont&) { InfoText(studio, animal); });
        if (animal.value("photo", false))
            tasks.push_back(
                [&studio, &animal](const TextFont& font) { Photograph(studio, font, animal); });
        // The erase both answers whether the animal is in a stage and ticks it off for the check
        // after the loop.
        const bool inStage = shadowAnimals.erase(name) > 0;
        tasks.push_back([&studio, &animal, inStage](const TextFont& font) {
            ShadowPicture(studio, font, animal, inStage);
        });
    }
    if (!shadowAnimals.empty())
        throw std::runtime_error("the shadow game names unknown animals, such as " +
                                 *shadowAnimals.begin());
    for (const std::string& name : needed) {
        if (!backgrounds.contains(name)) throw std::runtime_error("no background look for " + name);
        // The name is copied into the task because the set is local and is destroyed when Plan
        // returns.
        tasks.push_back([&studio, name](const TextFont&) { Background(studio, name); });
    }
    for (int number = 1; number <= 26; ++number)
        tasks.push_back(
            [&studio, number](const TextFont& font) { LetterPicture(studio, font, number); });
    for (const Json& icon : studio.pictures["icons"])
        tasks.push_back([&studio, &icon](const TextFont&) { IconPicture(studio, icon); });
    for (const Json& item : studio.pictures["menu"])
        tasks.push_back([&studio, &item](const TextFont&) { MenuPicture(studio, item); });
    // The feed game offers each animal five foods, the right one first; a
    // food's picture name is also the name of its spoken clip.
    const Json& foods = studio.pictures["foods"];
    for (const Json& entry : studio.pictures["feed"]) {
        const std::string animal = entry["animal"];
        std::set<std::string> offered;
        for (const Json& food : entry["foods"]) {
            if (!foods.contains(food.get<std::string>()))
                throw std::runtime_error("the feed game's " + animal + " has an unknown food " +
                                         food.get<std::string>());
            offered.insert(food.get<std::string>());
        }
        // Both sizes are needed: five entries with one repeated pass the first test but leave only
        // four names in the set.
        if (entry["foods"].size() != 5 || offered.size() != 5)
            throw std::runtime_error("the feed game's " + animal + " needs five different foods");
        for (bool fed : {false, true})
            tasks.push_back([&studio, &entry, fed](const TextFont& font) {
                FeedAnimal(studio, font, entry, fed);
            });
    }
    // The name is copied because the key belongs to the loop's iterator, while the glyph refers to
    // the recipe itself, which lives as long as the studio.
    for (auto& [name, emoji] : foods.items())
        tasks.push_back([&studio, name, &emoji](const TextFont&) {
            GlyphPicture(studio, emoji, 384, "Images/Games/FeedGame/Food/" + name);
        });
    for (const Json& entry : studio.pictures["benefit"]) {
        tasks.push_back([&studio, &entry](const TextFont&) {
            GlyphPicture(studio, entry["emoji"], 384,
                         "Images/Games/Benefit/Products/" + entry["product"].get<std::string>());
        });
        for (size_t i = 0; i < entry["results"].size(); ++i)
            tasks.push_back(
                [&studio, &entry, i](const TextFont&) { BenefitResult(studio, entry, i); });
    }
    // The position in the recipe decides the folder, so moving an entry renumbers the stages from
    // there on.
    int stage = 0;
    for (const Json& entry : studio.pictures["puzzle"]) {
        ++stage;
        tasks.push_back([&studio, &entry, stage](const TextFont& font) {
            PuzzleStage(studio, font, entry, stage);
        });
    }
    return tasks;
}

// Every glyph the pictures use, decoded once before the workers start.
void LoadGlyphs(EmojiFont& emoji, const Json& animals, const Json& pictures) {
    // The workers share one emoji font, so all loading happens here on a single thread. Whoever
    // makes a picture take glyphs from a new place in the recipe has to add that place here as
    // well. Animals are loaded with their tint, and a shape's head with the tint of the shape.
    for (const Json& animal : animals["animals"])
        if (animal.contains("emoji"))
            emoji.Load(animal["emoji"].get<std::string>(), TintOf(animal));
    for (const Json& animal : animals["animals"]) {
        // An animal without a shape yields an empty object, so the test below is simply false.
        const Json shape = animal.value("shape", Json::object());
        if (shape.contains("head")) emoji.Load(shape["head"].get<std::string>(), TintOf(shape));
    }
    for (auto& [name, category] : animals["categories"].items())
        for (const Json& prop : category["props"]) emoji.Load(prop["emoji"].get<std::string>());
    for (const Json& item : pictures["menu"]) {
        if (!item.contains("emoji")) continue;
        if (item["emoji"].is_array())
            for (const Json& glyph : item["emoji"]) emoji.Load(glyph.get<std::string>());
        else
            emoji.Load(item["emoji"].get<std::string>());
    }
    for (const Json& icon : pictures["icons"])
        for (const Json& glyph : icon.value("glyphs", Json::array()))
            emoji.Load(glyph["emoji"].get<std::string>());
    // FeedAnimal names this glyph in its code, so no loop over the recipe would find it.
    emoji.Load("💖");
    for (const Json& food : pictures["foods"]) emoji.Load(food.get<std::string>());
    for (const Json& entry : pictures["benefit"]) {
        emoji.Load(entry["emoji"].get<std::string>());
        for (const Json& result : entry["results"]) emoji.Load(result.get<std::string>());
    }
}

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return Json::parse(in);
}

int Run(int argc, char** argv) {
    // The count includes the program's own name, so 5 means the four required arguments. Wrong
    // usage returns 2 and a failed run 1.
    if (argc < 5) {
        std::cerr << "usage: make-pictures RECIPE_DIR CONTENT_ROOT EMOJI_FONT TEXT_FONT [JOBS "
                     "[REVIEW_SHEET]]\n";
        return 2;
    }
    fs::path recipe = argv[1];
    Json animals = ReadJson(recipe / "animals.json");
    Json pictures = ReadJson(recipe / "pictures.json");
    EmojiFont emoji(argv[3]);
    // This has to come before the studio is built, which moves both recipes away and leaves these
    // variables unusable.
    LoadGlyphs(emoji, animals, pictures);
    Review review;
    const bool reviewed = argc > 6;
    Studio studio{std::move(animals),
                  std::move(pictures),
                  emoji,
                  argv[4],
                  argv[2],
                  reviewed ? &review : nullptr,
                  {}};
    // The stamps are filled in afterwards because their check looks animals up through the
    // finished studio.
    studio.stamps = StampPictures(ReadJson(recipe / "stamps.json"), [&](const std::string& name) {
        return studio.Animal(name).value("photo", false);
    });
    std::vector<Task> tasks = Plan(studio);
    // The thread count may be reported as 0 when it is unknown; the clamp turns that, or a given
    // 0, into one worker and caps large numbers at 64. Text that is no number makes stoul throw,
    // which main reports.
    unsigned jobs = argc > 5 ? unsigned(std::stoul(argv[5])) : std::thread::hardware_concurrency();
    jobs = std::clamp(jobs, 1u, 64u);
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    std::string error;
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            try {
                // Each worker opens its own text font instead of sharing one. Doing so inside the
                // try matters, as an exception that left the thread would end the whole program.
                TextFont font(studio.textFont);
                // The atomic increment hands each index to exactly one worker, so no task runs
                // twice and a slow picture does not hold up the others.
                for (size_t i = next++; i < tasks.size(); i = next++) tasks[i](font);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(errorLock);
                // Only the first error is kept. Moving the counter to the end then lets the other
                // workers finish their current task and take no more.
                if (error.empty()) error = e.what();
                next = tasks.size();
            }
        });
    // After the joins no other thread can touch the error text, so it is read without the lock.
    for (auto& worker : workers) worker.join();
    if (!error.empty()) {
        std::cerr << "make-pictures: " << error << "\n";
        return 1;
    }
    // The manifest and the review sheet are written only when every task has succeeded.
    WritePhotographManifest(studio.root, studio.stamps);
    if (reviewed) review.Write(studio, argv[6]);
    std::cout << "make-pictures: " << tasks.size() << " pictures and texts in "
              << studio.root.string() << "\n";
    return 0;
}

}  // namespace
}  // namespace content

int main(int argc, char** argv) {
    // Errors raised outside the workers, such as an unreadable recipe or one that Plan refuses,
    // arrive here and give the same exit code as a failed picture.
    try {
        return content::Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "make-pictures: " << e.what() << "\n";
        return 1;
    }
}
