#pragma once
// The search screen: every animal of the app, across all categories, as a
// scrolling grid of picture buttons sorted by the name shown for them (in
// the order of the language's alphabet), and a panel of 26 letter buttons. A letter speaks itself,
// keeps only the animals whose name begins with it and then speaks their names one after another
// while each button pulses; the all-animals button shows every animal again.
// A letter tap locks the letters and the all-animals button for a second.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/Animal.h"
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"
#include "viewer/LayoutTemplate.h"

namespace rt {
class AnimationController;
class Button;
class ResourceStore;
class SceneObject;
class Scrollbar;
class SoundSource;
struct SoundClip;
}  // namespace rt

class Search : public rt::Component {
  public:
    // Set in the layout: one animal button (an image with a button and a
    // SearchAnimalButton, whose first child has a text label) and the root
    // of the catalogue folders.
    LayoutTemplate AnimalButton;
    std::string AnimalCatalogPath = "Images/Animals/Cartoons/Catalog";
    std::string PathLettersSound = "Sounds/Search";
    std::string PathAnimalNamesSound = "Sounds/Human/AnimalNames";

    std::vector<rt::Asset<rt::SoundClip>> lettersSound;
    // The spoken names by animal name.
    std::map<std::string, rt::Asset<rt::SoundClip>> animalNameSound;
    // The name shown for each animal of the screen, to its catalogue picture's name.
    std::map<std::string, std::string> buttonNamesWithArabic;
    bool isAllAnimalStatus = true;

    // Found when the screen starts.
    rt::Ref<rt::SceneObject> content;                 // "Viewport/Content", the buttons' parent
    rt::Ref<rt::AnimationController> animalViewAnim;  // on "Scroll View"
    rt::Ref<rt::Scrollbar> scrollViewVertical;        // "Scrollbar Vertical" (1 is the top)
    rt::Ref<rt::Button> buttonAllAnimals;             // "ButtonAllAnimals"
    rt::Ref<rt::SceneObject> pannelLetters;           // "PanelLetters"
    rt::Ref<rt::SceneObject> panelScollViewAnimals;   // "Scroll View"
    rt::Ref<rt::SoundSource> source;                  // on this object

    // Every animal the screen has shown in this run, by catalogue picture name.
    static inline std::map<std::string, Animal> Animals;
    // True for a second after a letter tap: letters and the all-animals button wait.
    static inline bool InAnimate = false;

    void Start() override;

    // The name shown for a catalogue picture's animal in the store's
    // language; "" when it has none.
    static std::string GetAnimalNameInArabic(rt::ResourceStore& store,
                                             const std::string& nameInEnglish);

    // Handlers bound in the layout.
    void Letter_Click();
    void ButtonAllAnimals_Clicked();
    void HomeButton_Clicked();

    rt::Routine ShowLetters();
    rt::Routine ShowScrollViewAnimals();
    rt::Routine PlayAnimalSoundNames(std::set<std::string> chosen);
    rt::Routine EndAnim();

    static void Describe(rt::TypeBuilder<Search>& t);

  private:
    // Lists the catalogue, one animal a shown name, and makes the buttons.
    void BuildGrid();
    // Every button shown again, or those `chosen` alone.
    void ShowButtons(const std::set<std::string>* chosen);
    // The grid's animation runs, and it scrolls to the top.
    void RefreshGrid();
    // Ends the spoken names and every other routine of the screen, and the
    // letter being spoken with `stopSound`.
    void StopSequence(bool stopSound);
};
