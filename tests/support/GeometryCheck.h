#pragma once
// The geometry check of a screen: on every device shape, every control a
// child can press is on the screen, and no two of them overlap.
//
// A control is an object with a selectable control (button, slider,
// dropdown, toggle, scrollbar) or a pointer handler (press, release, click,
// or drag, a scroll view's or panel view's own surface aside), enabled, that
// something under it can be hit on; it is checked while it is active in the
// hierarchy, takes input (no control group above it turns input off) and
// shows (the alpha of its groups times its own graphics' colour is above
// zero) and is not wholly covered by passive pictures drawn over it (a panel
// put behind the background). A Backdrop (a shade that catches taps around
// a dialog) is not a control. Inside a scroll view or a panel view, a control is seen through
// the view's rectangle: one wholly outside it is not shown and skipped, the
// rest is checked as far as it shows. A control holding another (a panel
// that takes taps around its buttons) does not overlap it.

#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace rt {
class Runtime;
}

struct DeviceShape {
    const char* name;    // "9x19.5"
    rt::Vector2 pixels;  // a screen of that shape
};

// Phones upright (9:19.5, 9:16), tablets upright and lying (3:4, 4:3),
// desktops (16:10, 16:9) and 21:9.
const std::vector<DeviceShape>& DeviceShapes();

// What is wrong with the controls of the tree now, one line each, naming
// the objects and their rectangles (x, y, width, height in design units).
std::vector<std::string> ControlGeometryProblems(rt::Runtime& runtime);

// The labels shown now whose text does not fit their rectangle at the size
// they are drawn at: a word broken or cut, or more lines than it holds.
std::vector<std::string> TextFitProblems(rt::Runtime& runtime);

// Boots the app headless on the project's content straight into `scene`, on
// a screen of `shape`, runs `settleSeconds` of frames, then `then` (a panel
// or dialog opened) and a second more, and checks the controls and labels;
// each line starts with the scene and the shape.
std::vector<std::string> SceneGeometryProblems(const std::string& scene, const DeviceShape& shape,
                                               double settleSeconds = 3,
                                               const std::function<void(rt::Runtime&)>& then = {});
