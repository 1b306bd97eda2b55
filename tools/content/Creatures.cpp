/*
 * Paints a creature from a JSON description as flat cairo shapes in a unit square, y growing
 * downwards, which DrawCreature first maps to the wanted place and size. The "kind" text picks one
 * drawing function, and the other keys supply colours, proportions and variants, with defaults
 * where they are absent. Painting runs from back to front, so later shapes hide the roots and
 * seams of earlier ones and the order of calls matters. Some creatures collect their parts in a
 * Figure to get one outline round the whole body, while others shade and rim each shape in turn
 * through Soft. All of them share the context's current path, source and line settings, so each
 * path has to be painted or consumed before the next begins.
 */
#include "tools/content/Creatures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace content {

namespace {

using Json = nlohmann::json;

// The fallback is used only when the key is absent; text that is present but malformed goes to
// Colour::Parse and comes out magenta. A value that is not a string makes the JSON library throw.
Colour Get(const Json& shape, const char* key, const char* fallback) {
    return Colour::Parse(shape.value(key, std::string(fallback)));
}

// Every creature is drawn in two passes over the same parts: first all parts
// stroked wide in the outline colour, then all parts filled, so the outline
// runs round the whole figure and not between its parts.
class Figure {
  public:
    // Borrows the context: the caller keeps it alive until Paint has run.
    explicit Figure(cairo_t* cr) : cr_(cr) {}
    // A part: `path` adds its path, `colour` fills it.
    void Part(std::function<void()> path, const Colour& colour, bool outlined = true) {
        // Only stores the part. The path function runs later, inside Paint, so whatever it
        // captures by reference must still exist then. Parts added later are filled over earlier
        // ones.
        parts_.push_back({std::move(path), colour, outlined});
    }
    // Strokes are centred on the path, so the fills of the second pass hide the inner half: an
    // outline of 0.028 shows about 0.014 outside the figure. The round joins and caps stay set
    // afterwards, and later strokes such as manes and mouths use them.
    void Paint(double outline) {
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        for (auto& part : parts_) {
            if (!part.outlined) continue;
            // The path function is called here and again in the fill pass, because cairo_stroke
            // consumes the path. It must therefore build the same path each time.
            part.path();
            cairo_set_source_rgba(cr_, 0.18, 0.13, 0.16, 1);
            cairo_set_line_width(cr_, outline);
            cairo_stroke(cr_);
        }
        // This has to be a separate loop: filling each part straight after its own stroke would
        // leave outlines between neighbouring parts.
        for (auto& part : parts_) {
            part.path();
            cairo_set_source_rgba(cr_, part.colour.r, part.colour.g, part.colour.b, part.colour.a);
            cairo_fill(cr_);
        }
        // Empties the list, so a second Paint would not draw the same parts again.
        parts_.clear();
    }

