/*
 * Keeps the object hierarchy and works out where each object lies. An object is owned by its
 * parent's child list, or by the tree's root list when it has no parent, and a move hands that one
 * owner over. Placement is computed afresh from the root down at each call, through PlacedIn;
 * matrices, rectangles and positions derive from it, and SetPosition inverts the same steps, so
 * the two must change together. Changes in effective activity reach the tree through
 * NotifyActiveChanged.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/SceneTree.h"

namespace rt {

SceneObject::SceneObject(SceneTree& tree, std::string name) : tree_(tree), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[std::size_t(index)].get();
}

// Takes the owning pointer out of its list; the caller must store it, or the object is destroyed
// with it. The object has to be in that list, since the search result is dereferenced directly.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : tree_.roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    // A move under itself or a descendant would form a loop cut off from the roots, so it is
    // ignored.
    if (parent == this || (parent && parent->IsChildOf(this))) return;
    const bool wasActive = activeInHierarchy();
    const Vector3 world = position();
    const Vector3 worldScale = lossyScale();
    // The turn on screen: the sum of the turns from here up.
    auto worldTurn = [](const SceneObject* o) {
        float degrees = 0;
        for (; o; o = o->parent_) degrees += o->localEulerAngles.z;
        return degrees;
    };
    const float turn = worldTurn(this);
    std::unique_ptr<SceneObject> self = DetachFromParent();
    parent_ = parent;
    (parent ? parent->children_ : tree_.roots_).push_back(std::move(self));
    if (parent) persistent_ = false;
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3{1, 1, 1};
        // A parent scale of 0 cannot be divided out; the world scale then becomes the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                      div(worldScale.z, parentScale.z)};
        // With a total turn of 50 degrees and a new parent turned 15 in all, the local turn
        // becomes 35.
        localEulerAngles.z = turn - worldTurn(parent);
        SetPosition(world);
    }
    NotifyActiveChanged(wasActive);
}

int SceneObject::GetSiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : tree_.roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : tree_.roots_;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, int(list.size()) - 1);
    if (from < 0 || from == to) return;
    auto self = std::move(list[std::size_t(from)]);
    list.erase(list.begin() + from);
    // The index is the final place: moving A to 2 in A, B, C, D leaves B, C, D after the erase and
    // gives B, C, A, D.
    list.insert(list.begin() + to, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : tree_.roots_;
    SetSiblingIndex(int(list.size()) - 1);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

namespace {

// Whether the names from `object` upwards match the path's pieces from the end.
bool PathEndsAt(const SceneObject& object, std::string_view path, const SceneObject* stop) {
    // The path "a/b" needs an object b directly under an a, at any depth; meeting `stop` or
    // running out of parents first means no match.
    const SceneObject* o = &object;
    while (true) {
        auto slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!o || o == stop || o->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        o = o->parent();
    }
}

// Depth first, each object before its children, so the first match in tree order wins; inactive
// objects are found too.
SceneObject* FindBelow(const SceneObject& object, std::string_view path, const SceneObject* stop) {
    for (auto& child : object.children()) {
        if (PathEndsAt(*child, path, stop)) return child.get();
        if (auto* found = FindBelow(*child, path, stop)) return found;
    }
    return nullptr;
}

}  // namespace

SceneObject* SceneObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return FindBelow(*this, path, this);
}

SceneObject* SceneTree::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    for (auto& root : roots_) {
        if (PathEndsAt(*root, path, nullptr)) return root.get();
        if (auto* found = FindBelow(*root, path, nullptr)) return found;
    }
    return nullptr;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    NotifyActiveChanged(wasActive);
}

void SceneObject::NotifyActiveChanged(bool wasActive) {
    // Under an inactive ancestor the object's own flag changes nothing in effect, so the tree is
    // not told.
    if (wasActive != activeInHierarchy()) tree_.OnActiveChanged(*this);
}

void SceneObject::DontDestroyOnLoad() {
    // Becomes a root first, keeping its place on screen; a later SetParent under some parent
    // clears the mark again.
    if (parent_) SetParent(nullptr, true);
    persistent_ = true;
}

SceneObject::Placement SceneObject::PlacedIn(const Placement& parent) const {
    Vector2 translation = localPosition.xy();
    Rect own;
    if (hasRect) {
        const Rect& in = parent.rect;
        // The pivot picks the point between the two anchors that the position is measured from,
        // and sizeDelta adds to the span between them. In a 200 by 100 parent, anchors (0,0) and
        // (1,1) with sizeDelta (-20,-10) give a size of 180 by 90; with pivot (0.5,0.5) the own
        // rectangle starts at (-90,-45), so the pivot is the local origin.
        const Vector2 anchor = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
        translation = translation + in.min() + in.size() * anchor;
        const Vector2 size = in.size() * (rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
        own = {-rect.pivot.x * size.x, -rect.pivot.y * size.y, size.x, size.y};
    }
    const Affine2 local = Affine2::Translate(translation) *
                          Affine2::RotateScale(localEulerAngles.z, {localScale.x, localScale.y});
    return {parent.world * local, own};
}

SceneObject::Placement SceneObject::placement() const {
    return PlacedIn(parent_ ? parent_->placement() : Placement{{}, tree_.screenRect()});
}

Affine2 SceneObject::LocalMatrix() const {
    return PlacedIn({{}, ParentRect()}).world;
}

Affine2 SceneObject::WorldMatrix() const {
    return placement().world;
}

Rect SceneObject::ParentRect() const {
    return parent_ ? parent_->placement().rect : tree_.screenRect();
}

Rect SceneObject::LocalRect() const {
    return hasRect ? placement().rect : Rect{};
}

Rect SceneObject::ScreenRect() const {
    const Placement p = placement();
    const Rect& local = p.rect;
    const Affine2& m = p.world;
    // A turned rectangle can have its extremes at any corner, so all four are mapped: a 100 by 100
    // square turned 45 degrees gets bounds about 141 wide.
    Vector2 corners[] = {m.Apply(local.min()), m.Apply({local.x + local.width, local.y}),
                         m.Apply({local.x, local.y + local.height}), m.Apply(local.max())};
    Vector2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector3 SceneObject::position() const {
    Vector2 p = WorldMatrix().Apply({0, 0});
    // Depth is a plain sum of local z values; scale and rotation do not touch it.
    float z = localPosition.z;
    for (const SceneObject* o = parent_; o; o = o->parent_) z += o->localPosition.z;
    return {p.x, p.y, z};
}

void SceneObject::SetPosition(Vector3 world) {
    Affine2 parentWorld = parent_ ? parent_->WorldMatrix() : Affine2{};
    // Undoes PlacedIn: back into the parent's space first, then minus the anchor point that
    // PlacedIn adds. A point at x 130 there with its anchor at 100 stores a local x of 30.
    Vector2 inParent = parentWorld.Inverse().Apply(world.xy());
    Vector2 anchorPoint{};
    if (hasRect) {
        Rect parentRect = ParentRect();
        Vector2 anchor = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
        anchorPoint = parentRect.min() + parentRect.size() * anchor;
    }
    float parentZ = 0;
    for (const SceneObject* o = parent_; o; o = o->parent_) parentZ += o->localPosition.z;
    localPosition = {inParent.x - anchorPoint.x, inParent.y - anchorPoint.y, world.z - parentZ};
}

Vector3 SceneObject::lossyScale() const {
    Vector3 s = localScale;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
    return s;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer and the list entry are in place before the tree hears of the component. The
    // raw pointer stays valid when the list grows, as only the owning pointers move.
    raw->object_ = this;
    components_.push_back(std::move(component));
    tree_.OnComponentAttached(*raw);
    return raw;
}

}  // namespace rt
