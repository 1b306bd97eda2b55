#include "platform/Component.h"

#include "platform/FrameClock.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"

namespace rt {

Runtime& Component::runtime() const {
    return object_->tree().runtime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && object_->activeInHierarchy()) object_->tree().OnActiveChanged(*object_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return runtime().routines().Start(std::move(routine), this, life_);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    runtime().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    runtime().routines().StopAll(this);
}

namespace {
// Each call is due a whole interval after the previous one was due, not after
// the frame it ran in, so the rounding to frames does not pile up. A call
// never runs in the frame of the one before.
Routine Repeat(const FrameClock& clock, std::function<void()> call, double firstDelay,
               double interval) {
    double due = clock.time() + firstDelay;
    while (true) {
        co_await NextFrame{};
        co_await WaitUntil{[&clock, &due] { return clock.time() + kTimeEpsilon >= due; }};
        call();
        due += interval;
    }
}
}  // namespace

RoutineHandle Component::InvokeRepeating(std::function<void()> call, float firstDelay,
                                         float interval) {
    return StartRoutine(Repeat(runtime().time(), std::move(call), firstDelay, interval));
}

}  // namespace rt
