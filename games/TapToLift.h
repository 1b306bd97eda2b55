#pragma once
// Forgiving input for small hands in the drag games: besides dragging, a tap
// on an item lifts it (it grows a little and stays lifted), and a tap on a
// place then carries it there as a finger would: the item gets its own drag
// begin, drag steps along the straight way from where it lies to the place's
// centre (so its trigger area meets whatever lies between, one frame at a
// time) and its drag end there. Every rule of the game's drag holds for it.
// A second tap on the lifted item, or a tap on nothing, puts it down.
//
// The component sits on the object that holds a game's items and places and
// covers the area they are played in (mark that object a Backdrop as well:
// it takes the taps around the items). Taps that land below it and that no
// control of its own takes come here:
//   - an item is an object with an enabled LiftableItem (its drag handler);
//   - a place is an object below this one with a trigger area under the tap
//     (a shadow, the animal, the product), the lifted item's own aside; with
//     `itemsArePlaces` another item is one too (a puzzle's parts trade slots),
//     otherwise a tap on another item lifts that one instead.
// A real drag puts the lifted item down; taps during a carry change nothing.
//
// Layout component (type "TapToLift"): "liftScale" (1.12), "carrySeconds"
// (0.3), "itemsArePlaces" (false).

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
class TriggerArea;
}  // namespace rt

// An item of a drag game, as TapToLift sees it: the component that takes
// the item's drags says whether it takes one now.
class LiftableItem {
  public:
    virtual ~LiftableItem() = default;
    virtual bool CanLift() const = 0;
};

class TapToLift : public rt::Component,
                  public rt::PointerClickHandler,
                  public rt::PointerUpHandler,
                  public rt::RaycastTarget {
  public:
    float liftScale = 1.12f;      // how much a lifted item grows
    float carrySeconds = 0.3f;    // the way from the item to the place
    bool itemsArePlaces = false;  // a tap on another item carries the lifted one there

    // The lifted item, or null.
    rt::SceneObject* lifted() const { return lifted_.get(); }
    bool carrying() const { return carrying_; }

    void OnPointerClick(rt::PointerEventData& event) override;
    // A press below this object let go after a real drag: that drag is the
    // child's choice, so the lifted item goes down.
    void OnPointerUp(rt::PointerEventData& event) override;
    // The whole area takes taps, so a tap on nothing is seen.
    bool raycastTarget() const override { return true; }
    void OnDisable() override;

    static void Describe(rt::TypeBuilder<TapToLift>& t);

  private:
    // The item (below this object) that a hit belongs to, or null.
    rt::SceneObject* ItemAt(rt::Vector2 screen) const;
    bool Liftable(const rt::SceneObject& item) const;
    // The place under `screen` for the lifted item: its trigger area, or null.
    rt::TriggerArea* PlaceAt(rt::Vector2 screen, rt::SceneObject* item) const;
    void Lift(rt::SceneObject& item);
    void PutDown();
    rt::Routine Carry(rt::Vector2 to);

    rt::Ref<rt::SceneObject> lifted_;
    rt::Vector3 restScale_;  // the lifted item's scale before it grew
    bool carrying_ = false;
};
