/*
 * Ties the exit panel's visibility to the "Speed" parameter of the dialog's controller. StartAnim
 * reads it to show or hide the parent, and EndtAnim sets it to 0.
 */
#include "menus/PanelExitConfirmation.h"

#include "platform/Animation.h"
#include "platform/SceneObject.h"

void PanelExitConfirmation::Start() {
    if (auto* controller = sceneObject().GetComponent<rt::AnimationController>())
        anim = controller->ref<rt::AnimationController>();
}

void PanelExitConfirmation::StartAnim() {
    rt::AnimationController* controller = anim.get();
    // The parent is switched, not this object; at 0 or -1 it goes inactive.
    if (controller && sceneObject().parent())
        sceneObject().parent()->SetActive(controller->GetFloat("Speed") == 1.0f);
}

void PanelExitConfirmation::EndtAnim() {
    if (rt::AnimationController* controller = anim.get()) controller->SetFloat("Speed", 0);
}

void PanelExitConfirmation::Describe(rt::TypeBuilder<PanelExitConfirmation>& t) {
    t.Handler("StartAnim", &PanelExitConfirmation::StartAnim)
        .Handler("EndtAnim", &PanelExitConfirmation::EndtAnim);
}
