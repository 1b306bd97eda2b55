#pragma once
// One animal button of the search screen: opens its animal in the cartoon
// animal screen of the animal's own category.

#include "platform/Component.h"
#include "platform/Layout.h"

class SearchAnimalButton : public rt::Component {
  public:
    void AnimalButton_Click();

    static void Describe(rt::TypeBuilder<SearchAnimalButton>& t) {
        t.Handler("AnimalButton_Click", &SearchAnimalButton::AnimalButton_Click);
    }
};
