#pragma once
// A node of the scene-object tree: a name, a parent, ordered children, an
// active flag, a transform, a layout rectangle and the attached components.
// Children later in the sibling order are drawn above earlier ones.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {

class Component;
class SceneTree;

// The layout rectangle of an interface object, in its parent's rectangle:
// anchors (fractions of the parent's size), pivot (fraction of its own size)
// and sizeDelta (its size minus the anchored span). The object's local
// position is its pivot's offset from the anchors' reference point.
struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    bool operator==(const RectLayout&) const = default;
};

class SceneObject {
  public:
    SceneObject(SceneTree& tree, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    SceneTree& tree() const { return tree_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(this, life_); }
    const LifeToken& life() const { return life_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // Moves this object under `parent` (nullptr: a root), as its last child.
    void SetParent(SceneObject* parent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Path from the root, names joined by "/".
    std::string path() const;
    bool IsChildOf(const SceneObject* ancestor) const;

    // Finds a descendant by exact name or by a slash path ("Banner/Name"),
    // matched as a suffix of the descendant's path below this object.
    SceneObject* Find(std::string_view path) const;

    // Active flags.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Survives scene switches (only roots can; the object is made a root).
    void DontDestroyOnLoad();
    bool persistent() const { return persistent_; }
    bool pendingDestroy() const { return pendingDestroy_; }

    // Transform: local values relative to the parent.
    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles;  // degrees; 2D drawing uses z

    // The layer used by point-overlap tests (0 to 31).
    int layer = 0;

    // Layout rectangle; objects without one are plain transforms.
    bool hasRect = false;
    RectLayout rect;

    // Where an object lies: its world matrix and its rectangle in its own
    // space (empty without a layout rectangle), which its children are laid
    // out in.
    struct Placement {
        Affine2 world;
        Rect rect;
    };
    // This object's placement inside its parent's (a root's parent is the
    // screen: no transform, the screen's rectangle). A walk down the tree
    // places each object from its parent's in one step.
    Placement PlacedIn(const Placement& parent) const;
    // This object's placement now, worked out from the root down.
    Placement placement() const;

    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    // Position in world (screen) coordinates, and setting it.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    // Scale in the world (the product of all local scales).
    Vector3 lossyScale() const;
    // This object's rectangle in its own local space (pivot at the origin).
    Rect LocalRect() const;
    // This object's rectangle in screen coordinates (bounding box when rotated).
    Rect ScreenRect() const;
    // The size of the rectangle it is laid out in (the parent's, or the screen).
    Rect ParentRect() const;

    // Components.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The first T on this object or below it, in tree order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Adds a component; its creation call runs at once (when active).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class SceneTree;
    void NotifyActiveChanged(bool wasActive);
    std::unique_ptr<SceneObject> DetachFromParent();

    SceneTree& tree_;
    std::string name_;
    LifeToken life_ = MakeLifeToken();
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool pendingDestroy_ = false;
};

}  // namespace rt
