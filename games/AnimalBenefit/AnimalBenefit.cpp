/*
 * Loads and hands out the pictures of one stage record. The game requests them all, polls until
 * every one has settled, and only then takes them, so the order is request, wait, take.
 */
#include "games/AnimalBenefit/AnimalBenefit.h"

#include <algorithm>

void AnimalBenefit::RequestPictures() {
    for (rt::LazyPicture AnimalBenefit::*picture : kPictures) (this->*picture).Request(runtime());
    for (rt::LazyPicture& result : AnimalResults) result.Request(runtime());
}

bool AnimalBenefit::PicturesReady() const {
    auto ready = [](const rt::LazyPicture& picture) { return picture.ready(); };
    // An empty AnimalResults counts as ready, so a record without result pictures does not hold up
    // the stage.
    return std::all_of(
               kPictures.begin(), kPictures.end(),
               [&](rt::LazyPicture AnimalBenefit::*picture) { return ready(this->*picture); }) &&
           std::all_of(AnimalResults.begin(), AnimalResults.end(), ready);
}

std::vector<rt::Asset<rt::Picture>> AnimalBenefit::GetAnimalResults() {
    std::vector<rt::Asset<rt::Picture>> results;
    // Null pictures stay in the list, so its length is the number the layout names; the game
    // compares that with what it could use.
    for (rt::LazyPicture& result : AnimalResults) results.push_back(result.Take(runtime()));
    return results;
}

std::vector<rt::Asset<rt::Picture>> AnimalBenefit::WrongAnimals() {
    std::vector<rt::Asset<rt::Picture>> animals;
    // Null pictures are skipped here, so the list may hold fewer than four; the caller reports the
    // shortfall.
    for (rt::LazyPicture* animal : {&Animal_2, &Animal_3, &Animal_4, &Animal_5})
        if (rt::Asset<rt::Picture> picture = animal->Take(runtime())) animals.push_back(picture);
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
