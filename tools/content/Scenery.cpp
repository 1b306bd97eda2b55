/*
 * Paints a habitat as layers of simple cairo shapes, from the farthest to the nearest, in a fixed
 * space of 1920 by 1080 units. DrawScenery fits that space to the caller's area, seeds one Random
 * and passes it to Room, Underwater or Land, which read colours and switches from the look and
 * call the small shape helpers. The helpers build a cairo path and then fill or stroke it, which
 * empties it for the next shape. Since the painters share one Random, adding, removing or moving a
 * draw changes the numbers that later shapes get.
 */
#include "tools/content/Scenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/Canvas.h"

namespace content {

namespace {

using Json = nlohmann::json;
constexpr double kWidth = 1920, kHeight = 1080;

// The fallback serves only when the key is absent; a key that holds something other than a string
// makes value() throw.
Colour ColourOf(const Json& look, const char* key, const char* fallback) {
    return Colour::Parse(look.value(key, std::string(fallback)));
}

// cairo_fill colours all the subpaths gathered so far and clears them, so callers can append
// several shapes and fill them as one.
void Fill(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

void VerticalGradient(cairo_t* cr, double top, double bottom, const Colour& a, const Colour& b) {
    cairo_rectangle(cr, 0, top, kWidth, bottom - top);
    FillVerticalGradient(cr, top, bottom, a, b);
}

// The puffs are offsets and radii in units of size, so a cloud reaches from x - 0.5 size to x +
// 1.35 size. They share one fill: with separate fills a translucent cloud would show brighter
// patches where puffs overlap.
void Cloud(cairo_t* cr, double x, double y, double size, double alpha) {
    const double puffs[][3] = {{0, 0, 0.5}, {0.45, -0.2, 0.55}, {0.9, 0, 0.45}, {0.45, 0.15, 0.5}};
    for (auto& puff : puffs)
        Ellipse(cr, x + puff[0] * size, y + puff[1] * size, puff[2] * size, puff[2] * size * 0.8);
    Fill(cr, {1, 1, 1, alpha});
}

void Sun(cairo_t* cr, double x, double y, double radius) {
    // The glow holds its full strength out to half the radius and fades to nothing at 2.4 radii,
    // 192 units for a radius of 80. The solid disc is painted afterwards and covers its centre.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, radius * 0.5, x, y, radius * 2.4);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.6, 0);
    cairo_arc(cr, x, y, radius * 2.4, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The context keeps its own reference to its source, so the pattern can be released here.
    cairo_pattern_destroy(glow);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    Fill(cr, {1, 0.86, 0.3, 1});
}

// A rolling hill line from the left edge to the right, filled down to the bottom.
void Hill(cairo_t* cr, double base, double amplitude, double waves, double phase,
          const Colour& colour) {
    cairo_move_to(cr, 0, kHeight);
    // 97 points, 20 units apart, are close enough for the line to look smooth.
    for (int i = 0; i <= 96; ++i) {
        double x = kWidth * i / 96.0;
        // The sine weights 0.7 and 0.3 add up to 1, so the crest stays within amplitude of base.
        // That is why the gradient below can start at base - amplitude.
        double t = x / kWidth * waves * 2 * M_PI + phase;
        cairo_line_to(cr, x, base - amplitude * (std::sin(t) * 0.7 + std::sin(t * 2.3 + 1) * 0.3));
    }
    cairo_line_to(cr, kWidth, kHeight);
    cairo_close_path(cr);
    FillVerticalGradient(cr, base - amplitude, kHeight, colour.Lighter(0.12), colour);
}

// Height of the crest that Hill draws at x. The formula and the arguments must match those given
// to Hill, or whatever stands on the hill floats above it or sinks in.
double HillY(double base, double amplitude, double waves, double phase, double x) {
    double t = x / kWidth * waves * 2 * M_PI + phase;
    return base - amplitude * (std::sin(t) * 0.7 + std::sin(t * 2.3 + 1) * 0.3);
}

void Tree(cairo_t* cr, const std::string& kind, double x, double ground, double size,
          Random& random) {
    Colour trunk{0.45, 0.3, 0.2, 1};
    // Drawn before the kind is examined, so each kind takes this number from the sequence; palms
    // take six more for their fronds.
    Colour leaves = Colour{0.25, 0.6, 0.3, 1}.Mixed({0.5, 0.75, 0.3, 1}, random.Uniform(0, 1));
    if (kind == "pines") {
        cairo_rectangle(cr, x - size * 0.06, ground - size * 0.3, size * 0.12, size * 0.3);
        Fill(cr, trunk);
        for (int i = 0; i < 3; ++i) {
            // Tiers go from the lowest and widest to the highest and narrowest, each covering the
            // tip of the one below. The last tip lies at 0.55 + 0.6 + 0.12 = 1.27 sizes above the
            // ground, so pines stand taller than size.
            double top = ground - size * (0.55 + i * 0.3), w = size * (0.45 - i * 0.1);
            cairo_move_to(cr, x - w, top + size * 0.4);
            cairo_line_to(cr, x, top - size * 0.12);
            cairo_line_to(cr, x + w, top + size * 0.4);
            cairo_close_path(cr);
            Fill(cr, Colour{0.12, 0.42, 0.3, 1}.Lighter(i * 0.08));
        }
    } else if (kind == "palms") {
        cairo_move_to(cr, x, ground);
        cairo_curve_to(cr, x + size * 0.1, ground - size * 0.5, x - size * 0.05,
                       ground - size * 0.8, x + size * 0.08, ground - size);
        cairo_set_line_width(cr, size * 0.07);
        cairo_set_source_rgb(cr, 0.55, 0.4, 0.25);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) {
            // Six fronds fan from left to right over the upper half circle in steps of 36 degrees,
            // with a little jitter. y grows downwards, so the negative angles point up; the 0.12
            // size added to the end point makes the tips droop.
            double angle = -M_PI + i * M_PI / 5 + random.Uniform(-0.1, 0.1);
            double tx = x + size * 0.08, ty = ground - size;
            cairo_move_to(cr, tx, ty);
            cairo_curve_to(cr, tx + std::cos(angle) * size * 0.25,
                           ty + std::sin(angle) * size * 0.25 - size * 0.1,
                           tx + std::cos(angle) * size * 0.45, ty + std::sin(angle) * size * 0.3,
                           tx + std::cos(angle) * size * 0.5,
                           ty + std::sin(angle) * size * 0.3 + size * 0.12);
            cairo_set_line_width(cr, size * 0.06);
            cairo_set_source_rgb(cr, 0.2, 0.55, 0.25);
            cairo_stroke(cr);
        }
    } else if (kind == "acacias") {
        cairo_move_to(cr, x, ground);
        cairo_line_to(cr, x + size * 0.05, ground - size * 0.6);
        cairo_line_to(cr, x - size * 0.2, ground - size * 0.8);
        cairo_move_to(cr, x + size * 0.05, ground - size * 0.6);
        cairo_line_to(cr, x + size * 0.25, ground - size * 0.78);
        cairo_set_line_width(cr, size * 0.06);
        cairo_set_source_rgb(cr, 0.4, 0.28, 0.18);
        cairo_stroke(cr);
        // The flat crown is painted after the branches so that it hides their ends, at 0.78 and
        // 0.8 sizes above the ground.
        Ellipse(cr, x, ground - size * 0.85, size * 0.5, size * 0.12);
        Fill(cr, {0.42, 0.55, 0.22, 1});
    } else if (kind == "cactus") {
        Colour green{0.3, 0.62, 0.35, 1};
        // The column's corner radius is half its width, which gives it a round top. Each arm is an
        // upright piece and a crossbar that runs into the column, and a single fill joins all five
        // pieces.
        RoundedRect(cr, x - size * 0.08, ground - size * 0.7, size * 0.16, size * 0.7, size * 0.08);
        RoundedRect(cr, x - size * 0.26, ground - size * 0.5, size * 0.1, size * 0.26, size * 0.05);
        RoundedRect(cr, x - size * 0.26, ground - size * 0.3, size * 0.22, size * 0.08,
                    size * 0.04);
        RoundedRect(cr, x + size * 0.16, ground - size * 0.6, size * 0.1, size * 0.3, size * 0.05);
        RoundedRect(cr, x + size * 0.04, ground - size * 0.36, size * 0.22, size * 0.08,
                    size * 0.04);
        Fill(cr, green);
    } else if (kind == "bamboo") {
        for (int i = 0; i < 3; ++i) {
            double bx = x + (i - 1) * size * 0.12;
            for (int j = 0; j < 5; ++j) {
                // Segments are 0.18 sizes tall but repeat every 0.2, and the gap of 0.02 shows as
                // the joint of the cane.
                RoundedRect(cr, bx - size * 0.03, ground - size * (0.2 * j + 0.19), size * 0.06,
                            size * 0.18, size * 0.02);
                Fill(cr, {0.45, 0.7, 0.3, 1});
            }
        }
    } else {
        cairo_rectangle(cr, x - size * 0.07, ground - size * 0.5, size * 0.14, size * 0.5);
        Fill(cr, trunk);
        // Any other kind, including a misspelt one, ends up as this round tree. Blob heights are
        // negative because they lie above the ground; the top one reaches exactly one size up.
        const double blobs[][3] = {{0, -0.7, 0.3}, {-0.22, -0.55, 0.22}, {0.22, -0.55, 0.22}};
        for (auto& blob : blobs)
            Ellipse(cr, x + blob[0] * size, ground + blob[1] * size, blob[2] * size,
                    blob[2] * size);
        Fill(cr, leaves);
    }
}

// (x, y) is the centre of the bloom, not the foot: the stem hangs two sizes below it and is drawn
// first so that the petals cover its top.
void Flower(cairo_t* cr, double x, double y, double size, const Colour& petals) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + size * 2);
    cairo_set_line_width(cr, size * 0.25);
    cairo_set_source_rgb(cr, 0.25, 0.55, 0.25);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        double angle = i * 2 * M_PI / 5;
        Ellipse(cr, x + std::cos(angle) * size * 0.55, y + std::sin(angle) * size * 0.55,
                size * 0.45, size * 0.45);
    }
    Fill(cr, petals);
    Ellipse(cr, x, y, size * 0.35, size * 0.35);
    Fill(cr, {1, 0.85, 0.25, 1});
}

