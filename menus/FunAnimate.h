#pragma once
// A slow spin about the object's own depth axis.

#include "platform/Component.h"
#include "platform/Layout.h"

class FunAnimate : public rt::Component {
  public:
    float funSpeed = 3;  // degrees per second
    void Update() override;
    static void Describe(rt::TypeBuilder<FunAnimate>& t) {
        t.Field("funSpeed", &FunAnimate::funSpeed);
    }
};
