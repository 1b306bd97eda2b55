/*
 * Builds scene objects from JSON layouts and lists the assets such layouts need. The loader goes
 * depth first, lays a node's keys over its template's and fills objects through the ReadValue
 * overloads and the registry's component fields. References and event bindings may name objects
 * that come later, so they wait in the LayoutContext until all objects exist. The context also
 * holds the object path and key that its messages start with, so these must be set before a value
 * is read. AssetNeeds walks the same JSON by the same merging rules without creating objects.
 */
#include "platform/Layout.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/Colour.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/OrientationLayout.h"
#include "platform/PictureRequest.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Screen.h"

namespace rt {

LayoutContext::LayoutContext(std::string file, Log& log, ResourceStore& resources, SceneTree& tree)
    : file_(std::move(file)), log_(log), resources_(resources), tree_(tree) {}

void LayoutContext::Error(const std::string& message) {
    log_.Error(Where() + message);
}

void LayoutContext::Warning(const std::string& message) {
    log_.Warning(Where() + message);
}

std::string LayoutContext::Where() const {
    // Empty parts are left out. With file "a", object "Panel/Title" and key "rect.size" the result
    // is "a: Panel/Title: rect.size: ".
    std::string where = file_;
    if (!objectPath.empty()) where += ": " + objectPath;
    if (!key.empty()) where += ": " + key;
    return where + ": ";
}

void LayoutContext::Defer(std::function<void()> step) {
    // The path, key and template copy are saved with the step, because the build has moved on to
    // other objects when it runs, and both the messages and FindObject depend on them. The step
    // holds `this`, so the context must stay where it is until RunDeferred.
    deferred_.push_back([this, step = std::move(step), path = objectPath, k = key,
                         copy = templateCopy, name = templateName] {
        objectPath = path;
        key = k;
        templateCopy = copy;
        templateName = name;
        step();
    });
}

void LayoutContext::RunDeferred() {
    // A deferred step may defer more.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // The step is moved out before it is called, since a step that defers more grows the list
        // and could move the stored function while it runs. For the same reason the loop asks for
        // the size each time round.
        auto step = std::move(deferred_[i]);
        step();
    }
    deferred_.clear();
}

