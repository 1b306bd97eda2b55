/*
 * Recomputes the rectangle from the parent's current size on enabling and on each update, so it
 * follows a parent that changes size.
 */
#include "media/AspectRatioKeeper.h"

#include "platform/SceneObject.h"
#include "platform/ui/Graphic.h"

void AspectRatioKeeper::Fit() {
    rt::SceneObject& object = sceneObject();
    const rt::Rect parent = object.ParentRect();
    // Written as a negated comparison so that a NaN ratio is refused too; the parent checks avoid
    // a division by zero.
    if (!object.hasRect || !(aspectRatio > 0) || parent.width <= 0 || parent.height <= 0) return;
    const bool wider = parent.width / parent.height > aspectRatio;
    // Fitting keeps the parent's height when the parent is wider; covering its width.
    const bool byHeight = wider == (mode == Mode::FitInParent);
    const rt::Vector2 size = byHeight ? rt::Vector2{parent.height * aspectRatio, parent.height}
                                      : rt::Vector2{parent.width, parent.width / aspectRatio};
    // With both anchors at one point the rectangle no longer stretches with the parent, so
    // sizeDelta is its full size.
    object.rect.anchorMin = object.rect.anchorMax = object.rect.pivot = {0.5f, 0.5f};
    object.rect.sizeDelta = size;
    object.localPosition = {0, 0, object.localPosition.z};
}

void AspectRatioKeeper::Describe(rt::TypeBuilder<AspectRatioKeeper>& t) {
    t.Field("aspectRatio", &AspectRatioKeeper::aspectRatio)
        .Custom("mode", [](AspectRatioKeeper& k, const rt::json& v, rt::LayoutContext&) {
            return rt::ReadNamed(
                v, k.mode,
                {{"FitInParent", Mode::FitInParent}, {"EnvelopeParent", Mode::EnvelopeParent}});
        });
}
