#pragma once
// The base of controls that can be pressed and selected: buttons, sliders,
// dropdowns, scrollbars. A control is interactable when its own flag is on
// and no control group above it turns input off.

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"

namespace rt {

class SelectableControl : public Component, public Selectable {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag and every group above it.
    bool IsInteractable() const;

    template <class T>
    static void DescribeSelectable(TypeBuilder<T>& t) {
        t.template Property<bool>("interactable", &T::SetInteractable);
    }

  private:
    bool interactable_ = true;
};

}  // namespace rt
