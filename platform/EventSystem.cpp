/*
 * Turns the frame's pointer actions into calls on the handlers of scene objects. Each pointer has
 * a track that remembers, from press to release, which objects took the press, the click and the
 * drag. Raycast finds the topmost object under a point by walking the tree against the drawing
 * order, and the receivers are looked up from that hit. Tracks hold Refs and not plain pointers,
 * because a handler may destroy objects while a gesture is still running.
 */
#include "platform/EventSystem.h"

#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"

namespace rt {

bool ClipsItsChildren(const SceneObject& object) {
    for (auto& c : object.components())
        if (c->enabled() && dynamic_cast<const ClipsChildren*>(c.get())) return true;
    return false;
}

// One enabled gate that refuses input shuts off its object and everything below it, so the walk
// goes up through all parents.
bool TakesInput(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* gate = dynamic_cast<const InputGate*>(c.get()))
                if (c->enabled() && !gate->takesInput()) return false;
    return true;
}

namespace {

// Whether `screen` lies in the rectangle of `object`, placed at `placed`,
// tested in the object's own space so that rotated and scaled objects hit
// exactly.
bool IsInside(const SceneObject& object, const SceneObject::Placement& placed, Vector2 screen) {
    return object.hasRect && placed.rect.Contains(placed.world.Inverse().Apply(screen));
}

bool IsHitAt(const SceneObject& object, const SceneObject::Placement& placed, Vector2 screen) {
    if (!object.hasRect) return false;
    bool target = false;
    for (auto& c : object.components())
        if (auto* t = dynamic_cast<const RaycastTarget*>(c.get()))
            if (c->enabled() && t->raycastTarget()) target = true;
    return target && IsInside(object, placed, screen);
}

// The last hit in drawing order below `object`, the object itself included;
// `parent` is where its parent lies, so each object is placed once.
SceneObject* TopHit(SceneObject& object, const SceneObject::Placement& parent, Vector2 screen) {
    if (!object.activeSelf()) return nullptr;
    // A closed gate drops the whole subtree here, so the descent needs no climb through the
    // parents as in TakesInput.
    for (auto& c : object.components())
        if (auto* gate = dynamic_cast<const InputGate*>(c.get()))
            if (c->enabled() && !gate->takesInput()) return nullptr;
    const SceneObject::Placement placed = object.PlacedIn(parent);
    // Outside a clipping object's rectangle its children cannot be hit. One without a rectangle
    // fails IsInside, which rules out its children everywhere.
    const bool childrenShown = !ClipsItsChildren(object) || IsInside(object, placed, screen);
    // Later siblings are drawn over earlier ones and children over their parent, so the last child
    // is tried first and the object itself last; the first hit is the topmost.
    for (int i = object.childCount() - 1; childrenShown && i >= 0; --i)
        if (SceneObject* hit = TopHit(*object.GetChild(i), placed, screen)) return hit;
    return IsHitAt(object, placed, screen) ? &object : nullptr;
}

}  // namespace

// Tests this object alone: gates, clipping parents and objects drawn over it play no part.
bool IsHit(const SceneObject& object, Vector2 screen) {
    return IsHitAt(object, object.placement(), screen);
}

SceneObject* EventSystem::Raycast(Vector2 screen) const {
    const SceneTree& tree = runtime_.tree();
    const SceneObject::Placement screenPlacement{{}, tree.screenRect()};
    auto& roots = tree.roots();
    for (int i = int(roots.size()) - 1; i >= 0; --i)
        if (SceneObject* hit = TopHit(*roots[std::size_t(i)], screenPlacement, screen)) return hit;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const Input& input = runtime_.input();
    // A touch that is no longer held can still have actions in this frame, and the first of them
    // supplies the position.
    if (pointerId != kMousePointer && !input.IsHeld(pointerId)) {
        // A touch is over the interface only while it touches.
        for (auto& a : input.actions())
            if (a.pointerId == pointerId) return Raycast(a.position) != nullptr;
        return false;
    }
    return Raycast(input.PositionOf(pointerId)) != nullptr;
}

bool EventSystem::IsDraggingControl() const {
    // The drag target is set on the press, so this is already true before the pointer has moved by
    // dragThreshold.
    for (const auto& [id, track] : tracks_)
        if (track.drag.get()) return true;
    return false;
}

