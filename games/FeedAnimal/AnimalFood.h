#pragma once
// One animal of the feed game, as the layout describes it on a child of
// "AnimalFoods": the hungry animal's picture (its name begins with the
// animal's key in the name table), its fed picture, the right food and four
// wrong ones. A food picture's name is also the name of its spoken clip.
// A stage shows one record: the layout load decodes no record's pictures,
// the game requests those of the one it shows.

#include <array>
#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/PictureRequest.h"

class AnimalFood : public rt::Component {
  public:
    // Starts loading the record's pictures: beside the frames in the app's
    // window, at once headless.
    void RequestPictures();
    bool PicturesReady() const;

    // Once ready; null for a picture the layout or the content lacks.
    rt::Asset<rt::Picture> GetAnimal() { return Animal.Take(runtime()); }
    rt::Asset<rt::Picture> GetAnimalResult() { return AnimalResult.Take(runtime()); }
    rt::Asset<rt::Picture> GetFood_1() { return Food_1.Take(runtime()); }
    // Food_2 to Food_5, those there are.
    std::vector<rt::Asset<rt::Picture>> WrongFoods();

    static void Describe(rt::TypeBuilder<AnimalFood>& t);

  private:
    rt::LazyPicture Animal, AnimalResult, Food_1, Food_2, Food_3, Food_4, Food_5;
    static constexpr std::array kPictures{
        &AnimalFood::Animal, &AnimalFood::AnimalResult, &AnimalFood::Food_1, &AnimalFood::Food_2,
        &AnimalFood::Food_3, &AnimalFood::Food_4,       &AnimalFood::Food_5};
};
