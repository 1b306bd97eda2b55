#pragma once
// The exit dialog's animation events: its first frame shows or hides the
// exit panel by the direction the dialog plays in, its last frame holds the
// open dialog still.

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class AnimationController;
}

class PanelExitConfirmation : public rt::Component {
  public:
    rt::Ref<rt::AnimationController> anim;  // the dialog's own controller

    void Start() override;
    // The animation's first frame: an opening (speed exactly 1) keeps the
    // panel, a backward run that reaches the start hides it.
    void StartAnim();
    // The animation's last frame: the open dialog holds still.
    void EndtAnim();

    static void Describe(rt::TypeBuilder<PanelExitConfirmation>& t);
};
