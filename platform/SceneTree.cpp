/*
 * Runs the life cycle of the components in the tree. Attaching, activating or ending a build leads
 * to Participate, which awakens a component once, queues it for RunPendingStarts and switches it
 * on or off; RunUpdates then reaches only started ones. Destroy only marks, and FlushDestroyed
 * says farewell and frees. The queues hold refs, which read as null once their target is gone, so
 * callbacks may destroy things while a queue is worked through.
 */
#include "platform/SceneTree.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Runtime.h"
#include "platform/Screen.h"

namespace rt {

SceneTree::~SceneTree() {
    DestroyAll();
}

void SceneTree::DestroyAll() {
    // DestroyNow takes each root out of roots_, so the walk goes over refs gathered beforehand.
    std::vector<Ref<SceneObject>> all;
    for (auto& root : roots_) all.push_back(root->ref());
    for (auto& ref : all)
        if (SceneObject* o = ref.get()) DestroyNow(o);
    // Cleared last, because farewell calls may have queued more.
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    pendingStart_.clear();
}

SceneObject* SceneTree::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return raw;
}

Rect SceneTree::screenRect() const {
    return runtime_.screen().rect();
}

void SceneTree::OnComponentAttached(Component& component) {
    if (building_ > 0) return;
    // Only the new component: the others of its object are in line already, and
    // one of them may be inside its own Awake (it added this one).
    if (component.sceneObject().activeInHierarchy()) Participate(component, true);
}

void SceneTree::EndBuild(const std::vector<SceneObject*>& built) {
    // Builds nest: with building_ at 2, an inner call lowers it to 1 and awakens nothing, so the
    // outermost call's list must reach those objects too.
    if (--building_ > 0) return;
    for (SceneObject* object : built)
        if (object->activeInHierarchy()) {
            auto awaken = [this](SceneObject& o) {
                if (o.activeInHierarchy()) UpdateParticipation(o);
            };
            VisitSubtree(*object, awaken);
        }
}

// Brings the components of one object in line with its active state.
void SceneTree::UpdateParticipation(SceneObject& object) {
    const bool active = object.activeInHierarchy();
    // Index loop: a creation call may add further components.
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        Participate(*object.components_[i], active);
}

void SceneTree::Participate(Component& c, bool active) {
    // Each flag is set before its callback, so a callback that leads back here for the same
    // component does not run twice. A disabled component on an active object still awakes and
    // queues for its start, but gets no OnEnable yet.
    if (active && !c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        pendingStart_.push_back(c.ref<Component>());
    }
    const bool participate = active && c.enabled_;
    if (participate && !c.participating_) {
        c.participating_ = true;
        c.OnEnable();
    } else if (!participate && c.participating_) {
        c.participating_ = false;
        c.OnDisable();
    }
}

void SceneTree::OnActiveChanged(SceneObject& object) {
    if (building_ > 0) return;
    // The whole subtree is visited because a child's state depends on its ancestors; a child whose
    // own flag is off stays out.
    auto update = [this](SceneObject& o) { UpdateParticipation(o); };
    VisitSubtree(object, update);
}

void SceneTree::RunPendingStarts() {
    // Starts may create objects whose components start in the same pass.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        // Swapped out so that components awakened by a Start land in the next round's queue, not
        // in the list being walked.
        batch.swap(pendingStart_);
        // Lower orders start first and ties keep their awakening order: A 0, B -5, C 0 start as B,
        // A, C.
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Ref<Component>& a, const Ref<Component>& b) {
                             int oa = a ? a->startOrder : 0, ob = b ? b->startOrder : 0;
                             return oa < ob;
                         });
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_) continue;
            if (!c->isActiveAndEnabled() || c->sceneObject().pendingDestroy()) {
                pendingStart_.push_back(ref);  // starts once it takes part
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        // If all that is left is gone, started or inactive, another round would only queue it
        // again.
        if (std::all_of(pendingStart_.begin(), pendingStart_.end(), [](const Ref<Component>& r) {
                return !r || r->started() || !r->isActiveAndEnabled();
            }))
            break;
    }
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r || r->started(); });
}

void SceneTree::RunUpdates() {
    updateList_.clear();
    VisitComponents([this](Component& c) {
        if (c.started_ && c.isActiveAndEnabled()) updateList_.push_back(c.ref<Component>());
    });
    // Updates run from a list taken beforehand, since an Update may change the tree; each entry is
    // checked again because an earlier one may have disabled or destroyed it.
    for (auto& ref : updateList_) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled()) c->Update();
    }
}

void SceneTree::Destroy(SceneObject* object) {
    if (!object || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    pendingDestroy_.push_back(object->ref());
}

void SceneTree::Destroy(Component* component) {
    // Marking twice is harmless: the second ref reads as null once the component is erased.
    if (component) pendingComponentDestroy_.push_back(component->ref<Component>());
}

// OnDisable if it takes part, and OnDestroy if it ever awoke: a component that
// never ran has nothing to end.
void SceneTree::Farewell(Component& c) {
    if (c.participating_) {
        c.participating_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
}

void SceneTree::DestroyNow(SceneObject* object) {
    auto farewell = [this](SceneObject& o) {
        for (auto& c : o.components()) Farewell(*c);
    };
    // The farewells run parents first while the subtree is still whole; it is freed when `gone`
    // leaves scope.
    VisitSubtree(*object, farewell);
    std::unique_ptr<SceneObject> gone = object->DetachFromParent();
}

void SceneTree::FlushDestroyed() {
    // Repeats because OnDisable and OnDestroy may mark further objects or components.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(pendingComponentDestroy_);
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            Farewell(*c);
            auto& list = c->sceneObject().components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(pendingDestroy_);
        for (auto& ref : objects)
            if (SceneObject* o = ref.get()) DestroyNow(o);
    }
}

void SceneTree::ClearScene() {
    for (auto& root : roots_)
        if (!root->persistent_) Destroy(root.get());
    FlushDestroyed();
    // What the persistent objects still have to start keeps waiting.
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
}

}  // namespace rt