  private:
    struct Piece {
        std::function<void()> path;
        Colour colour;
        bool outlined;
    };
    cairo_t* cr_;
    std::vector<Piece> parts_;
};

// A friendly eye looking right: white, a big pupil and a shine.
void Eye(cairo_t* cr, double cx, double cy, double r) {
    Ellipse(cr, cx, cy, r, r * 1.1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.12);
    cairo_set_line_width(cr, r * 0.25);
    cairo_stroke(cr);
    Ellipse(cr, cx + r * 0.25, cy + r * 0.1, r * 0.62, r * 0.7);
    // Uses the dark source set for the rim above; a colour change between the two would tint the
    // pupil.
    cairo_fill(cr);
    Ellipse(cr, cx + r * 0.45, cy - r * 0.2, r * 0.22, r * 0.22);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void Blush(cairo_t* cr, double cx, double cy, double r) {
    Ellipse(cr, cx, cy, r, r * 0.6);
    cairo_set_source_rgba(cr, 1, 0.45, 0.55, 0.45);
    cairo_fill(cr);
}

// One stroke draws the shank and the foot. The foot runs from 1.2 widths behind the leg to 1.6 in
// front, so it points right. It gets no outline, and callers draw it before the body, which then
// covers its top.
void Leg(cairo_t* cr, double x, double top, double bottom, double width, const Colour& colour) {
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, bottom);
    cairo_move_to(cr, x - width * 1.2, bottom);
    cairo_line_to(cr, x + width * 1.6, bottom);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Bird(cairo_t* cr, const Json& s) {
    Colour body = Get(s, "body", "#9AA5B1"), belly = Get(s, "belly", "#E5E7EB");
    // The head falls back to the body's colour text, so a shape that gives only "body" gets a
    // matching head. The temporary string lives until Get has returned, which is long enough
    // because Get copies it.
    Colour head = Get(s, "head", s.value("body", std::string("#9AA5B1")).c_str());
    Colour wing = Get(s, "wing", "#6B7280"), beak = Get(s, "beak", "#F59E0B");
    Colour legs = Get(s, "legColour", "#F59E0B");
    double legLength = s.value("legs", 0.12), neck = s.value("neck", 0.0);
    double beakLength = s.value("beakLength", 0.12), bodyScale = s.value("bodyScale", 1.0);
    // Estimates the total height so that long legs or a long neck still fit. The defaults give
    // 0.22 + 0 + 0.14 + 0.16 + 0.12 + 0.06 = 0.70 and no scaling; a neck of 0.3 gives 1.0 and a
    // factor of 0.9. A small bird is never enlarged.
    double height = 0.22 + neck + 0.14 + 0.16 * bodyScale + legLength + 0.06;
    double fit = std::min(1.0, 0.9 / height);
    cairo_save(cr);
    // Scales about the point (0.5, 0.95) just below the feet, so a shrunken bird still stands near
    // the same ground line.
    cairo_translate(cr, 0.5, 0.95);
    cairo_scale(cr, fit, fit);
    cairo_translate(cr, -0.5, -0.95);
    // The body is placed upwards from the ground and the head from the body. With the defaults the
    // body centre is 0.93 - 0.12 - 0.15 = 0.66 and the head centre 0.66 - 0.136 = 0.524; a neck
    // lifts the head by its full length.
    double ground = 0.93, by = ground - legLength - 0.15 * bodyScale;
    double bx = 0.44, rx = 0.27 * bodyScale, ry = 0.17 * bodyScale;
    double hx = bx + rx * 0.72, hy = by - ry * 0.8 - neck, hr = 0.11;
    Leg(cr, bx - 0.05, by + ry * 0.6, ground, 0.022, legs);
    Leg(cr, bx + 0.06, by + ry * 0.6, ground, 0.022, legs);
    Figure figure(cr);
    // "fork" and "fan" select their own outlines, and any other text gives the short tail.
    std::string tail = s.value("tail", "short");
    figure.Part(
        [&] {
            // The tail's root lies inside the body: at scale 1 it is at 0.44 - 0.216 = 0.224,
            // while the body's left edge is at 0.17. The body, added later, covers the joint.
            double tx = bx - rx * 0.8;
            if (tail == "fork") {
                cairo_move_to(cr, tx, by - 0.03);
                cairo_line_to(cr, tx - 0.26, by - 0.12);
                cairo_line_to(cr, tx - 0.14, by + 0.01);
                cairo_line_to(cr, tx - 0.26, by + 0.1);
                cairo_line_to(cr, tx, by + 0.05);
            } else if (tail == "fan") {
                cairo_move_to(cr, tx + 0.02, by - 0.02);
                cairo_line_to(cr, tx - 0.2, by - 0.2);
                cairo_line_to(cr, tx - 0.24, by + 0.0);
                cairo_line_to(cr, tx - 0.16, by + 0.14);
                cairo_line_to(cr, tx + 0.02, by + 0.06);
            } else {
                cairo_move_to(cr, tx + 0.02, by - 0.04);
                cairo_line_to(cr, tx - 0.14, by - 0.08);
                cairo_line_to(cr, tx - 0.12, by + 0.04);
                cairo_line_to(cr, tx + 0.02, by + 0.05);
            }
            cairo_close_path(cr);
        },
        Get(s, "tailColour", s.value("wing", std::string("#6B7280")).c_str()));
    // The neck runs from the height of the head's centre to that of the body's centre, so both its
    // ends disappear under the two ellipses added next.
    if (neck > 0) figure.Part([&] { RoundedRect(cr, hx - 0.05, hy, 0.1, by - hy, 0.05); }, head);
    figure.Part([&] { Ellipse(cr, bx, by, rx, ry); }, body);
    figure.Part([&] { Ellipse(cr, hx, hy, hr, hr); }, head);
    // The key is both switch and colour: its presence adds the crest and its text colours it.
    // "cap" and "beakSpot" work the same way.
    if (s.contains("crest")) {
        Colour crest = Get(s, "crest", "#F97316");
        figure.Part(
            [&] {
                for (int i = 0; i < 5; ++i) {
                    // With y downwards, -pi/2 points straight up. The five spikes run from 0.9
                    // radians behind upright to 4 * 0.35 - 0.9 = 0.5 in front of it, so the crest
                    // leans backwards. Bases at radius 0.06 lie within the head's 0.11, and tips
                    // at 0.2 stick out.
                    double angle = -M_PI / 2 - 0.9 + i * 0.35;
                    double tipX = hx - 0.03 + std::cos(angle) * 0.2;
                    double tipY = hy + std::sin(angle) * 0.2;
                    cairo_move_to(cr, hx - 0.03 + std::cos(angle + 0.5) * 0.06,
                                  hy + std::sin(angle + 0.5) * 0.06);
                    cairo_line_to(cr, tipX, tipY);
                    cairo_line_to(cr, hx - 0.03 + std::cos(angle - 0.5) * 0.06,
                                  hy + std::sin(angle - 0.5) * 0.06);
                    cairo_close_path(cr);
                }
            },
            crest);
    }
    double beakY = hy + 0.01;
    figure.Part(
        [&] {
            cairo_move_to(cr, hx + hr * 0.7, beakY - 0.035);
            cairo_line_to(cr, hx + hr * 0.8 + beakLength, beakY + 0.005);
            cairo_line_to(cr, hx + hr * 0.7, beakY + 0.04);
            cairo_close_path(cr);
        },
        beak);
    // Added after the beak, so the pouch is filled over the beak's lower edge. Its width follows
    // `beakLength`, ending at the same x as the beak's tip.
    if (s.value("pouch", false))
        figure.Part(
            [&] {
                // A deep throat pouch hanging under the whole beak.
                cairo_move_to(cr, hx + hr * 0.3, beakY + 0.02);
                cairo_curve_to(cr, hx + 0.02, beakY + 0.2, hx + beakLength * 0.7, beakY + 0.2,
                               hx + hr * 0.8 + beakLength, beakY + 0.01);
                cairo_close_path(cr);
            },
            Get(s, "pouchColour", "#FDBA74"));
    figure.Paint(0.028);
    // Belly, wing and cap sit inside the outline.
    Ellipse(cr, bx + rx * 0.2, by + ry * 0.3, rx * 0.62, ry * 0.55);
    cairo_set_source_rgba(cr, belly.r, belly.g, belly.b, 1);
    cairo_fill(cr);
    // The path is not part of the state that cairo_save keeps, so the tilted ellipse survives
    // cairo_restore and is then painted with the ordinary matrix. Many tilted shapes below rely on
    // this.
    cairo_save(cr);
    cairo_translate(cr, bx - rx * 0.15, by - ry * 0.1);
    cairo_rotate(cr, 0.25);
    Ellipse(cr, 0, 0, rx * 0.62, ry * 0.5);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, wing.r, wing.g, wing.b, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.18, 0.13, 0.16, 0.8);
    cairo_set_line_width(cr, 0.012);
    cairo_stroke(cr);
    if (s.contains("cap")) {
        Colour cap = Get(s, "cap", "#DC2626");
        // The head's circle becomes the clip, and a plain rectangle then colours its top 0.088 of
        // 0.22. The restore is needed to lift the clip, or the eye and all later drawing would be
        // cut to the head.
        cairo_save(cr);
        Ellipse(cr, hx, hy, hr, hr);
        cairo_clip(cr);
        cairo_rectangle(cr, hx - hr, hy - hr, hr * 2, hr * 0.8);
        cairo_set_source_rgb(cr, cap.r, cap.g, cap.b);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (s.contains("beakSpot")) {
        // The red spot near the tip of a gull's lower beak.
        Colour spot = Get(s, "beakSpot", "#DC2626");
        Ellipse(cr, hx + hr * 0.7 + beakLength * 0.8, beakY + 0.018, 0.014, 0.011);
        cairo_set_source_rgb(cr, spot.r, spot.g, spot.b);
        cairo_fill(cr);
    }
    // The face comes last because the cap reaches down to 0.022 above the head's centre and would
    // otherwise cover part of the eye.
    Eye(cr, hx + 0.03, hy - 0.02, 0.032);
    Blush(cr, hx + 0.01, hy + 0.05, 0.025);
    cairo_restore(cr);
}

void Quadruped(cairo_t* cr, const Json& s) {
    Colour body = Get(s, "body", "#C8A27A"), belly = Get(s, "belly", "#F3E3CF");
    Colour dark = body.Darker(0.35), snout = Get(s, "snout", "#F3E3CF");
    double legLength = s.value("legs", 0.22);
    // The body hangs from the leg length: with legs of 0.22 its centre is at 0.9 - 0.22 - 0.12 =
    // 0.56 and the head's at 0.43. Longer legs raise the whole animal while the feet stay at 0.9.
    double by = 0.9 - legLength - 0.12, bx = 0.42, rx = 0.29, ry = 0.15;
    double hx = bx + 0.28, hy = by - 0.13, hr = 0.13;
    std::string ears = s.value("ears", "round");
    Figure figure(cr);
    // `lx` is captured by value because the loop variable is gone by the time Paint calls the
    // function; by reference, the legs would read a dead variable. The outer legs, at 0.22 and
    // 0.62, take the body colour, and the inner two, at 0.32 and 0.54, a darker shade so that they
    // look further away.
    for (double lx : {bx - 0.2, bx - 0.1, bx + 0.12, bx + 0.2})
        figure.Part([&, lx] { RoundedRect(cr, lx - 0.035, by, 0.07, 0.9 - by, 0.03); },
                    lx < bx - 0.15 || lx > bx + 0.15 ? body : dark.Lighter(0.3));
    figure.Part(
        [&] {
            cairo_move_to(cr, bx - rx * 0.9, by - 0.04);
            cairo_curve_to(cr, bx - rx - 0.12, by - 0.1, bx - rx - 0.1, by + 0.12, bx - rx - 0.16,
                           by + 0.1);
            cairo_line_to(cr, bx - rx - 0.12, by + 0.14);
            cairo_curve_to(cr, bx - rx - 0.02, by + 0.1, bx - rx - 0.05, by, bx - rx * 0.9,
                           by + 0.03);
            cairo_close_path(cr);
        },
        dark);
    figure.Part([&] { Ellipse(cr, bx, by, rx, ry); }, body);
    // Horns and ears go in before the head, which hides their roots.
    if (s.contains("horns")) {
        Colour horns = Get(s, "horns", "#4B3621");
        figure.Part(
            [&] {
                for (double offset : {-0.04, 0.03}) {
                    cairo_move_to(cr, hx + offset - 0.02, hy - hr * 0.7);
                    cairo_curve_to(cr, hx + offset - 0.04, hy - 0.28, hx + offset - 0.14, hy - 0.33,
                                   hx + offset - 0.16, hy - 0.36);
                    cairo_curve_to(cr, hx + offset - 0.1, hy - 0.3, hx + offset + 0.0, hy - 0.25,
                                   hx + offset + 0.03, hy - hr * 0.7);
                    cairo_close_path(cr);
                }
            },
            horns);
    }
    figure.Part(
        [&] {
            // `side` mirrors the ears about the head's centre. With "none" the path stays empty
            // and the part paints nothing; any text other than "pointy" or "none" gives round
            // ears.
            for (double side : {-1.0, 1.0}) {
                double ex = hx + side * hr * 0.6, ey = hy - hr * 0.75;
                if (ears == "pointy") {
                    cairo_move_to(cr, ex - 0.045, ey + 0.03);
                    cairo_line_to(cr, ex + side * 0.02, ey - 0.1);
                    cairo_line_to(cr, ex + 0.045, ey + 0.03);
                    cairo_close_path(cr);
                } else if (ears != "none") {
                    Ellipse(cr, ex, ey, 0.05, 0.05);
                }
            }
        },
        dark.Lighter(0.25));
    figure.Part([&] { Ellipse(cr, hx, hy, hr, hr * 0.95); }, body);
    figure.Part([&] { Ellipse(cr, hx + hr * 0.75, hy + hr * 0.3, hr * 0.5, hr * 0.4); }, snout);
    figure.Paint(0.026);
    Ellipse(cr, bx + 0.03, by + ry * 0.45, rx * 0.65, ry * 0.4);
    cairo_set_source_rgb(cr, belly.r, belly.g, belly.b);
    cairo_fill(cr);
    if (s.contains("spots")) {
        Colour spots = Get(s, "spots", "#5B4636");
        // The fixed seed gives every spotted animal the same pattern relative to its body.
        Random random("spots");
        cairo_save(cr);
        Ellipse(cr, bx, by, rx, ry);
        cairo_clip(cr);
        for (int i = 0; i < 14; ++i) {
            // Centres stay between the top of the back and 0.3 of `ry` below the middle, for
            // example from 0.41 to 0.605 with default legs. A spot over the edge is cut by the
            // clip to the body.
            Ellipse(cr, random.Uniform(bx - rx, bx + rx), random.Uniform(by - ry, by + ry * 0.3),
                    0.022, 0.018);
            cairo_set_source_rgb(cr, spots.r, spots.g, spots.b);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    if (s.contains("mane")) {
        Colour mane = Get(s, "mane", "#3F3126");
        // The mane is a single thick stroke from the back to the head, with rounded ends only
        // because Paint left round caps set.
        cairo_move_to(cr, bx - 0.1, by - ry * 0.92);
        cairo_curve_to(cr, bx + 0.05, by - ry * 1.2, bx + 0.15, by - ry * 1.2, hx - 0.08, hy);
        cairo_set_source_rgb(cr, mane.r, mane.g, mane.b);
        cairo_set_line_width(cr, 0.035);
        cairo_stroke(cr);
    }
    double eye = s.value("eyeSize", 0.03);
    Eye(cr, hx + 0.02, hy - 0.03, eye);
    Ellipse(cr, hx + hr * 1.2, hy + hr * 0.2, 0.028, 0.022);
    Colour nose = Get(s, "nose", "#2B2024");
    cairo_set_source_rgb(cr, nose.r, nose.g, nose.b);
    cairo_fill(cr);
    cairo_move_to(cr, hx + hr * 0.7, hy + hr * 0.55);
    cairo_curve_to(cr, hx + hr * 0.85, hy + hr * 0.7, hx + hr * 1.0, hy + hr * 0.7, hx + hr * 1.1,
                   hy + hr * 0.55);
    cairo_set_source_rgb(cr, 0.18, 0.13, 0.16);
    cairo_set_line_width(cr, 0.012);
    cairo_stroke(cr);
    Blush(cr, hx - 0.02, hy + 0.05, 0.028);
}

void Starfish(cairo_t* cr, const Json& s) {
    Colour body = Get(s, "body", "#FB923C");
    Figure figure(cr);
    figure.Part(
        [&] {
            for (int i = 0; i < 10; ++i) {
                double angle = -M_PI / 2 + i * M_PI / 5;
                // Even corners are the five points at radius 0.42 and odd ones the notches at
                // 0.19, one every 36 degrees starting from the top.
                double radius = i % 2 == 0 ? 0.42 : 0.19;
                double px = 0.5 + std::cos(angle) * radius, py = 0.53 + std::sin(angle) * radius;
                if (i == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            cairo_close_path(cr);
        },
        body);
    // The outline is unusually wide because the body-coloured stroke below covers part of it: it
    // reaches 0.045 outside the star, that stroke 0.025, and 0.02 of dark edge remains.
    figure.Paint(0.09);
    // A second, slightly smaller star rounds the points in the body colour.
    for (int i = 0; i < 10; ++i) {
        double angle = -M_PI / 2 + i * M_PI / 5;
        double radius = i % 2 == 0 ? 0.42 : 0.19;
        // The first line_to acts as a move_to, because Paint's last fill left no current point.
        // The corners must match those in the part above, or the edge would become uneven.
        cairo_line_to(cr, 0.5 + std::cos(angle) * radius, 0.53 + std::sin(angle) * radius);
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, body.r, body.g, body.b);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i)
        for (int step = 1; step <= 3; ++step) {
            // Steps of 72 degrees follow the five points, not the notches. The dots lie at 0.099,
            // 0.198 and 0.297 from the centre, short of the tips at 0.42.
            double angle = -M_PI / 2 + i * 2 * M_PI / 5;
            Ellipse(cr, 0.5 + std::cos(angle) * 0.09 * step * 1.1,
                    0.53 + std::sin(angle) * 0.09 * step * 1.1, 0.018, 0.018);
            Colour dots = body.Lighter(0.45);
            cairo_set_source_rgb(cr, dots.r, dots.g, dots.b);
            cairo_fill(cr);
        }
    Eye(cr, 0.44, 0.5, 0.04);
    Eye(cr, 0.56, 0.5, 0.04);
    // Angles from 0.2 to pi - 0.2 cover the lower half of the circle because y grows downwards,
    // which makes a smile.
    cairo_arc(cr, 0.5, 0.58, 0.05, 0.2, M_PI - 0.2);
    cairo_set_source_rgb(cr, 0.18, 0.13, 0.16);
    cairo_set_line_width(cr, 0.014);
    cairo_stroke(cr);
}

void Dragonfly(cairo_t* cr, const Json& s) {
    Colour body = Get(s, "body", "#0EA5E9"), wings = Get(s, "wings", "#BAE6FD");
    // Wings go first so that the body covers their roots. `side` flips both the offset and the
    // rotation, which keeps left and right symmetrical: the first pair tilts its tips up and the
    // second down. Each ellipse starts at its pivot, since its centre offset and its half-length
    // are both 0.22.
    for (int pair = 0; pair < 2; ++pair)
        for (double side : {-1.0, 1.0}) {
            cairo_save(cr);
            cairo_translate(cr, 0.5, 0.36 + pair * 0.08);
            cairo_rotate(cr, side * (pair == 0 ? -0.35 : 0.25));
            Ellipse(cr, side * 0.22, 0, 0.22, 0.065);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, wings.r, wings.g, wings.b, 0.75);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.18, 0.13, 0.16, 0.8);
            cairo_set_line_width(cr, 0.012);
            cairo_stroke(cr);
        }
    Figure figure(cr);
    figure.Part([&] { RoundedRect(cr, 0.47, 0.36, 0.06, 0.52, 0.03); }, body);
    figure.Part([&] { Ellipse(cr, 0.5, 0.38, 0.07, 0.09); }, body);
    figure.Part([&] { Ellipse(cr, 0.5, 0.25, 0.1, 0.075); }, body.Lighter(0.2));
    figure.Paint(0.024);
    for (int i = 0; i < 6; ++i) {
        // The lines span exactly the body's width, 0.47 to 0.53, and are painted by one stroke
        // after the loop.
        cairo_move_to(cr, 0.47, 0.5 + i * 0.06);
        cairo_line_to(cr, 0.53, 0.5 + i * 0.06);
    }
    cairo_set_source_rgba(cr, 0.18, 0.13, 0.16, 0.6);
    cairo_set_line_width(cr, 0.01);
    cairo_stroke(cr);
    Eye(cr, 0.455, 0.24, 0.035);
    Eye(cr, 0.545, 0.24, 0.035);
}

void Seahorse(cairo_t* cr, const Json& s) {
    Colour body = Get(s, "body", "#FACC15"), fin = Get(s, "fin", "#FB923C");
    // Facing right: a horse's head with a long tube snout and a crown, a
    // belly that bulges forward, a fan fin on the back, and a tail that
    // curls forward under the belly. The body is a chain of circles along
    // its spine, thick at the belly and thin at the tail's tip.
    std::vector<std::array<double, 3>> chain;
    // Takes 73 samples from head to tail tip, close enough for the circles to merge. The three
    // stretches must meet where `t` changes range: the first ends at (0.5, 0.6), where the second
    // starts, and that one ends at (0.46, 0.8), where the curl starts.
    for (int i = 0; i <= 72; ++i) {
        double t = i / 72.0, x, y, r;
        if (t < 0.4) {
            double u = t / 0.4;
            x = 0.5 + 0.07 * std::sin(u * M_PI);
            y = 0.26 + u * 0.34;
            // The radius swells from 0.07 to about 0.14 near the middle of this stretch and
            // shrinks again. The min stops the growth of the angle, so the radius holds steady
            // over the last part.
            r = 0.07 + 0.07 * std::sin(std::min(1.0, u * 1.15) * M_PI * 0.85);
        } else if (t < 0.6) {
            double u = (t - 0.4) / 0.2;
            x = 0.5 - 0.04 * u;
            y = 0.6 + 0.2 * u;
            r = 0.075 - 0.025 * u;
        } else {
            // The curl, turning forward under the belly.
            double u = (t - 0.6) / 0.4;
            // The angle falls from pi through pi/2, so the tail passes below its centre (0.56,
            // 0.8) and up the other side. The radius shrinks from 0.1 to 0.045 meanwhile, which
            // makes a spiral and not a ring.
            double turn = M_PI - u * 1.7 * M_PI, radius = 0.1 * (1 - 0.55 * u);
            x = 0.56 + radius * std::cos(turn);
            y = 0.8 + radius * std::sin(turn);
            r = 0.05 * (1 - u) + 0.016;
        }
        chain.push_back({x, y, r});
    }
    Figure figure(cr);
    figure.Part(
        [&] {
            // The dorsal fin, a fan on the back.
            cairo_move_to(cr, 0.44, 0.44);
            cairo_curve_to(cr, 0.26, 0.44, 0.24, 0.62, 0.44, 0.64);
            cairo_close_path(cr);
        },
        fin);
    figure.Part(
        [&] {
            // All circles form one path. Under cairo's default winding rule their overlaps stay
            // filled, and this fill hides the outline strokes between them.
            for (auto& [x, y, r] : chain) Ellipse(cr, x, y, r, r);
        },
        body);
    figure.Part([&] { Ellipse(cr, 0.53, 0.19, 0.11, 0.095); }, body);
    figure.Part(
        [&] {
            // The tube is built in a frame tilted down by 0.22 radians, and the mouth after the
            // restore in the plain one. The tube ends near (0.83, 0.27), so moving or turning it
            // means moving the mouth as well.
            cairo_save(cr);
            cairo_translate(cr, 0.6, 0.215);
            cairo_rotate(cr, 0.22);
            RoundedRect(cr, 0, -0.035, 0.24, 0.07, 0.035);
            cairo_restore(cr);
            Ellipse(cr, 0.83, 0.27, 0.025, 0.045);
        },
        body);
    figure.Part(
        [&] {
            // The crown: three little knobs on top of the head.
            for (double dx : {-0.05, 0.0, 0.05})
                Ellipse(cr, 0.5 + dx, dx == 0 ? 0.075 : 0.095, 0.03, 0.035);
        },
        fin);
    figure.Paint(0.026);
    // Rings across the belly and tail.
    for (int i = 6; i < 56; i += 4) {
        auto& [x, y, r] = chain[size_t(i)];
        cairo_arc(cr, x, y, r * 0.85, -0.3, 0.9);
        cairo_set_source_rgba(cr, 0.18, 0.13, 0.16, 0.3);
        cairo_set_line_width(cr, 0.01);
        cairo_stroke(cr);
    }
    // Fin rays.
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 0.44, 0.47 + i * 0.05);
        cairo_line_to(cr, 0.32, 0.48 + i * 0.04);
    }
    cairo_set_source_rgba(cr, 0.18, 0.13, 0.16, 0.35);
    cairo_set_line_width(cr, 0.008);
    cairo_stroke(cr);
    Eye(cr, 0.55, 0.17, 0.035);
    Blush(cr, 0.56, 0.24, 0.022);
}

// Fills the current path with a soft shading of `colour` from `top` to
// `bottom` and a thin darker rim: close to the look of the glyphs.
void Soft(cairo_t* cr, const Colour& colour, double top, double bottom) {
    FillVerticalGradient(cr, top, bottom, colour.Lighter(0.16), colour.Darker(0.06), true);
    Colour rim = colour.Darker(0.35);
    cairo_set_source_rgb(cr, rim.r, rim.g, rim.b);
    cairo_set_line_width(cr, 0.01);
    cairo_stroke(cr);
}

// A limb: a capsule from (x0, y0) to (x1, y1).
void Capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    double angle = std::atan2(y1 - y0, x1 - x0), r = width / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, r, angle - M_PI / 2, angle + M_PI / 2);
    cairo_arc(cr, x0, y0, r, angle + M_PI / 2, angle + 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A tail that sweeps out to the right of the body and up to (tipX, tipY),
// `width` wide at its root.
void TailPath(cairo_t* cr, double tipX, double tipY, double width) {
    cairo_move_to(cr, 0.6, 0.9);
    cairo_curve_to(cr, 0.98, 0.95, 1.0, 0.7, tipX, tipY);
    cairo_curve_to(cr, tipX - width * 0.3, tipY + 0.2, 0.86, 0.9 - width, 0.62, 0.9 - width);
    cairo_close_path(cr);
}

// A body of our own, sitting up, for an animal whose glyph is a face only:
// the face sits on it as its head. "pose": "frog" crouches instead.
void Sitter(cairo_t* cr, const Json& s, const GlyphImage* head) {
    Colour body = Get(s, "body", "#C8A27A");
    // The default is computed from the body colour, so it cannot be passed to Get as a fallback
    // text; the key is tested first instead.
    Colour belly = s.contains("belly") ? Get(s, "belly", "") : body.Lighter(0.45);
    Colour limbs = s.contains("limbs") ? Get(s, "limbs", "") : body.Darker(0.1);
    const std::string tail = s.value("tail", "none"), pose = s.value("pose", "sit");
    if (tail == "bushy" || tail == "ringed") {
        const bool ringed = tail == "ringed";
        TailPath(cr, 0.9, ringed ? 0.5 : 0.4, ringed ? 0.1 : 0.16);
        Soft(cr, body, 0.4, 0.95);
        // Soft consumed the tail's path, so it is built again with the same numbers, this time as
        // a clip for the markings.
        TailPath(cr, 0.9, ringed ? 0.5 : 0.4, ringed ? 0.1 : 0.16);
        cairo_save(cr);
        cairo_clip(cr);
        Colour tip = Get(s, "tailTip", "#FFFFFF");
        cairo_set_source_rgb(cr, tip.r, tip.g, tip.b);
        if (ringed)
            for (int i = 0; i < 4; ++i) {
                cairo_save(cr);
                cairo_translate(cr, 0.72 + i * 0.065, 0.86 - i * 0.1);
                cairo_rotate(cr, -0.6 - i * 0.25);
                cairo_rectangle(cr, -0.2, -0.02, 0.4, 0.04);
                cairo_restore(cr);
                cairo_fill(cr);
            }
        else {
            Ellipse(cr, 0.9, 0.42, 0.09, 0.1);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    } else if (tail == "tuft") {
        Colour rim = body.Darker(0.35), tuft = Get(s, "tailTip", "#7C4A1E");
        // An open curve has no area to rim, so it is stroked twice: 0.054 wide in the rim colour,
        // then 0.034 in the body colour, leaving 0.01 of rim on each side.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, 0.62, 0.88);
            cairo_curve_to(cr, 0.92, 0.94, 1.0, 0.74, 0.9, 0.58);
            cairo_set_source_rgb(cr, pass ? body.r : rim.r, pass ? body.g : rim.g,
                                 pass ? body.b : rim.b);
            cairo_set_line_width(cr, pass ? 0.034 : 0.054);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        Ellipse(cr, 0.9, 0.56, 0.045, 0.06);
        Soft(cr, tuft, 0.5, 0.62);
    }
    double headSize = s.value("headSize", 0.54), headTop = s.value("headTop", 0.02);
    // Centres the head unless told otherwise: a size of 0.54 starts at 0.5 - 0.27 = 0.23.
    double headLeft = s.value("headLeft", 0.5 - headSize / 2);
    if (pose == "bird") {
        // A plump bird standing side on, facing left, under a glyph that is
        // a head and neck only: legs, a tail of three feathers, the body and
        // breast as one shape, a folded wing.
        Colour legs = limbs;
        for (double x : {0.44, 0.58}) {
            cairo_move_to(cr, x, 0.82);
            cairo_line_to(cr, x - 0.01, 0.95);
            // The foot reaches 0.07 to the left and 0.04 to the right, because this bird faces
            // left.
            cairo_move_to(cr, x - 0.07, 0.96);
            cairo_line_to(cr, x + 0.04, 0.96);
            cairo_set_source_rgb(cr, legs.r, legs.g, legs.b);
            cairo_set_line_width(cr, 0.028);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        for (double turn : {-0.9, -0.5, -0.1}) {
            cairo_save(cr);
            cairo_translate(cr, 0.82, 0.52);
            cairo_rotate(cr, turn);
            Ellipse(cr, 0.1, 0, 0.14, 0.06);
            cairo_restore(cr);
            Soft(cr, body.Darker(0.06), 0.3, 0.6);
        }
        // Both ellipses are filled as one path and get no rim, since a stroke would draw a seam
        // across the place where they overlap.
        Ellipse(cr, 0.55, 0.66, 0.34, 0.22);
        Ellipse(cr, 0.33, 0.56, 0.2, 0.2);
        FillVerticalGradient(cr, 0.36, 0.88, body.Lighter(0.16), body.Darker(0.08));
        cairo_save(cr);
        cairo_translate(cr, 0.6, 0.64);
        cairo_rotate(cr, -0.15);
        Ellipse(cr, 0, 0, 0.21, 0.11);
        cairo_restore(cr);
        Soft(cr, body.Darker(0.1), 0.53, 0.75);
        if (head) {
            // Only the head and neck above `headCut`: the glyph's own cut
            // edge is left out and the body goes on below it.
            cairo_save(cr);
            // "headCut" is a height in the creature's unit square, not a share of the glyph: 0.45
            // hides whatever part of the glyph falls below y = 0.45. The default of 1 cuts nothing
            // inside the square.
            cairo_rectangle(cr, 0, 0, 1, s.value("headCut", 1.0));
            cairo_clip(cr);
            DrawGlyph(cr, *head, headLeft, headTop, headSize);
            cairo_restore(cr);
        }
        // Leaves here because the head is already drawn; going on would add the sitting body on
        // top.
        return;
    }
    if (pose == "frog") {
        // Thighs and feet come before the body, which covers their inner parts; the front legs
        // come after the belly, so they stand in front of it.
        for (double side : {-1.0, 1.0}) {
            Ellipse(cr, 0.5 + side * 0.25, 0.8, 0.14, 0.11);
            Soft(cr, body.Darker(0.05), 0.69, 0.91);
        }
        for (double side : {-1.0, 1.0}) {
            Ellipse(cr, 0.5 + side * 0.31, 0.935, 0.12, 0.035);
            Soft(cr, limbs, 0.9, 0.97);
        }
        Ellipse(cr, 0.5, 0.76, 0.25, 0.18);
        Soft(cr, body, 0.58, 0.94);
        Ellipse(cr, 0.5, 0.8, 0.15, 0.11);
        cairo_set_source_rgb(cr, belly.r, belly.g, belly.b);
        cairo_fill(cr);
        for (double side : {-1.0, 1.0}) {
            Capsule(cr, 0.5 + side * 0.11, 0.72, 0.5 + side * 0.14, 0.93, 0.06);
            Soft(cr, body, 0.72, 0.95);
            Ellipse(cr, 0.5 + side * 0.15, 0.945, 0.05, 0.025);
            Soft(cr, limbs, 0.92, 0.97);
        }
    } else {
        // Long arms hang outside the body down to 0.92, while short ones turn inwards and end on
        // the belly at 0.78. The JSON library returns a std::string for a text default, so this
        // compares contents and not pointers.
        const bool longArms = s.value("arms", "short") == "long";
        for (double side : {-1.0, 1.0}) {
            Ellipse(cr, 0.5 + side * 0.15, 0.915, 0.11, 0.06);
            Soft(cr, limbs, 0.85, 0.98);
        }
        Ellipse(cr, 0.5, 0.69, 0.25, 0.25);
        Soft(cr, body, 0.44, 0.94);
        Ellipse(cr, 0.5, 0.74, 0.15, 0.17);
        cairo_set_source_rgb(cr, belly.r, belly.g, belly.b);
        cairo_fill(cr);
        for (double side : {-1.0, 1.0}) {
            if (longArms)
                Capsule(cr, 0.5 + side * 0.2, 0.56, 0.5 + side * 0.27, 0.92, 0.09);
            else
                Capsule(cr, 0.5 + side * 0.14, 0.62, 0.5 + side * 0.1, 0.78, 0.075);
            Soft(cr, limbs, 0.56, 0.95);
        }
    }
    if (head) DrawGlyph(cr, *head, headLeft, headTop, headSize);
}

// A sea turtle swimming, seen from above: a flat shell of plates, a head
// in front and four flippers, the front ones long, for oars, not feet.
void SeaTurtle(cairo_t* cr, const Json& s) {
    Colour skin = Get(s, "body", "#8DB36B"), shell = Get(s, "shell", "#7A5A36");
    // `side` mirrors the flippers about the line y = 0.5. The turn sweeps the long front pair
    // back, away from the head on the right, and the shell painted afterwards hides all four
    // roots.
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 0.64, 0.5 + side * 0.2);
        cairo_rotate(cr, side * 0.6);
        Ellipse(cr, 0, side * 0.1, 0.07, 0.2);
        cairo_restore(cr);
        Soft(cr, skin, 0.1, 0.9);
        cairo_save(cr);
        cairo_translate(cr, 0.27, 0.5 + side * 0.16);
        cairo_rotate(cr, -side * 0.5);
        Ellipse(cr, -0.04, side * 0.04, 0.09, 0.05);
        cairo_restore(cr);
        Soft(cr, skin, 0.3, 0.7);
    }
    Ellipse(cr, 0.86, 0.5, 0.1, 0.08);
    Soft(cr, skin, 0.42, 0.58);
    Ellipse(cr, 0.5, 0.5, 0.3, 0.23);
    Soft(cr, shell, 0.27, 0.73);
    // The plates: a middle row and a ring round them.
    cairo_save(cr);
    Ellipse(cr, 0.5, 0.5, 0.3, 0.23);
    cairo_clip(cr);
    Colour plate = shell.Lighter(0.25), line = shell.Darker(0.3);
    for (double x : {0.36, 0.5, 0.64}) {
        Ellipse(cr, x, 0.5, 0.065, 0.075);
        cairo_set_source_rgb(cr, plate.r, plate.g, plate.b);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, line.r, line.g, line.b);
        cairo_set_line_width(cr, 0.01);
        cairo_stroke(cr);
    }
    for (double x : {0.43, 0.57})
        for (double side : {-1.0, 1.0}) {
            Ellipse(cr, x, 0.5 + side * 0.14, 0.06, 0.06);
            cairo_set_source_rgb(cr, plate.r, plate.g, plate.b);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, line.r, line.g, line.b);
            cairo_set_line_width(cr, 0.01);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    for (double side : {-1.0, 1.0}) Eye(cr, 0.9, 0.5 + side * 0.04, 0.02);
}

