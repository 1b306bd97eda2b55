#include "foundation/SceneLoading.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"

namespace {
// Progress below which a load counts as slow once the overlay's wait is over.
constexpr float kSlowProgress = 0.3f;
// Progress at which the scene is loaded and only waits to be shown.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void SceneLoading::Start() {
    if (rt::SceneObject* bar = runtime().tree().Find("BGLoadingProgress"))
        if (auto* image = bar->GetComponent<rt::Image>()) imageFill = image->ref<rt::Image>();
}

void SceneLoading::LoadWithProgressBar(const std::string& sceneName) {
    StartRoutine(ShowProgressAfterWhile(0.3f));
    StartRoutine(Load(sceneName));
}

rt::Routine SceneLoading::Load(std::string sceneName) {
    co_await rt::NextFrame{};
    asyncOperation = runtime().scenes().LoadSceneAsync(sceneName);
    asyncOperation->allowSceneActivation = false;
    while (!asyncOperation->isDone()) {
        const float progress = asyncOperation->progress();
        if (imageFill) imageFill->SetFillAmount(progress);
        if (progress >= kLoadedProgress) {
            if (imageFill) imageFill->SetFillAmount(1);
            asyncOperation->allowSceneActivation = true;
        }
        co_await rt::NextFrame{};
    }
}

rt::Routine SceneLoading::ShowProgressAfterWhile(float seconds) {
    co_await rt::WaitForSeconds{seconds};
    // A quick load switches before this; only a slow one shows the overlay.
    // A load that is over without a switch (it failed) leaves the screen as
    // it is, usable.
    if (asyncOperation && !asyncOperation->isDone() && asyncOperation->progress() < kSlowProgress)
        sceneObject().SetAsLastSibling();
}

void SceneLoading::LoadWithProgressBarIn(rt::Component& caller, const std::string& sceneName) {
    auto* loading = caller.runtime().tree().FindObjectOfType<SceneLoading>(true);
    if (!loading) {
        caller.runtime().log().Info("No loading overlay in this scene; not switching to '" +
                                    sceneName + "'");
        return;
    }
    loading->LoadWithProgressBar(sceneName);
}

void SceneLoading::Describe(rt::TypeBuilder<SceneLoading>& t) {
    t.Handler("LoadWithProgressBar", &SceneLoading::LoadWithProgressBar);
}
