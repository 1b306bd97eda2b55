#include "viewer/BackgroundManager.h"

#include "platform/SceneObject.h"

void BackgroundManager::SetBackground(const std::string& name) {
    rt::SceneObject& self = sceneObject();
    // Moving the chosen child to the end shifts the later ones down, so the
    // child after it is skipped in this pass and the moved one is seen again.
    for (int i = 0; i < self.childCount(); ++i) {
        rt::SceneObject* child = self.GetChild(i);
        if (child->name() == name) {
            if (!child->activeSelf()) {
                child->SetActive(true);
                child->SetAsLastSibling();
            }
        } else if (child->activeSelf()) {
            child->SetActive(false);
        }
    }
}

rt::SceneObject* BackgroundManager::GetBackground(const std::string& name) const {
    for (const auto& child : sceneObject().children())
        if (child->name() == name) return child.get();
    return nullptr;
}

std::string BackgroundManager::CurrentBackground() const {
    const rt::SceneObject& self = sceneObject();
    return self.childCount() > 0 ? self.GetChild(self.childCount() - 1)->name() : std::string();
}

void BackgroundManager::HideBelow(const rt::SceneObject& background) {
    rt::SceneObject& self = sceneObject();
    if (background.parent() != &self) return;
    for (int i = 0; i < background.GetSiblingIndex(); ++i)
        if (rt::SceneObject* child = self.GetChild(i); child->activeSelf()) child->SetActive(false);
}
