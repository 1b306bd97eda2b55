#pragma once
// The seek bar: follows the playing video frame by frame; while the child
// holds it, it stops following, and the video jumps to the frame under the
// handle when it is released.

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class Slider;
class VideoPlayer;
}  // namespace rt

class VPlayerControl;

class SliderNavigate : public rt::Component,
                       public rt::PointerDownHandler,
                       public rt::PointerUpHandler {
  public:
    rt::Ref<rt::Slider> slider;  // on this object
    rt::Ref<rt::VideoPlayer> player;
    rt::Ref<VPlayerControl> vpControll;
    // While true the bar follows the video.
    bool IsReadyNowToUpdate = true;

    void Start() override;
    void Update() override;
    void OnPointerDown(rt::PointerEventData& event) override;
    void OnPointerUp(rt::PointerEventData& event) override;
    // The bar's range becomes 0 .. maxValueSlider (frames).
    void SetMaxValueSlider(float maxValueSlider);

    static void Describe(rt::TypeBuilder<SliderNavigate>& t);

  private:
    void FindReferences();
};