void Fence(cairo_t* cr, double ground, double height) {
    Colour wood{0.85, 0.68, 0.5, 1};
    // Pickets are 50 wide and start every 90 units. They run clockwise like cairo_rectangle, so
    // under the default winding rule the rails drawn across them join up in one fill and leave no
    // holes.
    for (double x = 20; x < kWidth; x += 90) {
        cairo_move_to(cr, x, ground);
        cairo_line_to(cr, x, ground - height);
        cairo_line_to(cr, x + 25, ground - height - 25);
        cairo_line_to(cr, x + 50, ground - height);
        cairo_line_to(cr, x + 50, ground);
        cairo_close_path(cr);
    }
    cairo_rectangle(cr, 0, ground - height * 0.75, kWidth, 22);
    cairo_rectangle(cr, 0, ground - height * 0.35, kWidth, 22);
    Fill(cr, wood);
}

void Barn(cairo_t* cr, double x, double ground, double size) {
    cairo_rectangle(cr, x, ground - size * 0.7, size, size * 0.7);
    Fill(cr, {0.8, 0.25, 0.2, 1});
    // The roof overhangs the walls by 0.08 sizes on both sides and starts slightly below their top
    // edge, so no sky shows between them.
    cairo_move_to(cr, x - size * 0.08, ground - size * 0.68);
    cairo_line_to(cr, x + size * 0.5, ground - size * 1.05);
    cairo_line_to(cr, x + size * 1.08, ground - size * 0.68);
    cairo_close_path(cr);
    Fill(cr, {0.55, 0.2, 0.18, 1});
    cairo_rectangle(cr, x + size * 0.33, ground - size * 0.42, size * 0.34, size * 0.42);
    Fill(cr, {0.98, 0.95, 0.9, 1});
    cairo_rectangle(cr, x + size * 0.37, ground - size * 0.38, size * 0.26, size * 0.38);
    Fill(cr, {0.7, 0.2, 0.18, 1});
}

