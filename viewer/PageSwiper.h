#pragma once
// A picture that follows a sideways drag while the drag stays short, springs
// back when let go, and asks for the neighbouring animal when the drag goes
// past the swiper manager's threshold.

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class SwiperManager;

class PageSwiper : public rt::Component, public rt::DragHandler, public rt::PointerClickHandler {
  public:
    rt::Vector3 OriginalLocation;
    bool IsSwiped = false;
    rt::Ref<SwiperManager> swipeManager;
    bool startDrag = false;

    void Start() override;
    void OnDrag(rt::PointerEventData& event) override;
    void OnEndDrag(rt::PointerEventData& event) override;
    // A tap on the picture does nothing here.
    void OnPointerClick(rt::PointerEventData& /*event*/) override {}

    rt::Routine SmoothMove(rt::Vector3 start, rt::Vector3 end, float seconds);
};
