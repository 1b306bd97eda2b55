#pragma once
// The design space in a window. The screen's design space takes the window's
// shape (Screen.h), so it fills the window exactly: scaled uniformly, no
// bars. Should a design space of another shape ever meet the window, it is
// fitted whole and centred. Windows have y down from the top-left corner;
// the design space has y up from the bottom-left.

#include <algorithm>

#include "platform/Math.h"

namespace rt {

struct Viewport {
    Vector2 design{1920, 1080};
    Vector2 window{1920, 1080};
    float scale = 1;  // window units per design unit
    Vector2 offset;   // the design area's top-left corner in the window
    bool operator==(const Viewport&) const = default;

    static Viewport Fit(Vector2 design, Vector2 window) {
        Viewport v;
        v.design = design;
        v.window = window;
        v.scale = std::max(1e-6f, std::min(window.x / design.x, window.y / design.y));
        v.offset = (window - design * v.scale) * 0.5f;
        return v;
    }

    // A window point in design coordinates.
    Vector2 ToDesign(Vector2 windowPoint) const {
        Vector2 d = (windowPoint - offset) * (1 / scale);
        return {d.x, design.y - d.y};
    }
    // The design area in window units, y up from the window's bottom edge
    // (as a GL viewport wants it).
    Rect AreaFromBottom() const {
        return {offset.x, window.y - offset.y - design.y * scale, design.x * scale,
                design.y * scale};
    }
};

}  // namespace rt