// A mole coming up out of its molehill: velvet fur, a pink pointed snout,
// tiny eyes, no ears, and big pink digging hands resting on the earth.
void Mole(cairo_t* cr, const Json& s) {
    Colour fur = Get(s, "body", "#4B3F4E"), pink = Get(s, "snout", "#F4A3B8");
    Colour earth = Get(s, "earth", "#8B5E3C");
    // The body reaches down to about 0.85, but the hill drawn later has its top near 0.69 and
    // hides the rest. The hands follow the hill so that they rest on it.
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.56);
    cairo_rotate(cr, 0.3);
    Ellipse(cr, 0, 0, 0.2, 0.3);
    cairo_restore(cr);
    Soft(cr, fur, 0.25, 0.85);
    // The sheen of velvet fur.
    cairo_save(cr);
    cairo_translate(cr, 0.47, 0.45);
    cairo_rotate(cr, 0.3);
    Ellipse(cr, 0, 0, 0.07, 0.14);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    Capsule(cr, 0.57, 0.31, 0.68, 0.25, 0.1);
    Soft(cr, pink, 0.2, 0.37);
    Ellipse(cr, 0.71, 0.24, 0.042, 0.036);
    Soft(cr, pink.Darker(0.2), 0.2, 0.28);
    Ellipse(cr, 0.56, 0.27, 0.013, 0.01);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.08);
    cairo_fill(cr);
    // The molehill in front of its lower half, with crumbs of earth.
    cairo_move_to(cr, 0.04, 0.97);
    cairo_curve_to(cr, 0.16, 0.6, 0.84, 0.6, 0.96, 0.97);
    cairo_close_path(cr);
    Soft(cr, earth, 0.65, 0.97);
    Random random("molehill");
    // Each crumb takes three numbers from the seeded sequence, two for its place and one for its
    // shade. An extra draw inside the loop would shift all the crumbs after it, while a higher
    // count only adds new ones.
    for (int i = 0; i < 14; ++i) {
        Ellipse(cr, random.Uniform(0.18, 0.82), random.Uniform(0.78, 0.93), 0.018, 0.013);
        Colour crumb = earth.Darker(random.Uniform(0.15, 0.35));
        cairo_set_source_rgb(cr, crumb.r, crumb.g, crumb.b);
        cairo_fill(cr);
    }
    for (auto [x, y, turn] : {std::array<double, 3>{0.34, 0.7, -0.4}, {0.66, 0.69, 0.3}}) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, turn);
        Ellipse(cr, 0, 0, 0.1, 0.065);
        cairo_restore(cr);
        Soft(cr, pink, y - 0.07, y + 0.07);
        // Five pale claws along the top of each hand.
        for (int c = 0; c < 5; ++c) {
            // The claws fan round the hand's own upward direction, from -0.7 to 0.7 radians in
            // steps of 0.35, so they follow its tilt. For the left hand the middle claw lands near
            // (0.307, 0.645).
            double a = turn - M_PI / 2 + (c - 2) * 0.35;
            Ellipse(cr, x + std::cos(a) * 0.085, y + std::sin(a) * 0.06, 0.016, 0.016);
            cairo_set_source_rgb(cr, 0.98, 0.95, 0.9);
            cairo_fill(cr);
        }
    }
}

