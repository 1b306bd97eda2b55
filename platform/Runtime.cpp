#include "platform/Runtime.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Sound.h"
#include "platform/Triggers.h"
#include "platform/Workers.h"

namespace rt {

#if defined(__GLIBC__)
namespace {
// Allocations from this size on get mappings of their own.
constexpr int kOwnMappingBytes = 256 * 1024;
}  // namespace
#endif

Runtime::Runtime(RuntimeOptions options, Backend backend, ComponentRegistry& registry)
    : options_(std::move(options)), backend_(backend), registry_(registry), random_(options_.seed) {
#if defined(__GLIBC__)
    // Decoded pictures and sounds are large and live for a scene: allocated
    // as mappings of their own, they go back to the system when freed. (By
    // default the allocator raises this threshold as large blocks are freed,
    // and the next scene's pictures then fill heaps that never shrink.)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    log_.SetEcho(options_.echoLog);
    log_.SetKeep(options_.keepRecords);
    trace_.SetKeep(options_.keepRecords);
    log_.SetListener([this](const LogLine& line) {
        trace_.Record("log", {{"level", LogLevelName(line.level)}, {"text", line.text}});
    });
    resources_ = std::make_unique<ResourceStore>(options_.contentRoot, log_);
    workers_ = std::make_unique<Workers>();
    auto settingsDir = options_.settingsDirectory.empty() ? SettingsStore::DefaultDirectory()
                                                          : options_.settingsDirectory;
    settings_ = std::make_unique<SettingsStore>(settingsDir, log_, &trace_);
    mixer_ = std::make_unique<Mixer>();
    // Sounds started in a frame are heard once the frame is done with them.
    mixer_->SetHoldBack(true);
    routines_ = std::make_unique<RoutineScheduler>(clock_);
    screen_ = std::make_unique<Screen>(backend_.device);
    tree_ = std::make_unique<SceneTree>(*this);
    loader_ = std::make_unique<LayoutLoader>(registry_, *tree_, *resources_, log_);
    scenes_ = std::make_unique<SceneManager>(*this, *loader_);
    input_ = std::make_unique<Input>();
    events_ = std::make_unique<EventSystem>(*this);
    triggers_ = std::make_unique<TriggerWorld>();
    animation_ = std::make_unique<AnimationSystem>();
}

Runtime::~Runtime() {
    // Objects go first: their components still reach the services, the tree
    // included, as they end.
    tree_->DestroyAll();
    tree_.reset();
    routines_.reset();
}

void Runtime::Boot(const std::string& scene) {
    scenes_->LoadBuildList();
    std::string first = scene.empty()
                            ? SceneManager::SceneNameFromPath(scenes_->GetScenePathByBuildIndex(0))
                            : scene;
    scenes_->LoadSceneNow(first);
}

void Runtime::RunFrame(double deltaSeconds) {
    clock_.BeginFrame(deltaSeconds);
    if (options_.audioFollowsClock) mixer_->Advance(deltaSeconds);
    scenes_->Advance(deltaSeconds);
    screen_->Update();
    input_->BeginFrame();
    events_->Process();
    settings_->PaceWrites(clock_.unscaledTime(), events_->IsDraggingControl());
    tree_->RunPendingStarts();
    scenes_->ReleaseAssetsOfEarlierScenes();
    tree_->RunUpdates();
    routines_->Step();
    triggers_->Step();
    animation_->Step(clock_.deltaTime());
    tree_->FlushDestroyed();
    if (scenes_->ApplyPendingSwitch()) {
        // The new scene is laid out for the screen before its starts read it.
        screen_->Update();
        tree_->RunPendingStarts();
        tree_->FlushDestroyed();
        scenes_->ReleaseAssetsOfEarlierScenes();
    }
    screen_->Update();
    mixer_->Commit();
}

}  // namespace rt

namespace rt {

bool Runtime::quitRequested() const {
    return backend_.device.quitRequested();
}

void Runtime::Shutdown() {
    tree_->VisitComponents([](Component& c) { c.OnApplicationQuit(); });
    settings_->Flush();
}

}  // namespace rt
