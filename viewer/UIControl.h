#pragma once
// The animal screen's home and search buttons, and the swipe steps of the
// image swiper: to the animal before or after the shown one in the catalogue.

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

class AnimalSidebar;

class UIControl : public rt::Component {
  public:
    rt::Ref<AnimalSidebar> animalSidebar;

    void Start() override;

    void HomeButton_Clicked();
    void SearchButton_Clicked();
    // Each shows the neighbouring animal of the catalogue (the one after for
    // NextAnimal, the one before for PreviousAnimal, as the panel view's next
    // and previous); false when there is none or an animation of the screen runs.
    bool NextAnimal() { return StepAnimal(1); }
    bool PreviousAnimal() { return StepAnimal(-1); }

    static void Describe(rt::TypeBuilder<UIControl>& t) {
        t.Handler("HomeButton_Clicked", &UIControl::HomeButton_Clicked)
            .Handler("SearchButton_Clicked", &UIControl::SearchButton_Clicked);
    }

  private:
    bool StepAnimal(int offset);
};
