#pragma once
// Pauses the animation of its object's parent while the control is pressed.

#include "platform/Component.h"
#include "platform/EventSystem.h"

class InteractionMainMenu : public rt::Component,
                            public rt::PointerDownHandler,
                            public rt::PointerUpHandler {
  public:
    void OnPointerDown(rt::PointerEventData& event) override;
    void OnPointerUp(rt::PointerEventData& event) override;

  private:
    void SetParentSpeed(float speed);
};
