#pragma once
// The base of every component: a piece of behaviour attached to a scene object.
//
// Life cycle: Awake (the creation call, when the object is first active),
// Start (before the component's first update, in the order of `startOrder`,
// then tree order), Update (once per frame while active and enabled),
// OnEnable/OnDisable (when it starts or stops taking part), OnDestroy.
// Input arrives through the handler interfaces of EventSystem.h and trigger
// areas call OnTriggerEnter2D/OnTriggerExit2D.

#include <functional>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace rt {

class Runtime;
class SceneObject;
class TriggerArea;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& sceneObject() const { return *object_; }
    Runtime& runtime() const;
    const LifeToken& life() const { return life_; }
    template <class T>
    Ref<T> ref() {
        return Ref<T>(static_cast<T*>(this), life_);
    }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Start order within a scene: lower starts first (ties keep tree order).
    int startOrder = 0;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(TriggerArea& /*other*/) {}
    virtual void OnTriggerExit2D(TriggerArea& /*other*/) {}
    // The app is about to end.
    virtual void OnApplicationQuit() {}

    // Routines owned by this component; they end when its object is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Calls `call` after `firstDelay` seconds and then every `interval` seconds.
    RoutineHandle InvokeRepeating(std::function<void()> call, float firstDelay, float interval);

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

  private:
    friend class SceneObject;
    friend class SceneTree;
    SceneObject* object_ = nullptr;
    LifeToken life_ = MakeLifeToken();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool participating_ = false;  // OnEnable has run without a matching OnDisable
};

}  // namespace rt
