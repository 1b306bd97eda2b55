#pragma once
// Animation state machines on objects. A controller has layers of states;
// each state plays a keyframed clip (position, scale, rotation, colour and
// alpha, active flag) and may fire animation events that call a named
// handler of a component on the same object. Transitions move between states
// on trigger, bool and float parameters or when a clip ends. A state's speed
// may come from a float parameter; a negative speed runs the clip backwards.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Layout.h"

namespace rt {

class AnimationController : public Component {
public:
    AnimationController();
    ~AnimationController() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Plays `state` on `layer` from its start; the empty name "" plays the
    // layer's current state on from where it stands.
    void Play(const std::string& state, int layer = 0);
    // The name of the current state of `layer` ("" when there is none).
    std::string currentStateName(int layer = 0) const;
    // Time into the current state, in clip lengths (may exceed 1 when looping).
    float normalizedTime(int layer = 0) const;

    // The overall playback speed (0 pauses).
    float speed = 1;

    // Advances by `deltaTime` seconds; called by the frame loop.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<AnimationController>& t);

    struct Definition;

private:
    std::unique_ptr<Definition> definition_;
    struct State;
    std::unique_ptr<State> state_;
};

// Advances every enabled controller once per frame.
class AnimationSystem {
public:
    void Add(AnimationController* controller);
    void Remove(AnimationController* controller);
    void Step(float deltaTime);

private:
    std::vector<AnimationController*> controllers_;
};

}  // namespace rt
