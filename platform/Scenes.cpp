#include "platform/Scenes.h"

#include <algorithm>

#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"

namespace rt {

SceneManager::SceneManager(Runtime& runtime, LayoutLoader& loader)
    : runtime_(runtime), loader_(loader) {}

void SceneManager::LoadBuildList() {
    paths_.clear();
    Asset<Template> build = runtime_.resources().LoadTemplate("Scenes/Build");
    if (!build || !build->document.contains("scenes") || !build->document["scenes"].is_array()) {
        runtime_.log().Error("Scenes/Build: no scene list (\"scenes\": [paths])");
        return;
    }
    for (auto& path : build->document["scenes"])
        if (path.is_string()) paths_.push_back(path.get<std::string>());
}

std::string SceneManager::GetScenePathByBuildIndex(int index) const {
    if (index < 0 || index >= int(paths_.size())) return "";
    return paths_[std::size_t(index)];
}

std::string SceneManager::SceneNameFromPath(const std::string& path) {
    auto slash = path.rfind('/');
    std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    std::size_t end = dot == std::string::npos || dot < begin ? path.size() : dot;
    return path.substr(begin, end - begin);
}

std::string SceneManager::PathOf(const std::string& name) const {
    for (auto& p : paths_)
        if (SceneNameFromPath(p) == name) return p;
    return "";
}

bool SceneManager::IsInBuild(const std::string& name) const {
    return !PathOf(name).empty();
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsInBuild(name)) {
        runtime_.log().Error("Scene '" + name + "' is not in the build");
        return;
    }
    requested_ = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!IsInBuild(name)) {
        runtime_.log().Error("Scene '" + name + "' is not in the build");
        return op;
    }
    pending_ = op;
    return op;
}

float SceneManager::ContentArrived() const {
    const auto& arrived = runtime_.options().contentArrived;
    return arrived ? std::clamp(arrived(), 0.0f, 1.0f) : 1.0f;
}

void SceneManager::Advance(double seconds) {
    if (!pending_) return;
    pending_->elapsed_ += seconds;
    double loadTime = runtime_.options().asyncLoadSeconds;
    double share = loadTime <= 0 ? 1.0 : std::min(1.0, pending_->elapsed_ / loadTime);
    // Content still on its way holds the load back, its progress with it.
    pending_->progress_ = float(0.9 * std::min(share, double(ContentArrived())));
}

void SceneManager::ApplyPendingSwitch() {
    // A switch waits, still requested, until all the content is here.
    if (ContentArrived() < 1) return;
    std::string target;
    if (pending_ && pending_->progress_ >= 0.9f && pending_->allowSceneActivation) {
        target = pending_->scene_;
        pending_->progress_ = 1.0f;
        pending_->done_ = true;
        pending_.reset();
    }
    if (!requested_.empty()) {
        target = requested_;
        requested_.clear();
    }
    if (!target.empty()) Switch(target);
}

void SceneManager::ReleaseAssetsOfEarlierScenes() {
    if (!releasePending_) return;
    releasePending_ = false;
    runtime_.resources().ReleaseEarlierScenes();
}

void SceneManager::LoadSceneNow(const std::string& name) {
    if (!IsInBuild(name)) {
        runtime_.log().Error("Scene '" + name + "' is not in the build");
        return;
    }
    Switch(name);
}

void SceneManager::Switch(const std::string& name) {
    std::string path = PathOf(name);
    // What the old scene loaded stays cached until the new one has started,
    // so assets both use are not decoded twice.
    runtime_.resources().BeginScene();
    releasePending_ = true;
    runtime_.tree().ClearScene();
    pending_.reset();
    active_ = name;
    runtime_.trace().Record("scene", {{"name", name}});
    // The store path has no extension.
    std::string storePath =
        path.substr(0, path.rfind('.') == std::string::npos ? path.size() : path.rfind('.'));
    Asset<Template> layout = runtime_.resources().LoadTemplate(storePath);
    if (!layout) {
        runtime_.log().Error(path + ": scene layout missing or unreadable");
        return;
    }
    loader_.BuildScene(*layout);
}

}  // namespace rt
