/*
 * Loads other scenes for two buttons and moves the sidebar to a neighbouring animal, counting from
 * the sidebar's LastClickedAnimal.
 */
#include "viewer/UIControl.h"

#include <algorithm>

#include "foundation/AnimatorUtility.h"
#include "foundation/Utility.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "viewer/AnimalSidebar.h"
#include "viewer/Lookup.h"

void UIControl::Start() {
    animalSidebar = viewer::FindFirst<AnimalSidebar>(runtime());
}

void UIControl::HomeButton_Clicked() {
    Utility::LoadUnloadScene(*this, "MainMenu");
}

void UIControl::SearchButton_Clicked() {
    Utility::LoadUnloadScene(*this, "Search");
}

// Returns true only if the sidebar was told to show another animal. The target is signed, so
// stepping back from the first entry gives -1 and is refused instead of wrapping to a huge index;
// the list does not go round.
bool UIControl::StepAnimal(int offset) {
    if (auto* animator = runtime().tree().FindObjectOfType<AnimatorUtility>(true))
        if (animator->IsAnAnimState()) return false;
    AnimalSidebar* sidebar = animalSidebar.get();
    if (!sidebar || sidebar->LastClickedAnimal.empty()) return false;
    const std::vector<std::string>& list = sidebar->AnimalsList;
    auto found = std::find(list.begin(), list.end(), sidebar->LastClickedAnimal);
    if (found == list.end()) return false;
    const long target = long(found - list.begin()) + offset;
    if (target < 0 || target >= long(list.size())) return false;
    sidebar->SetAnimalInView(list[std::size_t(target)]);
    return true;
}
