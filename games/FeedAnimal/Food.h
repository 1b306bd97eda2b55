#pragma once
// One of the three foods of the feed game: dragged onto the animal
// ("AnimalInView"). It says its name when a drag begins (its picture's name
// is its clip's); the right one is eaten, a wrong one is refused.

#include <string>

#include "games/DraggableOption.h"

class AnimalFeedGame;

class Food : public DraggableOption {
  public:
    Food() : DraggableOption(isDraggable, "AnimalInView") {}

    // Process-wide, shared by every food: whether foods take drags.
    static inline bool isDraggable = false;

    std::string SFXPathFoodNames = "Sounds/Games/FeedGame/Food";  // the spoken food names
    rt::Ref<AnimalFeedGame> game;                                 // found when it starts

    void Start() override;

    static void Describe(rt::TypeBuilder<Food>& t);

  protected:
    bool IsRight() const override;
    void Began() override;
    void Won() override;
    void Refused() override;
};
