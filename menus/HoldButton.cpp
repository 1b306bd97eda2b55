#include "menus/HoldButton.h"

#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Share.h"
#include "platform/ui/Image.h"

void HoldButton::Start() {
    currentTime = timerForActivePress;
    ShowHeld(0);
}

void HoldButton::ShowHeld(float share) {
    rt::SceneObject* ring = holdRing.get();
    if (auto* image = ring ? ring->GetComponent<rt::Image>() : nullptr) image->SetFillAmount(share);
}

void HoldButton::Update() {
    if (!isPressed) return;
    currentTime -= runtime().time().deltaTime();
    ShowHeld(timerForActivePress > 0 ? 1 - currentTime / timerForActivePress : 1);
    // The hold time has passed once nothing is left, within the runtime's time
    // tolerance, so that a one-second hold at 1/30 s frames acts on its 30th frame.
    if (currentTime > rt::kTimeEpsilon) return;
    runtime().log().Info("Active now");
    isPressed = false;
    ShowHeld(1);
    if (HoldClickAction) HoldClickAction();
}

void HoldButton::OnPointerDown(rt::PointerEventData& /*event*/) {
    currentTime = timerForActivePress;
    isPressed = true;
    ShowHeld(0);
}

void HoldButton::OnPointerUp(rt::PointerEventData& /*event*/) {
    // A hold that ends early is abandoned; the next press starts from the full time.
    isPressed = false;
    ShowHeld(0);
    runtime().share().ShowToast(Msg, rt::ToastLength::Short);
}

void HoldButton::Describe(rt::TypeBuilder<HoldButton>& t) {
    t.Field("timerForActivePress", &HoldButton::timerForActivePress)
        .Field("Msg", &HoldButton::Msg)
        .Field("holdRing", &HoldButton::holdRing);
}
