#include "platform/Component.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"

namespace rt {

Runtime& Component::runtime() const { return object_->tree().runtime(); }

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

void Component::StopRoutine(const RoutineHandle& handle) { runtime().routines().Stop(handle); }

void Component::StopAllRoutines() { runtime().routines().StopAll(this); }

namespace {
Routine Repeat(std::function<void()> call, float firstDelay, float interval) {
    co_await WaitForSeconds(firstDelay);
    while (true) {
        call();
        co_await WaitForSeconds(interval);
    }
}
}  // namespace

RoutineHandle Component::InvokeRepeating(std::function<void()> call, float firstDelay,
                                         float interval) {
    return StartRoutine(Repeat(std::move(call), firstDelay, interval));
}

}  // namespace rt
