#pragma once
// The back key (Escape, a device's back button) of a screen: each press
// calls `onBack`, which a layout binds to what the screen's home or back
// button does. Only while its object is active, so a screen can hand the
// key to an open dialog's own BackKey by showing one and hiding the other.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Layout.h"

namespace rt {

class BackKey : public Component {
  public:
    Event<> onBack;

    void Update() override;

    static void Describe(TypeBuilder<BackKey>& t) { t.Field("onBack", &BackKey::onBack); }
};

}  // namespace rt
