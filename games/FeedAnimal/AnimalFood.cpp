/*
 * Loads one record's pictures through a single list of member pointers: the request and the
 * readiness test both walk kPictures, so a picture added to that list is requested and waited for
 * alike.
 */
#include "games/FeedAnimal/AnimalFood.h"

#include <algorithm>

void AnimalFood::RequestPictures() {
    for (rt::LazyPicture AnimalFood::*picture : kPictures) (this->*picture).Request(runtime());
}

bool AnimalFood::PicturesReady() const {
    return std::all_of(
        kPictures.begin(), kPictures.end(),
        [this](rt::LazyPicture AnimalFood::*picture) { return (this->*picture).ready(); });
}

std::vector<rt::Asset<rt::Picture>> AnimalFood::WrongFoods() {
    std::vector<rt::Asset<rt::Picture>> foods;
    // A picture that comes back null is skipped, so the result can hold fewer than four entries.
    for (rt::LazyPicture* food : {&Food_2, &Food_3, &Food_4, &Food_5})
        if (rt::Asset<rt::Picture> picture = food->Take(runtime())) foods.push_back(picture);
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
