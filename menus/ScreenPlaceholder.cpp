/*
 * Leaves the placeholder by loading the scene named "MainMenu".
 */
#include "menus/ScreenPlaceholder.h"

#include "foundation/Utility.h"

void ScreenPlaceholder::HomeButton_Clicked() {
    Utility::LoadUnloadScene(*this, "MainMenu");
}
