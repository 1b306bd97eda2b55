#include "platform/ui/Button.h"

namespace rt {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Describe(TypeBuilder<Button>& t) {
    DescribeSelectable(t);
    t.Field("onClick", &Button::onClick);
}

}  // namespace rt
