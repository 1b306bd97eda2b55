/*
 * Paints round icons from recipe entries and saves them as PNG files. DrawIcon lays down a shadow,
 * a gradient disc and a white rim, then switches to disc units for the symbol and any emoji glyphs
 * on top; an entry marked as a ring gets a plain circle instead. DrawSymbol paints each symbol
 * twice, first as a dark shifted copy and then in white, and Symbol picks the shape by name from
 * small path helpers. Those helpers share the context's current path and source, so each one
 * finishes its path before the next begins. Glyphs must already be loaded in the studio's emoji
 * font.
 */
#include "tools/content/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace content {

namespace {

// Symbols are drawn in the disc's own coordinates: its centre at (0, 0),
// radius 1, y down. Each one paints itself with the current source.

void Stroke(cairo_t* cr, double width) {
    // The width is measured in the units in force when this runs, so a scale still active would
    // also scale or squash the pen. Stroking also clears the path, leaving the next shape a fresh
    // start.
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A filled polygon with rounded corners (a round stroke of the same path).
void Polygon(cairo_t* cr, std::initializer_list<std::array<double, 2>> points, double round) {
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
    // The fill keeps the path so that the stroke can run along it. The stroke adds half of `round`
    // on every side: 0.14 makes the shape 0.07 larger all round.
    cairo_fill_preserve(cr);
    Stroke(cr, round);
}

// An arrow head at (x, y) pointing along `angle` (radians).
void ArrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    double c = std::cos(angle), s = std::sin(angle);
    // Turns an offset along and across the arrow's direction into canvas coordinates. With angle 0
    // and size 1 the tip lies 0.55 right of (x, y) and the rear corners 0.45 left of it and 0.6 up
    // and down, so (x, y) is inside the head and not its tip.
    auto at = [&](double along, double across) -> std::array<double, 2> {
        return {x + c * along - s * across, y + s * along + c * across};
    };
    auto tip = at(size * 0.55, 0), left = at(-size * 0.45, -size * 0.6),
         right = at(-size * 0.45, size * 0.6);
    Polygon(cr, {tip, left, right}, size * 0.25);
}

// An arc from angle a0 to a1 (radians, clockwise when a1 > a0) of radius
// r, with an arrow head at its end.
void ArcArrow(cairo_t* cr, double r, double a0, double a1, double width) {
    // cairo_arc would add whole turns to an end angle below the start, so the other direction
    // needs the negative call.
    if (a1 > a0)
        cairo_arc(cr, 0, 0, r, a0, a1);
    else
        cairo_arc_negative(cr, 0, 0, r, a0, a1);
    Stroke(cr, width);
    // The head follows the tangent, a quarter turn from the radius. A clockwise arc ending at
    // angle 0 stops at (r, 0) and its head points straight down.
    double direction = a1 > a0 ? M_PI / 2 : -M_PI / 2;
    ArrowHead(cr, r * std::cos(a1), r * std::sin(a1), a1 + direction, width * 2.2);
}

void Speaker(cairo_t* cr) {
    Polygon(
        cr,
        {{-0.52, -0.16}, {-0.3, -0.16}, {-0.04, -0.4}, {-0.04, 0.4}, {-0.3, 0.16}, {-0.52, 0.16}},
        0.08);
}

// Two arcs about (x, 0), open to the right and reaching 0.8 radians above and below the axis.
void Waves(cairo_t* cr, double x) {
    for (double r : {0.2, 0.38}) {
        cairo_arc(cr, x, 0, r, -0.8, 0.8);
        Stroke(cr, 0.1);
    }
}

// Here `r` is half the side of the square the cross spans. Both bars go into one stroke, so a
// translucent source does not darken where they meet.
void Cross(cairo_t* cr, double cx, double cy, double r, double width) {
    cairo_move_to(cr, cx - r, cy - r);
    cairo_line_to(cr, cx + r, cy + r);
    cairo_move_to(cr, cx + r, cy - r);
    cairo_line_to(cr, cx - r, cy + r);
    Stroke(cr, width);
}

void Note(cairo_t* cr) {
    for (double x : {-0.3, 0.26}) {
        Ellipse(cr, x, 0.3, 0.15, 0.11);
        cairo_fill(cr);
        // The stems stand at -0.17 and 0.39, the same x values as the ends of the slanted beam
        // below; move them together.
        cairo_move_to(cr, x + 0.13, 0.3);
        cairo_line_to(cr, x + 0.13, -0.3);
        Stroke(cr, 0.08);
    }
    Polygon(cr, {{-0.17, -0.34}, {0.39, -0.46}, {0.39, -0.3}, {-0.17, -0.18}}, 0.04);
}

void Corners(cairo_t* cr, bool outwards) {
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0}) {
            // Each corner is an L with its bend at (tip, tip) and arms running to `back`.
            // Outwards, the bend at 0.5 lies beyond the arms' ends at 0.22; inwards, it sits at
            // 0.12 near the centre and the arms run out to 0.4.
            double tip = outwards ? 0.5 : 0.12, back = outwards ? 0.22 : 0.4;
            cairo_move_to(cr, sx * tip, sy * back);
            cairo_line_to(cr, sx * tip, sy * tip);
            cairo_line_to(cr, sx * back, sy * tip);
            Stroke(cr, 0.12);
            if (!outwards) {
                cairo_move_to(cr, sx * 0.16, sy * 0.16);
                cairo_line_to(cr, sx * 0.48, sy * 0.48);
                Stroke(cr, 0.1);
            } else {
                cairo_move_to(cr, sx * 0.46, sy * 0.46);
                cairo_line_to(cr, sx * 0.2, sy * 0.2);
                Stroke(cr, 0.1);
            }
        }
}

