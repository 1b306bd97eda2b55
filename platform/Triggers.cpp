/*
 * Turns the boxes on scene objects into enter and exit calls, and answers which box lies under a
 * point. Enabling or disabling an area adds it to or removes it from the runtime's world, and Step
 * then tests those taking part pair by pair. Pairs that meet now are set against the pairs
 * remembered from the step before, and the differences go to Tell. Handlers may change the world
 * while they run, so bookkeeping is finished before any handler is called.
 */
#include "platform/Triggers.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace rt {

namespace {
// Objects marked for destruction (or under one) take no more part: their
// areas stop overlapping and their components are not told of it.
bool Doomed(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->pendingDestroy()) return true;
    return false;
}
}  // namespace

// ---- TriggerArea ------------------------------------------------------------

Vector2 TriggerArea::size() const {
    if (size_) return *size_;
    return sceneObject().hasRect ? sceneObject().LocalRect().size() : Vector2{100, 100};
}

Rect TriggerArea::LocalBounds() const {
    const Vector2 s = size();
    const Vector2 centre =
        (sceneObject().hasRect ? sceneObject().LocalRect().center() : Vector2{}) + offset;
    // With no rectangle, no size set and offset (10, 0), this gives x = -40, y = -50, 100 wide and
    // 100 high.
    return {centre.x - s.x / 2, centre.y - s.y / 2, s.x, s.y};
}

Rect TriggerArea::WorldBounds() const {
    const Rect local = LocalBounds();
    const Affine2 m = sceneObject().WorldMatrix();
    // All four corners are needed, since a rotation can make any of them the outermost. A 100 x
    // 100 box turned by 45 degrees yields bounds about 141 wide, so bounds can overlap where the
    // turned boxes do not.
    const Vector2 corners[] = {m.Apply(local.min()), m.Apply({local.x + local.width, local.y}),
                               m.Apply({local.x, local.y + local.height}), m.Apply(local.max())};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void TriggerArea::OnEnable() {
    runtime().triggers().Add(this);
}

// The exits are told from inside this call, not at the next Step.
void TriggerArea::OnDisable() {
    runtime().triggers().Remove(this);
}

void TriggerArea::Describe(TypeBuilder<TriggerArea>& t) {
    t.Property("size", &TriggerArea::SetSize).Field("offset", &TriggerArea::offset);
}

// ---- TriggerWorld -----------------------------------------------------------

TriggerWorld::Key TriggerWorld::KeyOf(const TriggerArea& a, const TriggerArea& b) {
    // Ids 7 and 3 give (3, 7) in either argument order, so a pair has one key.
    return std::minmax(a.id_, b.id_);
}

void TriggerWorld::Tell(const Ref<TriggerArea>& receiver, const Ref<TriggerArea>& other,
                        bool enter) {
    TriggerArea* self = receiver.get();
    // Only the receiver is tested for being doomed: a surviving area still hears that it left a
    // doomed one.
    if (!self || !other || Doomed(self->sceneObject())) return;
    // A handler may add or remove components, or end the other area.
    std::vector<Ref<Component>> components;
    for (auto& c : self->sceneObject().components()) components.push_back(c->ref<Component>());
    for (auto& ref : components) {
        Component* c = ref.get();
        TriggerArea* o = other.get();
        if (!c || !o) continue;
        if (enter)
            c->OnTriggerEnter2D(*o);
        else
            c->OnTriggerExit2D(*o);
    }
}

void TriggerWorld::Add(TriggerArea* area) {
    // The id is kept when an area is enabled again, but the area moves to the end of the order.
    if (area->id_ == 0) area->id_ = nextId_++;
    std::erase_if(areas_, [area](const Ref<TriggerArea>& r) { return !r || r.get() == area; });
    areas_.push_back(area->ref<TriggerArea>());
}

void TriggerWorld::Remove(TriggerArea* area) {
    std::erase_if(areas_, [area](const Ref<TriggerArea>& r) { return !r || r.get() == area; });
    // Its overlaps end now, while it still exists to be named as the other.
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](const Contact& c) {
        if (c.key.first != area->id_ && c.key.second != area->id_) return false;
        // The key goes too, so a Step whose handler led here skips the enter calls still due for
        // this pair.
        touching_.erase(c.key);
        ended.push_back(c);
        return true;
    });
    for (const Contact& c : ended) {
        Tell(c.a, c.b, false);
        Tell(c.b, c.a, false);
    }
}

void TriggerWorld::Step() {
    std::erase_if(areas_, [](const Ref<TriggerArea>& r) { return !r; });
    std::vector<Ref<TriggerArea>> taking;
    std::vector<Rect> bounds;
    for (const auto& ref : areas_)
        if (ref->isActiveAndEnabled() && !Doomed(ref->sceneObject())) {
            // Both lists grow together: bounds[i] belongs to taking[i].
            taking.push_back(ref);
            bounds.push_back(ref->WorldBounds());
        }

    std::set<Key> now;
    std::vector<Contact> began;
    for (std::size_t i = 0; i < taking.size(); ++i)
        for (std::size_t j = i + 1; j < taking.size(); ++j) {
            if (&taking[i]->sceneObject() == &taking[j]->sceneObject()) continue;
            if (!bounds[i].Overlaps(bounds[j])) continue;
            Key key = KeyOf(*taking[i], *taking[j]);
            now.insert(key);
            // touching_ still holds the previous step's pairs here.
            if (!touching_.count(key)) began.push_back({key, taking[i], taking[j]});
        }
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](const Contact& c) {
        if (now.count(c.key)) return false;
        ended.push_back(c);
        return true;
    });
    contacts_.insert(contacts_.end(), began.begin(), began.end());
    // Both records must be current before the handlers run, or a Remove called from one would miss
    // overlaps that have just begun.
    touching_ = std::move(now);

    // Handlers may end further overlaps (Remove tells of those itself): an
    // overlap that began here is reported only while it lasts.
    for (const Contact& c : ended) {
        Tell(c.a, c.b, false);
        Tell(c.b, c.a, false);
    }
    for (const Contact& c : began) {
        if (!touching_.count(c.key)) continue;
        Tell(c.a, c.b, true);
        // The first call may have removed an area, which already told b of the exit; an enter must
        // not follow it.
        if (!touching_.count(c.key)) continue;
        Tell(c.b, c.a, true);
    }
}

TriggerArea* TriggerWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask) const {
    for (const auto& ref : areas_) {
        TriggerArea* area = ref.get();
        if (!area || !area->isActiveAndEnabled()) continue;
        const int layer = area->sceneObject().layer;
        // The range test comes before the shift, which is undefined for such layers. Layer 3 needs
        // mask bit 8.
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        if (area->WorldBounds().Contains(point)) return area;
    }
    return nullptr;
}

}  // namespace rt
