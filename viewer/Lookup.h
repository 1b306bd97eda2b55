#pragma once
// Small look-ups the animal screens share: objects and components found by
// name or kind when a component starts, kept as weak references.

#include <string>
#include <vector>

#include "foundation/Category.h"
#include "platform/EventSystem.h"
#include "platform/Ref.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"

namespace rt {
class AssetNeeds;
}

namespace viewer {

inline rt::Ref<rt::SceneObject> FindObject(rt::Runtime& runtime, const std::string& path) {
    rt::SceneObject* object = runtime.tree().Find(path);
    return object ? object->ref() : rt::Ref<rt::SceneObject>();
}

// The first component T of the object at `path`.
template <class T>
rt::Ref<T> FindComponentOn(rt::Runtime& runtime, const std::string& path) {
    rt::SceneObject* object = runtime.tree().Find(path);
    T* component = object ? object->GetComponent<T>() : nullptr;
    return component ? component->template ref<T>() : rt::Ref<T>();
}

// The screen's first component T, inactive objects included.
template <class T>
rt::Ref<T> FindFirst(rt::Runtime& runtime) {
    T* component = runtime.tree().FindObjectOfType<T>(true);
    return component ? component->template ref<T>() : rt::Ref<T>();
}

inline void SetActive(const rt::Ref<rt::SceneObject>& object, bool active) {
    if (rt::SceneObject* o = object.get()) o->SetActive(active);
}

// The name of the interface's selected object (the control just pressed), or "".
inline std::string SelectedName(rt::Runtime& runtime) {
    rt::SceneObject* selected = runtime.events().currentSelectedGameObject();
    return selected ? selected->name() : std::string();
}

// The category an animal screen opens with: the one chosen last, birds when none was.
Category CategoryInView();

// Declares the pictures of the category's catalogue folder below `catalogueRoot`
// as needed by the scene about to load, and gives each one's animal name.
std::vector<std::string> PrefetchCatalogue(rt::AssetNeeds& needs, const std::string& catalogueRoot);

// The pieces of `text` between the separators (an empty text is one empty piece).
std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace viewer
