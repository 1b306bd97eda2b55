#pragma once
// One stage of the animal benefit game, as the layout describes it on the
// object "AnimalBenefit (" + n + ")": the product (its picture's name is also
// its written name and its spoken clip's), the animal that gives it, four
// wrong animals and the result pictures shown after the stage is won.

#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"

namespace rt {
struct Picture;
}  // namespace rt

class AnimalBenefit : public rt::Component {
  public:
    const rt::Asset<rt::Picture>& GetAnimal_1() const { return Animal_1; }
    const rt::Asset<rt::Picture>& GetBenefit() const { return Benefit; }
    const std::vector<rt::Asset<rt::Picture>>& GetAnimalResults() const { return AnimalResults; }
    // Animal_2 to Animal_5, those the layout gives.
    std::vector<rt::Asset<rt::Picture>> WrongAnimals() const;

    static void Describe(rt::TypeBuilder<AnimalBenefit>& t);

  private:
    rt::Asset<rt::Picture> Animal_1, Animal_2, Animal_3, Animal_4, Animal_5, Benefit;
    std::vector<rt::Asset<rt::Picture>> AnimalResults;
};
