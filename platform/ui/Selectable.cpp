/*
 * Walks from the control's own object up to the root, so a single enabled group with input off, at
 * any level, blocks the control.
 */
#include "platform/ui/Selectable.h"

#include "platform/SceneObject.h"
#include "platform/ui/ControlGroup.h"

namespace rt {

bool SelectableControl::IsInteractable() const {
    if (!interactable_) return false;
    for (const SceneObject* o = &sceneObject(); o; o = o->parent())
        for (const ControlGroup* group : o->GetComponents<ControlGroup>())
            if (group->enabled() && !group->interactable) return false;
    return true;
}

}  // namespace rt
