/*
 * Switches the child pictures of its own object on and off and reports the shown number to an
 * indicator. Start counts the children once and leaves only the first active.
 */
#include "viewer/SwiperManager.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "viewer/Lookup.h"
#include "viewer/NumberIndicator.h"
#include "viewer/PageSwiper.h"

void SwiperManager::Start() {
    numberIndicator = viewer::FindFirst<NumberIndicator>(runtime());
    TotalImages = sceneObject().childCount();
    SetOnlyChildFromSiblingActive(0);
}

// An index that matches no child hides them all.
void SwiperManager::SetOnlyChildFromSiblingActive(int index) {
    rt::SceneObject& self = sceneObject();
    for (int i = 0; i < self.childCount(); ++i) {
        rt::SceneObject* child = self.GetChild(i);
        if (i == index)
            child->SetActive(true);
        else if (child->activeSelf())
            child->SetActive(false);
    }
}

// Leaves the other children as they are. The index counts from zero and the indicator from one, so
// index 2 shows number 3.
void SwiperManager::SetChildActive(int index) {
    if (rt::SceneObject* child = GetChildAtIndex(index)) child->SetActive(true);
    if (NumberIndicator* indicator = numberIndicator.get()) indicator->SetShownNumber(index + 1);
}

rt::SceneObject* SwiperManager::GetChildAtIndex(int index) const {
    return sceneObject().GetChild(index);
}

// True while the child's swiper has IsSwiped set; a child without a swiper gives false.
bool SwiperManager::IsInAnimate(int index) const {
    if (sceneObject().childCount() == 0) return false;
    rt::SceneObject* child = GetChildAtIndex(index);
    auto* swiper = child ? child->GetComponent<PageSwiper>() : nullptr;
    return swiper && swiper->IsSwiped;
}
