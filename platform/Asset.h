#pragma once
// Shared ownership of a loaded asset (a picture, sound, text, video, template
// or model of the asset store). The store hands these out and keeps what the
// current scene loaded; an asset is freed when nobody holds it any more.

#include <memory>

namespace rt {

template <class T>
using Asset = std::shared_ptr<const T>;

// The kinds of asset the store loads.
enum class AssetKind { Picture, Sound, Text, Video, Template, Model };

struct Picture;
struct SoundClip;
struct TextAsset;
struct VideoClip;
struct Template;
struct Model;

// The kind of an asset type, for the types that are assets.
template <class T>
struct AssetKindOf;
template <>
struct AssetKindOf<Picture> {
    static constexpr AssetKind value = AssetKind::Picture;
};
template <>
struct AssetKindOf<SoundClip> {
    static constexpr AssetKind value = AssetKind::Sound;
};
template <>
struct AssetKindOf<TextAsset> {
    static constexpr AssetKind value = AssetKind::Text;
};
template <>
struct AssetKindOf<VideoClip> {
    static constexpr AssetKind value = AssetKind::Video;
};
template <>
struct AssetKindOf<Template> {
    static constexpr AssetKind value = AssetKind::Template;
};
template <>
struct AssetKindOf<Model> {
    static constexpr AssetKind value = AssetKind::Model;
};

}  // namespace rt
