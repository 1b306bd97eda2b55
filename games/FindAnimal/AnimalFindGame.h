#pragma once
// The find-the-animal game: four animal pictures as buttons, one animal's
// name written and spoken, then its own sound; the child taps the picture
// that matches. A wrong tap marks a cross and disables that button; the right
// tap marks a tick, praises and goes on to the next stage by itself.

#include <array>
#include <string>
#include <vector>

#include "games/FindAnimal/FindAnimalModel.h"
#include "games/GameFlow.h"

namespace rt {
class Text;
}  // namespace rt

class AnimalFindGame : public GameFlow {
  public:
    AnimalFindGame() : GameFlow(kAnimalFindRules) {}

    // Process-wide: the keys of every animal asked since the games menu last
    // opened this game.
    static inline std::vector<std::string> AnimalHistoryAsked;

    // Layout fields.
    std::string animalViewPath = "Images/Animals/Cartoons/View";
    std::string animalSoundPath = "Sounds/Animals";
    std::string pathAnimalNamesSoundsToImport = "Sounds/Human/AnimalNames";

    // Found when the game starts.
    rt::Ref<rt::Text> animalNameText;        // "AnimalName"
    rt::Ref<rt::Text> animalNameShadowText;  // "AnimalNameShadow"
    rt::Ref<rt::SceneObject> chooseAnimal;   // "ChooseAnimal": the answer buttons

    std::array<int, 4> randIndexes{-1, -1, -1, -1};
    std::array<rt::Asset<rt::Picture>, 4> choosenSprites;
    rt::Asset<rt::SoundClip> nameSound, animalSound;
    FindAnimalStage stage;  // the asked animal and the taps so far

    void Start() override;

    // Handler of every answer button: judges the tapped button.
    void AnimalButton_Clicked();
    // Loads the asked animal's spoken name and sound and speaks them.
    void SetSounds(const std::string& animalName);
    // After the right answer: the next stage 2 s later, or the winner show.
    rt::Routine NextStage();

    static void Describe(rt::TypeBuilder<AnimalFindGame>& t);

  private:
    // Puts the chosen animals on the buttons and asks one; without any, the
    // game ends at the games menu.
    void SetUpAnswers();
    rt::Routine AutoPlayNameAndSound();
    // Makes the "Right" or "Wrong" mark of `button` appear.
    void ShowMark(rt::SceneObject& button, const char* mark);
    std::vector<rt::Asset<rt::Picture>> PicturesOf(const std::string& key);
};
