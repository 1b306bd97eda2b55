#pragma once
// Shared ownership of a loaded asset (a picture, sound, text, video, template
// or model of the asset store). The store hands these out and keeps what the
// current scene loaded; an asset is freed when nobody holds it any more.

#include <memory>

namespace rt {

template <class T>
using Asset = std::shared_ptr<const T>;

}  // namespace rt
