/*
 * Connects drag and trigger events to a ShadowItem, which decides what a drop means, and then
 * carries out its verdict with a glide, a sound or a count on the game. Meeting and leaving
 * trigger areas during the drag sets the match and target that OnEndDrag() relies on, so those
 * events have to arrive before the drop. The game is looked up in Start(), and without it the
 * animal still moves but nothing is counted.
 */
#include "games/ShadowMatch/MoveObject.h"

#include "foundation/Utility.h"
#include "games/ShadowMatch/ShadowMatchGame.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Triggers.h"

namespace {
// Seconds of the glide onto the matching shadow.
constexpr float kPlaceSeconds = 0.2f;
}  // namespace

void MoveObject::Start() {
    if (auto* game = runtime().tree().FindObjectOfType<ShadowMatchGame>(true))
        shadowMatchGame = game->ref<ShadowMatchGame>();
    else
        runtime().log().Error("MoveObject: \"" + sceneObject().path() +
                              "\" finds no ShadowMatchGame in the scene");
    // Read once here, so repeated misses return to the same point however far the animal has been
    // dragged.
    OriginalPos = sceneObject().position().xy();
}

void MoveObject::OnBeginDrag(rt::PointerEventData& /*event*/) {
    // Drawn above the others while it moves (a placed one too).
    sceneObject().SetAsLastSibling();
}

void MoveObject::OnDrag(rt::PointerEventData& event) {
    if (item.isDraggable) sceneObject().SetPosition({event.position.x, event.position.y, 0});
}

void MoveObject::OnEndDrag(rt::PointerEventData& /*event*/) {
    rt::SceneObject& object = sceneObject();
    ShadowMatchGame* game = shadowMatchGame.get();
    // EndDrag() also clears isDraggable on a placing drop. A later drag of the same animal then
    // yields Ignored, which keeps it from being counted twice.
    switch (item.EndDrag()) {
        case ShadowItem::Drop::Ignored:
            return;
        case ShadowItem::Drop::Placed:
            StartRoutine(Utility::SmoothMove(
                object, object.position(), {item.TargetPos.x, item.TargetPos.y, 0}, kPlaceSeconds));
            // Counted as the glide begins, without waiting out its 0.2 seconds.
            if (game) game->IncreaseObjectFinished();
            return;
        case ShadowItem::Drop::Missed:
            if (game) game->PlayFailStepSound();
            runtime().device().Vibrate();
            StartRoutine(Utility::SmoothMove(object, object.position(),
                                             {OriginalPos.x, OriginalPos.y, 0}, Easing));
            return;
    }
}

void MoveObject::OnTriggerEnter2D(rt::TriggerArea& other) {
    rt::SceneObject& met = other.sceneObject();
    // The position is taken at the moment of meeting, so the glide target is where the shadow lay
    // then.
    if (item.Enter(sceneObject().name(), met.name(), met.position().xy()))
        runtime().log().Info("Match " + sceneObject().name());
}

void MoveObject::OnTriggerExit2D(rt::TriggerArea& other) {
    item.Leave(sceneObject().name(), other.sceneObject().name());
}

void MoveObject::Describe(rt::TypeBuilder<MoveObject>& t) {
    t.Field("Easing", &MoveObject::Easing);
}
