#pragma once
// The asset store: pictures, sounds, texts, videos, layout templates and 3D
// models,
// addressed by slash paths without extension relative to the content root
// ("Images/Search/Letter_01"). Loaded assets are cached and owned by the
// store for its whole life; callers keep plain pointers. Paths are confined
// to the content root: "..", an absolute path, or a link that leads outside
// loads nothing.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    const Picture* LoadPicture(std::string_view path);
    const SoundClip* LoadSound(std::string_view path);
    const TextAsset* LoadText(std::string_view path);
    const VideoClip* LoadVideo(std::string_view path);
    const Template* LoadTemplate(std::string_view path);
    // A .gltf or .glb model; the files its buffers name must lie inside the root too.
    const Model* LoadModel(std::string_view path);

    // Every asset of one kind directly in `folder`, in name order.
    std::vector<const Picture*> LoadAllPictures(std::string_view folder);
    std::vector<const SoundClip*> LoadAllSounds(std::string_view folder);
    std::vector<const Template*> LoadAllTemplates(std::string_view folder);

    // The file for a store path with one of `extensions`, if it exists inside the root.
    std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                 const std::vector<std::string>& extensions) const;

  private:
    struct Cache;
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
