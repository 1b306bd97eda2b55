/*
 * Adds funSpeed times the frame time to z each frame; at 3, a full turn takes 120 seconds.
 */
#include "menus/FunAnimate.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void FunAnimate::Update() {
    sceneObject().localEulerAngles.z += funSpeed * runtime().time().deltaTime();
}
