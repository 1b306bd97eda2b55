#pragma once
// Stands in for a screen that is not built yet: a title and the way home.

#include "platform/Component.h"
#include "platform/Layout.h"

class ScreenPlaceholder : public rt::Component {
  public:
    // Returns to the main menu at once.
    void HomeButton_Clicked();

    static void Describe(rt::TypeBuilder<ScreenPlaceholder>& t) {
        t.Handler("HomeButton_Clicked", &ScreenPlaceholder::HomeButton_Clicked);
    }
};
