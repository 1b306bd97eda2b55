#pragma once
// The screen the tree is laid out in.
//
// Layouts are written against a reference size (1920x1080 unless the scene
// layout gives its own). The design space of the screen keeps the device's
// own shape: the reference is first turned to the screen's orientation (its
// longer side along the screen's longer side), then matched:
//
//   "expand"  (the default) the smallest design space of the screen's shape
//             that holds the whole reference: 1920x1080 on 16:9, 1920x1200
//             on 16:10, 1920x1440 on 4:3, 2520x1080 on 21:9; upright,
//             1080x2340 on 9:19.5, 1080x1920 on 9:16, 1440x1920 on 3:4.
//             The shorter side has 1080 to 1440 units and the longer at
//             least 1920 on every shape, so a control is about the same
//             share of the side a hand holds on a phone either way up, a
//             little less on a tablet (which has more room), and a layout
//             that fits the reference is never cut off.
//   "width"   the design width is the reference's width.
//   "height"  the design height is the reference's height.
//
// A square screen counts as landscape. Only the device's shape matters, not
// its pixel count. The layout step (Update, run by the frame loop) follows
// changes of the screen: objects' orientation blocks (OrientationLayout)
// when the orientation changed, then every arrangement (Arrangement) whose
// inputs changed, parents before children.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {

class Arrangement;
class DeviceServices;
class LayoutContext;
class OrientationLayout;

enum class ScreenMatch { Expand, Width, Height };

struct ScreenReference {
    Vector2 size{1920, 1080};
    ScreenMatch match = ScreenMatch::Expand;
    bool operator==(const ScreenReference&) const = default;
};

// Taller than wide.
inline bool IsPortrait(Vector2 size) {
    return size.y > size.x;
}

// The design size of a device screen of `device` pixels.
Vector2 DesignSize(Vector2 device, const ScreenReference& reference);

// Reads a scene layout's "screen" key into `out` (the default without one).
void ReadScreenReference(const nlohmann::json& doc, ScreenReference& out, LayoutContext& ctx);

class Screen {
  public:
    explicit Screen(DeviceServices& device) : device_(device) {}

    // The current scene's reference (a scene layout's "screen" key).
    const ScreenReference& reference() const { return reference_; }
    void SetReference(const ScreenReference& reference) { reference_ = reference; }

    // The design size of the screen now, and the rectangle roots are laid out in.
    Vector2 size() const;
    Rect rect() const {
        const Vector2 s = size();
        return {0, 0, s.x, s.y};
    }
    bool portrait() const { return IsPortrait(size()); }

    // Pieces that follow the screen; each is looked at until its object goes.
    void Follow(OrientationLayout& layout);
    void Follow(Arrangement& arrangement);
    void Unfollow(const Arrangement& arrangement);

    // The layout step (see above).
    void Update();

  private:
    DeviceServices& device_;
    ScreenReference reference_;
    std::vector<Ref<OrientationLayout>> orientations_;
    std::vector<Ref<Arrangement>> arrangements_;
};

}  // namespace rt
