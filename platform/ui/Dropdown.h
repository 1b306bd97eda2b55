#pragma once
// A dropdown: a choice of one text from a list. The caption shows the chosen
// text. A tap opens the list below the control: a child object
// "Dropdown List" with one button per option ("Item 0: Cats", ...), each as
// tall as the control (above the control when the screen has more room
// there and too little below). A tap on an item chooses it and closes the list; a
// tap on the control (or on the list between items) closes it unchanged.

#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

namespace rt {

class Dropdown : public SelectableControl, public PointerClickHandler {
  public:
    const std::vector<std::string>& options() const { return options_; }
    // Keeps the chosen index within the new list, without notifying.
    void SetOptions(std::vector<std::string> options);

    // The chosen index; -1 when nothing is chosen.
    int value() const { return value_; }
    // Clamps to -1..count-1; notifies only on a change.
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }

    Event<int> onValueChanged;
    Ref<SceneObject> captionText;  // an object with a Text

    bool IsExpanded() const;
    void Show();
    void Hide();

    // A layout's value is brought into range here, without notifying.
    void Awake() override;
    void OnPointerClick(PointerEventData& event) override;

    static void Describe(TypeBuilder<Dropdown>& t);

  private:
    void Set(int index, bool notify);
    void RefreshCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<SceneObject> list_;
};

}  // namespace rt
