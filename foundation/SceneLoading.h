#pragma once
// The loading overlay: switches scenes through an asynchronous load and
// raises itself above the screen, with its progress bar, only when the load
// is slow.

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class AsyncOperation;
class Image;
}  // namespace rt

class SceneLoading : public rt::Component {
  public:
    rt::Ref<rt::Image> imageFill;  // "BGLoadingProgress"
    std::shared_ptr<rt::AsyncOperation> asyncOperation;

    void Start() override;
    // Starts ShowProgressAfterWhile(0.3) and then Load(sceneName).
    void LoadWithProgressBar(const std::string& sceneName);
    rt::Routine Load(std::string sceneName);
    rt::Routine ShowProgressAfterWhile(float seconds);

    // The first overlay of the scene `caller` runs in, switching to `sceneName`;
    // a scene without one does not switch.
    static void LoadWithProgressBarIn(rt::Component& caller, const std::string& sceneName);

    static void Describe(rt::TypeBuilder<SceneLoading>& t);
};
