/*
 * Click delivery and press animation run separately: a click invokes the listeners at once, while
 * Update works out the drawn scale each frame. The timer releasedFor_ is zero while held, then
 * counts up to kSpringSeconds, where the button rests at full size.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/EventSystem.h"
#include "platform/FrameClock.h"
#include "platform/Runtime.h"

namespace rt {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Update() {
    Runtime& app = runtime();
    if (IsInteractable() && app.events().IsPressing(sceneObject())) {
        drawnScale_ = pressScale;
        releasedFor_ = 0;
        return;
    }
    if (releasedFor_ >= kSpringSeconds) {
        drawnScale_ = 1;
        return;
    }
    // Back to full size with a small overshoot (an ease-out "back" curve).
    releasedFor_ += app.time().unscaledDeltaTime();
    const float t = std::min(1.0f, releasedFor_ / kSpringSeconds) - 1;
    constexpr float kOvershoot = 1.70158f;
    // With t running from -1 to 0, this goes from 0 to 1, peaking near 1.1; a pressScale of 0.92
    // thus briefly draws at about 1.008.
    const float eased = 1 + t * t * ((kOvershoot + 1) * t + kOvershoot);
    drawnScale_ = pressScale + (1 - pressScale) * eased;
}

void Button::OnDisable() {
    // Ends any press or spring, so the button is at rest when enabled again.
    drawnScale_ = 1;
    releasedFor_ = kSpringSeconds;
}

void Button::Describe(TypeBuilder<Button>& t) {
    DescribeSelectable(t);
    t.Field("onClick", &Button::onClick).Field("pressScale", &Button::pressScale);
}

}  // namespace rt
