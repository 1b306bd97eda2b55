#pragma once
// Small conversions between screen space and an object's own space, shared
// by the controls that follow the pointer.

#include "platform/SceneObject.h"

namespace rt {

// A screen point in `object`'s own space (pivot at the origin).
inline Vector2 LocalPoint(const SceneObject& object, Vector2 screen) {
    return object.WorldMatrix().Inverse().Apply(screen);
}

// A screen movement in the space of `object` (the screen itself when null):
// only the rotation and scale above it apply, not its position.
inline Vector2 LocalVector(const SceneObject* object, Vector2 screenDelta) {
    if (!object) return screenDelta;
    Affine2 inverse = object->WorldMatrix().Inverse();
    return inverse.Apply(screenDelta) - inverse.Apply({0, 0});
}

// Sets the anchors of `object` along one axis (x, or y when `vertical`) to the
// fractions `from`..`to` of its parent's rectangle.
inline void SetAnchorSpan(SceneObject& object, bool vertical, float from, float to) {
    (vertical ? object.rect.anchorMin.y : object.rect.anchorMin.x) = from;
    (vertical ? object.rect.anchorMax.y : object.rect.anchorMax.x) = to;
}

}  // namespace rt
