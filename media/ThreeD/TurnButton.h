#pragma once
// A held button that turns the 3D view's animal about its up axis: while the
// finger is down, by `degreesPerSecond` times the frame time each frame.
// RotateLeft turns it at 50 degrees a second in the positive sense (its
// front towards the screen's right), RotateRight as fast the other way;
// holding both turns it by their sum, which is nothing.

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
}

class TurnButton : public rt::Component,
                   public rt::PointerDownHandler,
                   public rt::PointerUpHandler {
  public:
    explicit TurnButton(float degrees) : degreesPerSecond(degrees) {}

    float degreesPerSecond;
    bool ispressed = false;
    rt::Ref<rt::SceneObject> animal;  // the root object "Cat"

    void Start() override;
    void Update() override;
    void OnPointerDown(rt::PointerEventData& event) override;
    void OnPointerUp(rt::PointerEventData& event) override;
};

class RotateLeft : public TurnButton {
  public:
    RotateLeft() : TurnButton(50) {}
};

class RotateRight : public TurnButton {
  public:
    RotateRight() : TurnButton(-50) {}
};
