#pragma once
// An object template named by a layout field: either a store path of a
// template file ("Scenes/Templates/Panel") or the template's object written
// in place in the layout, so that a screen can carry its own templates.

#include <memory>
#include <string>

#include "platform/Asset.h"
#include "platform/Layout.h"
#include "platform/Resources.h"

namespace rt {
class Runtime;
class SceneObject;
}  // namespace rt

class LayoutTemplate {
  public:
    rt::Asset<rt::Template> get() const { return template_; }

    // Reads a store path or an object; false for any other value.
    bool Read(const rt::json& value, rt::LayoutContext& ctx);
    // A template of the object `document` (an object of a layout), kept here.
    void SetDocument(const rt::json& document, const std::string& path);

  private:
    rt::Asset<rt::Template> template_;
    std::shared_ptr<rt::Template> owned_;
};

// Builds a copy of `source` under `parent`; null when there is no template.
rt::SceneObject* InstantiateTemplate(rt::Runtime& runtime, const LayoutTemplate& source,
                                     rt::SceneObject* parent);
