#pragma once
// The catalogue of the cartoon animal screen. When the screen starts it lists
// the chosen category's catalogue pictures, derives each animal's name and
// background from the picture's name, adds a catalogue button and a panel
// of view pictures per animal, and brings a preselected animal into view.
// Afterwards it changes the background as the shown animal changes.

#include <map>
#include <string>
#include <vector>

#include "foundation/Animal.h"
#include "foundation/Category.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"
#include "viewer/LayoutTemplate.h"

namespace rt {
class SceneObject;
class SnapScroller;
struct Picture;
}  // namespace rt
class BackgroundManager;
class ScrollSnap;

class AnimalSidebar : public rt::Component {
  public:
    // The catalogue starts before every other component of the screen.
    AnimalSidebar() { startOrder = -100; }

    std::string pathsSpritesToImport = "Images/Animals/Cartoons/Catalog";
    std::string pathSpritesViewToImport = "Images/Animals/Cartoons/View";
    // One animal panel; its first child is the animal picture (image and button).
    LayoutTemplate panelAnimalTemplate;
    // One catalogue button (image and button).
    LayoutTemplate buttonTemplate;
    // The distance between neighbouring catalogue buttons along the content;
    // the content is sized to hold them. 0 leaves buttons where the template puts them.
    float buttonSpacing = 0;

    Category animalCategory = Category::None;
    rt::Ref<rt::SceneObject> content;
    rt::Ref<BackgroundManager> bgManager;
    rt::Ref<rt::SnapScroller> snapScroller;
    rt::Ref<ScrollSnap> scrollSnap;
    // The animal shown now; the panel tracker keeps it current.
    std::string LastClickedAnimal;
    std::vector<std::string> AnimalsList;
    // The catalogue of the category shown last, by animal name.
    static inline std::map<std::string, Animal> Animals;

    void Start() override;

    void SetupAnimalInCatalog(const rt::Asset<rt::Picture>& picture);
    void InstantiateNewAnimal(const std::string& name, int index);
    void SetAnimalInView(const std::string& animalName);
    void changeBackground(const std::string& animalName);
    void ChangeBGInsideAnimalImages(const std::string& imageName);

    // Click handlers.
    void onClickButton();
    void onClickAnimalInViewButton();

    // The pivot height of a view picture named `name`: low for "[Bottom]",
    // high for "[Top]", centred otherwise.
    static float PivotHeightFor(const std::string& name);

    // What Start will load, for a scene loading in the background: the
    // chosen category's catalogue and each animal's view folder.
    static void Prefetch(const rt::json& fields, rt::AssetNeeds& needs);

    static void Describe(rt::TypeBuilder<AnimalSidebar>& t);

  private:
    // Puts the background `name` on top with a fade, unless it is there already.
    void ShowBackground(const std::string& name);
    // Fades `background` in, then turns off the backgrounds under it.
    rt::Routine FadeInBackground(rt::Ref<rt::SceneObject> background, std::string name);
    // The background change still waiting for its picture, if any.
    std::string waitingFor_;
    rt::RoutineHandle waitingBackground_;
    // Makes `object`'s button call onClickAnimalInViewButton.
    void ListenToAnimalPicture(rt::SceneObject& object);
    // A fresh copy of the panel template's first child under `panel`.
    rt::SceneObject* CopyPictureObject(rt::SceneObject& panel);

    LayoutTemplate pictureTemplate_;
};
