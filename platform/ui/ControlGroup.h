#pragma once
// A control group: an alpha for its whole subtree and a switch that turns
// input off for everything under it.

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"

namespace rt {

class ControlGroup : public Component, public InputGate {
  public:
    float alpha = 1;
    bool interactable = true;
    bool takesInput() const override { return interactable; }

    static void Describe(TypeBuilder<ControlGroup>& t);
};

}  // namespace rt
