#include "viewer/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "foundation/AnimatorUtility.h"
#include "platform/FrameClock.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "viewer/Lookup.h"
#include "viewer/SwiperManager.h"
#include "viewer/UIControl.h"

void PageSwiper::Start() {
    swipeManager = viewer::FindFirst<SwiperManager>(runtime());
}

void PageSwiper::OnDrag(rt::PointerEventData& event) {
    if (IsSwiped) return;
    rt::SceneObject& self = sceneObject();
    if (!startDrag) OriginalLocation = self.position();
    startDrag = true;
    rt::Runtime& app = runtime();
    if (auto* animator = app.tree().FindObjectOfType<AnimatorUtility>(true))
        if (animator->IsAnAnimState()) return;
    const SwiperManager* manager = swipeManager.get();
    const float threshold = manager ? manager->PercentThreshold : 0.2f;
    const float width = app.tree().screenRect().width;
    const float dx = event.position.x - event.pressPosition.x;
    if (width <= 0 || std::abs(dx) / width < threshold) {
        self.SetPosition({OriginalLocation.x + dx, OriginalLocation.y, OriginalLocation.z});
        return;
    }
    UIControl* control = app.tree().FindObjectOfType<UIControl>(true);
    if (!control) return;
    const bool stepped = dx < 0 ? control->NextAnimal() : control->PreviousAnimal();
    if (stepped) IsSwiped = true;
}

void PageSwiper::OnEndDrag(rt::PointerEventData& /*event*/) {
    startDrag = false;
    if (IsSwiped) return;
    const SwiperManager* manager = swipeManager.get();
    StartRoutine(
        SmoothMove(sceneObject().position(), OriginalLocation, manager ? manager->Easing : 0.2f));
}

rt::Routine PageSwiper::SmoothMove(rt::Vector3 start, rt::Vector3 end, float seconds) {
    const rt::FrameClock& clock = runtime().time();
    float t = 0;
    while (t <= 1) {
        t += clock.deltaTime() / seconds;
        const float s = std::clamp(t, 0.0f, 1.0f);
        sceneObject().SetPosition(start + (end - start) * (s * s * (3 - 2 * s)));
        co_await rt::NextFrame{};
    }
    if (IsSwiped) {
        sceneObject().SetActive(false);
        sceneObject().SetPosition(OriginalLocation);
        IsSwiped = false;
    }
}
