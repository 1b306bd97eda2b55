/*
 * Keeps a chosen index into a list of texts and builds the open list out of scene objects on
 * demand. Every change of the index or the options goes through Set, which clamps, refreshes the
 * caption and then notifies if asked. Show creates the list and its item buttons, whose clicks
 * come back through SetValue and Hide; list_ is the only record that a list is open.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rt {

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    Set(value_, false);
}

void Dropdown::Set(int index, bool notify) {
    // With no options both bounds are -1, so an empty list always means nothing chosen.
    const int next = std::clamp(index, -1, int(options_.size()) - 1);
    const bool changed = next != value_;
    value_ = next;
    // Runs even when the index stays the same, since SetOptions may have changed the text behind
    // it.
    RefreshCaption();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshCaption() {
    SceneObject* caption = captionText.get();
    Text* label = caption ? caption->GetComponent<Text>() : nullptr;
    if (label) label->SetText(value_ >= 0 ? options_[std::size_t(value_)] : std::string());
}

void Dropdown::Awake() {
    // The layout writes value_ directly, past the clamp in Set, so it is checked here before use.
    Set(value_, false);
}

bool Dropdown::IsExpanded() const {
    const SceneObject* list = list_.get();
    // A list already marked for destruction counts as closed, though its object may still exist.
    return list && !list->pendingDestroy();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    // Checked before IsInteractable, so a list left open can still be closed after the control is
    // switched off.
    if (IsExpanded())
        Hide();
    else if (IsInteractable())
        Show();
}

void Dropdown::Show() {
    if (IsExpanded()) return;
    SceneTree& tree = sceneObject().tree();
    const float itemHeight = sceneObject().LocalRect().height;
    const int count = int(options_.size());

    // The list hangs from the control's lower edge, as wide as the control;
    // where the screen has no room for it below but more above, it stands
    // on the upper edge instead.
    const Rect own = sceneObject().ScreenRect();
    const Rect screen = runtime().screen().rect();
    const float listHeight = own.height * float(count);
    const float below = own.y - screen.y, above = screen.y + screen.height - own.y - own.height;
    // For example, five options on a 40-high control at y 100 of a 600-high screen need 200: 100
    // is free below and 460 above, so the list opens upward.
    const bool upward = listHeight > below && above > below;
    SceneObject* list = tree.CreateObject("Dropdown List", &sceneObject());
    list->hasRect = true;
    list->rect = upward ? RectLayout{{0, 1}, {1, 1}, {0.5f, 0}, {0, itemHeight * float(count)}}
                        : RectLayout{{0, 0}, {1, 0}, {0.5f, 1}, {0, itemHeight * float(count)}};
    list->AddComponent<Image>();
    list_ = list->ref();

    for (int i = 0; i < count; ++i) {
        const std::string& option = options_[std::size_t(i)];
        SceneObject* item = tree.CreateObject("Item " + std::to_string(i) + ": " + option, list);
        item->hasRect = true;
        item->rect = {{0, 1}, {1, 1}, {0.5f, 1}, {0, itemHeight}};
        item->localPosition = {0, -itemHeight * float(i), 0};
        item->AddComponent<Image>();
        auto* button = item->AddComponent<Button>();
        // The listener holds a reference and not a bare pointer, and does nothing if the dropdown
        // is gone by the time of the click.
        button->onClick.AddListener([self = ref<Dropdown>(), i] {
            if (Dropdown* dropdown = self.get()) {
                dropdown->SetValue(i);
                dropdown->Hide();
            }
        });
        SceneObject* label = tree.CreateObject("Item Label", item);
        label->hasRect = true;
        label->rect = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
        auto* text = label->AddComponent<Text>();
        text->SetText(option);
        // The label covers its whole item, so it must let the pointer through to the button
        // beneath.
        text->SetRaycastTarget(false);
    }
}

void Dropdown::Hide() {
    if (SceneObject* list = list_.get()) sceneObject().tree().Destroy(list);
    list_ = {};
}

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
    DescribeSelectable(t);
    t.Property("options", &Dropdown::SetOptions)
        .Field("value", &Dropdown::value_)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("captionText", &Dropdown::captionText);
}

}  // namespace rt
