#pragma once
// The photograph screen: one panel per animal of the category that has a
// photograph, and the current photograph full screen on request, with a
// step zoom.

#include <map>
#include <string>

#include "foundation/Category.h"
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"
#include "viewer/LayoutTemplate.h"

namespace rt {
class SceneObject;
class SnapScroller;
struct Picture;
}  // namespace rt
class ScrollSnap;

class AnimalViewPhotograph : public rt::Component {
  public:
    // The panels exist before the panel tracker starts.
    AnimalViewPhotograph() { startOrder = -100; }

    std::string pathsSpritesToImport = "Images/Animals/Cartoons/Catalog";
    std::string pathSpritesViewToImport = "Images/Animals/Photograph";
    // One panel; its first child is an image with a button.
    LayoutTemplate panelAnimalTemplate;
    Category animalCategory = Category::None;
    rt::Ref<rt::SceneObject> viewFullscreen;   // "ViewFullscreen"
    rt::Ref<rt::SceneObject> panelFullscreen;  // "PanelFullscreen"
    rt::Ref<rt::SnapScroller> snapScroller;
    rt::Ref<ScrollSnap> scrollSnap;
    // Every animal of the catalogue by capitalised name, with its photograph or null.
    std::map<std::string, rt::Asset<rt::Picture>> animalPhotographs;

    static constexpr float kZoomStep = 0.33f;
    static constexpr float kZoomLimit = 2;

    void Start() override;

    void InstantiateNewAnimal(const std::string& name, int index);
    void SetAnimalInView(const std::string& animalName);
    void onClickButton();
    void FullScreen();
    void CloseView();
    void ZoomIn();

    // What Start will load, for a scene loading in the background: the
    // chosen category's catalogue and each animal's photograph.
    static void Prefetch(const rt::json& fields, rt::AssetNeeds& needs);

    static void Describe(rt::TypeBuilder<AnimalViewPhotograph>& t);
};
