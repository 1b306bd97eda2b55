#pragma once
// A picture loaded on demand beside the frames: one a screen shows later and
// lets go of when it is hidden (the animal screen's backgrounds). In the
// app's window the decoding runs on the worker threads and the picture is
// ready some frames later; headless (tests, scripts) it is decoded at once,
// so that every run sees it on the same frame. The store does not keep it:
// it lives while the requester holds it.

#include <atomic>
#include <memory>
#include <string>

#include "platform/Asset.h"

namespace rt {

class Runtime;
struct Picture;

class PictureRequest {
  public:
    static std::shared_ptr<PictureRequest> Start(Runtime& runtime, std::string path);

    const std::string& path() const { return path_; }
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // The picture once ready; null while it is not, or when there is none
    // (a damaged file is logged, on the main thread, the first time).
    Asset<Picture> Take(Runtime& runtime);

  private:
    std::string path_;
    Asset<Picture> picture_;
    std::atomic<bool> ready_{false};
    bool reported_ = false;
};

}  // namespace rt
