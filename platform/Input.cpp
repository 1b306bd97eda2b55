/*
 * Holds pointer and key state that stays the same for a whole frame. Backends fill the queues;
 * BeginFrame swaps them in and replays the actions, in order, onto the pointer table that the
 * queries read. The table keeps just the state after the last action, so a touch that goes down
 * and up within one frame is in actions() but is not held.
 */
#include "platform/Input.h"

#include <algorithm>

namespace rt {

void Input::BeginFrame() {
    actions_.swap(queued_);
    queued_.clear();
    keys_.swap(queuedKeys_);
    queuedKeys_.clear();
    // Pointers lifted last frame are forgotten.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.held && p.id != kMousePointer; });
    for (auto& a : actions_) {
        Pointer* p = Get(a.pointerId);
        if (!p) {
            pointers_.push_back({a.pointerId, a.position, false});
            p = &pointers_.back();
        }
        p->position = a.position;
        last_ = a.position;
        if (a.kind == PointerAction::Kind::Down) p->held = true;
        // A lifted touch stays in the table, not held, until the next BeginFrame, so its last
        // position can still be asked for in this frame.
        if (a.kind == PointerAction::Kind::Up) p->held = false;
    }
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

Input::Pointer* Input::Get(int pointerId) {
    for (auto& p : pointers_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

const Input::Pointer* Input::Get(int pointerId) const {
    return const_cast<Input*>(this)->Get(pointerId);
}

int Input::touchCount() const {
    return int(std::count_if(pointers_.begin(), pointers_.end(),
                             [](const Pointer& p) { return p.id != kMousePointer && p.held; }));
}

bool Input::IsHeld(int pointerId) const {
    const Pointer* p = Get(pointerId);
    return p && p->held;
}

Vector2 Input::PositionOf(int pointerId) const {
    const Pointer* p = Get(pointerId);
    return p ? p->position : Vector2{};
}

bool Input::primaryHeld() const {
    for (auto& p : pointers_)
        if (p.id != kMousePointer && p.held) return true;
    return IsHeld(kMousePointer);
}

Vector2 Input::primaryPosition() const {
    for (auto& p : pointers_)
        if (p.id != kMousePointer && p.held) return p.position;
    return PositionOf(kMousePointer);
}

int TouchIds::Of(std::int64_t finger, bool allocate) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == finger) return int(i);
    if (!allocate) return -1;
    // The lowest freed slot is reused: with fingers on 0 and 1, lifting the first gives id 0 to
    // the next finger, while the other keeps 1.
    auto free = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
    if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), std::nullopt);
    *free = finger;
    return int(free - fingers_.begin());
}

void TouchIds::Release(int id) {
    if (id >= 0 && std::size_t(id) < fingers_.size()) fingers_[std::size_t(id)].reset();
}

}  // namespace rt
