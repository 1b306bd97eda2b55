/*
 * Exposes the group's alpha and input switch to layouts as plain fields.
 */
#include "platform/ui/ControlGroup.h"

namespace rt {

void ControlGroup::Describe(TypeBuilder<ControlGroup>& t) {
    t.Field("alpha", &ControlGroup::alpha).Field("interactable", &ControlGroup::interactable);
}

}  // namespace rt
