#include "games/FeedAnimal/AnimalFood.h"

std::vector<rt::Asset<rt::Picture>> AnimalFood::WrongFoods() const {
    std::vector<rt::Asset<rt::Picture>> foods;
    for (const rt::Asset<rt::Picture>& food : {Food_2, Food_3, Food_4, Food_5})
        if (food) foods.push_back(food);
    return foods;
}

void AnimalFood::Describe(rt::TypeBuilder<AnimalFood>& t) {
    t.Field("Animal", &AnimalFood::Animal)
        .Field("AnimalResult", &AnimalFood::AnimalResult)
        .Field("Food_1", &AnimalFood::Food_1)
        .Field("Food_2", &AnimalFood::Food_2)
        .Field("Food_3", &AnimalFood::Food_3)
        .Field("Food_4", &AnimalFood::Food_4)
        .Field("Food_5", &AnimalFood::Food_5);
}