// True while a release at the current position would click `object`; the conditions match those in
// Up.
bool EventSystem::IsPressing(const SceneObject& object) const {
    for (auto& [id, track] : tracks_)
        if (track.click.get() == &object && track.data.eligibleForClick &&
            FindHandlerObject<PointerClickHandler>(Raycast(track.data.position)) == &object)
            return true;
    return false;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    selected_ = object ? object->ref() : Ref<SceneObject>();
}

// Up clears a track's targets but leaves the track in the list, so a later press with the same id
// reuses it.
EventSystem::PointerTrack& EventSystem::Track(int pointerId) {
    for (auto& [id, track] : tracks_)
        if (id == pointerId) return track;
    tracks_.push_back({pointerId, PointerTrack{}});
    tracks_.back().second.data.pointerId = pointerId;
    return tracks_.back().second;
}

void EventSystem::Process() {
    // Actions run in list order, so a press and release within one frame still make a click.
    for (const PointerAction& a : runtime_.input().actions()) {
        PointerTrack& track = Track(a.pointerId);
        switch (a.kind) {
            case PointerAction::Kind::Down:
                Down(track, a.position);
                break;
            case PointerAction::Kind::Move:
                Move(track, a.position);
                break;
            case PointerAction::Kind::Up:
                Up(track, a.position);
                break;
        }
    }
}

void EventSystem::Down(PointerTrack& track, Vector2 position) {
    PointerEventData& e = track.data;
    e.position = e.pressPosition = position;
    e.delta = {};
    e.dragging = false;
    e.eligibleForClick = true;
    SceneObject* hit = Raycast(position);

    // A press that finds no Selectable clears the selection.
    SceneObject* selectable = FindHandlerObject<Selectable>(hit);
    SetSelectedGameObject(selectable);

    SceneObject* press = FindHandlerObject<PointerDownHandler>(hit);
    SceneObject* click = FindHandlerObject<PointerClickHandler>(hit);
    // An object that only handles clicks still counts as the pressed one, so pointerPress is set
    // for it.
    if (!press) press = click;
    // The targets are stored before OnPointerDown runs, since that handler may change or destroy
    // objects.
    track.press = press ? press->ref() : Ref<SceneObject>();
    track.click = click ? click->ref() : Ref<SceneObject>();
    SceneObject* drag = FindHandlerObject<DragHandler>(hit);
    track.drag = drag ? drag->ref() : Ref<SceneObject>();
    e.pointerPress = press;
    e.pointerDrag = drag;
    ForEachHandler<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(PointerTrack& track, Vector2 position) {
    PointerEventData& e = track.data;
    e.delta = position - e.position;
    e.position = position;
    SceneObject* drag = track.drag.get();
    // Without a drag target the press stays eligible for a click however far the pointer travels.
    if (!drag) return;
    // The distance is measured from the press, not from the last move, so slow motion adds up:
    // with a threshold of 10, straight steps of 3 start the drag on the fourth, at 12. From then
    // on the press can no longer click.
    if (!e.dragging && (position - e.pressPosition).Length() >= dragThreshold) {
        e.dragging = true;
        e.eligibleForClick = false;
        ForEachHandler<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
    }
    // The target is fetched again because OnBeginDrag may have destroyed it. The move that starts
    // a drag sends OnBeginDrag and then OnDrag.
    if (e.dragging)
        ForEachHandler<DragHandler>(track.drag.get(), [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(PointerTrack& track, Vector2 position) {
    PointerEventData& e = track.data;
    // A release at a new position first counts as a move, so it can still cross the drag threshold
    // and cancel the click, or deliver the last OnDrag.
    if (position != e.position) Move(track, position);
    e.delta = {};
    // The pressed object hears of the release even when the pointer has left it.
    SceneObject* press = track.press.get();
    e.pointerPress = press;
    ForEachHandler<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // Looked up after OnPointerUp, whose handlers may have moved, hidden or destroyed objects.
    SceneObject* hit = Raycast(position);
    SceneObject* click = track.click.get();
    // The click needs the release to lead to the same click handler as the press; different
    // children of one button will do.
    if (click && e.eligibleForClick && FindHandlerObject<PointerClickHandler>(hit) == click)
        ForEachHandler<PointerClickHandler>(click,
                                            [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        ForEachHandler<DragHandler>(track.drag.get(), [&](DragHandler& h) { h.OnEndDrag(e); });
    // IsPressing and IsDraggingControl read this state between gestures, so it must not outlive
    // the release.
    e.dragging = false;
    e.eligibleForClick = false;
    track.press = track.click = track.drag = Ref<SceneObject>();
}

}  // namespace rt