void Gear(cairo_t* cr) {
    const int teeth = 8;
    // Sixteen arcs of 22.5 degrees alternate between radius 0.58 and 0.44. cairo_arc joins each to
    // the end of the last with a straight line, which forms the flanks of the teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        double r = i % 2 == 0 ? 0.58 : 0.44;
        if (i == 0) cairo_move_to(cr, r * std::cos(a0), r * std::sin(a0));
        cairo_arc(cr, 0, 0, r, a0, a1);
    }
    cairo_close_path(cr);
    // The new sub-path stops cairo from drawing a line from the rim to the hole. Running the
    // hole's arc backwards cancels the winding there, so the fill leaves it open.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, 0.2, 2 * M_PI, 0);
    cairo_fill_preserve(cr);
    Stroke(cr, 0.04);
}

// The symbol called `name`, painted with the current source.
void Symbol(cairo_t* cr, const std::string& name) {
    // Names are compared one by one and each branch paints at once. A branch that changes the
    // source, clip or transform wraps that in save and restore, so the caller's state survives.
    if (name == "play") {
        Polygon(cr, {{-0.3, -0.46}, {0.5, 0}, {-0.3, 0.46}}, 0.14);
    } else if (name == "pause") {
        for (double x : {-0.2, 0.2}) {
            RoundedRect(cr, x - 0.12, -0.42, 0.24, 0.84, 0.08);
            cairo_fill(cr);
        }
    } else if (name == "stop") {
        RoundedRect(cr, -0.38, -0.38, 0.76, 0.76, 0.12);
        cairo_fill(cr);
    } else if (name == "next" || name == "previous") {
        // One chevron serves both names: the sign flips its x coordinates.
        double s = name == "next" ? 1 : -1;
        cairo_move_to(cr, -0.16 * s, -0.44);
        cairo_line_to(cr, 0.26 * s, 0);
        cairo_line_to(cr, -0.16 * s, 0.44);
        Stroke(cr, 0.2);
    } else if (name == "continue") {
        for (double x : {-0.2, 0.2}) {
            cairo_move_to(cr, x - 0.14, -0.4);
            cairo_line_to(cr, x + 0.18, 0);
            cairo_line_to(cr, x - 0.14, 0.4);
            Stroke(cr, 0.16);
        }
    } else if (name == "home") {
        Polygon(cr,
                {{0, -0.56},
                 {0.56, -0.04},
                 {0.38, -0.04},
                 {0.38, 0.48},
                 {-0.38, 0.48},
                 {-0.38, -0.04},
                 {-0.56, -0.04}},
                0.1);
    } else if (name == "search") {
        cairo_arc(cr, -0.1, -0.1, 0.3, 0, 2 * M_PI);
        Stroke(cr, 0.14);
        cairo_move_to(cr, 0.14, 0.14);
        cairo_line_to(cr, 0.44, 0.44);
        Stroke(cr, 0.2);
    } else if (name == "back") {
        cairo_move_to(cr, 0.46, 0);
        cairo_line_to(cr, -0.2, 0);
        Stroke(cr, 0.16);
        ArrowHead(cr, -0.26, 0, M_PI, 0.44);
    } else if (name == "close" || name == "no") {
        Cross(cr, 0, 0, 0.3, 0.18);
    } else if (name == "yes") {
        cairo_move_to(cr, -0.38, 0.02);
        cairo_line_to(cr, -0.1, 0.3);
        cairo_line_to(cr, 0.42, -0.3);
        Stroke(cr, 0.18);
    } else if (name == "replay") {
        // Starts 0.5 radians past the top and runs clockwise to 0.3 short of it, leaving a gap of
        // 0.8 radians for the arrow head.
        ArcArrow(cr, 0.4, -M_PI / 2 + 0.5, -M_PI / 2 + 2 * M_PI - 0.3, 0.12);
        Polygon(cr, {{-0.08, -0.16}, {0.16, 0}, {-0.08, 0.16}}, 0.06);
    } else if (name == "reset") {
        // Two arcs chase each other round the circle, with gaps of 0.55 radians between the end of
        // one and the start of the other.
        ArcArrow(cr, 0.4, -M_PI + 0.35, -0.2, 0.12);
        ArcArrow(cr, 0.4, 0.35, M_PI - 0.2, 0.12);
    } else if (name == "undo") {
        cairo_move_to(cr, 0.44, 0.36);
        cairo_curve_to(cr, 0.5, -0.1, 0.1, -0.3, -0.26, -0.12);
        Stroke(cr, 0.14);
        // The angle matches the curve's end, whose last control point lies at (0.36, -0.18) from
        // it: the head points left and slightly down.
        ArrowHead(cr, -0.3, -0.1, M_PI * 0.86, 0.4);
    } else if (name == "turn-left" || name == "turn-right") {
        // A cube, and an arrow sweeping round the front of it: turning
        // about its upright axis.
        cairo_save(cr);
        cairo_translate(cr, 0, -0.2);
        cairo_scale(cr, 0.55, 0.55);
        Symbol(cr, "cube");
        cairo_restore(cr);
        const bool right = name == "turn-right";
        // With y down, angles between 0 and pi lie on the lower half of the ellipse, which reads
        // as the front. The right turn runs from left to right through it, the left turn the other
        // way.
        const double from = right ? M_PI * 0.95 : M_PI * 0.05,
                     to = right ? M_PI * 0.12 : M_PI * 0.88;
        cairo_save(cr);
        cairo_translate(cr, 0, 0.2);
        cairo_scale(cr, 0.56, 0.24);
        if (right)
            cairo_arc_negative(cr, 0, 0, 1, from, to);
        else
            cairo_arc(cr, 0, 0, 1, from, to);
        // Restoring before the stroke keeps the line evenly thick. The path stays an ellipse,
        // because its points were already transformed when they were added.
        cairo_restore(cr);
        Stroke(cr, 0.1);
        const double turn = right ? -1 : 1;
        // The head needs the ellipse's own tangent, not the circle's. For a right turn ending at
        // 0.12 pi this gives about -47 degrees, up and to the right.
        ArrowHead(cr, 0.56 * std::cos(to), 0.2 + 0.24 * std::sin(to),
                  std::atan2(turn * 0.24 * std::cos(to), -turn * 0.56 * std::sin(to)), 0.3);
    } else if (name == "gear") {
        Gear(cr);
    } else if (name == "music" || name == "music-off") {
        Note(cr);
        if (name == "music-off") {
            cairo_move_to(cr, -0.5, -0.5);
            cairo_line_to(cr, 0.5, 0.5);
            Stroke(cr, 0.12);
        }
    } else if (name == "exit") {
        RoundedRect(cr, -0.42, -0.46, 0.5, 0.92, 0.06);
        Stroke(cr, 0.1);
        cairo_move_to(cr, -0.1, 0);
        cairo_line_to(cr, 0.34, 0);
        Stroke(cr, 0.13);
        ArrowHead(cr, 0.38, 0, 0, 0.34);
    } else if (name == "info") {
        cairo_arc(cr, 0, -0.34, 0.1, 0, 2 * M_PI);
        cairo_fill(cr);
        RoundedRect(cr, -0.09, -0.16, 0.18, 0.6, 0.08);
        cairo_fill(cr);
    } else if (name == "speaker") {
        Speaker(cr);
        Waves(cr, 0.0);
    } else if (name == "speaker-off") {
        Speaker(cr);
        Cross(cr, 0.3, 0, 0.15, 0.1);
    } else if (name == "waves") {
        Waves(cr, 0.2);
    } else if (name == "camera") {
        RoundedRect(cr, -0.52, -0.28, 1.04, 0.72, 0.12);
        RoundedRect(cr, -0.2, -0.42, 0.4, 0.2, 0.06);
        cairo_fill(cr);
        // Save and restore confine the clear operator to the hole; left on, it would erase at the
        // lens dot below instead of painting it.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, 0, 0.08, 0.22, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_arc(cr, 0, 0.08, 0.13, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (name == "picture") {
        RoundedRect(cr, -0.5, -0.4, 1.0, 0.8, 0.08);
        Stroke(cr, 0.1);
        Polygon(cr, {{-0.38, 0.3}, {-0.12, -0.06}, {0.04, 0.14}, {0.18, 0.0}, {0.38, 0.3}}, 0.04);
        cairo_arc(cr, 0.2, -0.18, 0.09, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (name == "cube") {
        // Three faces with a little light between them.
        Polygon(cr, {{0, -0.5}, {0.44, -0.28}, {0, -0.06}, {-0.44, -0.28}}, 0.05);
        Polygon(cr, {{-0.46, -0.17}, {-0.05, 0.04}, {-0.05, 0.52}, {-0.46, 0.3}}, 0.05);
        Polygon(cr, {{0.46, -0.17}, {0.05, 0.04}, {0.05, 0.52}, {0.46, 0.3}}, 0.05);
    } else if (name == "eraser") {
        cairo_save(cr);
        cairo_rotate(cr, -0.6);
        RoundedRect(cr, -0.5, -0.2, 1.0, 0.4, 0.1);
        cairo_fill(cr);
        // A fixed pink covers one end of the block, in both passes of DrawSymbol; the restore
        // brings back the caller's source.
        cairo_set_source_rgb(cr, 0.98, 0.55, 0.65);
        RoundedRect(cr, -0.5, -0.2, 0.42, 0.4, 0.1);
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (name == "page") {
        Polygon(cr, {{-0.36, -0.48}, {0.14, -0.48}, {0.38, -0.24}, {0.38, 0.48}, {-0.36, 0.48}},
                0.06);
        cairo_save(cr);
        // Translucent black shades the folded corner on top of the page, whatever colour the page
        // was painted in.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        Polygon(cr, {{0.14, -0.48}, {0.14, -0.24}, {0.38, -0.24}}, 0.04);
        cairo_restore(cr);
    } else if (name == "share") {
        const double nodes[3][2] = {{0.3, -0.34}, {-0.3, 0}, {0.3, 0.34}};
        cairo_move_to(cr, nodes[0][0], nodes[0][1]);
        cairo_line_to(cr, nodes[1][0], nodes[1][1]);
        cairo_line_to(cr, nodes[2][0], nodes[2][1]);
        Stroke(cr, 0.1);
        for (auto& node : nodes) {
            cairo_arc(cr, node[0], node[1], 0.16, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (name == "checker") {
        // A half-see-through square: checks fading into a solid colour.
        cairo_save(cr);
        RoundedRect(cr, -0.44, -0.44, 0.88, 0.88, 0.08);
        // The clip keeps the checks and the fade inside the rounded square and uses up its path,
        // so the outline after the restore has to build the square again.
        cairo_clip(cr);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                if ((row + col) % 2 == 0)
                    cairo_rectangle(cr, -0.44 + col * 0.22, -0.44 + row * 0.22, 0.22, 0.22);
        cairo_fill(cr);
        cairo_pattern_t* fade = cairo_pattern_create_linear(-0.44, 0, 0.44, 0);
        cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0.95);
        cairo_set_source(cr, fade);
        // Paint covers the whole clip: the checks show fully at the left edge and are almost
        // hidden at the right, under white of 0.95 opacity.
        cairo_paint(cr);
        cairo_pattern_destroy(fade);
        cairo_restore(cr);
        RoundedRect(cr, -0.44, -0.44, 0.88, 0.88, 0.08);
        Stroke(cr, 0.06);
    } else if (name == "fullscreen" || name == "window") {
        Corners(cr, name == "fullscreen");
    } else if (name == "gauge") {
        // From pi to 2 pi the arc passes over the top, since y points down. The needle and hub
        // share its centre at (0, 0.14).
        cairo_arc(cr, 0, 0.14, 0.46, M_PI, 2 * M_PI);
        Stroke(cr, 0.12);
        cairo_move_to(cr, 0, 0.14);
        cairo_line_to(cr, 0.28, -0.18);
        Stroke(cr, 0.1);
        cairo_arc(cr, 0, 0.14, 0.09, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (name == "star") {
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting straight up; even ones are tips at 0.56 and
            // odd ones the notches at 0.24.
            double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 == 0 ? 0.56 : 0.24;
            if (i == 0)
                cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
            else
                cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        Stroke(cr, 0.08);
    } else if (name == "jump") {
        // The ground and the arc of the leap.
        cairo_move_to(cr, -0.5, 0.58);
        cairo_line_to(cr, 0.5, 0.58);
        Stroke(cr, 0.06);
        for (double x : {-0.36, 0.36}) {
            cairo_move_to(cr, x, 0.48);
            cairo_line_to(cr, x * 0.8, 0.32);
            Stroke(cr, 0.06);
        }
    } else if (name == "speed-lines") {
        for (double y : {-0.2, 0.02, 0.24}) {
            cairo_move_to(cr, -0.7, y);
            cairo_line_to(cr, -0.4, y);
            Stroke(cr, 0.06);
        }
    } else if (name == "fall-lines") {
        for (double x : {-0.24, 0.0, 0.24}) {
            cairo_move_to(cr, x, -0.74);
            cairo_line_to(cr, x, -0.5);
            Stroke(cr, 0.06);
        }
    } else {
        // A misspelt symbol in the recipe stops the run instead of giving an empty disc.
        throw std::runtime_error("unknown icon symbol " + name);
    }
}

void Ring(cairo_t* cr, const Json& icon, double size) {
    const Colour colour = Colour::Parse(icon.value("colour", std::string("#FFC94D")));
    const double thickness = icon.value("thickness", 0.14) * size;
    cairo_arc(cr, size / 2, size / 2, size / 2 - thickness / 2 - size * 0.01, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cr, thickness);
    cairo_stroke(cr);
}

}  // namespace

void DrawSymbol(cairo_t* cr, const std::string& name, const Colour& ground, double cx, double cy,
                double radius) {
    cairo_save(cr);
    // After this the disc's centre is the origin and its radius is 1, the units Symbol draws in;
    // line widths scale along with them.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, radius, radius);
    // A soft darker copy under the white symbol lifts it off its ground.
    Colour under = ground.Darker(0.45);
    // The inner save keeps the downward shift of 0.05 radii from moving the white copy too.
    cairo_save(cr);
    cairo_translate(cr, 0, 0.05);
    cairo_set_source_rgba(cr, under.r, under.g, under.b, 0.45);
    Symbol(cr, name);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Symbol(cr, name);
    cairo_restore(cr);
}

// Returns a reference into the studio's recipe, so it is good only while that stays unchanged. The
// first entry with the name wins.
const Json& IconNamed(const Studio& studio, const std::string& name) {
    for (const Json& icon : studio.pictures["icons"])
        if (icon["name"] == name) return icon;
    throw std::runtime_error("the recipe has no icon " + name);
}

void DrawIcon(const Studio& studio, cairo_t* cr, const Json& icon, double x, double y,
              double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A ring has no disc, and any symbol or glyphs in its entry are ignored.
    if (icon.value("ring", false)) {
        Ring(cr, icon, size);
        cairo_restore(cr);
        return;
    }
    const Colour colour = Colour::Parse(icon.at("colour").get<std::string>());
    const double radius = size * 0.45;
    // The disc's shadow, drawn straight (a blur would need a canvas).
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, size / 2, size / 2 + size * 0.025, radius + size * 0.012 * (4 - i), 0,
                  2 * M_PI);
        cairo_set_source_rgba(cr, 0.1, 0.08, 0.2, 0.06);
        cairo_fill(cr);
    }
    cairo_arc(cr, size / 2, size / 2, radius, 0, 2 * M_PI);
    // The white rim is stroked along this same circle, so the gradient fill must leave the path in
    // place.
    FillVerticalGradient(cr, size / 2 - radius, size / 2 + radius, colour.Lighter(0.3), colour,
                         true);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, size * 0.035);
    cairo_stroke(cr);
    cairo_translate(cr, size / 2, size / 2);
    // From here positions and sizes count in disc radii. The default glyph size of 1.2 thus comes
    // to 1.2 * 0.45 = 0.54 of the icon's size.
    cairo_scale(cr, radius, radius);
    // The centre and scale are already set, hence 0, 0 and 1. Glyphs come later and cover the
    // symbol where they meet.
    if (icon.contains("symbol")) DrawSymbol(cr, icon["symbol"], colour, 0, 0, 1);
    for (const Json& glyph : icon.value("glyphs", Json::array())) {
        const double at[2] = {glyph["at"][0].get<double>(), glyph["at"][1].get<double>()};
        const double s = glyph.value("size", 1.2);
        cairo_save(cr);
        // Moving before rotating turns the glyph about its own centre. `turn` is in degrees, and
        // positive values go clockwise.
        cairo_translate(cr, at[0], at[1]);
        cairo_rotate(cr, glyph.value("turn", 0.0) * M_PI / 180);
        // Looks up the untinted glyph and throws unless it was loaded before.
        DrawGlyph(cr, studio.emoji.Get(glyph["emoji"].get<std::string>()), -s / 2, -s / 2, s,
                  glyph.value("mirrored", false));
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// An entry may set its own pixel size; otherwise the studio's width for icons applies. The picture
// is square and filed under the entry's name, which must be present.
void IconPicture(const Studio& studio, const Json& icon) {
    const int size = icon.value("size", studio.Width("icon"));
    Canvas canvas(size, size);
    DrawIcon(studio, canvas.cr(), icon, 0, 0, size);
    canvas.SavePng(studio.File("Images/Icons/" + icon["name"].get<std::string>()));
}

}  // namespace content
