#pragma once
// One dialog box that asks for a confirmation (Cancel and Confirm) or shows
// a message (OK). It is never hidden by deactivation: it shows by becoming
// the last child of its parent, drawn above the rest of the screen, and
// hides by becoming the first, covered by the other panels. The layout
// starts it as the first child.
//
// The dialog root "ConfirmDialog" covers the screen and carries a button
// that catches taps outside the box; the box "BG" holds the title, the
// message and the buttons. What confirming does is the screen's own handler,
// bound to the confirm button beside the dialog's listener that hides it.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
}

class ConfirmDialog : public rt::Component {
  public:
    // Found by exact path when the component starts.
    rt::Ref<rt::SceneObject> confirmDialog;  // "ConfirmDialog"
    rt::Ref<rt::SceneObject> titleText;      // "ConfirmDialog/BG/Title"
    rt::Ref<rt::SceneObject> msgText;        // "ConfirmDialog/BG/MSG"
    rt::Ref<rt::SceneObject> CancelButton;   // "ConfirmDialog/BG/CancelButton"
    rt::Ref<rt::SceneObject> confirmButton;  // "ConfirmDialog/BG/ConfirmButton"
    rt::Ref<rt::SceneObject> okButton;       // "ConfirmDialog/BG/ConfirmOKButton"

    void Start() override;

    // Confirm mode, shown at once.
    void ShowDialog(const std::string& title, const std::string& msg);
    // Message mode, shown 0.2 s later.
    void ShowMessageBox(const std::string& title, const std::string& msg);
    // Both hide the dialog.
    void ConfirmButton();
    void ClickOutsideConfirmDialog();

    rt::Routine showDialogAfterWhile();

    static void Describe(rt::TypeBuilder<ConfirmDialog>& t);

  private:
    void SetTexts(const std::string& title, const std::string& msg);
    // Confirm mode shows Cancel and Confirm, message mode OK alone.
    void SetMode(bool confirm);
    void Hide();
};
