#pragma once
// The puzzle's thumbnail button: while it is held it grows to four times its
// size, a little higher up, and shows the stage's whole picture in "Thumb"
// (a picture that fills the button), fading in; let go, it is the button
// again. Drags on it go nowhere, so holding it never moves a part behind it.

#include <string>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {
class Image;
struct Picture;
}  // namespace rt

class ThumbHelper : public rt::Component,
                    public rt::PointerDownHandler,
                    public rt::PointerUpHandler,
                    public rt::DragHandler {
  public:
    // The whole picture of a puzzle stage.
    static std::string ThumbPath(int stage);

    void Start() override;
    void OnPointerDown(rt::PointerEventData& event) override;
    void OnPointerUp(rt::PointerEventData& event) override;
    void OnDrag(rt::PointerEventData& /*event*/) override {}

  private:
    // As it started: its rectangle's width and height (-1 before), its
    // rectangle's size setting, its place, and the picture of "Thumb".
    rt::Vector2 startSize_{-1, -1};
    rt::Vector2 startSizeDelta_;
    rt::Vector3 startPosition_;
    rt::Ref<rt::Image> thumb_;
    rt::Asset<rt::Picture> startPicture_;
    rt::RoutineHandle fade_;
};
