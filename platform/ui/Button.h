#pragma once
// A button: calls its click listeners when tapped while interactable.

#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace rt {

class Button : public SelectableControl, public PointerClickHandler {
  public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& event) override;

    static void Describe(TypeBuilder<Button>& t);
};

}  // namespace rt
