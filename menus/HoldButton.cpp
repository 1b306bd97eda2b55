#include "menus/HoldButton.h"

#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Share.h"

void HoldButton::Start() {
    currentTime = timerForActivePress;
}

void HoldButton::Update() {
    if (!isPressed) return;
    currentTime -= runtime().time().deltaTime();
    // The hold time has passed once nothing is left, within the runtime's time
    // tolerance, so that a one-second hold at 1/30 s frames acts on its 30th frame.
    if (currentTime > rt::kTimeEpsilon) return;
    runtime().log().Info("Active now");
    isPressed = false;
    if (HoldClickAction) HoldClickAction();
}

void HoldButton::OnPointerDown(rt::PointerEventData& /*event*/) {
    currentTime = timerForActivePress;
    isPressed = true;
}

void HoldButton::OnPointerUp(rt::PointerEventData& /*event*/) {
    // A hold that ends early is abandoned; the next press starts from the full time.
    isPressed = false;
    runtime().share().ShowToast(Msg, rt::ToastLength::Short);
}

void HoldButton::Describe(rt::TypeBuilder<HoldButton>& t) {
    t.Field("timerForActivePress", &HoldButton::timerForActivePress).Field("Msg", &HoldButton::Msg);
}