// Searches the innermost template copy first, so that a reference inside a template leads to its
// own copy and not to another one. With the template name "Row", the path "Row" gives the copy
// itself, and "Row/Icon" and "Icon" are both looked up in it as "Icon". After that come the roots
// of this build, in order.
SceneObject* LayoutContext::FindObject(const std::string& path) const {
    if (templateCopy) {
        if (path == templateName) return templateCopy;
        const std::string prefix = templateName + "/";
        const bool fromRoot = path.compare(0, prefix.size(), prefix) == 0;
        if (SceneObject* found = templateCopy->Find(fromRoot ? path.substr(prefix.size()) : path))
            return found;
    }
    for (SceneObject* root : roots) {
        if (root->name() == path) return root;
        if (SceneObject* found = root->Find(path)) return found;
        // A path that starts with the root's own name.
        auto slash = path.find('/');
        if (slash != std::string::npos && path.substr(0, slash) == root->name())
            if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    // Last come objects outside this build, so an instantiated template can refer to the scene
    // around it.
    return tree_.Find(path);
}

// ---- field readers --------------------------------------------------------

bool ReadValue(const json& v, bool& out, LayoutContext&) {
    // The readers here test the kind first and return false with `out` untouched, so a wrong value
    // leaves the field's default in place.
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool IsInt(const json& v) {
    // Unsigned values need their own test: is_number_integer is true for them too, and one past
    // the signed 64-bit range would wrap when read as signed, the largest becoming -1 and passing
    // as an int. A number written as 2.0 is a float in the JSON and is refused.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
    return v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
           v.get<std::int64_t>() <= INT_MAX;
}

bool IsFloat(const json& v) {
    // A double beyond the float range has no float to become.
    return v.is_number() && std::fabs(v.get<double>()) <= double(FLT_MAX);
}

bool ReadValue(const json& v, int& out, LayoutContext&) {
    if (!IsInt(v)) return false;
    out = v.get<int>();
    return true;
}

bool ReadValue(const json& v, float& out, LayoutContext&) {
    if (!IsFloat(v)) return false;
    out = v.get<float>();
    return true;
}

bool ReadValue(const json& v, std::string& out, LayoutContext&) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

std::optional<HandlerArg> HandlerArgFromJson(const json& v) {
    if (v.is_null()) return HandlerArg();
    if (v.is_boolean()) return v.get<bool>();
    if (IsInt(v)) return v.get<int>();
    if (IsFloat(v)) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

namespace {
// Accepts `least` to `most` numbers, so `out` must have room for `most`. It writes as it goes and
// may leave `out` half filled on false; callers pass a local array and copy it on success.
bool ReadFloats(const json& v, float* out, std::size_t least, std::size_t most) {
    if (!v.is_array() || v.size() < least || v.size() > most) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!IsFloat(v[i])) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}
}  // namespace

bool ReadValue(const json& v, Color& out, LayoutContext&) {
    if (v.is_string()) {
        auto c = ParseHtmlColor(v.get<std::string>());
        if (!c) return false;
        out = *c;
        return true;
    }
    // The alpha starts at 1, so [1, 0, 0] is an opaque red.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(v, f, 3, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadValue(const json& v, Vector2& out, LayoutContext&) {
    float f[2] = {0, 0};
    if (!ReadFloats(v, f, 2, 2)) return false;
    out = {f[0], f[1]};
    return true;
}

bool ReadValue(const json& v, Vector3& out, LayoutContext&) {
    // Two numbers leave the depth as it was (a scale's 1, a position's 0).
    float f[3] = {out.x, out.y, out.z};
    if (!ReadFloats(v, f, 2, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

namespace {
// An asset named by a store path; a missing asset leaves the field empty and
// is noted, a value of the wrong kind is an error.
template <class A, class Load>
bool ReadAsset(const json& v, std::shared_ptr<const A>& out, LayoutContext& ctx, Load load,
               const char* kind) {
    // Null clears the field without a warning, unlike a path that cannot be loaded.
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) return false;
    std::string path = v.get<std::string>();
    out = load(ctx.resources(), path);
    if (!out) ctx.Warning(std::string("no ") + kind + " \"" + path + "\" in the content");
    return true;
}
}  // namespace

bool ReadValue(const json& v, std::shared_ptr<const Picture>& out, LayoutContext& ctx) {
    return ReadAsset(
        v, out, ctx, [](ResourceStore& r, const std::string& p) { return r.LoadPicture(p); },
        "picture");
}
bool ReadValue(const json& v, std::shared_ptr<const SoundClip>& out, LayoutContext& ctx) {
    return ReadAsset(
        v, out, ctx, [](ResourceStore& r, const std::string& p) { return r.LoadSound(p); },
        "sound");
}
bool ReadValue(const json& v, std::shared_ptr<const TextAsset>& out, LayoutContext& ctx) {
    return ReadAsset(
        v, out, ctx, [](ResourceStore& r, const std::string& p) { return r.LoadText(p); }, "text");
}
bool ReadValue(const json& v, std::shared_ptr<const VideoClip>& out, LayoutContext& ctx) {
    return ReadAsset(
        v, out, ctx, [](ResourceStore& r, const std::string& p) { return r.LoadVideo(p); },
        "video");
}
bool ReadValue(const json& v, std::shared_ptr<const Template>& out, LayoutContext& ctx) {
    return ReadAsset(
        v, out, ctx, [](ResourceStore& r, const std::string& p) { return r.LoadTemplate(p); },
        "template");
}
bool ReadValue(const json& v, std::shared_ptr<const Model>& out, LayoutContext& ctx) {
    return ReadAsset(
        v, out, ctx, [](ResourceStore& r, const std::string& p) { return r.LoadModel(p); },
        "model");
}

bool ReadValue(const json& v, LazyPicture& out, LayoutContext&) {
    if (v.is_null()) {
        out = LazyPicture();
        return true;
    }
    if (!v.is_string()) return false;
    // The path is kept without asking the resource store, so a missing picture gives no warning
    // from this reader.
    out = LazyPicture(v.get<std::string>());
    return true;
}

// The target may be built after this field, so true means just that the value is null or a text; a
// path that leads nowhere is reported when the deferred step runs. `out` is captured by reference
// and must stay at its address until then. Null leaves it as it was.
bool ReadValue(const json& v, Ref<SceneObject>& out, LayoutContext& ctx) {
    if (v.is_null()) return true;
    if (!v.is_string()) return false;
    std::string path = v.get<std::string>();
    std::string objectPath = ctx.objectPath, key = ctx.key;
    ctx.Defer([&out, path, objectPath, key, &ctx] {
        SceneObject* target = ctx.FindObject(path);
        if (target) {
            out = target->ref();
            return;
        }
        ctx.objectPath = objectPath;
        ctx.key = key;
        ctx.Error("no object \"" + path + "\"");
    });
    return true;
}

// ---- event bindings -------------------------------------------------------

namespace {

// A binding with its names already looked up. hasArgument tells an argument given in the layout
// from the default one, which matters for events that carry a value of their own.
struct Binding {
    Ref<Component> target;
    std::function<void(Component&, const HandlerArg&)> handler;
    HandlerArg argument;
    bool hasArgument = false;
};

// Resolves the bindings of `v` once the layout is built and hands each to `add`.
bool ResolveBindings(const json& v, LayoutContext& ctx, std::function<void(Binding)> add) {
    // False is for a value that is no list. A bad entry in the list is reported and skipped, and
    // the others are still bound.
    if (!v.is_array()) return false;
    for (const json& b : v) {
        auto text = [&b](const char* key) {
            return b.is_object() && b.contains(key) && b[key].is_string();
        };
        if (!text("target") || !text("component") || !text("handler")) {
            ctx.Error("a binding needs \"target\", \"component\" and \"handler\" texts");
            continue;
        }
        std::string target = b["target"].get<std::string>();
        std::string type = b["component"].get<std::string>();
        std::string handler = b["handler"].get<std::string>();
        // An argument of null counts as none, so a value event then passes on its own value.
        const bool hasArgument = b.contains("argument") && !b["argument"].is_null();
        std::optional<HandlerArg> argument =
            hasArgument ? HandlerArgFromJson(b["argument"]) : HandlerArg();
        if (!argument) {
            ctx.Error("a binding's \"argument\" must be a boolean, a number or a text");
            continue;
        }
        std::string objectPath = ctx.objectPath, key = ctx.key;
        // The names, the argument and `add` are copied, because these locals are gone when the
        // step runs. The context can be held by reference, since it runs the step itself.
        ctx.Defer([=, &ctx] {
            ctx.objectPath = objectPath;
            ctx.key = key;
            SceneObject* object = ctx.FindObject(target);
            if (!object) return ctx.Error("binding target \"" + target + "\" not found");
            auto& registry = *ctx.registry;
            Component* component = registry.FindOn(*object, type);
            if (!component) return ctx.Error("no component \"" + type + "\" on \"" + target + "\"");
            // This cannot be null: FindOn gives a component only after the same lookup by name has
            // succeeded.
            const ComponentType* kind = registry.Find(type);
            auto it = kind->handlers.find(handler);
            if (it == kind->handlers.end())
                return ctx.Error("unknown handler \"" + handler + "\" of \"" + type + "\"");
            add(Binding{component->ref<Component>(), it->second, *argument, hasArgument});
        });
    }
    return true;
}

// An argument in the layout wins over the event's value: an event that sends 0.5 to a binding with
// the argument 2 calls the handler with 2. Without an argument the handler gets 0.5.
template <class A>
bool BindValueEvent(const json& v, Event<A>& event, LayoutContext& ctx) {
    return ResolveBindings(v, ctx, [&event](Binding b) {
        event.AddListener([b](A value) {
            // The target is asked for at each call, and the call is dropped when its Ref gives
            // null.
            if (Component* c = b.target.get())
                b.handler(*c, b.hasArgument ? b.argument : HandlerArg(value));
        });
    });
}

}  // namespace

bool BindEvent(const json& v, Event<>& event, LayoutContext& ctx) {
    return ResolveBindings(v, ctx, [&event](Binding b) {
        // A plain event has no value to pass on, so without an argument in the layout the handler
        // gets a default HandlerArg.
        event.AddListener([b] {
            if (Component* c = b.target.get()) b.handler(*c, b.argument);
        });
    });
}
bool BindEvent(const json& v, Event<float>& event, LayoutContext& ctx) {
    return BindValueEvent(v, event, ctx);
}
bool BindEvent(const json& v, Event<int>& event, LayoutContext& ctx) {
    return BindValueEvent(v, event, ctx);
}
bool BindEvent(const json& v, Event<bool>& event, LayoutContext& ctx) {
    return BindValueEvent(v, event, ctx);
}

// ---- registry -------------------------------------------------------------

void ComponentRegistry::AddScenePreparation(std::function<void(Runtime&)> prepare) {
    preparations_.push_back(std::move(prepare));
}

void ComponentRegistry::PrepareScene(Runtime& runtime) const {
    // The steps run in the order they were added.
    for (const auto& prepare : preparations_) prepare(runtime);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    // The key is the exact run-time class, so a component of a derived class does not find the
    // entry of its base class.
    auto it = byType_.find(std::type_index(typeid(component)));
    return it == byType_.end() ? nullptr : it->second;
}

// The first match in the object's component order wins. Null means either that the type name is
// not registered or that the object has no such component.
Component* ComponentRegistry::FindOn(const SceneObject& object, const std::string& typeName) const {
    const ComponentType* type = Find(typeName);
    if (!type) return nullptr;
    for (auto& c : object.components())
        if (type->isInstance(*c)) return c.get();
    return nullptr;
}

// ---- loader ---------------------------------------------------------------

namespace {
// A layout object made from a template: the template's keys, then the
// object's own (its children and components added to the template's).
constexpr int kMaxDepth = 64;
// More objects than any screen has; a layout past it (templates that use
// each other many times over) is cut off rather than built for ever.
constexpr int kMaxObjects = 10000;

// BuildObject reports a key that is not in this list as unknown, even if it also reads it, so a
// new object key has to be added in both places.
const char* const kObjectKeys[] = {"name",     "active",   "layer",    "position",
                                   "scale",    "rotation", "rect",     "components",
                                   "children", "template", "portrait", "landscape"};
const char* const kRectKeys[] = {"anchorMin", "anchorMax", "pivot", "size"};

template <std::size_t N>
bool Known(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// The result points into `object`, so that JSON must stay alive and unchanged while it is used.
// BuildObject and Walk keep their template in a shared pointer for this.
const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An object node's keys: its own over those of the template it is made
// from, read in place (a node is never copied: its subtree may be deep).
class ObjectKeys {
  public:
    ObjectKeys(const json& own, const json* base) : own_(own), base_(base) {}

    // The winning value of `key`, or null when neither has it.
    const json* Get(const char* key) const {
        // What counts is that the key is there: a key written as null still hides the template's
        // value.
        if (const json* mine = Own(key)) return mine;
        return base_ ? Member(*base_, key) : nullptr;
    }
    // The lists of "children" or "components": the template's, then the
    // object's own when both are lists; otherwise the winning value.
    std::vector<const json*> Lists(const char* key) const {
        // Merging needs two lists. If the node has "children": null, that null alone is returned,
        // so the template's children are dropped and BuildObject reports a wrong kind.
        const json* mine = Own(key);
        const json* theirs = base_ ? Member(*base_, key) : nullptr;
        if (mine && theirs && mine->is_array() && theirs->is_array()) return {theirs, mine};
        if (const json* winner = mine ? mine : theirs) return {winner};
        return {};
    }
    // Calls `visit` with every key either of them has.
    template <class F>
    void ForEachKey(F visit) const {
        // A key that both have is skipped here and visited among the node's own below, so an
        // unknown key is reported once.
        if (base_)
            for (auto& item : base_->items())
                if (!Own(item.key().c_str())) visit(item.key());
        for (auto& item : own_.items())
            if (item.key() != "template" || !base_) visit(item.key());
    }

  private:
    const json* Own(const char* key) const {
        return base_ && std::string_view(key) == "template" ? nullptr : Member(own_, key);
    }
    const json& own_;
    const json* base_;
};
}  // namespace

// A document without a list of objects is reported and gives an empty result before the tree is
// touched. A single bad object is left out, and the ones beside it are still built.
std::vector<SceneObject*> LayoutLoader::BuildScene(const Template& scene) {
    LayoutContext ctx(scene.path, log_, resources_, tree_);
    ctx.registry = &registry_;
    const json& doc = scene.document;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Error("a scene layout needs \"objects\": [ ... ]");
        return {};
    }
    // The scene's reference size, before anything is placed by the screen.
    ScreenReference reference;
    ReadScreenReference(doc, reference, ctx);
    tree_.runtime().screen().SetReference(reference);
    tree_.BeginBuild();
    for (const json& node : doc["objects"])
        if (SceneObject* o = BuildObject(node, nullptr, ctx, 0)) ctx.roots.push_back(o);
    // Deferred steps search ctx.roots, so this has to wait until the last root is in it.
    Finish(ctx);
    return ctx.roots;
}

// Builds one copy under `parent`, or at the top when that is null, and returns null when the
// document gives no object. ctx.templateCopy stays null for the outermost object, so paths inside
// it are found through ctx.roots.
SceneObject* LayoutLoader::Instantiate(const Template& object, SceneObject* parent) {
    LayoutContext ctx(object.path, log_, resources_, tree_);
    ctx.registry = &registry_;
    tree_.BeginBuild();
    // The template is being built from here on: a copy of itself inside it is a cycle.
    ctx.templatesBuilding.push_back(&object);
    if (SceneObject* o = BuildObject(object.document, parent, ctx, 0)) ctx.roots.push_back(o);
    Finish(ctx);
    return ctx.roots.empty() ? nullptr : ctx.roots.front();
}

void LayoutLoader::Finish(LayoutContext& ctx) {
    // The deferred steps go first, so references and listeners are in place when EndBuild gets the
    // new roots.
    ctx.RunDeferred();
    tree_.EndBuild(ctx.roots);
}

// Makes the object of one node, then those of its children. It returns null for a node that is
// nested too deep, is no JSON object, comes after the object limit or uses a template inside
// itself. Other mistakes are reported and the object is still made. The early returns come before
// the template state in ctx is changed, so they have nothing to restore.
SceneObject* LayoutLoader::BuildObject(const json& given, SceneObject* parent, LayoutContext& ctx,
                                       int depth) {
    // Until the object exists, errors name the place it would go.
    ctx.objectPath = parent ? parent->path() : std::string();
    ctx.key.clear();
    if (depth > kMaxDepth) {
        ctx.Error("objects nested too deep");
        return nullptr;
    }
    if (!given.is_object()) {
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    if (ctx.objectCount >= kMaxObjects) {
        // The count is pushed one past the limit so that the message comes once: the first node
        // too many finds 10000, reports and leaves 10001, and later ones return in silence.
        if (ctx.objectCount++ == kMaxObjects)
            ctx.Error("more than " + std::to_string(kMaxObjects) +
                      " objects; the rest is left out");
        return nullptr;
    }
    // An object made from a template: the template's keys, then this node's.
    SceneObject* const outerCopy = ctx.templateCopy;
    const std::string outerName = ctx.templateName;
    std::shared_ptr<const Template> base;
    if (const json* name = Member(given, "template")) {
        ctx.key = "template";
        base = name->is_string() ? resources_.LoadTemplate(name->get<std::string>()) : nullptr;
        if (!base || !base->document.is_object()) {
            // Without its template the object is still built, from its own keys alone.
            ctx.Error("template not found");
            base = nullptr;
        } else if (std::find(ctx.templatesBuilding.begin(), ctx.templatesBuilding.end(),
                             base.get()) != ctx.templatesBuilding.end()) {
            // Templates being built are compared by address, which catches a template A that uses
            // B that uses A. Without this test the copies would nest until the depth or object
            // limit.
            ctx.Error("template \"" + name->get<std::string>() +
                      "\" is used inside itself; that copy is left out");
            return nullptr;
        }
    }
    const ObjectKeys node(given, base ? &base->document : nullptr);

    // An object without a usable name is reported but built under this one, so its components and
    // children are not lost.
    std::string name = "Object";
    const json* nameValue = node.Get("name");
    if (!nameValue || !nameValue->is_string())
        ctx.Error("an object needs a \"name\"");
    else
        name = nameValue->get<std::string>();
    SceneObject* object = tree_.CreateObject(name, parent);
    ++ctx.objectCount;
    ctx.objectPath = object->path();
    if (base) {
        ctx.templateCopy = object;
        // The template's own name is kept because the node may rename the copy, while paths
        // written in the template still start with the old name. For a template "Row" whose copy
        // is called "First", "Row/Icon" still leads into the copy.
        ctx.templateName.clear();
        if (const json* baseName = Member(base->document, "name")) {
            if (baseName->is_string()) {
                ctx.templateName = baseName->get<std::string>();
            } else {
                ctx.key = "template";
                ctx.Error("the template's \"name\" is no text");
            }
        }
        ctx.templatesBuilding.push_back(base.get());
    }

    auto read = [&](const char* key, auto& out) {
        // An absent key leaves `out` alone, so the new object's default stands.
        const json* value = node.Get(key);
        if (!value) return;
        ctx.key = key;
        if (!ReadValue(*value, out, ctx)) ctx.Error("value of the wrong kind");
    };
    node.ForEachKey([&](const std::string& key) {
        if (!Known(key, kObjectKeys)) {
            ctx.key = key;
            ctx.Error("unknown key");
        }
    });
    bool active = true;
    read("active", active);
    object->SetActive(active);
    read("layer", object->layer);
    read("position", object->localPosition);
    read("scale", object->localScale);
    read("rotation", object->localEulerAngles);
    // The node's "rect" replaces the template's as a whole. If the template gives a pivot and a
    // size and the node gives just a size, the pivot falls back to the object's default.
    if (const json* r = node.Get("rect")) {
        ctx.key = "rect";
        if (!r->is_object()) {
            ctx.Error("value of the wrong kind");
        } else {
            // Being there is enough: an empty "rect" also makes this an object with a rectangle,
            // with default values.
            object->hasRect = true;
            for (auto& [key, value] : r->items()) {
                ctx.key = "rect." + key;
                if (!Known(key, kRectKeys)) ctx.Error("unknown key");
            }
            auto readRect = [&](const char* key, Vector2& out) {
                const json* value = Member(*r, key);
                if (!value) return;
                ctx.key = std::string("rect.") + key;
                if (!ReadValue(*value, out, ctx)) ctx.Error("value of the wrong kind");
            };
            readRect("anchorMin", object->rect.anchorMin);
            readRect("anchorMax", object->rect.anchorMax);
            readRect("pivot", object->rect.pivot);
            readRect("size", object->rect.sizeDelta);
        }
    }
    for (const json* list : node.Lists("components")) {
        ctx.key = "components";
        if (!list->is_array())
            ctx.Error("value of the wrong kind");
        else
            for (const json& c : *list) {
                // Set again for each component, as a field reader is handed the context and can
                // change it.
                ctx.objectPath = object->path();
                ReadComponent(c, *object, ctx);
            }
    }
    // This follows the plain position, rectangle and components, so the object passed in already
    // has them.
    OrientationLayout::Read(node.Get("portrait"), node.Get("landscape"), *object, ctx);
    for (const json* list : node.Lists("children")) {
        ctx.key = "children";
        if (!list->is_array())
            ctx.Error("value of the wrong kind");
        else
            for (const json& child : *list) {
                BuildObject(child, object, ctx, depth + 1);
                // The child's build has left its own path and key in the context; without this, a
                // later message would name the child instead of this object.
                ctx.objectPath = object->path();
                ctx.key = "children";
            }
    }
    ctx.key.clear();
    // Pairs with the push_back above. A return added between the two would leave the template
    // marked as being built, and a later copy beside this one would be refused as a cycle.
    if (base) ctx.templatesBuilding.pop_back();
    // Nodes after this one must not resolve their paths inside this copy, so the enclosing
    // template's copy and name come back, or null when there is none.
    ctx.templateCopy = outerCopy;
    ctx.templateName = outerName;
    return object;
}

// The component is attached before its fields are read, so a bad field costs that field and not
// the component. Each entry creates a new component: one of a type that the template already has
// is added beside it and does not change the template's.
void LayoutLoader::ReadComponent(const json& node, SceneObject& object, LayoutContext& ctx) {
    ctx.key = "components";
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        ctx.Error("a component needs a \"type\"");
        return;
    }
    std::string typeName = node["type"].get<std::string>();
    const ComponentType* type = registry_.Find(typeName);
    if (!type) {
        ctx.key = typeName;
        ctx.Error("unknown component");
        return;
    }
    Component* component = object.Attach(type->create());
    for (auto& [key, value] : node.items()) {
        if (key == "type") continue;
        ctx.key = typeName + "." + key;
        // This key and "enabled" are common to all components and are handled before the type's
        // own fields, so a registered field with either name would not be reached.
        if (key == "startOrder") {
            if (!ReadValue(value, component->startOrder, ctx)) ctx.Error("value of the wrong kind");
            continue;
        }
        if (key == "enabled") {
            // A value of the wrong kind leaves this at true, and the component is enabled.
            bool enabled = true;
            if (!ReadValue(value, enabled, ctx)) ctx.Error("value of the wrong kind");
            component->SetEnabled(enabled);
            continue;
        }
        auto field = type->fields.find(key);
        if (field == type->fields.end()) {
            ctx.Error("unknown field");
            continue;
        }
        // A reader that takes a value for another kind than it is is one
        // wrong value, not the end of the app.
        try {
            if (!field->second(*component, value, ctx)) ctx.Error("value of the wrong kind");
        } catch (const json::exception& e) {
            ctx.Error(std::string("value of the wrong kind (") + e.what() + ")");
        }
    }
}

}  // namespace rt

namespace rt {

// ---- needs ----------------------------------------------------------------

AssetNeeds::AssetNeeds(ResourceStore& resources, const ComponentRegistry& registry)
    : resources_(resources), registry_(registry) {}

// Keeps one entry for each kind and path, in the order first met. index_ holds the entry's place
// in items_, which for a new one is the size before it is appended. One shown use is enough: an
// asset met first as hidden and then as shown becomes shown and does not go back. Empty paths are
// ignored.
void AssetNeeds::Add(AssetKind kind, const std::string& path, bool shown) {
    if (path.empty()) return;
    auto [at, added] = index_.try_emplace({kind, path}, items_.size());
    if (added)
        items_.push_back({kind, path, shown});
    else
        items_[at->second].shown = items_[at->second].shown || shown;
}

std::vector<std::string> AssetNeeds::Folder(AssetKind kind, const std::string& folder) {
    std::vector<std::string> paths = resources_.ListFolder(kind, folder);
    for (const std::string& path : paths) {
        // A template goes through Object so that the assets used inside it are added as well.
        if (kind == AssetKind::Template)
            Object(path);
        else
            Add(kind, path);
    }
    return paths;
}

std::string AssetNeeds::Text(const json& fields, const std::string& key,
                             const std::string& otherwise) {
    auto found = fields.find(key);
    // Both an absent key and a value that is no text give `otherwise`, without a message.
    return found != fields.end() && found->is_string() ? found->get<std::string>() : otherwise;
}

// Takes an object written in place or the path of a template; other values are ignored.
void AssetNeeds::Object(const json& value) {
    if (value.is_object()) return Walk(value, 0, true);
    if (!value.is_string()) return;
    const std::string path = value.get<std::string>();
    // This has to be asked before Add, which puts the path into the index. It also ends the walk
    // when two templates name each other in their component fields.
    const bool walked = index_.count({AssetKind::Template, path}) > 0;
    Add(AssetKind::Template, path);
    if (walked) return;
    if (Asset<Template> object = resources_.LoadTemplate(path)) Walk(object->document, 0, true);
}

void AssetNeeds::Scene(const Template& scene) {
    const json& doc = scene.document;
    // A malformed scene adds nothing and gives no message here; BuildScene reports it.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return;
    for (const json& node : doc["objects"]) Walk(node, 0, true);
}

// Follows BuildObject in merging keys and in its limits on depth, count and templates inside
// themselves, but reports nothing. walked_ is a member and goes on counting from one call to the
// next, so the object limit covers all that one AssetNeeds walks.
void AssetNeeds::Walk(const json& given, int depth, bool shown) {
    if (!given.is_object() || depth > kMaxDepth || walked_ >= kMaxObjects) return;
    ++walked_;
    Asset<Template> base;
    if (const json* name = Member(given, "template"); name && name->is_string()) {
        const std::string path = name->get<std::string>();
        Add(AssetKind::Template, path);
        base = resources_.LoadTemplate(path);
        if (base && !base->document.is_object()) base = nullptr;
        // walking_ holds just the templates on the way down to this node, so two siblings may use
        // the same template while a nested use ends the walk.
        if (base && std::find(walking_.begin(), walking_.end(), base.get()) != walking_.end())
            return;
    }
    const ObjectKeys node(given, base ? &base->document : nullptr);
    if (base) walking_.push_back(base.get());
    const json* active = node.Get("active");
    // An inactive object hides its whole subtree: `shown` can turn false on the way down but not
    // true again. The node's own "active": true wins over a false in its template.
    shown = shown && !(active && active->is_boolean() && !active->get<bool>());
    for (const json* list : node.Lists("components"))
        if (list->is_array())
            for (const json& component : *list) Fields(component, shown);
    for (const json* list : node.Lists("children"))
        if (list->is_array())
            for (const json& child : *list) Walk(child, depth + 1, shown);
    if (base) walking_.pop_back();
}

void AssetNeeds::Fields(const json& component, bool shown) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
        return;
    const ComponentType* type = registry_.Find(component["type"].get<std::string>());
    if (!type) return;
    for (const auto& [key, kind] : type->assetFields) {
        if (!component.contains(key)) continue;
        const json& value = component[key];
        // A field may hold one path or a list of them. A single value is wrapped in a list so that
        // one loop serves both, and entries that are no text are skipped.
        for (const json& path : value.is_array() ? value : json::array({value})) {
            if (!path.is_string()) continue;
            if (kind == AssetKind::Template)
                Object(path);
            else
                Add(kind, path.get<std::string>(), shown);
        }
    }
    // A type can add needs that its asset fields do not cover: the hook gets the component's JSON
    // and this object to add them to.
    if (type->prefetch) type->prefetch(component, *this);
}

}  // namespace rt
