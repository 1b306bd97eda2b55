#pragma once
// A scrollbar: a handle that covers `size` of its track and sits at `value`
// (0 at the left or bottom end, 1 at the right or top end). Dragging moves
// the handle with the pointer.

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

namespace rt {

class Scrollbar : public SelectableControl, public DragHandler {
  public:
    float value() const { return value_; }
    // Clamps to 0..1; notifies only on a change.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The handle's share of the track, 0..1.
    float size() const { return size_; }
    void SetSize(float size);

    // Bottom to top when on, left to right when off.
    bool vertical = false;
    Ref<SceneObject> handleRect;
    Event<float> onValueChanged;

    void Awake() override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    static void Describe(TypeBuilder<Scrollbar>& t);

  private:
    void Set(float value, bool notify);
    void PlaceHandle();

    float value_ = 0;
    float size_ = 0.2f;
    float dragStartValue_ = 0;
};

}  // namespace rt
