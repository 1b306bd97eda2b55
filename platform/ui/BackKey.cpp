/*
 * Each update polls the input for a back-key press and passes it to the bound listeners.
 */
#include "platform/ui/BackKey.h"

#include "platform/Input.h"
#include "platform/Runtime.h"

namespace rt {

void BackKey::Update() {
    if (runtime().input().GetKeyDown(Key::Back)) onBack.Invoke();
}

}  // namespace rt