// The figure for any kind that has no drawing of its own: a round body with two ears, marked with
// the start of its name.
void Friend(cairo_t* cr, const Json& s, std::string_view name, const TextFont& font) {
    Colour body = Get(s, "body", "#A78BFA");
    Figure figure(cr);
    figure.Part([&] { Ellipse(cr, 0.3, 0.25, 0.1, 0.1); }, body.Darker(0.15));
    figure.Part([&] { Ellipse(cr, 0.7, 0.25, 0.1, 0.1); }, body.Darker(0.15));
    figure.Part([&] { Ellipse(cr, 0.5, 0.55, 0.36, 0.34); }, body);
    figure.Paint(0.03);
    Eye(cr, 0.4, 0.45, 0.05);
    Eye(cr, 0.6, 0.45, 0.05);
    Blush(cr, 0.32, 0.56, 0.04);
    Blush(cr, 0.68, 0.56, 0.04);
    // Takes one char of the name; substr(0, 1) is valid on an empty name too and gives an empty
    // text.
    font.CentredPath(cr, std::string(name.substr(0, 1)), 0.5, 0.7, 0.24);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

}  // namespace

// Draws into the square of side `size` whose top left corner is (x, y). Line widths scale with it:
// at size 200 an outline of 0.028 is 5.6 units wide. `size` must not be zero, which cairo rejects
// as an invalid matrix. A path still pending on the context is not set aside by cairo_save and
// would be painted with the first shape.
void DrawCreature(cairo_t* cr, const Json& shape, std::string_view name, const TextFont& font,
                  const GlyphImage* head, double x, double y, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size, size);
    // A missing or unknown kind ends at Friend, so something is drawn in either case. `head`
    // matters only to the sitter, and `name` and `font` only to Friend.
    std::string kind = shape.value("kind", "");
    if (kind == "bird")
        Bird(cr, shape);
    else if (kind == "quadruped")
        Quadruped(cr, shape);
    else if (kind == "starfish")
        Starfish(cr, shape);
    else if (kind == "dragonfly")
        Dragonfly(cr, shape);
    else if (kind == "seahorse")
        Seahorse(cr, shape);
    else if (kind == "sitter")
        Sitter(cr, shape, head);
    else if (kind == "mole")
        Mole(cr, shape);
    else if (kind == "seaturtle")
        SeaTurtle(cr, shape);
    else
        Friend(cr, shape, name, font);
    // Also undoes the colours, line widths and round caps that the drawing functions leave set, so
    // one creature does not affect what is drawn next.
    cairo_restore(cr);
}

}  // namespace content
