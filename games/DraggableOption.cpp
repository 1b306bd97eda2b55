/*
 * Moves an option with the finger and settles what happens on release. Trigger events tell drop
 * whether the option is over the target and whether it is the right one; EndDrag turns that, with
 * the shared switch, into one of four outcomes. A win locks the options and leaves this one in
 * place, while a refusal or a miss sends it back to OriginalPos.
 */
#include "games/DraggableOption.h"

#include <string>

#include "foundation/Utility.h"
#include "platform/Device.h"
#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Triggers.h"
#include "platform/ui/Image.h"

namespace {
// Seconds the options of a new stage stay still while it is announced.
constexpr float kStillSeconds = 2.3f;
}  // namespace

void DraggableOption::Start() {
    OriginalPos = sceneObject().localPosition.xy();
    if (auto* own = sceneObject().GetComponent<rt::Image>())
        image = own->ref<rt::Image>();
    else
        runtime().log().Error("\"" + sceneObject().path() + "\" has no picture to drag");
    StartRoutine(enableDrag());
}

rt::Routine DraggableOption::enableDrag() {
    // The switch is shared, so where it is already on there is nothing to wait for.
    if (draggable_) co_return;
    co_await rt::WaitForSeconds{kStillSeconds};
    draggable_ = true;
}

void DraggableOption::OnBeginDrag(rt::PointerEventData& /*event*/) {
    if (!draggable_) return;
    // Drawn above the others while it moves.
    sceneObject().SetAsLastSibling();
    Began();
}

void DraggableOption::OnDrag(rt::PointerEventData& event) {
    // If another option wins during this drag, the switch goes off and this one stops following
    // the finger.
    if (draggable_) sceneObject().SetPosition({event.position.x, event.position.y, 0});
}

void DraggableOption::OnEndDrag(rt::PointerEventData& /*event*/) {
    rt::SceneObject& object = sceneObject();
    switch (drop.EndDrag(draggable_)) {
        case OptionDrop::Drop::Ignored:
            return;
        case OptionDrop::Drop::Won:
            // Every option of the game stops at once; this one stays where it is.
            draggable_ = false;
            Won();
            return;
        case OptionDrop::Drop::Refused:
            Refused();
            runtime().device().Vibrate();
            // The flash and the glide below are separate routines and run side by side, both 0.5 s
            // with the default Easing.
            StartRoutine(DoAnimWrongAnswer());
            break;
        case OptionDrop::Drop::Returned:
            break;
    }
    StartRoutine(Utility::SmoothMove(object, object.localPosition,
                                     {OriginalPos.x, OriginalPos.y, 0}, Easing,
                                     Utility::MoveSpace::Local));
}

void DraggableOption::OnTriggerEnter2D(rt::TriggerArea& other) {
    // Rightness is judged on entering the target, not on release.
    drop.Enter(other.sceneObject().name() == target_, IsRight());
}

void DraggableOption::OnTriggerExit2D(rt::TriggerArea& other) {
    drop.Leave(other.sceneObject().name() == target_);
}

rt::Routine DraggableOption::DoAnimWrongAnswer() {
    const rt::Ref<rt::Image> shown = image;
    const rt::FrameClock& clock = runtime().time();
    // The step is twice the frame time, so i goes from 0 to 1 in half a second; after 0.25 s green
    // and blue are at about 0.5.
    for (float i = 0; i <= 1; i += 2 * clock.deltaTime()) {
        if (!shown) co_return;
        shown->SetColor({1, i, i, 1});
        co_await rt::NextFrame{};
    }
    // The loop seldom ends on exactly 1: from 0.9 a step of 0.2 leaves it, so white is set
    // outright.
    if (shown) shown->SetColor(rt::Color::White());
}
