/*
 * Changes to the value or range go through Set, which constrains the value, stores it, places the
 * fill and handle, and then notifies. A pointer position becomes a fraction of the rectangle's
 * width and takes the same path through SetNormalizedValue. Describe binds the fields directly,
 * bypassing Set, so Awake has to run it once before value and anchors agree.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectUtil.h"

namespace rt {

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::Constrain(float value) const {
    // A reversed range is read as the same range.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    value = std::clamp(value, lo, hi);
    // Rounding can step outside a range with fractional ends, so the result is clamped again to
    // the whole numbers inside: from 0.5 to 2.6, a value of 2.6 rounds to 3 and comes back to 2.
    return wholeNumbers_ ? std::clamp(std::round(value), std::ceil(lo), std::floor(hi)) : value;
}

void Slider::Set(float value, bool notify) {
    const float next = Constrain(value);
    const bool changed = next != value_;
    value_ = next;
    PlaceFillAndHandle();
    // Listeners run last, so they already see the stored value and the moved handle.
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0;
    // A reversed range works too, as both signs cancel: from 10 to 0, a value of 7.5 gives -2.5 /
    // -10 = 0.25.
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Lerp(minValue_, maxValue_, Clamp01(fraction)));
}

void Slider::Awake() {
    Set(value_, false);
}

void Slider::OnPointerDown(PointerEventData& event) {
    SetFromPointer(event.position);
}

void Slider::OnDrag(PointerEventData& event) {
    SetFromPointer(event.position);
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!IsInteractable()) return;
    const Rect area = sceneObject().LocalRect();
    if (area.width <= 0) return;
    SetNormalizedValue((LocalPoint(sceneObject(), screen).x - area.x) / area.width);
}

void Slider::PlaceFillAndHandle() {
    const float t = normalizedValue();
    if (SceneObject* fill = fillRect.get()) SetAnchorSpan(*fill, false, 0, t);
    if (SceneObject* handle = handleRect.get()) SetAnchorSpan(*handle, false, t, t);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    DescribeSelectable(t);
    // The layout's numbers are taken as given; Awake brings them in line, so
    // the order of the keys does not matter.
    t.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
}

}  // namespace rt