void Room(cairo_t* cr, const Json& look, Random& random) {
    Colour wall = ColourOf(look, "wall", "#FDE8D0"), floor = ColourOf(look, "floor", "#C98E5B");
    double floorTop = kHeight * 0.72;
    cairo_rectangle(cr, 0, 0, kWidth, floorTop);
    Fill(cr, wall);
    for (double x = 0; x < kWidth; x += 120) {
        cairo_rectangle(cr, x, 0, 60, floorTop);
        Fill(cr, wall.Darker(0.04));
    }
    VerticalGradient(cr, floorTop, kHeight, floor.Lighter(0.1), floor.Darker(0.1));
    // The board lines lean 120 units to the right towards the wall, so they start left of the
    // picture to cover the floor's left corner as well.
    for (double x = -200; x < kWidth; x += 160) {
        cairo_move_to(cr, x, kHeight);
        cairo_line_to(cr, x + 120, floorTop);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.06);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // The skirting board comes after the floor lines and hides where they meet the wall.
    cairo_rectangle(cr, 0, floorTop - 30, kWidth, 30);
    Fill(cr, {1, 1, 1, 1});
    // A window with sky and a cloud.
    double wx = look.value("windowX", 1250.0);
    RoundedRect(cr, wx - 20, 120, 480, 420, 24);
    Fill(cr, {1, 1, 1, 1});
    cairo_rectangle(cr, wx, 140, 440, 380);
    Fill(cr, {0.6, 0.85, 1, 1});
    // The cloud needs no clipping: at most it spans wx + 30 to wx + 312 in a pane 440 wide. The
    // glazing bars come later, so it seems to float behind them.
    Cloud(cr, wx + 90 + random.Uniform(0, 60), 260, 120, 0.95);
    cairo_rectangle(cr, wx + 212, 140, 16, 380);
    cairo_rectangle(cr, wx, 322, 440, 16);
    Fill(cr, {1, 1, 1, 1});
    // A round rug and a picture frame.
    Ellipse(cr, kWidth * 0.45, kHeight * 0.88, 520, 90);
    Fill(cr, ColourOf(look, "rug", "#F4A3B4"));
    Ellipse(cr, kWidth * 0.45, kHeight * 0.88, 420, 66);
    Fill(cr, ColourOf(look, "rug", "#F4A3B4").Lighter(0.3));
    RoundedRect(cr, 260, 180, 300, 230, 16);
    Fill(cr, {0.95, 0.75, 0.35, 1});
    cairo_rectangle(cr, 285, 205, 250, 180);
    Fill(cr, {0.75, 0.9, 0.7, 1});
    Sun(cr, 470, 260, 28);
}

