#pragma once
// Holds the tuning that every image swiper of the screen uses, and keeps
// one picture of its group (its children) active.

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
}
class NumberIndicator;

class SwiperManager : public rt::Component {
  public:
    // The share of the screen width beyond which a drag counts as a swipe.
    float PercentThreshold = 0.2f;
    // Seconds the spring back takes.
    float Easing = 0.2f;
    rt::Ref<NumberIndicator> numberIndicator;
    int TotalImages = 0;
    int CurrentImage = 1;

    void Start() override;

    void SetOnlyChildFromSiblingActive(int index);
    void SetChildActive(int index);
    rt::SceneObject* GetChildAtIndex(int index) const;
    bool IsInAnimate(int index) const;

    static void Describe(rt::TypeBuilder<SwiperManager>& t) {
        t.Field("PercentThreshold", &SwiperManager::PercentThreshold)
            .Field("Easing", &SwiperManager::Easing);
    }
};
