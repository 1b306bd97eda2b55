#pragma once
// A button: calls its click listeners when tapped while interactable.
//
// It answers a touch: while a pointer holds it and would click it if let go
// (it is over the button, no drag began) it is drawn at `pressScale` of its
// size about its rectangle's centre; on release, or when the finger slides
// off, it springs back to full size over 0.1 s with a slight overshoot. Only the drawing changes:
// its rectangle, and so what a tap hits, stays as laid out. A `pressScale` of 1 turns this off.

#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace rt {

class Button : public SelectableControl, public PointerClickHandler {
  public:
    Event<> onClick;
    float pressScale = 0.92f;
    static constexpr float kSpringSeconds = 0.1f;

    // The scale it is drawn at now (1 at rest).
    float drawnScale() const { return drawnScale_; }

    void OnPointerClick(PointerEventData& event) override;
    void Update() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Button>& t);

  private:
    float drawnScale_ = 1;
    float releasedFor_ = kSpringSeconds;  // seconds since the last release
};

}  // namespace rt
