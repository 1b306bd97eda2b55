#pragma once
// The screen's background pictures: one child per background name, each
// with an image; the one drawn on top is the last child.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"

namespace rt {
class SceneObject;
}

class BackgroundManager : public rt::Component {
  public:
    // Makes the child named `name` the only active background, on top.
    void SetBackground(const std::string& name);
    // The first child named `name`, or null.
    rt::SceneObject* GetBackground(const std::string& name) const;
    // The name of the background on top (the last child); "" without children.
    std::string CurrentBackground() const;
    // Makes every background drawn under `background` (the children before
    // it) inactive: once a background is fully faded in, nothing under it shows.
    void HideBelow(const rt::SceneObject& background);

    static void Describe(rt::TypeBuilder<BackgroundManager>& t) {
        t.Handler("SetBackground", &BackgroundManager::SetBackground);
    }
};
