/*
 * Animates a two-state switch by sliding its knob, blending the track colour and fading the two
 * icons. Switching or SetValue only raises a flag; Update then calls Toggle each frame until the
 * progress passes 1. During the run isOn still holds the state being left, and it flips at the
 * end, just before the matching callback runs.
 */
#include "menus/ToggleController.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Image.h"

namespace {

rt::Color Blend(const rt::Color& a, const rt::Color& b, float t) {
    return {rt::Lerp(a.r, b.r, t), rt::Lerp(a.g, b.g, t), rt::Lerp(a.b, b.b, t),
            rt::Lerp(a.a, b.a, t)};
}

void SetActive(const rt::Ref<rt::SceneObject>& object, bool active) {
    if (rt::SceneObject* o = object.get()) o->SetActive(active);
}

}  // namespace

// Works out the knob's two resting places, mirrored around 0. A track 100 wide with a knob of 40
// and an offset of 5 gives 50 - 20 - 5 = 25 for on and -25 for off. Start and Toggle rely on these
// values.
void ToggleController::Awake() {
    if (rt::SceneObject* knob = handle.get()) handleSize = knob->LocalRect().width;
    const float width = toggle ? toggle->LocalRect().width : 0;
    onPosX = width * 0.5f - handleSize * 0.5f - handleOffset;
    offPosX = -onPosX;
}

// Puts the switch in its current state directly, without animation or callback.
void ToggleController::Start() {
    SetTrackColor(isOn ? onColorBg : offColorBg);
    if (rt::SceneObject* knob = handle.get()) knob->localPosition = {isOn ? onPosX : offPosX, 0, 0};
    SetActive(onIcon, isOn);
    SetActive(offIcon, !isOn);
}

void ToggleController::Update() {
    if (switching) Toggle(isOn);
}

void ToggleController::OnDestroy() {
    // A switch that goes with its screen in the middle of its animation would
    // otherwise leave the shared progress part-way for the next screen's switches.
    if (switching) t = 0;
}

void ToggleController::Switching() {
    switching = true;
}

void ToggleController::SetValue(bool valueIsOn) {
    switching = true;
    // Set to the opposite on purpose, because Toggle flips it when the animation ends. The
    // animation and callback therefore run even if the switch already had this value.
    isOn = !valueIsOn;
}

// Advances the shared progress as well as interpolating, so each call moves the animation on.
float ToggleController::Step(float from, float to) {
    t += speed * runtime().time().deltaTime();
    return rt::Lerp(from, to, rt::Clamp01(t));
}

void ToggleController::SetTrackColor(const rt::Color& color) {
    if (rt::SceneObject* track = toggleBgImage.get())
        if (auto* image = track->GetComponent<rt::Image>()) image->SetColor(color);
}

void ToggleController::SetIconAlpha(const rt::Ref<rt::SceneObject>& icon, float alpha) {
    if (rt::SceneObject* o = icon.get())
        if (auto* group = o->GetComponent<rt::ControlGroup>()) group->alpha = alpha;
}

void ToggleController::Toggle(bool toggleStatus) {
    // From the first frame on both icons show, faded rather than switched.
    const bool onShown = onIcon && onIcon->activeSelf();
    const bool offShown = offIcon && offIcon->activeSelf();
    if (!onShown || !offShown) {
        SetActive(onIcon, true);
        SetActive(offIcon, true);
    }
    const rt::Color& fromColor = toggleStatus ? onColorBg : offColorBg;
    const rt::Color& toColor = toggleStatus ? offColorBg : onColorBg;
    // This line and the three Step calls each add to the progress, four times per frame. At speed
    // 1 and 0.02 seconds a frame that is 0.08, so the run ends in the 13th frame.
    t += speed * runtime().time().deltaTime();
    SetTrackColor(Blend(fromColor, toColor, rt::Clamp01(t)));
    SetIconAlpha(onIcon, Step(toggleStatus ? 1.0f : 0.0f, toggleStatus ? 0.0f : 1.0f));
    SetIconAlpha(offIcon, Step(toggleStatus ? 0.0f : 1.0f, toggleStatus ? 1.0f : 0.0f));
    const float x = Step(toggleStatus ? onPosX : offPosX, toggleStatus ? offPosX : onPosX);
    // The position x was computed before this reset, so the knob still lands on its final place.
    // The flip must come before DoYourStaff, which picks the callback by the new state.
    if (t > 1) {
        switching = false;
        t = 0;
        isOn = !isOn;
        DoYourStaff();
    }
    if (rt::SceneObject* knob = handle.get()) knob->localPosition = {x, 0, 0};
}

void ToggleController::DoYourStaff() {
    const auto& callback = isOn ? switchOnMethod : switchOffMethod;
    // Either callback may be unset, and calling an empty std::function would throw.
    if (callback) callback();
}

void ToggleController::Describe(rt::TypeBuilder<ToggleController>& type) {
    type.Field("isOn", &ToggleController::isOn)
        .Field("onColorBg", &ToggleController::onColorBg)
        .Field("offColorBg", &ToggleController::offColorBg)
        .Field("toggleBgImage", &ToggleController::toggleBgImage)
        .Field("toggle", &ToggleController::toggle)
        .Field("handle", &ToggleController::handle)
        .Field("handleOffset", &ToggleController::handleOffset)
        .Field("onIcon", &ToggleController::onIcon)
        .Field("offIcon", &ToggleController::offIcon)
        .Field("speed", &ToggleController::speed)
        .Handler("Switching", &ToggleController::Switching);
}
