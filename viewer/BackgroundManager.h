#pragma once
// The screen's background pictures: one child per background name, each
// with an image; the one drawn on top is the last child.
//
// With a `folder`, the backgrounds are loaded on demand: a child's picture
// is "<folder>/<child's name>", decoded beside the frames when it is asked
// for and let go of once another background has covered it, so that a
// screen holds one or two full-screen pictures and not all of them. Without
// one, each child's picture comes with the layout.

#include <map>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"

namespace rt {
class PictureRequest;
class SceneObject;
}  // namespace rt

class BackgroundManager : public rt::Component {
  public:
    std::string folder;

    // Makes the child named `name` the only active background, on top (its
    // picture loaded at once when it is on demand).
    void SetBackground(const std::string& name);
    // The first child named `name`, or null.
    rt::SceneObject* GetBackground(const std::string& name) const;
    // The name of the background on top (the last child); "" without children.
    std::string CurrentBackground() const;
    // Readies `background`'s picture: true once it can be shown (at once
    // when it comes with the layout or is loaded already; on demand, once
    // its load has finished, which this starts).
    bool Prepare(rt::SceneObject& background);
    // Makes every background drawn under `background` (the children before
    // it) inactive, and lets go of their pictures when they are on demand:
    // once a background is fully faded in, nothing under it shows.
    void HideBelow(const rt::SceneObject& background);

    // Loading the screen decodes the selected category's background, the
    // first one shown.
    static void Prefetch(const rt::json& fields, rt::AssetNeeds& needs);
    static void Describe(rt::TypeBuilder<BackgroundManager>& t);

  private:
    void Hide(rt::SceneObject& background);
    std::map<std::string, std::shared_ptr<rt::PictureRequest>> loading_;
};
