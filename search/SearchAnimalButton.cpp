/*
 * Handles a tap on an animal button by looking the selected button's name up in Search::Animals,
 * then leaving the category and the animal's name in Utility for the "Animals" scene.
 */
#include "search/SearchAnimalButton.h"

#include "foundation/SceneLoading.h"
#include "foundation/Utility.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "search/Search.h"

void SearchAnimalButton::AnimalButton_Click() {
    rt::Runtime& app = runtime();
    rt::SceneObject* selected = app.events().currentSelectedGameObject();
    rt::Button* button = selected ? selected->GetComponentInChildren<rt::Button>() : nullptr;
    if (!button) return;
    auto entry = Search::Animals.find(button->sceneObject().name());
    if (entry == Search::Animals.end()) {
        app.log().Error("SearchAnimalButton: no animal \"" + button->sceneObject().name() +
                        "\" on the search screen");
        return;
    }
    // Both values are set before the load begins, and a name missing from Animals returns earlier,
    // leaving the previous choice untouched.
    Utility::AnimalCategorySelectedMainMenu = entry->second.category;
    Utility::AnimalNameSelectedToView = Utility::RemoveFromAnimalName(sceneObject().name());
    SceneLoading::LoadWithProgressBarIn(*this, "Animals");
}
