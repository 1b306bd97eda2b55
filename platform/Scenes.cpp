#include "platform/Scenes.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Workers.h"

namespace rt {

namespace {
// Progress at which a load is complete and only waits to be allowed.
constexpr float kLoadedProgress = 0.9f;

// The store path of a scene path: without its extension.
std::string StorePath(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}
}  // namespace

// The work of an asynchronous load: the assets to decode, taken one at a
// time by the worker threads (and by the main thread when it must wait),
// and the decoded assets, held until the new scene has started; then the
// backend's preparation of the pictures shown at once.
struct SceneManager::Loading {
    std::shared_ptr<AsyncOperation> operation;
    std::vector<AssetNeeds::Item> items;
    std::size_t shownItems = 0;  // pictures among the items shown at once
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable progressed;
    std::size_t finished = 0;
    std::vector<std::shared_ptr<const void>> assets;
    std::vector<Asset<Picture>> shown;
    std::size_t prepared = 0;
    // The work is gathered and handed out once all the content is here.
    bool started = false;

    // Decodes items until none is left (or the load is cancelled).
    void RunItems(ResourceStore& store) {
        while (!cancelled) {
            const std::size_t i = next++;
            if (i >= items.size()) return;
            const AssetNeeds::Item& item = items[i];
            std::shared_ptr<const void> asset = store.Preload(item.kind, item.path);
            std::lock_guard lock(mutex);
            if (asset && item.kind == AssetKind::Picture && item.shown)
                shown.push_back(std::static_pointer_cast<const Picture>(asset));
            if (asset) assets.push_back(std::move(asset));
            ++finished;
            progressed.notify_all();
        }
    }
    // The main thread takes what is left and waits for the rest.
    void Finish(ResourceStore& store) {
        RunItems(store);
        std::unique_lock lock(mutex);
        progressed.wait(lock, [this] { return finished == items.size(); });
    }
    bool Decoded() {
        std::lock_guard lock(mutex);
        return finished == items.size();
    }
    // The share of the work done, from 0 to 1: the decoding, then the
    // preparation of the shown pictures (all of them once prepared).
    double Share() {
        std::lock_guard lock(mutex);
        const std::size_t total = items.size() + shownItems;
        if (finished == items.size() && prepared >= shown.size()) return 1.0;
        return double(finished + prepared) / double(total);
    }
};

SceneManager::SceneManager(Runtime& runtime, LayoutLoader& loader)
    : runtime_(runtime), loader_(loader) {}

SceneManager::~SceneManager() {
    CancelLoading();
}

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
        op->done_ = op->failed_ = true;
        return op;
    }
    CancelLoading();
    runtime_.registry().PrepareScene(runtime_);
    pending_ = std::make_shared<Loading>();
    pending_->operation = op;
    if (ContentArrived() >= 1) StartLoading();
    return op;
}

void SceneManager::StartLoading() {
    Loading& loading = *pending_;
    loading.started = true;
    // What the scene needs, gathered now on the main thread (the components'
    // declarations may read process-wide values); decoded by the workers.
    ResourceStore& store = runtime_.resources();
    AssetNeeds needs(store, runtime_.registry());
    const std::string layoutPath = StorePath(PathOf(loading.operation->scene_));
    needs.Add(AssetKind::Template, layoutPath);
    if (Asset<Template> layout = store.LoadTemplate(layoutPath)) needs.Scene(*layout);
    loading.items = needs.items();
    if (runtime_.options().asyncLoadByWork && preparePictures_)
        for (const AssetNeeds::Item& item : loading.items)
            loading.shownItems += item.kind == AssetKind::Picture && item.shown ? 1 : 0;

    Workers& workers = runtime_.workers();
    const std::size_t runners = std::min<std::size_t>(workers.threadCount(), loading.items.size());
    for (std::size_t i = 0; i < runners; ++i)
        workers.Post([pending = pending_, &store] { pending->RunItems(store); });
}

float SceneManager::ContentArrived() const {
    const auto& arrived = runtime_.options().contentArrived;
    return arrived ? std::clamp(arrived(), 0.0f, 1.0f) : 1.0f;
}

void SceneManager::Advance(double seconds) {
    if (!pending_) return;
    AsyncOperation& op = *pending_->operation;
    if (!pending_->started) {
        // Content still on its way holds the load back; its progress is the
        // share that has come.
        const float arrived = ContentArrived();
        if (arrived < 1) {
            op.progress_ = std::max(op.progress_, kLoadedProgress * arrived);
            return;
        }
        StartLoading();
    }
    double share = 0;
    if (runtime_.options().asyncLoadByWork) {
        // The shown pictures are complete once decoded; reading them needs no lock.
        if (pending_->shownItems > 0 && pending_->Decoded())
            pending_->prepared = preparePictures_(pending_->shown);
        share = pending_->Share();
    } else {
        op.elapsed_ += seconds;
        const double loadTime = runtime_.options().asyncLoadSeconds;
        share = loadTime <= 0 ? 1.0 : std::min(1.0, op.elapsed_ / loadTime);
    }
    op.progress_ = std::max(op.progress_, float(kLoadedProgress * share));
}

bool SceneManager::ApplyPendingSwitch() {
    // A switch waits, still requested, until all the content is here.
    if (ContentArrived() < 1) return false;
    std::string target;
    if (pending_ && pending_->operation->progress_ >= kLoadedProgress &&
        pending_->operation->allowSceneActivation) {
        // On the clock the time is up: the work catches up now.
        pending_->Finish(runtime_.resources());
        AsyncOperation& op = *pending_->operation;
        target = op.scene_;
        op.progress_ = 1.0f;
        op.done_ = true;
        arrived_ = std::move(pending_);
    }
    if (!requested_.empty()) {
        target = requested_;
        requested_.clear();
    }
    if (target.empty()) return false;
    Switch(target);
    return true;
}

void SceneManager::ReleaseAssetsOfEarlierScenes() {
    if (!releasePending_) return;
    releasePending_ = false;
    // Freeing a scene's worth of pictures takes a while: the last handles go
    // on a worker thread.
    std::vector<std::shared_ptr<const void>> released = runtime_.resources().ReleaseEarlierScenes();
    if (released.empty() && !arrived_) return;
    runtime_.workers().Post(
        [loading = std::move(arrived_), released = std::move(released)]() mutable {
            released.clear();
            loading.reset();
        });
}

void SceneManager::LoadSceneNow(const std::string& name) {
    if (!IsInBuild(name)) {
        runtime_.log().Error("Scene '" + name + "' is not in the build");
        return;
    }
    Switch(name);
}

void SceneManager::CancelLoading() {
    if (pending_) pending_->cancelled = true;
    pending_.reset();
}

void SceneManager::Switch(const std::string& name) {
    std::string path = PathOf(name);
    // What the old scene loaded stays cached until the new one has started,
    // so assets both use are not decoded twice.
    runtime_.resources().BeginScene();
    releasePending_ = true;
    runtime_.tree().ClearScene();
    CancelLoading();
    active_ = name;
    runtime_.registry().PrepareScene(runtime_);
    runtime_.trace().Record("scene", {{"name", name}});
    Asset<Template> layout = runtime_.resources().LoadTemplate(StorePath(path));
    if (!layout) {
        runtime_.log().Error(path + ": scene layout missing or unreadable");
        return;
    }
    loader_.BuildScene(*layout);
}

}  // namespace rt
