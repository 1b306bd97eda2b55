/*
 * Turns taps into lifting, putting down, switching or carrying an item. OnPointerClick() chooses
 * among these from what lies under the tap and what lifted_ holds, and Carry() then replays a drag
 * to the item's own handlers over several frames. lifted_ and restScale_ belong together: the
 * scale is valid for the item held, so PutDown() must come before another Lift(). While carrying_
 * is set, clicks and releases are ignored.
 */
#include "games/TapToLift.h"

#include <algorithm>

#include "platform/FrameClock.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Triggers.h"

namespace {
// The pointer a carry is reported with: no device has it.
constexpr int kCarryPointer = -2;
}  // namespace

rt::SceneObject* TapToLift::ItemAt(rt::Vector2 screen) const {
    rt::SceneObject* item = rt::FindHandlerObject<LiftableItem>(runtime().events().Raycast(screen));
    // Items outside this object's branch are rejected, so they are left to whatever holds them.
    return item && item->IsChildOf(&sceneObject()) ? item : nullptr;
}

bool TapToLift::Liftable(const rt::SceneObject& item) const {
    for (const auto& c : item.components())
        if (auto* liftable = dynamic_cast<const LiftableItem*>(c.get()))
            if (c->isActiveAndEnabled() && liftable->CanLift()) return true;
    return false;
}

rt::TriggerArea* TapToLift::PlaceAt(rt::Vector2 screen, rt::SceneObject* item) const {
    rt::SceneObject* held = lifted_.get();
    // The tapped item takes precedence over other areas under the tap. Without an enabled area of
    // its own, the search below decides.
    if (itemsArePlaces && item)
        if (auto* area = item->GetComponent<rt::TriggerArea>(); area && area->isActiveAndEnabled())
            return area;
    // The one drawn on top, where several lie under the tap.
    rt::TriggerArea* place = nullptr;
    for (rt::TriggerArea* area : runtime().tree().FindObjectsOfType<rt::TriggerArea>()) {
        const rt::SceneObject& object = area->sceneObject();
        // The held item and its children are left out, or a tap could choose the item itself as
        // its destination.
        if (!object.IsChildOf(&sceneObject()) || &object == held || object.IsChildOf(held))
            continue;
        // A later hit replaces an earlier one, so the result depends on the order in which the
        // search returns the areas.
        if (area->WorldBounds().Contains(screen)) place = area;
    }
    return place;
}

void TapToLift::Lift(rt::SceneObject& item) {
    lifted_ = item.ref();
    restScale_ = item.localScale;
    // The depth scale is kept. From a scale of 1 and the default liftScale, x and y become 1.12.
    item.localScale = {restScale_.x * liftScale, restScale_.y * liftScale, restScale_.z};
}

void TapToLift::PutDown() {
    // Restores the saved scale instead of dividing by liftScale, so a change of that setting while
    // lifted does no harm. With nothing lifted the call has no effect.
    if (rt::SceneObject* held = lifted_.get()) held->localScale = restScale_;
    lifted_ = {};
}

void TapToLift::OnPointerClick(rt::PointerEventData& event) {
    if (carrying_) return;
    rt::SceneObject* item = ItemAt(event.position);
    rt::SceneObject* held = lifted_.get();
    if (!held) {
        if (item && Liftable(*item)) Lift(*item);
        return;
    }
    if (item == held) {
        PutDown();
        return;
    }
    if (item && !itemsArePlaces && Liftable(*item)) {
        PutDown();
        Lift(*item);
        return;
    }
    // The held item is checked again, since it may have stopped accepting drags after it was
    // lifted.
    rt::TriggerArea* place = Liftable(*held) ? PlaceAt(event.position, item) : nullptr;
    if (!place) {
        PutDown();
        return;
    }
    // The centre is passed as a value, so the carry does not depend on the place still existing in
    // later frames.
    StartRoutine(Carry(place->WorldBounds().center()));
}

void TapToLift::OnPointerUp(rt::PointerEventData& event) {
    // A plain tap also ends in a release, but with dragging false; it is left to OnPointerClick().
    if (event.dragging && !carrying_) PutDown();
}

void TapToLift::OnDisable() {
    PutDown();
}

rt::Routine TapToLift::Carry(rt::Vector2 to) {
    carrying_ = true;
    // A reference of its own, because OnDisable() can clear lifted_ during the carry. It also lets
    // the loop stop if the item is destroyed.
    const rt::Ref<rt::SceneObject> item = lifted_;
    const rt::FrameClock& clock = runtime().time();
    rt::PointerEventData e;
    e.pointerId = kCarryPointer;
    e.position = e.pressPosition = item->ScreenRect().center();
    e.pointerDrag = item.get();
    e.dragging = true;
    const rt::Vector2 from = e.position;
    rt::ForEachHandler<rt::DragHandler>(item.get(), [&](rt::DragHandler& h) { h.OnBeginDrag(e); });
    // One step a frame, as a finger moves; the last one exactly at the place.
    for (float t = 0; item && t < 1;) {
        co_await rt::NextFrame{};
        // With 0.3 seconds and frames of 0.06, t grows by 0.2 a frame, about five steps. A
        // carrySeconds of zero or less arrives in one step.
        t = carrySeconds > 0 ? std::min(1.0f, t + clock.deltaTime() / carrySeconds) : 1.0f;
        const rt::Vector2 now = from + (to - from) * t;
        e.delta = now - e.position;
        e.position = now;
        rt::ForEachHandler<rt::DragHandler>(item.get(), [&](rt::DragHandler& h) { h.OnDrag(e); });
    }
    // The trigger areas see the last step before the drop.
    co_await rt::NextFrame{};
    // The scale is restored and carrying_ cleared before the drop is reported, so the item's
    // OnEndDrag() starts from its resting size.
    PutDown();
    carrying_ = false;
    e.delta = {};
    rt::ForEachHandler<rt::DragHandler>(item.get(), [&](rt::DragHandler& h) { h.OnEndDrag(e); });
}

void TapToLift::Describe(rt::TypeBuilder<TapToLift>& t) {
    t.Field("liftScale", &TapToLift::liftScale)
        .Field("carrySeconds", &TapToLift::carrySeconds)
        .Field("itemsArePlaces", &TapToLift::itemsArePlaces);
}
