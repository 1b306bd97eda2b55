#pragma once
// The panel tracker of both animal screens: each time another panel of the
// panel view becomes current, the rest of the screen follows it (pictures,
// background, image count, banner, letter, sounds, photograph, information
// and 3D button). Also the next/previous steps, which ignore a press while
// a step is being carried out.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
class SnapScroller;
class Text;
}  // namespace rt
class AnimalSceneControls;
class AnimalSidebar;
class InfoAnimal;
class Letter;
class NumberIndicator;
class Photograph;

class ScrollSnap : public rt::Component {
  public:
    // The tracker starts after every component of the screen it uses.
    ScrollSnap() { startOrder = 100; }

    rt::Ref<rt::SnapScroller> snapScroller;
    rt::Ref<NumberIndicator> numberIndicator;
    rt::Ref<AnimalSceneControls> animalSceneControls;
    rt::Ref<Photograph> photograph;
    rt::Ref<Letter> letter;
    rt::Ref<InfoAnimal> infoAnimal;
    rt::Ref<AnimalSidebar> animalSidebar;
    rt::Ref<rt::Text> bannerText;  // "Banner/Name"
    rt::Ref<rt::SceneObject> selectedPanel;
    rt::Ref<rt::SceneObject> lastSelectedPanel;
    bool inMovement = false;
    std::string CurrentAimalName;

    void Start() override;

    // Bound to the panel view's panel-changed notification.
    void Panel_changed();
    void GoNext();
    void GoPrev();
    void SetTextsAndLetter(const std::string& animalName);
    static std::string getAnimalNameFromPanel(const rt::SceneObject& panel);
    static void SetChildAnimalActiveIndex(rt::SceneObject& panel, int index);
    void SetChildAnimalActiveIndex(int index);
    std::string GetChildAnimalImageNameByIndex(int index) const;

    static void Describe(rt::TypeBuilder<ScrollSnap>& t);

  private:
    // One step to the next (+1) or previous (-1) panel.
    void Step(int direction);

    long stepFrame_ = -1;  // the frame of the last step
};
