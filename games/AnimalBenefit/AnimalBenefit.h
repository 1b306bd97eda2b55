#pragma once
// One stage of the animal benefit game, as the layout describes it on the
// object "AnimalBenefit (" + n + ")": the product (its picture's name is also
// its written name and its spoken clip's), the animal that gives it, four
// wrong animals and the result pictures shown after the stage is won.
// A stage shows one record: the layout load decodes no record's pictures,
// the game requests those of the one it shows.

#include <array>
#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/PictureRequest.h"

class AnimalBenefit : public rt::Component {
  public:
    // Starts loading the stage's pictures: beside the frames in the app's
    // window, at once headless.
    void RequestPictures();
    bool PicturesReady() const;

    // Once ready; null for a picture the layout or the content lacks.
    rt::Asset<rt::Picture> GetAnimal_1() { return Animal_1.Take(runtime()); }
    rt::Asset<rt::Picture> GetBenefit() { return Benefit.Take(runtime()); }
    // Every result picture the layout names, in order.
    std::vector<rt::Asset<rt::Picture>> GetAnimalResults();
    // Animal_2 to Animal_5, those there are.
    std::vector<rt::Asset<rt::Picture>> WrongAnimals();

    static void Describe(rt::TypeBuilder<AnimalBenefit>& t);

  private:
    rt::LazyPicture Animal_1, Animal_2, Animal_3, Animal_4, Animal_5, Benefit;
    std::vector<rt::LazyPicture> AnimalResults;
    static constexpr std::array kPictures{&AnimalBenefit::Animal_1, &AnimalBenefit::Animal_2,
                                          &AnimalBenefit::Animal_3, &AnimalBenefit::Animal_4,
                                          &AnimalBenefit::Animal_5, &AnimalBenefit::Benefit};
};
