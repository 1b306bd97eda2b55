#pragma once
// 2D trigger areas: boxes on objects that report when they start and stop
// overlapping as objects move, and a point-overlap test with a layer mask.
//
// Layout component (type "TriggerArea"):
//   "size": [w, h]     the box; default: the object's layout rectangle size,
//                      or 100 x 100 for an object without one
//   "offset": [x, y]   the box centre's offset from the rectangle's centre
//                      (from the object's origin when it has no rectangle)

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"

namespace rt {

class TriggerArea : public Component {
  public:
    Vector2 offset;
    // The box size, and setting it (the default follows the rectangle).
    Vector2 size() const;
    void SetSize(Vector2 size) { size_ = size; }

    // The box in the object's local space.
    Rect LocalBounds() const;
    // The axis-aligned box around it in world (screen) coordinates.
    Rect WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<TriggerArea>& t);

  private:
    friend class TriggerWorld;
    std::optional<Vector2> size_;
    std::uint64_t id_ = 0;  // given by the world on first registration; never reused
};

// The areas taking part (active and enabled) in the order they were enabled.
class TriggerWorld {
  public:
    void Add(TriggerArea* area);
    void Remove(TriggerArea* area);

    // Frame loop: compares overlaps with the last frame and reports changes:
    // OnTriggerEnter2D / OnTriggerExit2D(other) on every component of both
    // objects. An area that stops taking part ends its overlaps (a destroyed
    // one's own components are not told).
    void Step();

    // The first area, in registration order, whose box contains `point` and
    // whose object's layer bit is set in `layerMask`.
    TriggerArea* OverlapPoint(Vector2 point, std::uint32_t layerMask = ~0u) const;

  private:
    // A pair by area ids, the lower first.
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Contact {
        Key key;
        Ref<TriggerArea> a, b;  // a was registered before b when they met
    };
    static Key KeyOf(const TriggerArea& a, const TriggerArea& b);
    // Tells every component of `receiver`'s object that it met or left `other`.
    static void Tell(const Ref<TriggerArea>& receiver, const Ref<TriggerArea>& other, bool enter);

    std::vector<Ref<TriggerArea>> areas_;
    std::vector<Contact> contacts_;  // last frame's overlaps, in the order they began
    std::set<Key> touching_;
    std::uint64_t nextId_ = 1;
};

}  // namespace rt
