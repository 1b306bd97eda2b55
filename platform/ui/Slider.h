#pragma once
// A slider: a value in a range, set by pressing or dragging along the
// slider's rectangle from left (minimum) to right (maximum). Its fill and
// handle are child objects it places through their anchors: the fill spans
// from the left edge to the value, the handle sits at the value.

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

namespace rt {

class Slider : public SelectableControl, public PointerDownHandler, public DragHandler {
  public:
    // The range; changing it brings the value back into range (and notifies
    // when the value changes).
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    // Clamps (and rounds, for whole numbers); notifies only on a change.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    Event<float> onValueChanged;
    Ref<SceneObject> fillRect;
    Ref<SceneObject> handleRect;

    // A layout's value is brought into range here, without notifying.
    void Awake() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    static void Describe(TypeBuilder<Slider>& t);

  private:
    void Set(float value, bool notify);
    float Constrain(float value) const;
    void SetFromPointer(Vector2 screen);
    void PlaceFillAndHandle();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace rt
