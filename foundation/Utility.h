#pragma once
// Naming rules, the process-wide choices carried from one screen to the
// next, scene switching at once, and the shared motion and fade routines.

#include <map>
#include <string>
#include <vector>

#include "foundation/Category.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace rt {
class Component;
class Image;
class SceneObject;
class SoundSource;
class Text;
}  // namespace rt

class Utility {
  public:
    // Process-wide values: the category and animal the next animal screen
    // opens with, and the store page address.
    static inline Category AnimalCategorySelectedMainMenu = Category::None;
    static inline std::string AnimalNameSelectedToView;
    static inline std::string AndroidAppLink =
        "https://play.google.com/store/apps/details?id=com.tirobel.animals";

    // The animal name of a picture name: "03-Dolphin_Sea" gives "Dolphin".
    static std::string GetOnlyAnimalNameFromPattern(const std::string& animalNameWithPattern);
    static std::string RemoveFromAnimalName(const std::string& chars);
    // The background piece of a picture name, or "" when there is none.
    static std::string GetBackgroundFromAnimalName(const std::string& animalNameWithBackground);
    static std::string CapitalizeFirstLetter(const std::string& str);
    // The display name of an animal's resource name, or "" when unknown.
    static std::string GetEnglishAnimalName(const std::string& animalNameInEnglish);
    // The tables, filled on first use.
    static const std::map<std::string, std::string>& NamesEnToEn();
    static const std::map<int, std::string>& NumbersToLetters();
    // The table's keys in the order they were entered.
    static const std::vector<std::string>& NamesEnToEnKeys();

    // Switches to `loadScene` at once (at the end of this frame).
    static void LoadUnloadScene(rt::Component& caller, const std::string& loadScene);
    // Gives `source` the stored volume.
    static void SetupVolume(rt::SoundSource& source);

    // Motion and fade routines; start them on a component of the caller.
    // A routine whose target is destroyed ends quietly.
    static rt::Routine FadeImage(rt::Image& imgToFade, float delayTime);
    static rt::Routine FadeText(rt::Text& text, float delayTime);
    static rt::Routine FadeImageAndSetBG(rt::Image& imgToFade, std::string imgNameToSet,
                                         bool fadeAway);
    static rt::Routine ScaleByAmount(rt::SceneObject& object, float amount, float delayTime);
    static rt::Routine ZoomInImageAnim(rt::SceneObject& rectToZoom, float amount, float limit);
    // Positions are world positions, or with MoveSpace::Local the object's
    // local position (its offset from its anchors): a move in its layout,
    // which keeps its place when the screen is resized or turned meanwhile.
    enum class MoveSpace { World, Local };
    static rt::Routine SmoothMove(rt::SceneObject& object, rt::Vector3 startpos, rt::Vector3 endpos,
                                  float seconds, MoveSpace space = MoveSpace::World);
};
