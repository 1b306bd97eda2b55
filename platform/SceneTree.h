#pragma once
// The objects of the running app: the current scene's roots and the objects
// kept across scene switches. Structural changes that would disturb a walk of
// the tree are deferred: destruction happens at the end of the frame, and
// components created during a frame start in the next one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace rt {

class Runtime;

class SceneTree {
  public:
    explicit SceneTree(Runtime& runtime) : runtime_(runtime) {}
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Runtime& runtime() const { return runtime_; }

    // Creates an object, as the last child of `parent` (or a new root).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    // Marks an object (and so its subtree) for destruction at the end of the frame.
    void Destroy(SceneObject* object);
    // Removes a component at the end of the frame.
    void Destroy(Component* component);
    // Destroys what was marked; called by the frame loop.
    void FlushDestroyed();
    // Destroys every object not marked to survive scene switches, at once.
    void ClearScene();
    // Destroys every object, persistent ones too, at once (the runtime's end).
    void DestroyAll();

    // Finds an object by exact name or by a slash path matched as a suffix of
    // its path; the first match in tree order wins. Inactive objects count.
    SceneObject* Find(std::string_view path) const;
    // The first component of kind T in tree order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : roots_)
            if (auto* t = root->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitComponents([&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c))
                if (includeInactive || c.isActiveAndEnabled()) out.push_back(t);
        });
        return out;
    }

    // Calls `visit` for every object in tree (drawing) order.
    template <class F>
    void VisitObjects(F&& visit) const {
        for (auto& root : roots_) VisitSubtree(*root, visit);
    }
    template <class F>
    void VisitComponents(F&& visit) const;

    // While a layout is built, creation calls wait until the whole tree of it
    // exists and its fields are set; EndBuild then awakens it in tree order.
    void BeginBuild() { ++building_; }
    void EndBuild(const std::vector<SceneObject*>& built);

    // Frame phases.
    void RunPendingStarts();
    void RunUpdates();

    // Called by objects and components as they change.
    void OnComponentAttached(Component& component);
    void OnActiveChanged(SceneObject& object);

    // The rectangle roots are laid out in: the screen in design units (Screen.h).
    Rect screenRect() const;

  private:
    friend class SceneObject;
    template <class F>
    static void VisitSubtree(SceneObject& object, F&& visit) {
        visit(object);
        for (std::size_t i = 0; i < object.children().size(); ++i)
            VisitSubtree(*object.children()[i], visit);
    }
    void Awaken(SceneObject& object);
    void UpdateParticipation(SceneObject& object);
    void Participate(Component& component, bool active);
    void Farewell(Component& component);
    void DestroyNow(SceneObject* object);

    Runtime& runtime_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> updateList_;
    int building_ = 0;
};

template <class F>
void SceneTree::VisitComponents(F&& visit) const {
    VisitObjects([&](SceneObject& o) {
        for (auto& c : o.components()) visit(*c);
    });
}
}  // namespace rt
