#pragma once
// An object's arrangement for each orientation of the screen: the layout's
// "portrait" and "landscape" blocks of an object (see Layout.h). The object's
// own keys are its place in any orientation without a block; a block sets
// what it names while the screen has that orientation: "rect" (its keys over
// the object's own rectangle), "position", "scale", "rotation", "active" and
// "arrangement" (fields of the object's Arrangement over its own).
//
// The loader attaches this component to objects with a block and sets the
// current orientation's place at once, before anything starts; the screen's
// layout step sets the other one whenever the orientation changes, also on
// inactive objects (a block may be what shows them). Only what a block names
// is set again: a field no block names stays as the app left it, and a
// field one block names returns to the object's own value in the other
// orientation.

#include <optional>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/ui/Arrangement.h"

namespace rt {

// The place an orientation gives an object; empty fields are not set.
struct ObjectPlace {
    std::optional<RectLayout> rect;
    std::optional<Vector3> position, scale, rotation;
    std::optional<bool> active;
    std::optional<ArrangementSettings> arrangement;
};

class OrientationLayout : public Component {
  public:
    // Reads the blocks of an object's layout `node` (if it has any) into a
    // new OrientationLayout on `object`, follows the screen with it and sets
    // the current orientation's place. `object` has its own keys and
    // components read already.
    static void Read(const json* portrait, const json* landscape, SceneObject& object,
                     LayoutContext& ctx);

    // Sets the place of the portrait (or landscape) block.
    void Apply(bool portrait);
    // The orientation last applied: "portrait", "landscape", or "" before any.
    const char* applied() const;
    bool appliedPortrait() const { return applied_ == 1; }
    bool hasApplied() const { return applied_ >= 0; }

    const ObjectPlace& place(bool portrait) const { return portrait ? portrait_ : landscape_; }

  private:
    ObjectPlace own_, portrait_, landscape_;
    int applied_ = -1;
};

}  // namespace rt
