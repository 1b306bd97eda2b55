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

Colour Get(const Json& shape, const char* key, const char* fallback) {
    return Colour::Parse(shape.value(key, std::string(fallback)));
}

// Every creature is drawn in two passes over the same parts: first all parts
// stroked wide in the outline colour, then all parts filled, so the outline
// runs round the whole figure and not between its parts.
class Figure {
  public:
    explicit Figure(cairo_t* cr) : cr_(cr) {}
    // A part: `path` adds its path, `colour` fills it.
    void Part(std::function<void()> path, const Colour& colour, bool outlined = true) {
        parts_.push_back({std::move(path), colour, outlined});
    }
    void Paint(double outline) {
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        for (auto& part : parts_) {
            if (!part.outlined) continue;
            part.path();
            cairo_set_source_rgba(cr_, 0.18, 0.13, 0.16, 1);
            cairo_set_line_width(cr_, outline);
            cairo_stroke(cr_);
        }
        for (auto& part : parts_) {
            part.path();
            cairo_set_source_rgba(cr_, part.colour.r, part.colour.g, part.colour.b, part.colour.a);
            cairo_fill(cr_);
        }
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
    Colour head = Get(s, "head", s.value("body", std::string("#9AA5B1")).c_str());
    Colour wing = Get(s, "wing", "#6B7280"), beak = Get(s, "beak", "#F59E0B");
    Colour legs = Get(s, "legColour", "#F59E0B");
    double legLength = s.value("legs", 0.12), neck = s.value("neck", 0.0);
    double beakLength = s.value("beakLength", 0.12), bodyScale = s.value("bodyScale", 1.0);
    double height = 0.22 + neck + 0.14 + 0.16 * bodyScale + legLength + 0.06;
    double fit = std::min(1.0, 0.9 / height);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.95);
    cairo_scale(cr, fit, fit);
    cairo_translate(cr, -0.5, -0.95);
    double ground = 0.93, by = ground - legLength - 0.15 * bodyScale;
    double bx = 0.44, rx = 0.27 * bodyScale, ry = 0.17 * bodyScale;
    double hx = bx + rx * 0.72, hy = by - ry * 0.8 - neck, hr = 0.11;
    Leg(cr, bx - 0.05, by + ry * 0.6, ground, 0.022, legs);
    Leg(cr, bx + 0.06, by + ry * 0.6, ground, 0.022, legs);
    Figure figure(cr);
    std::string tail = s.value("tail", "short");
    figure.Part(
        [&] {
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
        wing);
    if (neck > 0) figure.Part([&] { RoundedRect(cr, hx - 0.05, hy, 0.1, by - hy, 0.05); }, head);
    figure.Part([&] { Ellipse(cr, bx, by, rx, ry); }, body);
    figure.Part([&] { Ellipse(cr, hx, hy, hr, hr); }, head);
    if (s.contains("crest")) {
        Colour crest = Get(s, "crest", "#F97316");
        figure.Part(
            [&] {
                for (int i = 0; i < 5; ++i) {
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
    if (s.value("pouch", false))
        figure.Part(
            [&] {
                cairo_move_to(cr, hx + hr * 0.6, beakY + 0.03);
                cairo_curve_to(cr, hx + 0.05, beakY + 0.16, hx + beakLength * 0.8, beakY + 0.12,
                               hx + hr * 0.8 + beakLength, beakY + 0.01);
                cairo_close_path(cr);
            },
            beak.Lighter(0.3));
    figure.Paint(0.028);
    // Belly, wing and cap sit inside the outline.
    Ellipse(cr, bx + rx * 0.2, by + ry * 0.3, rx * 0.62, ry * 0.55);
    cairo_set_source_rgba(cr, belly.r, belly.g, belly.b, 1);
    cairo_fill(cr);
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
        cairo_save(cr);
        Ellipse(cr, hx, hy, hr, hr);
        cairo_clip(cr);
        cairo_rectangle(cr, hx - hr, hy - hr, hr * 2, hr * 0.8);
        cairo_set_source_rgb(cr, cap.r, cap.g, cap.b);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Eye(cr, hx + 0.03, hy - 0.02, 0.032);
    Blush(cr, hx + 0.01, hy + 0.05, 0.025);
    cairo_restore(cr);
}

void Quadruped(cairo_t* cr, const Json& s) {
    Colour body = Get(s, "body", "#C8A27A"), belly = Get(s, "belly", "#F3E3CF");
    Colour dark = body.Darker(0.35), snout = Get(s, "snout", "#F3E3CF");
    double legLength = s.value("legs", 0.22);
    double by = 0.9 - legLength - 0.12, bx = 0.42, rx = 0.29, ry = 0.15;
    double hx = bx + 0.28, hy = by - 0.13, hr = 0.13;
    std::string ears = s.value("ears", "round");
    Figure figure(cr);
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
        Random random("spots");
        cairo_save(cr);
        Ellipse(cr, bx, by, rx, ry);
        cairo_clip(cr);
        for (int i = 0; i < 14; ++i) {
            Ellipse(cr, random.Uniform(bx - rx, bx + rx), random.Uniform(by - ry, by + ry * 0.3),
                    0.022, 0.018);
            cairo_set_source_rgb(cr, spots.r, spots.g, spots.b);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    if (s.contains("mane")) {
        Colour mane = Get(s, "mane", "#3F3126");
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
    figure.Paint(0.09);
    // A second, slightly smaller star rounds the points in the body colour.
    for (int i = 0; i < 10; ++i) {
        double angle = -M_PI / 2 + i * M_PI / 5;
        double radius = i % 2 == 0 ? 0.42 : 0.19;
        cairo_line_to(cr, 0.5 + std::cos(angle) * radius, 0.53 + std::sin(angle) * radius);
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, body.r, body.g, body.b);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i)
        for (int step = 1; step <= 3; ++step) {
            double angle = -M_PI / 2 + i * 2 * M_PI / 5;
            Ellipse(cr, 0.5 + std::cos(angle) * 0.09 * step * 1.1,
                    0.53 + std::sin(angle) * 0.09 * step * 1.1, 0.018, 0.018);
            Colour dots = body.Lighter(0.45);
            cairo_set_source_rgb(cr, dots.r, dots.g, dots.b);
            cairo_fill(cr);
        }
    Eye(cr, 0.44, 0.5, 0.04);
    Eye(cr, 0.56, 0.5, 0.04);
    cairo_arc(cr, 0.5, 0.58, 0.05, 0.2, M_PI - 0.2);
    cairo_set_source_rgb(cr, 0.18, 0.13, 0.16);
    cairo_set_line_width(cr, 0.014);
    cairo_stroke(cr);
}

void Dragonfly(cairo_t* cr, const Json& s) {
    Colour body = Get(s, "body", "#0EA5E9"), wings = Get(s, "wings", "#BAE6FD");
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
    // The body is a chain of circles along a curve that ends in a curl.
    std::vector<std::array<double, 3>> chain;
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        double x, y;
        if (t < 0.6) {
            double u = t / 0.6;
            x = 0.5 - std::sin(u * M_PI) * 0.1;
            y = 0.3 + u * 0.45;
        } else {
            double u = (t - 0.6) / 0.4;
            double angle = u * 1.6 * M_PI;
            double radius = 0.1 * (1 - u * 0.55);
            x = 0.5 + (1 - std::cos(angle)) * radius * 0.9;
            y = 0.75 + std::sin(angle) * radius;
        }
        chain.push_back({x, y, 0.11 * (1 - t * 0.8) + 0.015});
    }
    Figure figure(cr);
    figure.Part(
        [&] {
            cairo_move_to(cr, 0.48, 0.42);
            cairo_curve_to(cr, 0.3, 0.4, 0.28, 0.55, 0.44, 0.62);
            cairo_close_path(cr);
        },
        fin);
    figure.Part(
        [&] {
            for (auto& [x, y, r] : chain) Ellipse(cr, x, y, r, r);
        },
        body);
    figure.Part([&] { Ellipse(cr, 0.55, 0.22, 0.12, 0.1); }, body);
    figure.Part([&] { RoundedRect(cr, 0.6, 0.2, 0.2, 0.06, 0.03); }, body);
    figure.Part(
        [&] {
            cairo_move_to(cr, 0.5, 0.13);
            cairo_line_to(cr, 0.53, 0.05);
            cairo_line_to(cr, 0.57, 0.13);
            cairo_close_path(cr);
        },
        fin);
    figure.Paint(0.03);
    for (int i = 4; i < 26; i += 3) {
        auto& [x, y, r] = chain[size_t(i)];
        cairo_arc(cr, x, y, r * 0.8, M_PI * 0.1, M_PI * 0.9);
        cairo_set_source_rgba(cr, 0.18, 0.13, 0.16, 0.35);
        cairo_set_line_width(cr, 0.01);
        cairo_stroke(cr);
    }
    Eye(cr, 0.56, 0.2, 0.035);
    Blush(cr, 0.54, 0.27, 0.025);
}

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
    font.CentredPath(cr, std::string(name.substr(0, 1)), 0.5, 0.7, 0.24);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

}  // namespace

void DrawCreature(cairo_t* cr, const Json& shape, std::string_view name, const TextFont& font,
                  const GlyphImage* /*head*/, double x, double y, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size, size);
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
    else
        Friend(cr, shape, name, font);
    cairo_restore(cr);
}

}  // namespace content
