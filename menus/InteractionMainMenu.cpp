/*
 * Sets the parent's animation speed to 0 on press and back to 1 on release.
 */
#include "menus/InteractionMainMenu.h"

#include "platform/Animation.h"
#include "platform/SceneObject.h"

void InteractionMainMenu::OnPointerDown(rt::PointerEventData& /*event*/) {
    SetParentSpeed(0);
}

void InteractionMainMenu::OnPointerUp(rt::PointerEventData& /*event*/) {
    SetParentSpeed(1);
}

// Does nothing without a parent or an animation controller on it.
void InteractionMainMenu::SetParentSpeed(float speed) {
    if (rt::SceneObject* parent = sceneObject().parent())
        if (auto* anim = parent->GetComponent<rt::AnimationController>()) anim->speed = speed;
}
