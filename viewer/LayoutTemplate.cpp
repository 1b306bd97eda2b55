/*
 * Holds a layout template, either found by store path or built from an object in the layout, and
 * instantiates it on request.
 */
#include "viewer/LayoutTemplate.h"

#include "platform/Runtime.h"

bool LayoutTemplate::Read(const rt::json& value, rt::LayoutContext& ctx) {
    if (value.is_object()) {
        SetDocument(value, ctx.file());
        return true;
    }
    // Drops a document kept from an earlier in-place read.
    owned_.reset();
    return rt::ReadValue(value, template_, ctx);
}

void LayoutTemplate::SetDocument(const rt::json& document, const std::string& path) {
    // A new template is built on each call, so the previous one is not altered.
    owned_ = std::make_shared<rt::Template>();
    owned_->name = document.value("name", "");
    owned_->path = path;
    owned_->document = document;
    template_ = owned_;
}

rt::SceneObject* InstantiateTemplate(rt::Runtime& runtime, const LayoutTemplate& source,
                                     rt::SceneObject* parent) {
    rt::Asset<rt::Template> layout = source.get();
    return layout ? runtime.loader().Instantiate(*layout, parent) : nullptr;
}
