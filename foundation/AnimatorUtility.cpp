/*
 * Ends a leave animation by clearing its flag and destroying the object that played it, and
 * registers the four animation events under their names.
 */
#include "foundation/AnimatorUtility.h"

#include "platform/Runtime.h"
#include "platform/SceneTree.h"

void AnimatorUtility::StopLeaveAnim() {
    IsPlayingLeaveAnim = false;
    runtime().tree().Destroy(&sceneObject());
}

void AnimatorUtility::Describe(rt::TypeBuilder<AnimatorUtility>& t) {
    t.Handler("StartAnim", &AnimatorUtility::StartAnim)
        .Handler("StopAnim", &AnimatorUtility::StopAnim)
        .Handler("StartLeaveAnim", &AnimatorUtility::StartLeaveAnim)
        .Handler("StopLeaveAnim", &AnimatorUtility::StopLeaveAnim);
}
