#pragma once
// The design space in a window: layouts are written for one design size
// (1920x1080 landscape, 1080x1920 portrait), scaled uniformly to fit the
// window and centred, with bars on the two sides that are left over.
// Windows have y down from the top-left corner; the design space has y up
// from the bottom-left.

#include <algorithm>

#include "platform/Math.h"

namespace rt {

inline constexpr Vector2 kDesignLandscape{1920, 1080};

// The design size for a window: portrait when it is taller than wide.
inline Vector2 DesignSizeFor(Vector2 window) {
    return window.y > window.x ? Vector2{kDesignLandscape.y, kDesignLandscape.x} : kDesignLandscape;
}

struct Viewport {
    Vector2 design = kDesignLandscape;
    Vector2 window = kDesignLandscape;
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

    // A window point in design coordinates (points over the bars fall outside).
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
