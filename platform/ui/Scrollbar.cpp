/*
 * Keeps a value and a handle size, both within 0 to 1, and turns them into the handle's anchors.
 * Changes to either go through PlaceHandle, while dragging converts pointer movement into a value
 * and uses the notifying path.
 */
#include "platform/ui/Scrollbar.h"

#include "platform/ui/RectUtil.h"

namespace rt {

void Scrollbar::Set(float value, bool notify) {
    const float next = Clamp01(value);
    const bool changed = next != value_;
    value_ = next;
    PlaceHandle();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
    size_ = Clamp01(size);
    PlaceHandle();
}

void Scrollbar::Awake() {
    // The layout fills both fields directly, so they are clamped before the handle is first
    // placed.
    size_ = Clamp01(size_);
    Set(value_, false);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {
    dragStartValue_ = value_;
}

void Scrollbar::OnDrag(PointerEventData& event) {
    if (!IsInteractable()) return;
    const Rect track = sceneObject().LocalRect();
    const Vector2 move = LocalVector(&sceneObject(), event.position - event.pressPosition);
    // The handle travels the part of the track it does not cover.
    const float travel = (vertical ? track.height : track.width) * (1 - size_);
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // travel.
    if (travel <= 0) return;
    // On a 200-long track with size 0.2 the travel is 160, so a move of 40 adds 0.25 to the
    // starting value.
    SetValue(dragStartValue_ + (vertical ? move.y : move.x) / travel);
}

void Scrollbar::PlaceHandle() {
    if (SceneObject* handle = handleRect.get()) {
        // Value 0.5 with size 0.2 spans 0.4 to 0.6; value 1 ends exactly at the track's end.
        const float from = value_ * (1 - size_);
        SetAnchorSpan(*handle, vertical, from, from + size_);
    }
}

void Scrollbar::Describe(TypeBuilder<Scrollbar>& t) {
    DescribeSelectable(t);
    t.Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_)
        .Field("vertical", &Scrollbar::vertical)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("onValueChanged", &Scrollbar::onValueChanged);
}

}  // namespace rt
