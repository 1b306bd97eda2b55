#include "media/ThreeD/TurnButton.h"

#include "media/ThreeD/AnimalIn3D.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void TurnButton::Start() {
    if (rt::SceneObject* found = AnimalIn3D::FindAnimal(runtime())) animal = found->ref();
}

void TurnButton::Update() {
    rt::SceneObject* object = animal.get();
    if (!ispressed || !object) return;
    // The animal stands upright, so its own up axis is the world's.
    object->localEulerAngles.y += degreesPerSecond * runtime().time().deltaTime();
}

void TurnButton::OnPointerDown(rt::PointerEventData& /*event*/) {
    ispressed = true;
}

void TurnButton::OnPointerUp(rt::PointerEventData& /*event*/) {
    ispressed = false;
}
