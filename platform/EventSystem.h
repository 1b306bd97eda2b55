#pragma once
// Turns pointer actions into interface events: press, release, click and
// drag, delivered to the handler interfaces below. Hit testing goes in
// reverse drawing order (later siblings are on top); inactive objects and
// objects under a group that takes no input are passed over.
//
// A press goes to the nearest object, from the hit upwards, with a down (or
// else a click) handler; a click is delivered on release only when the
// release hits the same click handler and no drag began. A drag begins once
// the pointer has moved `dragThreshold` pixels from where it went down.

#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {

class Component;
class Runtime;
class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen position now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // movement since the last event
    SceneObject* pointerPress = nullptr;
    SceneObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
// Drags: begin, each step, end.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& /*event*/) {}
    virtual void OnDrag(PointerEventData& event) = 0;
    virtual void OnEndDrag(PointerEventData& /*event*/) {}
};

// A component that can be hit by the pointer (pictures, labels).
class RaycastTarget {
  public:
    virtual ~RaycastTarget() = default;
    virtual bool raycastTarget() const = 0;
};

// A component that can stop input to its whole subtree (a control group).
class InputGate {
  public:
    virtual ~InputGate() = default;
    virtual bool takesInput() const = 0;
};

// A control that becomes the selected object when pressed (a button, a slider).
class Selectable {
  public:
    virtual ~Selectable() = default;
};

// A component whose object shows its children only inside its own rectangle
// (a scroll view): they are drawn clipped to it, and a point outside it hits
// none of them.
class ClipsChildren {
  public:
    virtual ~ClipsChildren() = default;
};

// Whether `object` has an enabled component that clips its children.
bool ClipsItsChildren(const SceneObject& object);

class EventSystem {
  public:
    explicit EventSystem(Runtime& runtime) : runtime_(runtime) {}

    // Frame loop: delivers this frame's pointer actions.
    void Process();

    // The top-most object under `screen` that takes input, or null.
    SceneObject* Raycast(Vector2 screen) const;
    // Whether a pointer is over an interface object; the mouse is kMousePointer.
    bool IsPointerOverGameObject(int pointerId) const;

    // Whether a pointer is down on an object that takes drags (a slider, a
    // scroll view), dragging it or about to.
    bool IsDraggingControl() const;

    // Whether a pointer that went down on `object`'s click handler holds it
    // and would click it if released now: no drag began, and it is over the
    // object.
    bool IsPressing(const SceneObject& object) const;

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* object);

    float dragThreshold = 10;

  private:
    struct PointerTrack {
        PointerEventData data;
        Ref<SceneObject> press, click, drag;
    };
    PointerTrack& Track(int pointerId);
    void Down(PointerTrack& track, Vector2 position);
    void Move(PointerTrack& track, Vector2 position);
    void Up(PointerTrack& track, Vector2 position);

    Runtime& runtime_;
    std::vector<std::pair<int, PointerTrack>> tracks_;
    Ref<SceneObject> selected_;
};

// Whether no group above `object` (itself included) stops input.
bool TakesInput(const SceneObject& object);
// Whether a pointer at `screen` hits `object` itself: inside its rectangle,
// with an enabled raycast target (its children and active flags aside).
bool IsHit(const SceneObject& object, Vector2 screen);

}  // namespace rt

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace rt {

// The nearest object from `object` upwards with an enabled component of kind H.
template <class H>
SceneObject* FindHandlerObject(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

// Calls `call` on every enabled component of kind H on `object`.
template <class H, class F>
void ForEachHandler(SceneObject* object, F&& call) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : object->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            targets.push_back(c->ref<Component>());
    for (auto& t : targets)
        if (Component* c = t.get()) call(*dynamic_cast<H*>(c));
}

}  // namespace rt
