#include "viewer/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "foundation/AnimatorUtility.h"
#include "platform/FrameClock.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/RectUtil.h"
#include "viewer/Lookup.h"
#include "viewer/SwiperManager.h"
#include "viewer/UIControl.h"

void PageSwiper::Start() {
    swipeManager = viewer::FindFirst<SwiperManager>(runtime());
}

void PageSwiper::OnDrag(rt::PointerEventData& event) {
    if (IsSwiped) return;
    rt::SceneObject& self = sceneObject();
    // Positions are the picture's own within its panel, which the panel view
    // may move meanwhile. A drag that catches the picture while it springs
    // back takes it from where it is, and it still springs back to its place.
    if (!startDrag) {
        if (springBack_.IsRunning())
            StopRoutine(springBack_);
        else
            OriginalLocation = self.localPosition;
        dragStart_ = self.localPosition;
    }
    startDrag = true;
    rt::Runtime& app = runtime();
    if (auto* animator = app.tree().FindObjectOfType<AnimatorUtility>(true))
        if (animator->IsAnAnimState()) return;
    const SwiperManager* manager = swipeManager.get();
    const float threshold = manager ? manager->PercentThreshold : 0.2f;
    const float width = app.tree().screenRect().width;
    const float dx = event.position.x - event.pressPosition.x;
    if (width <= 0 || std::abs(dx) / width < threshold) {
        const rt::Vector2 shift = rt::LocalVector(self.parent(), {dx, 0});
        self.localPosition = {dragStart_.x + shift.x, dragStart_.y + shift.y, dragStart_.z};
        return;
    }
    // Like the panel view: a drag to the left shows the next animal.
    UIControl* control = app.tree().FindObjectOfType<UIControl>(true);
    if (!control) return;
    const bool stepped = dx < 0 ? control->NextAnimal() : control->PreviousAnimal();
    if (stepped) IsSwiped = true;
}

void PageSwiper::OnEndDrag(rt::PointerEventData& /*event*/) {
    startDrag = false;
    // Back to its place in the panel, whether the drag stayed short or moved
    // on to another animal (the panel view then takes this picture's panel away).
    const SwiperManager* manager = swipeManager.get();
    springBack_ = StartRoutine(SmoothMove(sceneObject().localPosition, OriginalLocation,
                                          manager ? manager->Easing : 0.2f));
}

rt::Routine PageSwiper::SmoothMove(rt::Vector3 start, rt::Vector3 end, float seconds) {
    const rt::FrameClock& clock = runtime().time();
    float t = 0;
    while (t <= 1) {
        t += seconds > 0 ? clock.deltaTime() / seconds : 2;
        const float s = std::clamp(t, 0.0f, 1.0f);
        sceneObject().localPosition = start + (end - start) * (s * s * (3 - 2 * s));
        co_await rt::NextFrame{};
    }
    // A swiped picture takes drags again once it is back.
    IsSwiped = false;
}
