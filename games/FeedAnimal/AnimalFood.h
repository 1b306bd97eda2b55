#pragma once
// One animal of the feed game, as the layout describes it on a child of
// "AnimalFoods": the hungry animal's picture (its name begins with the
// animal's key in the name table), its fed picture, the right food and four
// wrong ones. A food picture's name is also the name of its spoken clip.

#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"

namespace rt {
struct Picture;
}  // namespace rt

class AnimalFood : public rt::Component {
  public:
    const rt::Asset<rt::Picture>& GetAnimal() const { return Animal; }
    const rt::Asset<rt::Picture>& GetAnimalResult() const { return AnimalResult; }
    const rt::Asset<rt::Picture>& GetFood_1() const { return Food_1; }
    // Food_2 to Food_5, those the layout gives.
    std::vector<rt::Asset<rt::Picture>> WrongFoods() const;

    static void Describe(rt::TypeBuilder<AnimalFood>& t);

  private:
    rt::Asset<rt::Picture> Animal, AnimalResult, Food_1, Food_2, Food_3, Food_4, Food_5;
};
