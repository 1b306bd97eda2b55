/*
 * Ties a dragged animal to the benefit game: it judges the picture it shows against the game's
 * CorrectAnimal and passes the outcome of a drop back to the game.
 */
#include "games/AnimalBenefit/BenefitOption.h"

#include "games/AnimalBenefit/AnimalBenefitGame.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Image.h"

void BenefitOption::Start() {
    DraggableOption::Start();
    if (auto* found = runtime().tree().FindObjectOfType<AnimalBenefitGame>(true))
        game = found->ref<AnimalBenefitGame>();
    else
        runtime().log().Error("BenefitOption: \"" + sceneObject().path() +
                              "\" finds no AnimalBenefitGame in the scene");
}

bool BenefitOption::IsRight() const {
    const rt::Image* shown = image.get();
    const AnimalBenefitGame* benefit = game.get();
    // Without the null test, an empty slot would match a CorrectAnimal not yet set while the
    // pictures load.
    return shown && benefit && shown->picture() && shown->picture() == benefit->CorrectAnimal;
}

void BenefitOption::Won() {
    // The routine belongs to the game but is started on this option.
    if (AnimalBenefitGame* benefit = game.get()) StartRoutine(benefit->ShowStageWinner());
}

void BenefitOption::Refused() {
    if (AnimalBenefitGame* benefit = game.get()) benefit->PlayLoserSound();
}
