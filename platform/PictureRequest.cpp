/*
 * Loads a picture at once on the calling thread or on a worker, and publishes it through an atomic
 * flag. Callers poll ready and then call Take, which tries a failed worker load once more.
 * LazyPicture holds a path and starts at most one request for it.
 */
#include "platform/PictureRequest.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/Workers.h"

namespace rt {

std::shared_ptr<PictureRequest> PictureRequest::Start(Runtime& runtime, std::string path) {
    auto request = std::make_shared<PictureRequest>();
    request->path_ = std::move(path);
    if (!runtime.options().asyncLoadByWork) {
        request->picture_ = runtime.resources().LoadPictureUnkept(request->path_);
        // The load has just run here, so Take need not repeat it when it gave nothing.
        request->reported_ = true;
        request->ready_.store(true, std::memory_order_release);
        return request;
    }
    ResourceStore& store = runtime.resources();
    // The job shares ownership of the request, so the requester may drop it early; the store is
    // held by reference and must outlive the job.
    runtime.workers().Post([request, &store] {
        request->picture_ = std::static_pointer_cast<const Picture>(
            store.Preload(AssetKind::Picture, request->path_));
        // Written after picture_: the release pairs with the acquire in ready(), so a thread that
        // sees true also sees the finished pointer.
        request->ready_.store(true, std::memory_order_release);
    });
    return request;
}

Asset<Picture> PictureRequest::Take(Runtime& runtime) {
    if (!ready()) return nullptr;
    if (!picture_ && !reported_) {
        // The workers write no log: the main thread's load names the failure.
        reported_ = true;
        picture_ = runtime.resources().LoadPictureUnkept(path_);
    }
    return picture_;
}

void LazyPicture::Request(Runtime& runtime) {
    if (!path_.empty() && !request_) request_ = PictureRequest::Start(runtime, path_);
}

bool LazyPicture::ready() const {
    return path_.empty() || (request_ && request_->ready());
}

Asset<Picture> LazyPicture::Take(Runtime& runtime) {
    if (!request_) return nullptr;
    Asset<Picture> picture = request_->Take(runtime);
    if (!picture && request_->ready() && !warned_) {
        warned_ = true;
        runtime.log().Warning("no picture \"" + path_ + "\" to show");
    }
    return picture;
}

}  // namespace rt
