#pragma once
// The information button of the cartoon screen and its panel: the shown
// animal's information text ("Info" in its view folder), shown on request.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class Button;
class SceneObject;
}  // namespace rt

class InfoAnimal : public rt::Component {
  public:
    std::string PathFileAnimalInfo = "Images/Animals/Cartoons/View";
    rt::Ref<rt::SceneObject> infoPanel;  // "InfoPanel"
    rt::Ref<rt::Button> button;          // on this object
    std::string infoText;

    void Start() override;

    // Shows the panel with the text, when the animal has one.
    void InfoButton_Clicked();
    void ClosePanelInfo();
    // Closes the panel and, a frame later, takes the text of `animalName`;
    // the button can be pressed only when there is one.
    void ApplyAnimalInfo(const std::string& animalName);
    rt::Routine LoadAnimalInfo(std::string animalName);
    rt::Routine ShowPanelInfo();

    static void Describe(rt::TypeBuilder<InfoAnimal>& t);

  private:
    void HidePanel();
};
