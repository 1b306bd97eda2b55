#pragma once
// The parent gate: a button that acts only when held for a while. A short
// tap shows a hint as a toast; holding it for `timerForActivePress` seconds
// runs its hold action once. Its `holdRing` (an Image filled radially, round
// the button) fills with the time held and empties when the finger lifts.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
}

class HoldButton : public rt::Component,
                   public rt::PointerDownHandler,
                   public rt::PointerUpHandler {
  public:
    float timerForActivePress = 1;  // seconds the button must be held
    float currentTime = 0;          // seconds left while held
    // Run once when the hold time has passed; the screen hands it over.
    std::function<void()> HoldClickAction;
    std::string Msg = "Settings Button - If you are a parent Press and hold button for 2 seconds";
    bool isPressed = false;
    rt::Ref<rt::SceneObject> holdRing;

    void Start() override;
    void Update() override;
    void OnPointerDown(rt::PointerEventData& event) override;
    void OnPointerUp(rt::PointerEventData& event) override;

    static void Describe(rt::TypeBuilder<HoldButton>& t);

  private:
    // Fills the ring to `share` (0 to 1) of its circle.
    void ShowHeld(float share);
};
