#pragma once
// The photograph panel of the cartoon screen: the photograph of the shown
// animal, opened with the photograph button, windowed or full screen, and
// closed again. Whether it was open is kept in the settings, so the screen
// reopens in the same state.

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace rt {
class Image;
class PictureRequest;
}  // namespace rt

namespace rt {
class SceneObject;
}
class ScrollSnap;

class Photograph : public rt::Component {
  public:
    std::string pathAnimalPhotograph = "Images/Animals/Photograph";
    rt::Ref<rt::SceneObject> panelPhotograph;  // "PanelPhotograph"
    // The panel's windowed layout, as laid out.
    rt::Vector2 anchorMinPhotograph, anchorMaxPhotograph, offsetMinPhotograph, offsetMaxPhotograph;
    rt::Ref<rt::SceneObject> bgPhotograph;  // "BGPhotograph"
    rt::Ref<rt::SceneObject> photograph;    // "Photograph", the button that opens the panel
    rt::Ref<rt::SceneObject> minimizeButtonPhotograph, fullscreenButtonPhotograph;
    rt::Ref<ScrollSnap> scrollSnap;
    // While false the "Minimize" and "FullScreen" buttons stay hidden.
    bool PhotographModeInMainMenu = false;

    void Start() override;

    void SetSpriteViewPhotograph(const std::string& animalName);
    void ViewPhotographButton();
    void MinimizePhotograph();
    void FullscreenPhotograph();
    void CloseViewPhotographButton();
    void NextView();

    static void Describe(rt::TypeBuilder<Photograph>& t);

  private:
    // Shows the requested photograph once it is decoded (beside the frames
    // in the window, at once headless).
    rt::Routine ShowPhotograph(rt::Ref<rt::Image> image,
                               std::shared_ptr<rt::PictureRequest> request);
    rt::RoutineHandle loadingPhotograph_;
    // Gives the panel anchors and edge offsets.
    void PlacePanel(rt::Vector2 anchorMin, rt::Vector2 anchorMax, rt::Vector2 offsetMin,
                    rt::Vector2 offsetMax);
};
