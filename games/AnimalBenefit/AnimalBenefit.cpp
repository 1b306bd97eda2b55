#include "games/AnimalBenefit/AnimalBenefit.h"

std::vector<rt::Asset<rt::Picture>> AnimalBenefit::WrongAnimals() const {
    std::vector<rt::Asset<rt::Picture>> animals;
    for (const rt::Asset<rt::Picture>& animal : {Animal_2, Animal_3, Animal_4, Animal_5})
        if (animal) animals.push_back(animal);
    return animals;
}

void AnimalBenefit::Describe(rt::TypeBuilder<AnimalBenefit>& t) {
    t.Field("Animal_1", &AnimalBenefit::Animal_1)
        .Field("Animal_2", &AnimalBenefit::Animal_2)
        .Field("Animal_3", &AnimalBenefit::Animal_3)
        .Field("Animal_4", &AnimalBenefit::Animal_4)
        .Field("Animal_5", &AnimalBenefit::Animal_5)
        .Field("AnimalResults", &AnimalBenefit::AnimalResults)
        .Field("Benefit", &AnimalBenefit::Benefit);
}
