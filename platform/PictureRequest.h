#pragma once
// A picture loaded on demand beside the frames: one a screen shows later and
// lets go of when it is hidden (the animal screen's backgrounds). In the
// app's window the decoding runs on the worker threads and the picture is
// ready some frames later; headless (tests, scripts) it is decoded at once,
// so that every run sees it on the same frame. The store does not keep it:
// it lives while the requester holds it.
//
// A LazyPicture is a picture a layout names whose decoding waits until it is
// asked for: records of which a scene shows one among many (a game's stages)
// keep only their pictures' paths, and the one shown requests them.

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

// A layout field: written as a picture path (or null), as a picture field
// is, but nothing is decoded at the layout load, nor gathered for a scene
// load, until Request.
class LazyPicture {
  public:
    LazyPicture() = default;
    explicit LazyPicture(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // Starts the load, the first time; there is nothing to load for an empty path.
    void Request(Runtime& runtime);
    // Whether it was asked for and is loaded (or found missing); an empty
    // path is always ready.
    bool ready() const;
    // Once ready, the picture (the same one each time); null before, for an
    // empty path, or when the content has none (a warning naming the path,
    // once).
    Asset<Picture> Take(Runtime& runtime);

  private:
    std::string path_;
    std::shared_ptr<PictureRequest> request_;
    bool warned_ = false;
};

}  // namespace rt
