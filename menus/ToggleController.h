#pragma once
// An animated on/off switch: a coloured track with a sliding knob and an
// icon for each state. A tap (Switching, bound to the switch's click in the
// layout) slides the knob to the other side while the track colour and the
// icons blend over, and once the knob arrives the owner's callback for the
// new state runs.
//
// The animation's progress `t` is one value for every switch of the app:
// switches that animate in the same frame each advance it, the first to
// take it above 1 ends and sets it back to 0, and the others go on from
// there.

#include <functional>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {
class Image;
class SceneObject;
}  // namespace rt

class ToggleController : public rt::Component {
  public:
    // Run when a switch ends in the on or the off state; the owner assigns them.
    std::function<void()> switchOnMethod;
    std::function<void()> switchOffMethod;

    // Set in the layout.
    bool isOn = false;
    rt::Color onColorBg = rt::Color::White();
    rt::Color offColorBg = rt::Color::White();
    rt::Ref<rt::SceneObject> toggleBgImage;  // the track: its Image's colour changes
    rt::Ref<rt::SceneObject> toggle;         // the whole switch; its width bounds the knob's travel
    rt::Ref<rt::SceneObject> handle;         // the knob
    float handleOffset = 0;                  // gap between the knob and the end of the track
    rt::Ref<rt::SceneObject> onIcon;         // each with a ControlGroup for its transparency
    rt::Ref<rt::SceneObject> offIcon;
    float speed = 1;  // progress per second of each of the four animation steps

    // Taken from the knob and the switch when the component is created.
    float handleSize = 0;
    float onPosX = 0;
    float offPosX = 0;

    // The animation progress of every switch, 0..1.
    static inline float t = 0;
    bool switching = false;

    // Starts the animation towards the other state.
    void Switching();
    // Animates from the opposite state to `valueIsOn` (the knob first jumps
    // to the other side) and then runs the callback for `valueIsOn`.
    void SetValue(bool valueIsOn);
    // Sets the state only: no animation, no callback, no change of look.
    void InitToggle(bool valueIsOn) { isOn = valueIsOn; }
    // One frame of the animation away from the state `toggleStatus`.
    void Toggle(bool toggleStatus);
    // Runs the callback of the current state, if it is set.
    void DoYourStaff();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(rt::TypeBuilder<ToggleController>& t);

  private:
    void SetTrackColor(const rt::Color& color);
    // Advances `t` by one step and gives the blend from `from` to `to` at it.
    float Step(float from, float to);
    void SetIconAlpha(const rt::Ref<rt::SceneObject>& icon, float alpha);
};