// The layers run from sky to foreground, and lastBase, the base of the nearest hill, places the
// pond, fence, flowers and grass. Switching on a feature that draws random numbers also moves the
// features after it.
void Land(cairo_t* cr, const Json& look, Random& random) {
    VerticalGradient(cr, 0, kHeight, ColourOf(look, "skyTop", "#7CC6F5"),
                     ColourOf(look, "skyBottom", "#DDF3FF"));
    if (look.value("stars", false)) {
        for (int i = 0; i < 120; ++i) {
            double r = random.Uniform(1.5, 4);
            cairo_arc(cr, random.Uniform(0, kWidth), random.Uniform(0, kHeight * 0.6), r, 0,
                      2 * M_PI);
            Fill(cr, {1, 1, 0.85, random.Uniform(0.5, 1)});
        }
        cairo_arc(cr, 1500, 200, 90, 0, 2 * M_PI);
        Fill(cr, {1, 0.97, 0.8, 1});
        // A second disc in the colour of the upper sky covers the moon's upper right and leaves a
        // crescent.
        cairo_arc(cr, 1535, 180, 80, 0, 2 * M_PI);
        Fill(cr, ColourOf(look, "skyTop", "#1E2A5A"));
    } else if (look.value("sun", true)) {
        Sun(cr, look.value("sunX", 1620.0), 180, 80);
    }
    int clouds = look.value("clouds", 4);
    for (int i = 0; i < clouds; ++i)
        Cloud(cr, random.Uniform(50, kWidth - 250), random.Uniform(80, 380),
              random.Uniform(110, 190), look.value("cloudAlpha", 0.9));
    // The number of colours sets the number of hills, listed from far to near. An empty list draws
    // none, and with them no trees or barn, and leaves lastBase at the horizon.
    const Json hills = look.value("hills", Json::array({"#8BCF6A", "#5DB14E"}));
    double horizon = look.value("horizon", 700.0);
    double lastBase = horizon;
    std::string trees = look.value("trees", "");
    int count = int(hills.size());
    for (int i = 0; i < count; ++i) {
        // Nearer hills sit lower and are flatter: with the defaults the bases are 700 and 820 and
        // the amplitudes 60 and 40.
        double base = horizon + i * 120, amplitude = look.value("hillHeight", 60.0) / (1 + i * 0.5);
        double phase = random.Uniform(0, 6.28);
        Hill(cr, base, amplitude, 1.2 + i * 0.4, phase,
             Colour::Parse(hills[size_t(i)].get<std::string>()));
        lastBase = base;
        // Trees stand on the farthest hill only, so that nearer hills can overlap their feet. The
        // 1.2 given to HillY is that hill's wave count and must follow the Hill call above.
        if (i == 0 && !trees.empty()) {
            int number = look.value("treeCount", 5);
            for (int t = 0; t < number; ++t) {
                // Each tree keeps to the middle of its own slot, so neighbours cannot coincide:
                // five trees have slots of 384 units, and the second lands between about 461 and
                // 691. The 20 units added below sink the foot into the slope.
                double x = (t + random.Uniform(0.2, 0.8)) * kWidth / number;
                Tree(cr, trees, x, HillY(base, amplitude, 1.2, phase, x) + 20,
                     random.Uniform(220, 320), random);
            }
        }
        if (i == 0 && look.value("barn", false))
            Barn(cr, 250, HillY(base, amplitude, 1.2, phase, 400) + 30, 300);
    }
    if (look.contains("water")) {
        // A pond in front of the hills, with a few ripples.
        double top = lastBase + 90;
        Colour water = ColourOf(look, "water", "#4FB3E8");
        // The ellipse is centred on the bottom edge, so just its upper half shows, and it is wider
        // than the picture. With two default hills its top lies at 820 + 90 = 910.
        Ellipse(cr, kWidth * 0.5, kHeight, kWidth * 0.62, kHeight - top);
        cairo_save(cr);
        // Preserving the path lets the gradient fill the same ellipse, while the clip keeps the
        // ripples inside the pond until the restore.
        cairo_clip_preserve(cr);
        FillVerticalGradient(cr, top, kHeight, water.Lighter(0.25), water);
        for (int w = 0; w < 12; ++w) {
            double x = random.Uniform(200, kWidth - 300),
                   y = random.Uniform(top + 40, kHeight - 30);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 30, y - 14, x + 60, y - 14, x + 90, y);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    if (look.value("fence", false)) Fence(cr, lastBase + 60, 110);
    if (look.contains("flowers")) {
        // Reached only after contains(), because operator[] on a const object must not be given a
        // missing key. The list must not be empty, since the index is taken modulo its size; with
        // three colours the fourth flower gets the first again.
        const Json& colours = look["flowers"];
        for (int i = 0; i < 26; ++i) {
            const std::string& hex =
                colours[size_t(i) % colours.size()].get_ref<const std::string&>();
            Flower(cr, random.Uniform(20, kWidth - 20), random.Uniform(lastBase + 80, kHeight - 60),
                   random.Uniform(14, 26), Colour::Parse(hex));
        }
    }
    if (look.value("snow", false))
        for (int i = 0; i < 90; ++i) {
            cairo_arc(cr, random.Uniform(0, kWidth), random.Uniform(0, kHeight),
                      random.Uniform(3, 8), 0, 2 * M_PI);
            Fill(cr, {1, 1, 1, 0.85});
        }
    if (look.value("grass", false))
        for (int i = 0; i < 160; ++i) {
            // (x, y) is the root of the blade, which rises 20 to 45 units and leans up to 12 to
            // either side.
            double x = random.Uniform(0, kWidth), y = random.Uniform(lastBase + 40, kHeight);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + random.Uniform(-12, 12), y - random.Uniform(20, 45));
            cairo_set_source_rgba(cr, 0.2, 0.45, 0.15, 0.5);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
}

void Underwater(cairo_t* cr, const Json& look, Random& random) {
    VerticalGradient(cr, 0, kHeight, ColourOf(look, "top", "#5FD3F3"),
                     ColourOf(look, "bottom", "#1565A8"));
    // Light shafts slant to the right and widen from 120 to 200 units. Each has its own fill, so
    // crossing shafts look brighter.
    for (int i = 0; i < 6; ++i) {
        double x = random.Uniform(0, kWidth);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 120, 0);
        cairo_line_to(cr, x + 420, kHeight);
        cairo_line_to(cr, x + 220, kHeight);
        cairo_close_path(cr);
        Fill(cr, {1, 1, 1, 0.06});
    }
    Hill(cr, 960, 40, 1.5, random.Uniform(0, 6), ColourOf(look, "sand", "#F3D9A4"));
    for (int i = 0; i < 9; ++i) {
        double x = random.Uniform(0, kWidth), height = random.Uniform(180, 380);
        cairo_move_to(cr, x, kHeight);
        for (int j = 1; j <= 8; ++j)
            cairo_line_to(cr, x + std::sin(j * 1.3 + x) * 25, kHeight - height * j / 8);
        cairo_set_line_width(cr, 22);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 0.2, 0.6 + random.Uniform(0, 0.2), 0.35);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 40; ++i) {
        double r = random.Uniform(6, 22);
        cairo_arc(cr, random.Uniform(0, kWidth), random.Uniform(0, kHeight * 0.85), r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

}  // namespace

void DrawScenery(cairo_t* cr, const Json& look, std::string_view seed, double width,
                 double height) {
    Random random(seed);
    cairo_save(cr);
    // The larger ratio makes the design cover the area, and the translation centres the excess.
    // For 1000 x 1000 the scale is 0.926, the picture 1778 wide, and about 389 hang over on each
    // side. Nothing here clips that overhang.
    double scale = std::max(width / kWidth, height / kHeight);
    cairo_translate(cr, (width - kWidth * scale) / 2, (height - kHeight * scale) / 2);
    cairo_scale(cr, scale, scale);
    // A kind other than "room" or "underwater" is painted as land.
    std::string kind = look.value("kind", "land");
    if (kind == "room")
        Room(cr, look, random);
    else if (kind == "underwater")
        Underwater(cr, look, random);
    else
        Land(cr, look, random);
    // Also undoes the line widths, caps and colours the painters left set.
    cairo_restore(cr);
}

}  // namespace content
