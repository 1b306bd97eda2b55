/*
 * Switches between backgrounds that are children of this object, with child order as draw order
 * and the active flag as visibility. SetBackground switches at once. For a gradual change,
 * GetBackground gives the child, Prepare is called again until it returns true, and HideBelow then
 * clears what the child covers. Both ways hide through Hide, which drops on-demand pictures, so a
 * background shown again has to be loaded again.
 */
#include "viewer/BackgroundManager.h"

#include "platform/PictureRequest.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "viewer/Lookup.h"

void BackgroundManager::SetBackground(const std::string& name) {
    rt::SceneObject& self = sceneObject();
    // Moving the chosen child to the end shifts the later ones down, so the
    // child after it is skipped in this pass and the moved one is seen again.
    for (int i = 0; i < self.childCount(); ++i) {
        rt::SceneObject* child = self.GetChild(i);
        if (child->name() == name) {
            // A child that is already active keeps its place among its siblings; only one that was
            // inactive moves to the top.
            if (!child->activeSelf()) {
                child->SetActive(true);
                child->SetAsLastSibling();
            }
            auto* image = child->GetComponent<rt::Image>();
            // Checked apart from the activation above, because a child can be active and still
            // have no picture.
            if (!folder.empty() && image && !image->picture())
                image->SetPicture(runtime().resources().LoadPictureUnkept(folder + "/" + name));
        } else if (child->activeSelf()) {
            Hide(*child);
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

bool BackgroundManager::Prepare(rt::SceneObject& background) {
    auto* image = background.GetComponent<rt::Image>();
    if (folder.empty() || !image || image->picture()) return true;
    // The first call creates an empty entry and starts the load; later calls find the same request
    // by name, so repeated polling does not start a second one.
    auto& request = loading_[background.name()];
    if (!request) request = rt::PictureRequest::Start(runtime(), folder + "/" + background.name());
    if (!request->ready()) return false;
    image->SetPicture(request->Take(runtime()));
    // With the entry gone, a Prepare after Hide has dropped the picture starts a new load instead
    // of reusing a request whose picture was taken.
    loading_.erase(background.name());
    return true;
}

void BackgroundManager::HideBelow(const rt::SceneObject& background) {
    rt::SceneObject& self = sceneObject();
    // The sibling index below is used as an index into this object's children, so a background
    // under another parent is refused.
    if (background.parent() != &self) return;
    for (int i = 0; i < background.GetSiblingIndex(); ++i)
        if (rt::SceneObject* child = self.GetChild(i); child->activeSelf()) Hide(*child);
}

void BackgroundManager::Hide(rt::SceneObject& background) {
    background.SetActive(false);
    // Without a folder there is no path to load the picture from again, so it must stay on the
    // image.
    if (folder.empty()) return;
    if (auto* image = background.GetComponent<rt::Image>()) image->SetPicture(nullptr);
}

void BackgroundManager::Prefetch(const rt::json& fields, rt::AssetNeeds& needs) {
    const std::string folder = rt::AssetNeeds::Text(fields, "folder", "");
    if (folder.empty()) return;
    needs.Add(rt::AssetKind::Picture, folder + "/" + CategoryName(viewer::CategoryInView()));
}

void BackgroundManager::Describe(rt::TypeBuilder<BackgroundManager>& t) {
    t.Prefetch(&BackgroundManager::Prefetch)
        .Field("folder", &BackgroundManager::folder)
        .Handler("SetBackground", &BackgroundManager::SetBackground);
}
