#pragma once
// A picture that follows a sideways drag while the drag stays short, asks
// for the neighbouring animal when the drag goes past the swiper manager's
// threshold (to the left: the next one, as in the panel view), and springs
// back to its place when let go.
//
// A drag goes to the nearest drag handler from the touched object upwards,
// so a picture carrying this inside a panel view takes the drags that start
// on it away from the view; the animal screens leave their pictures to the
// panel view, which already follows the finger and moves on.

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class SwiperManager;

class PageSwiper : public rt::Component, public rt::DragHandler, public rt::PointerClickHandler {
  public:
    // The picture's place in its parent, where it springs back to: where it
    // was when a drag began with the picture at rest.
    rt::Vector3 OriginalLocation;
    // Set once a drag has shown another animal; further drags are ignored
    // until the picture is back in its place.
    bool IsSwiped = false;
    rt::Ref<SwiperManager> swipeManager;
    bool startDrag = false;

    void Start() override;
    void OnDrag(rt::PointerEventData& event) override;
    void OnEndDrag(rt::PointerEventData& event) override;
    // A tap on the picture does nothing here.
    void OnPointerClick(rt::PointerEventData& /*event*/) override {}

    rt::Routine SmoothMove(rt::Vector3 start, rt::Vector3 end, float seconds);

  private:
    rt::Vector3 dragStart_;  // where the picture was when the drag began
    rt::RoutineHandle springBack_;
};
