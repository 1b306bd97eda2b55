#pragma once
// One of the three animals of the benefit game: dragged onto the product
// ("BenefitInView"); the animal that gives it wins the stage and stays where
// it was dropped, a wrong one is refused.

#include "games/DraggableOption.h"

class AnimalBenefitGame;

class BenefitOption : public DraggableOption {
  public:
    BenefitOption() : DraggableOption(isDraggable, "BenefitInView") {}

    // Process-wide, shared by every option: whether options take drags.
    static inline bool isDraggable = false;

    rt::Ref<AnimalBenefitGame> game;  // found when it starts

    void Start() override;

    static void Describe(rt::TypeBuilder<BenefitOption>& t) { DescribeOption(t); }

  protected:
    bool IsRight() const override;
    void Won() override;
    void Refused() override;
};
