/*
 * Fills one shared dialog box and moves it in front of or behind its siblings. Start finds the
 * parts and attaches the tap listeners; ShowDialog and ShowMessageBox then set the texts and the
 * button set before raising the box, and each listener ends in Hide.
 */
#include "menus/ConfirmDialog.h"

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kMessageDelay = 0.2f;

void SetActive(const rt::Ref<rt::SceneObject>& object, bool active) {
    if (rt::SceneObject* o = object.get()) o->SetActive(active);
}

// The label may sit on the object itself or below it; without one the text is dropped.
void SetLabel(const rt::Ref<rt::SceneObject>& object, const std::string& text) {
    if (rt::SceneObject* o = object.get())
        if (auto* label = o->GetComponentInChildren<rt::Text>()) label->SetText(text);
}

}  // namespace

void ConfirmDialog::Start() {
    rt::SceneTree& tree = runtime().tree();
    // A missing part is logged with its path and kept as an empty ref, so the rest of the dialog
    // still works.
    auto find = [&](const char* path) {
        rt::SceneObject* object = tree.Find(path);
        if (!object)
            runtime().log().Error(std::string("ConfirmDialog: no object \"") + path + "\"");
        return object ? object->ref() : rt::Ref<rt::SceneObject>();
    };
    confirmDialog = find("ConfirmDialog");
    titleText = find("ConfirmDialog/BG/Title");
    msgText = find("ConfirmDialog/BG/MSG");
    CancelButton = find("ConfirmDialog/BG/CancelButton");
    confirmButton = find("ConfirmDialog/BG/ConfirmButton");
    okButton = find("ConfirmDialog/BG/ConfirmOKButton");

    // Attaches a handler to an object's button and skips objects that have none. The listener
    // captures a ref, so a tap after the dialog component is gone does nothing.
    auto listen = [self = ref<ConfirmDialog>()](const rt::Ref<rt::SceneObject>& object,
                                                void (ConfirmDialog::*handler)()) {
        rt::SceneObject* o = object.get();
        auto* button = o ? o->GetComponent<rt::Button>() : nullptr;
        if (!button) return;
        button->onClick.AddListener([self, handler] {
            if (ConfirmDialog* dialog = self.get()) (dialog->*handler)();
        });
    };
    // The root's own button covers the area around the box; OK and Cancel share its handler
    // because they too only dismiss.
    listen(confirmDialog, &ConfirmDialog::ClickOutsideConfirmDialog);
    listen(okButton, &ConfirmDialog::ClickOutsideConfirmDialog);
    listen(CancelButton, &ConfirmDialog::ClickOutsideConfirmDialog);
    listen(confirmButton, &ConfirmDialog::ConfirmButton);
}

void ConfirmDialog::SetTexts(const std::string& title, const std::string& msg) {
    SetLabel(titleText, title);
    SetLabel(msgText, msg);
}

// Both modes use the same objects, so each call sets all three buttons and nothing is left over
// from the mode before.
void ConfirmDialog::SetMode(bool confirm) {
    SetActive(CancelButton, confirm);
    SetActive(confirmButton, confirm);
    SetActive(okButton, !confirm);
}

void ConfirmDialog::ShowDialog(const std::string& title, const std::string& msg) {
    SetTexts(title, msg);
    SetMode(true);
    if (rt::SceneObject* dialog = confirmDialog.get()) dialog->SetAsLastSibling();
}

// Texts and buttons change at once, while the box is still behind; only the raising waits.
void ConfirmDialog::ShowMessageBox(const std::string& title, const std::string& msg) {
    SetTexts(title, msg);
    SetMode(false);
    StartRoutine(showDialogAfterWhile());
}

// The ref is read after the wait, so a dialog destroyed meanwhile is left alone.
rt::Routine ConfirmDialog::showDialogAfterWhile() {
    co_await rt::WaitForSeconds(kMessageDelay);
    if (rt::SceneObject* dialog = confirmDialog.get()) dialog->SetAsLastSibling();
}

void ConfirmDialog::Hide() {
    if (rt::SceneObject* dialog = confirmDialog.get()) dialog->SetAsFirstSibling();
}

// Only dismisses; the confirmed action runs from a separate listener on the same button.
void ConfirmDialog::ConfirmButton() {
    Hide();
}

void ConfirmDialog::ClickOutsideConfirmDialog() {
    Hide();
}

void ConfirmDialog::Describe(rt::TypeBuilder<ConfirmDialog>& t) {
    t.Handler("ConfirmButton", &ConfirmDialog::ConfirmButton)
        .Handler("ClickOutsideConfirmDialog", &ConfirmDialog::ClickOutsideConfirmDialog);
}
