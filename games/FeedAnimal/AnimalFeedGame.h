#pragma once
// The feed-the-animal game: each stage one hungry animal, written and
// spoken by name (on every fourth stage it then says that it is hungry), and
// three foods. The child drags a food onto the animal; each food says its
// name when its drag begins. The right food is eaten and the animal shows
// its fed picture, with praise on even stages; a wrong one is refused. No
// animal comes twice in a game. The animals are the records (AnimalFood) on
// the children of "AnimalFoods"; the foods carry Food.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "games/GameFlow.h"

class AnimalFood;

class AnimalFeedGame : public GameFlow {
  public:
    AnimalFeedGame() : GameFlow(kAnimalFeedRules) {}

    // Praise after a right food: suffixes of SFXPath, then of SFXPathThanks.
    static const std::array<const char*, 3> kPraiseClips;
    static const std::array<const char*, 5> kThanksClips;
    // The animal's hungry words, suffixes of SFXPathHungry.
    static const std::array<const char*, 4> kHungryClips;

    // Process-wide: the records (child index and name) fed since the games
    // menu last opened this game.
    static inline std::map<int, std::string> AnimalChosen;

    // Layout fields.
    std::string SFXPathThanks = "Sounds/Games/FeedGame/Thanks";
    std::string SFXPathHungry = "Sounds/Games/FeedGame/Hungry";
    std::string SFXPathAnimalsNames = "Sounds/Human/AnimalNames";

    // Found when the game starts.
    rt::Ref<rt::SceneObject> food_1, food_2, food_3;  // "Food_1" ... "Food_3"
    rt::Ref<rt::SceneObject> animalInView;            // "AnimalInView": the foods go here
    rt::Ref<rt::SceneObject> animalFoods;             // "AnimalFoods": the records
    rt::Ref<rt::SceneObject> nextStage;               // "NextStage", shown after a won stage
    std::vector<rt::Asset<rt::SoundClip>> hungryTalkSound;

    // This stage's animal, its right food and its fed picture.
    rt::Asset<rt::Picture> AnimalPicture, CorrectFood, AnimalResult;

    void Start() override;

    // Sets and plays the clip at `soundNamePath` (cutting what plays).
    void PlaySound(const std::string& soundNamePath);
    // The right food was eaten: the animal shows its fed picture.
    void ShowAnimalResult();
    // After the right food: praise, then the next-stage panel or the winner show.
    rt::Routine ShowStageWinner();

    static void Describe(rt::TypeBuilder<AnimalFeedGame>& t);

  private:
    // Chooses a record not fed yet in this game, shows it once its pictures
    // are loaded and says its name; the game ends when none is left.
    rt::Routine SetRandAnimal();
    void SetFoodInView(AnimalFood& record);
    rt::Routine hungryDelay();
};
