#pragma once
// The base of every drawn interface element: a colour and whether the
// pointer can hit it.

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Math.h"

namespace rt {

class Graphic : public Component, public RaycastTarget {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const override { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    template <class T>
    static void DescribeGraphic(TypeBuilder<T>& t) {
        t.Property("color", &T::SetColor).Property("raycastTarget", &T::SetRaycastTarget);
    }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace rt
