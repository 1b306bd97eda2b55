#pragma once
// The animal benefit game: each stage shows a product (its picture, its
// written and spoken name) and three animals; the child drags the animal
// that gives it onto the product. The right one wins the stage: praise, then
// the stage's result pictures, one per tap, with the spoken result, and the
// next-stage panel; after the last stage its spoken result and the winner
// show. The stages are the records (AnimalBenefit) on the objects
// "AnimalBenefit (1)" to "AnimalBenefit (5)"; the animals carry BenefitOption.

#include <string>
#include <vector>

#include "games/GameFlow.h"

class AnimalBenefit;

class AnimalBenefitGame : public GameFlow {
  public:
    AnimalBenefitGame() : GameFlow(kAnimalBenefitRules) {}

    // Layout fields.
    std::string benefitSoundsPath = "Sounds/Games/Benefit";        // spoken product names
    std::string resultSoundsPath = "Sounds/Games/Benefit/Result";  // a spoken result per stage

    // Found when the game starts.
    rt::Ref<rt::SceneObject> animal_1, animal_2, animal_3;  // "Animal_1" ... "Animal_3"
    rt::Ref<rt::SceneObject> benefitInView;                 // "BenefitInView": the product
    rt::Ref<rt::SceneObject> nextStage;                     // "NextStage"

    // This stage's right animal and result pictures, and the next one to show.
    rt::Asset<rt::Picture> CorrectAnimal;
    std::vector<rt::Asset<rt::Picture>> AnimalResults;
    int resultImageIndex = 1;

    void Start() override;

    // Builds the stage of StageIndex, once its pictures are loaded: its
    // product and three animals, then says the product's name.
    rt::Routine SetTheView();
    // A tap on the result show: the next result picture, or, after the
    // last, the show goes behind everything and uncovers the next-stage panel.
    void ShowNextResultImage();
    // After the right animal: praise and results, or the winner show.
    rt::Routine ShowStageWinner();

    static void Describe(rt::TypeBuilder<AnimalBenefitGame>& t);

  private:
    rt::Routine SetTextAndSoundView(rt::Asset<rt::Picture> benefit);
    rt::Asset<rt::SoundClip> ResultSound();

    bool showingResults_ = false;
};
