#pragma once
// The base of every drawn interface element: a colour and whether the
// pointer can hit it.

#include <initializer_list>
#include <string>
#include <utility>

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
        t.template Property<const Color&>("color", &T::SetColor)
            .template Property<bool>("raycastTarget", &T::SetRaycastTarget);
    }

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

// Reads a layout value given as one of the names in `names` (an enumeration
// written as text, such as "Radial360"); false for any other value.
template <class E>
bool ReadNamed(const json& v, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    if (!v.is_string()) return false;
    const std::string text = v.get<std::string>();
    for (auto& [name, value] : names)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

}  // namespace rt
