#pragma once
// Layout files and the component registry.
//
// A layout (a scene or an object template) is a JSON document:
//
//   { "screen": SCREEN, "objects": [ OBJECT, ... ] }   a scene: its root objects
//   OBJECT                                    a template: one root object
//
//   SCREEN = { "referenceSize": [1920, 1080], "match": "expand" }
//     what the scene is laid out for (both optional; these are the defaults).
//     The screen's design space keeps the device's shape and holds the
//     reference turned to the screen's orientation: 1920x1080 on 16:9,
//     1920x1200 on 16:10, 1920x1440 on 4:3, 2520x1080 on 21:9, 1080x2340 on
//     a 9:19.5 phone held upright, 1080x1920 on 9:16, 1440x1920 on 3:4. So
//     the shorter side always has 1080 to 1440 units: a control keeps its
//     share of what a hand holds on every phone and tablet, either way up.
//     "width" or "height" match that side of the reference instead (see
//     Screen.h). Roots are laid out in the whole screen: anchor to its edges
//     and centre, and keep controls a margin (about 40 units) from the edges.
//
//   OBJECT = {
//     "name": "Music",                        required
//     "active": true,                         own active flag
//     "layer": 0,
//     "position": [x, y, z], "scale": [x, y, z], "rotation": [x, y, z],
//     "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//               "size": [w, h] },             a layout rectangle (sizeDelta)
//     "components": [ { "type": "Image", "startOrder": 0, FIELD: VALUE, ... } ],
//     "children": [ OBJECT, ... ],
//     "template": "Templates/Card",           build this object from a template
//                                             (its own keys then override)
//     "portrait": PLACE, "landscape": PLACE   its place while the screen is
//   }                                         taller than wide, or not
//
//   PLACE = { "rect": { ... }, "position": [x, y], "scale": [x, y],
//             "rotation": [x, y, z], "active": false,
//             "arrangement": { ARRANGEMENT FIELD: VALUE, ... } }
//     any of these keys: "rect" and "arrangement" give only the keys that
//     change (over the object's own "rect" and its Arrangement's fields).
//     The object's own keys are its place in an orientation without a block.
//     Set at load and whenever the screen turns; only what a block names is
//     set again (OrientationLayout.h).
//
// Components for the screen's shapes (each documented in its header):
//
//   {"type": "Image", "fit": "stretch" | "contain" | "cover"}
//     how the picture meets its rectangle: stretched (the default), whole
//     and in shape ("preserveAspect": true asks for this too), or filling it
//     in shape, cropped evenly (backgrounds: a full-screen rect and "cover").
//   {"type": "Arrangement", "mode": "grid" | "row" | "column",
//    "spacing": 20 or [x, y], "padding": 10 or [left, top, right, bottom],
//    "cellSize": [w, h], "columns": 0, "childAlignment": "center",
//    "fitChildren": false, "fitContent": false}
//     places the active children in cells of the object's rectangle, again
//     whenever it, its children or the screen change; childAlignment is
//     "topLeft", "top", "topRight", "left", "center", "right", "bottomLeft",
//     "bottom" or "bottomRight" (ui/Arrangement.h).
//   {"type": "Button", "pressScale": 0.92}
//     every button is drawn smaller while pressed and springs back on
//     release; its rectangle and hit area stay (1 turns it off).
//   {"type": "BackKey", "onBack": [ BINDING ]}
//     the back key (Escape, a device's back button) calls the binding: every
//     screen but the main menu binds it to its home or back button's handler.
//   {"type": "Backdrop"}
//     marks a full-screen shade that catches taps around a dialog, so the
//     checks of a screen's controls pass over it.
//
// Field values are read by the field's type: numbers, texts, booleans,
// colours ("#RRGGBB" or [r, g, b, a]), points ([x, y]), lists, asset paths
// (a picture, sound, text, video, template or model path of the store; a
// LazyPicture keeps its path, to be loaded when asked: PictureRequest.h), object
// references (an object path, resolved after the whole layout is built) and
// events: a list of bindings
//   { "target": PATH, "component": TYPE, "handler": NAME, "argument": VALUE }
// that call the named public handler; without "argument" a control's own
// value (a slider's number) is passed when the handler takes one.
//
// Errors never stop a load: an unknown component, field or handler, or a
// value of the wrong kind (a number beyond an int or a float included), is a
// developer-log error naming the file, the object path and the key, and the
// rest is built. Objects nest at most 64 deep, a layout makes at most 10000
// objects, and a template used inside itself (directly or through others) is
// left out there.
//
// Before a scene is built its needs can be gathered (AssetNeeds): every
// asset path its layout names, templates included, and what each component
// kind declares it will load when it starts (a Prefetch in its Describe).

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/Asset.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {

class Component;
class LazyPicture;
class Log;
class ResourceStore;
class Runtime;
class SceneObject;
class SceneTree;
struct Model;
struct Picture;
struct SoundClip;
struct TextAsset;
struct Template;
struct VideoClip;

using json = nlohmann::json;
using HandlerArg = std::variant<std::monostate, bool, int, float, std::string>;

// What a field reader needs while a layout is built.
class LayoutContext {
  public:
    LayoutContext(std::string file, Log& log, ResourceStore& resources, SceneTree& tree);

    const std::string& file() const { return file_; }
    std::string objectPath;  // the object being built
    std::string key;         // the key being read

    ResourceStore& resources() { return resources_; }
    SceneTree& tree() { return tree_; }
    // A developer-log error (or warning) naming the file, object path and key.
    void Error(const std::string& message);
    void Warning(const std::string& message);
    // Runs `step` once the whole layout is built (object references, bindings),
    // with the object path, key and template copy of the moment it was asked.
    void Defer(std::function<void()> step);
    void RunDeferred();
    // The object a path names, searched in the template copy being built first
    // (a path may start with the template's own root name), then below the
    // layout's roots and then in the whole tree.
    SceneObject* FindObject(const std::string& path) const;
    std::vector<SceneObject*> roots;
    const class ComponentRegistry* registry = nullptr;
    // While an object made from a template is built: that object and the name
    // of the template's root, so that several copies each find their own parts.
    SceneObject* templateCopy = nullptr;
    std::string templateName;
    // The templates being built around the current object, outermost first.
    std::vector<const Template*> templatesBuilding;
    // How many objects this layout has made so far.
    int objectCount = 0;

  private:
    std::string Where() const;
    std::string file_;
    Log& log_;
    ResourceStore& resources_;
    SceneTree& tree_;
    std::vector<std::function<void()>> deferred_;
};

// Whether a layout number fits an int, or a float: a larger one is a value
// of the wrong kind, as it has nothing to become.
bool IsInt(const json& v);
bool IsFloat(const json& v);
// A handler's argument as a layout writes it (a boolean, a number or a
// text; null for none); nothing for any other value.
std::optional<HandlerArg> HandlerArgFromJson(const json& v);

// Field readers: each returns false (and the caller logs) for a value of the wrong kind.
bool ReadValue(const json& v, bool& out, LayoutContext& ctx);
bool ReadValue(const json& v, int& out, LayoutContext& ctx);
bool ReadValue(const json& v, float& out, LayoutContext& ctx);
bool ReadValue(const json& v, std::string& out, LayoutContext& ctx);
bool ReadValue(const json& v, Color& out, LayoutContext& ctx);
bool ReadValue(const json& v, Vector2& out, LayoutContext& ctx);
bool ReadValue(const json& v, Vector3& out, LayoutContext& ctx);
bool ReadValue(const json& v, std::shared_ptr<const Picture>& out, LayoutContext& ctx);
bool ReadValue(const json& v, std::shared_ptr<const SoundClip>& out, LayoutContext& ctx);
bool ReadValue(const json& v, std::shared_ptr<const TextAsset>& out, LayoutContext& ctx);
bool ReadValue(const json& v, std::shared_ptr<const VideoClip>& out, LayoutContext& ctx);
bool ReadValue(const json& v, std::shared_ptr<const Template>& out, LayoutContext& ctx);
bool ReadValue(const json& v, std::shared_ptr<const Model>& out, LayoutContext& ctx);
bool ReadValue(const json& v, LazyPicture& out, LayoutContext& ctx);
bool ReadValue(const json& v, Ref<SceneObject>& out, LayoutContext& ctx);
template <class T>
bool ReadValue(const json& v, std::vector<T>& out, LayoutContext& ctx) {
    if (!v.is_array()) return false;
    out.clear();
    for (auto& item : v) {
        T value{};
        if (!ReadValue(item, value, ctx)) return false;
        out.push_back(std::move(value));
    }
    return true;
}

// Binds an event to handlers named in the layout (see the format above).
bool BindEvent(const json& v, Event<>& event, LayoutContext& ctx);
bool BindEvent(const json& v, Event<float>& event, LayoutContext& ctx);
bool BindEvent(const json& v, Event<int>& event, LayoutContext& ctx);
bool BindEvent(const json& v, Event<bool>& event, LayoutContext& ctx);
template <class... A>
bool ReadValue(const json& v, Event<A...>& out, LayoutContext& ctx) {
    return BindEvent(v, out, ctx);
}

template <class A>
A ConvertArg(const HandlerArg& arg) {
    return std::visit(
        [](auto&& value) -> A {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return A{};
            } else if constexpr (std::is_same_v<A, std::string>) {
                if constexpr (std::is_same_v<V, std::string>)
                    return value;
                else if constexpr (std::is_same_v<V, bool>)
                    return value ? "True" : "False";
                else
                    return std::to_string(value);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return A{};
            } else if constexpr (std::is_integral_v<A> && !std::is_same_v<A, bool> &&
                                 std::is_floating_point_v<V>) {
                // A float beyond the whole numbers' range has no value to become.
                constexpr V low = V(std::numeric_limits<A>::min());
                constexpr V high = V(std::numeric_limits<A>::max());
                if (std::isnan(value)) return A{};
                return value <= low    ? std::numeric_limits<A>::min()
                       : value >= high ? std::numeric_limits<A>::max()
                                       : static_cast<A>(value);
            } else {
                return static_cast<A>(value);
            }
        },
        arg);
}

