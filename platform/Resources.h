#pragma once
// The asset store: pictures, sounds, texts, videos, layout templates and 3D
// models, addressed by slash paths without extension relative to the content
// root ("Images/Search/Letter_01"). Paths are confined to the content root:
// "..", an absolute path, or a link that leads outside loads nothing.
//
// Assets are shared: a load hands out an Asset<T> (shared ownership of the
// decoded, immutable asset), and the store keeps what is cached. Within a
// scene every asset loaded stays cached; at a scene switch the store lets go
// of what the new scene did not take up (ReleaseEarlierScenes), so an asset
// lives on only while some live object, a playing voice or a process-wide
// record still holds it.
//
// The store may be filled from several threads at once: the cache is
// locked, decoding runs outside the lock, and a path being decoded by one
// thread is waited for, not decoded again, by another. The developer log is
// written only by the Load calls, which belong to the main thread: a failure
// met by Preload (the loading threads) is reported by the first Load of it.
//
// An overlay folder (SetOverlay, such as a language's "Languages/es") is
// looked in first: with it every load of "Sounds/Search/A" takes
// "Languages/es/Sounds/Search/A" when that file exists and the path itself
// otherwise, and a folder lists the assets of both, so the screens keep
// asking for the same paths. Assets are cached by the path they came from.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Asset.h"
#include "platform/Math.h"

namespace rt {

class Log;
struct Model;

// A decoded picture: 8-bit RGBA pixels, the top row first.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    Rect rect() const { return {0, 0, float(width), float(height)}; }
};

// A decoded sound: interleaved float samples from -1 to 1.
struct SoundClip {
    std::string name;
    std::string path;  // the store path it came from (an overlay's own, if so)
    int channels = 1;
    int sampleRate = 44100;
    std::vector<float> samples;
    std::int64_t frames() const { return channels ? std::int64_t(samples.size()) / channels : 0; }
    // The length in seconds.
    float length() const { return sampleRate ? float(double(frames()) / sampleRate) : 0.0f; }
};

struct TextAsset {
    std::string name;
    std::string text;
};

// A video asset; the player decodes it from `file`.
struct VideoClip {
    std::string name;
    std::filesystem::path file;
};

// A layout document: a scene or an object template.
struct Template {
    std::string name;
    std::string path;  // the store path it was loaded from
    nlohmann::json document;
};

class ResourceStore {
  public:
    ResourceStore(std::filesystem::path root, Log& log);
    ~ResourceStore();

    const std::filesystem::path& root() const { return root_; }

    Asset<Picture> LoadPicture(std::string_view path);
    Asset<SoundClip> LoadSound(std::string_view path);
    Asset<TextAsset> LoadText(std::string_view path);
    Asset<VideoClip> LoadVideo(std::string_view path);
    Asset<Template> LoadTemplate(std::string_view path);
    // A .gltf or .glb model; the files its buffers name must lie inside the root too.
    Asset<Model> LoadModel(std::string_view path);

    // Every asset of one kind directly in `folder`, in name order.
    std::vector<Asset<Picture>> LoadAllPictures(std::string_view folder);
    std::vector<Asset<SoundClip>> LoadAllSounds(std::string_view folder);
    std::vector<Asset<Template>> LoadAllTemplates(std::string_view folder);

    // A picture the store does not keep for the scene: it lives only while
    // someone holds it (a picture shown on demand and let go when hidden).
    // A failure is logged as by LoadPicture.
    Asset<Picture> LoadPictureUnkept(std::string_view path);

    // The folder looked in before the root's own paths; "" for none. Set
    // between scenes, on the main thread; the loading threads read it.
    void SetOverlay(std::string folder);
    std::string overlay() const;
    // The names of the folders directly in `folder` (not overlaid), in name order.
    std::vector<std::string> ListSubfolders(std::string_view folder) const;

    // For loading threads: decodes one asset of `kind` as a Load would and
    // leaves it where the next Load finds it while the caller holds it,
    // without writing to the log; null when there is none.
    std::shared_ptr<const void> Preload(AssetKind kind, std::string_view path);
    // The store paths of the assets of `kind` directly in `folder` (and in
    // the overlay's copy of it), in the order LoadAll gives them, without
    // loading them.
    std::vector<std::string> ListFolder(AssetKind kind, std::string_view folder) const;

    // Scene generations: a switch begins a new one; once the new scene has
    // started, ReleaseEarlierScenes lets go of every cached asset that was
    // last loaded in an earlier scene. Those still held elsewhere stay
    // alive (and are found again by the next load); the rest are freed when
    // the handles returned go (which the caller may do on another thread).
    void BeginScene();
    std::vector<std::shared_ptr<const void>> ReleaseEarlierScenes();
    // How many assets the store holds for the current scene, and their
    // decoded bytes (pixels and samples), for the memory figures.
    std::size_t heldCount() const;
    std::size_t heldBytes() const;

    // The file for a store path with one of `extensions`, if it exists inside
    // the root (the overlay is not looked in).
    std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                 const std::vector<std::string>& extensions) const;

  private:
    struct Cache;
    // The loads; `report` is the log a failure goes to (null: kept for later).
    Asset<Picture> PictureAt(std::string_view path, Log* report);
    Asset<SoundClip> SoundAt(std::string_view path, Log* report);
    Asset<TextAsset> TextAt(std::string_view path, Log* report);
    Asset<VideoClip> VideoAt(std::string_view path, Log* report);
    Asset<Template> TemplateAt(std::string_view path, Log* report);
    Asset<Model> ModelAt(std::string_view path, Log* report);
    // The store path a load of `path` takes: the overlay's when it has the file.
    std::string Overlaid(std::string_view path, const std::vector<std::string>& extensions) const;
    std::filesystem::path root_;
    Log& log_;
    std::unique_ptr<Cache> cache_;
};

// Decoders, usable on their own. They return nothing for data they cannot read.
std::optional<Picture> DecodePicture(const std::vector<std::uint8_t>& bytes);
std::optional<SoundClip> DecodeWav(const std::vector<std::uint8_t>& bytes);
std::optional<SoundClip> DecodeOggVorbis(const std::vector<std::uint8_t>& bytes);
// A layout document (JSON); what is wrong goes to `what`. Lists and objects
// nested deeper than kMaxLayoutNesting are refused before the text is parsed:
// copying or writing out such a value would recurse as deep.
inline constexpr int kMaxLayoutNesting = 256;
std::optional<nlohmann::json> DecodeLayout(const std::vector<std::uint8_t>& bytes,
                                           std::string& what);

}  // namespace rt
