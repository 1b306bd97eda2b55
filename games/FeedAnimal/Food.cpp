/*
 * Ties one draggable food to the feed game: Start looks the game up once, and the drag hooks use
 * that reference to judge the drop, speak the food's name and report a win or a refusal. The hooks
 * test the game and the image before using them, so a missing one skips only the part that needs
 * it.
 */
#include "games/FeedAnimal/Food.h"

#include "games/FeedAnimal/AnimalFeedGame.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Image.h"

void Food::Start() {
    DraggableOption::Start();
    if (auto* found = runtime().tree().FindObjectOfType<AnimalFeedGame>(true))
        game = found->ref<AnimalFeedGame>();
    else
        runtime().log().Error("Food: \"" + sceneObject().path() +
                              "\" finds no AnimalFeedGame in the scene");
}

bool Food::IsRight() const {
    const rt::Image* shown = image.get();
    const AnimalFeedGame* feed = game.get();
    // The picture itself is compared, not its name; the test for a picture keeps an empty image
    // from ever counting as right.
    return shown && feed && shown->picture() && shown->picture() == feed->CorrectFood;
}

void Food::Began() {
    const rt::Image* shown = image.get();
    if (AnimalFeedGame* feed = game.get(); feed && shown && shown->picture())
        feed->PlaySound(SFXPathFoodNames + "/" + shown->picture()->name);
}

void Food::Won() {
    // Eaten.
    if (rt::Image* shown = image.get()) shown->SetEnabled(false);
    if (AnimalFeedGame* feed = game.get()) {
        feed->ShowAnimalResult();
        StartRoutine(feed->ShowStageWinner());
    }
}

void Food::Refused() {
    if (AnimalFeedGame* feed = game.get()) feed->PlayLoserSound();
}

void Food::Describe(rt::TypeBuilder<Food>& t) {
    DescribeOption(t);
    t.Field("SFXPathFoodNames", &Food::SFXPathFoodNames);
}