class AssetNeeds;

// One registered kind of component: how to make it, its fields and handlers,
// the kind of asset each asset field names, and what it loads when it starts.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::map<std::string, std::function<bool(Component&, const json&, LayoutContext&)>> fields;
    std::map<std::string, std::function<void(Component&, const HandlerArg&)>> handlers;
    std::map<std::string, AssetKind> assetFields;
    // Adds to `needs` what a component with these layout fields will load
    // when it starts (beyond its asset fields).
    std::function<void(const json& fields, AssetNeeds& needs)> prefetch;
};

// Whether a field type names assets (one, or a list), and of which kind.
template <class F>
struct FieldAssetKind {
    static constexpr bool asset = false;
};
template <class T>
requires requires {
    AssetKindOf<T>::value;
}
struct FieldAssetKind<std::shared_ptr<const T>> {
    static constexpr bool asset = true;
    static constexpr AssetKind kind = AssetKindOf<T>::value;
};
template <class T>
struct FieldAssetKind<std::vector<T>> : FieldAssetKind<T> {};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // A field read straight into a member.
    template <class F>
    TypeBuilder& Field(const std::string& key, F T::*member) {
        NoteAssets<F>(key);
        type_.fields[key] = [member](Component& c, const json& v, LayoutContext& ctx) {
            return ReadValue(v, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }
    // A field given to a setter.
    template <class F>
    TypeBuilder& Property(const std::string& key, void (T::*setter)(F)) {
        NoteAssets<std::decay_t<F>>(key);
        type_.fields[key] = [setter](Component& c, const json& v, LayoutContext& ctx) {
            std::decay_t<F> value{};
            if (!ReadValue(v, value, ctx)) return false;
            (static_cast<T&>(c).*setter)(value);
            return true;
        };
        return *this;
    }
    // A field with its own reader.
    TypeBuilder& Custom(const std::string& key,
                        std::function<bool(T&, const json&, LayoutContext&)> read) {
        type_.fields[key] = [read](Component& c, const json& v, LayoutContext& ctx) {
            return read(static_cast<T&>(c), v, ctx);
        };
        return *this;
    }
    // A public handler that layouts can bind by name.
    TypeBuilder& Handler(const std::string& name, void (T::*method)()) {
        type_.handlers[name] = [method](Component& c, const HandlerArg&) {
            (static_cast<T&>(c).*method)();
        };
        return *this;
    }
    template <class A>
    TypeBuilder& Handler(const std::string& name, void (T::*method)(A)) {
        type_.handlers[name] = [method](Component& c, const HandlerArg& arg) {
            (static_cast<T&>(c).*method)(ConvertArg<std::decay_t<A>>(arg));
        };
        return *this;
    }

    // What the component will load when it starts, said in advance from its
    // layout fields, so that a scene loading in the background has it ready.
    TypeBuilder& Prefetch(std::function<void(const json& fields, AssetNeeds& needs)> prefetch) {
        type_.prefetch = std::move(prefetch);
        return *this;
    }

  private:
    template <class F>
    void NoteAssets(const std::string& key) {
        if constexpr (FieldAssetKind<F>::asset) type_.assetFields[key] = FieldAssetKind<F>::kind;
    }
    ComponentType& type_;
};

// Every component kind that layouts can name. A component class T describes
// itself in `static void Describe(TypeBuilder<T>&)` beside its code; the app
// registers the kinds it uses once at start.
class ComponentRegistry {
  public:
    template <class T>
    ComponentType& Register(const std::string& name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->create = [] { return std::make_unique<T>(); };
        type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeBuilder<T> builder(*type);
        if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
        auto& ref = *type;
        byType_[std::type_index(typeid(T))] = &ref;
        types_[name] = std::move(type);
        return ref;
    }
    const ComponentType* Find(const std::string& name) const;
    // The registered kind of a component (its most derived registered class).
    const ComponentType* TypeOf(const Component& component) const;
    // The first component on `object` of kind `typeName`.
    Component* FindOn(const SceneObject& object, const std::string& typeName) const;

    // What the app does before each scene is built, and before an
    // asynchronous load gathers what the scene needs (such as choosing the
    // store's overlay by a setting); run in the order added.
    void AddScenePreparation(std::function<void(Runtime&)> prepare);
    void PrepareScene(Runtime& runtime) const;

  private:
    std::vector<std::function<void(Runtime&)>> preparations_;
    std::map<std::string, std::unique_ptr<ComponentType>> types_;
    std::map<std::type_index, ComponentType*> byType_;
};

// What a scene will load, gathered on the main thread before it is built,
// without decoding anything but the templates it reads: the asset paths its
// layout names (templates and their objects included) and what its
// components declare. Each asset is listed once, in the order met, and
// marked shown unless only objects inactive in the layout name it (pictures
// that are drawn as soon as the scene starts, which a backend may prepare).
class AssetNeeds {
  public:
    AssetNeeds(ResourceStore& resources, const ComponentRegistry& registry);

    struct Item {
        AssetKind kind;
        std::string path;
        bool shown = true;
    };
    const std::vector<Item>& items() const { return items_; }

    // One asset.
    void Add(AssetKind kind, const std::string& path, bool shown = true);
    // Every asset of `kind` directly in `folder` (templates with what they
    // name); returns their store paths.
    std::vector<std::string> Folder(AssetKind kind, const std::string& folder);
    // A layout object given as a template path or written in place: the
    // template and everything the object and its children name.
    void Object(const json& value);
    // A scene layout: everything its root objects name.
    void Scene(const Template& scene);

    // A text field of a component's layout fields, or `otherwise` when it is
    // missing or not a text.
    static std::string Text(const json& fields, const std::string& key,
                            const std::string& otherwise);

  private:
    // `shown`: whether the object's parent is active in the layout.
    void Walk(const json& node, int depth, bool shown);
    void Fields(const json& component, bool shown);
    ResourceStore& resources_;
    const ComponentRegistry& registry_;
    std::vector<Item> items_;
    std::map<std::pair<AssetKind, std::string>, std::size_t> index_;
    // As the loader: templates being walked (one used inside itself is left
    // out there) and a cap on the objects walked.
    std::vector<const Template*> walking_;
    int walked_ = 0;
};

// Builds objects from layout documents.
class LayoutLoader {
  public:
    LayoutLoader(ComponentRegistry& registry, SceneTree& tree, ResourceStore& resources, Log& log)
        : registry_(registry), tree_(tree), resources_(resources), log_(log) {}

    // Builds a scene document's root objects; returns them.
    std::vector<SceneObject*> BuildScene(const Template& scene);
    // Builds a copy of a template under `parent` (a root when null).
    SceneObject* Instantiate(const Template& object, SceneObject* parent);

  private:
    SceneObject* BuildObject(const json& node, SceneObject* parent, LayoutContext& ctx, int depth);
    void ReadComponent(const json& node, SceneObject& object, LayoutContext& ctx);
    void Finish(LayoutContext& ctx);

    ComponentRegistry& registry_;
    SceneTree& tree_;
    ResourceStore& resources_;
    Log& log_;
};

}  // namespace rt
