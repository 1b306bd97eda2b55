#pragma once
// Animation state machines on objects. A controller has layers of states;
// each state plays a keyframed clip (position, scale, rotation, colour and
// alpha, active flag) and may fire animation events that call a named
// handler of a component on the same object. Transitions move between states
// on trigger, bool and float parameters or when a clip ends. A state's speed
// may come from a float parameter; a negative speed runs the clip backwards.
//
// Layout component (type "AnimationController"):
//
//   "speed": 1,                                the overall playback speed
//   "parameters": { NAME: {"float": 1} | {"bool": false} | "trigger"
//                         | "float" | "bool", ... },
//   "layers": [ { "name": "Base", "default": STATE,
//     "states": { STATE: { "clip": CLIP,        no clip: the state lasts 0
//                          "speed": 1, "speedParameter": FLOAT_PARAMETER,
//                          "loop": false }, ... },
//     "transitions": [ { "from": STATE | "Any", "to": STATE,
//                        "trigger": TRIGGER,    consumed when taken
//                        "onEnd": true,         the clip has reached its end
//                        "conditions": [ {"bool": NAME, "equals": true},
//                                        {"float": NAME, "greater": 0.5},
//                                        {"float": NAME, "less": 0},
//                                        {"float": NAME, "equals": 1} ] }, ... ] } ],
//   "clips": { CLIP: { "length": 0.5,           default: the last key or event
//     "curves": [ { "path": "" | CHILD_PATH,
//                   "property": "position" | "scale" | "rotation" | "color"
//                             | "alpha" | "active",
//                   "keys": [ [TIME, VALUE], ... ] }, ... ],
//     "events": [ { "time": 0, "handler": NAME,
//                   "component": TYPE, "argument": VALUE }, ... ] } }
//
// Every condition of a transition must hold (and its trigger be set, and its
// clip be at its end when "onEnd" is given); the first transition in the list
// that holds is taken, at most one per layer and frame. A transition from
// "Any" never re-enters the state it would leave.
//
// Playback of a state: its time runs from 0 to the clip length at controller
// speed x state speed x speed parameter per second; without "loop" it stops at
// either end, with it it wraps. Events fire as the time passes them (in either
// direction), and those at time 0 fire on the first advance after the state is
// entered. Curves are written every advance; a curve whose object is missing is
// skipped. Parameters keep their values while the object is inactive; enabling
// the controller restarts every layer in its default state at time 0.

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

    // Parameters: an unknown name or a parameter of another kind is ignored
    // with a developer-log warning (reads then give 0 and false).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Plays `state` on `layer` from its start; the empty name "" plays the
    // layer's current state on from where it stands. An unknown state or
    // layer is a developer-log error and changes nothing.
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
    // The running part: parameter values, each layer's state and time, the
    // curves' target objects.
    struct Playback;
    // Checks, once the layout is built, the names the states and
    // transitions use.
    void ValidateLater(LayoutContext& ctx);

    std::unique_ptr<Definition> definition_;
    std::unique_ptr<Playback> playback_;
};

// Advances every enabled controller once per frame, in the order they were
// enabled. Controllers may be added and removed while it steps (an animation
// event may deactivate or destroy objects): one added during a step first
// advances in the next, one removed is not advanced again.
class AnimationSystem {
  public:
    void Add(AnimationController* controller);
    void Remove(AnimationController* controller);
    void Step(float deltaTime);

  private:
    std::vector<Ref<AnimationController>> controllers_;
};

}  // namespace rt
