#include "platform/Resources.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/Model.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace fs = std::filesystem;

namespace rt {

namespace {

const std::vector<std::string> kPictureExtensions = {".png", ".jpg", ".jpeg"};
const std::vector<std::string> kSoundExtensions = {".ogg", ".wav"};
const std::vector<std::string> kTextExtensions = {".txt", ".json", ".md"};
const std::vector<std::string> kVideoExtensions = {".mp4", ".webm", ".ogv", ".mjpeg", ".avi"};
const std::vector<std::string> kTemplateExtensions = {".json"};
const std::vector<std::string> kModelExtensions = {".gltf", ".glb"};

// Pictures larger than this on either side are taken as corrupt rather than
// decoded into gigabytes of pixels.
constexpr int kMaxPictureSide = 16384;

// Splits a store path on "/" and checks that every component is a plain name:
// no empty component (which also rules out a leading "/"), no "." or "..".
bool IsPlainStorePath(std::string_view path, bool allowEmpty) {
    if (path.empty()) return allowEmpty;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t begin = 0;
    while (true) {
        size_t end = path.find('/', begin);
        std::string_view part =
            path.substr(begin, end == std::string_view::npos ? end : end - begin);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        begin = end + 1;
    }
}

// Whether `path` is `root` or lies below it; both are canonical.
bool IsInside(const fs::path& path, const fs::path& root) {
    auto rootEnd = std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first;
    if (rootEnd == root.end()) return true;
    // A root written with a trailing separator ends in an empty component.
    return std::next(rootEnd) == root.end() && rootEnd->empty();
}

// The canonical form of `path` if it exists inside the canonical `root`.
std::optional<fs::path> ConfinedTo(const fs::path& path, const fs::path& root) {
    std::error_code error;
    fs::path canonicalRoot = fs::weakly_canonical(root, error);
    if (error) return std::nullopt;
    fs::path canonical = fs::weakly_canonical(path, error);
    if (error || !IsInside(canonical, canonicalRoot)) return std::nullopt;
    return canonical;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::string Stem(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Little-endian readers over a byte vector; callers check the bounds first.
std::uint32_t U16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t U32(const std::uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}

// Samples are kept within -1..1; a NaN in a float file becomes silence.
float Clamped(float sample) {
    return std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

enum class WavEncoding { Integer, Float };

// One sample of a PCM frame, scaled to -1..1.
float WavSample(const std::uint8_t* p, int bytes, WavEncoding encoding) {
    if (encoding == WavEncoding::Float) {
        float value;
        std::uint32_t raw = U32(p);
        std::memcpy(&value, &raw, sizeof value);
        return Clamped(value);
    }
    switch (bytes) {
        case 1:
            return (float(p[0]) - 128.0f) / 128.0f;
        case 2:
            return float(std::int16_t(U16(p))) / 32768.0f;
        case 3: {
            std::int32_t value = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                              std::uint32_t(p[2]) << 24) /
                                 256;
            return float(value) / 8388608.0f;
        }
        default:
            return float(double(std::int32_t(U32(p))) / 2147483648.0);
    }
}

}  // namespace

std::optional<Picture> DecodePicture(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
    const int length = int(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return std::nullopt;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return std::nullopt;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return picture;
}

std::optional<SoundClip> DecodeWav(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    const std::uint8_t* data = bytes.data();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;

    // Walk the chunks; only "fmt " and "data" matter, the rest is skipped.
    const std::uint8_t* format = nullptr;
    std::size_t formatSize = 0;
    const std::uint8_t* samples = nullptr;
    std::size_t samplesSize = 0;
    std::size_t at = 12;
    while (at + 8 <= size && !(format && samples)) {
        const std::uint8_t* chunk = data + at;
        const std::size_t chunkSize = U32(chunk + 4);
        if (chunkSize > size - at - 8) return std::nullopt;  // truncated
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = chunk + 8;
            formatSize = chunkSize;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            samplesSize = chunkSize;
        }
        at += 8 + chunkSize + (chunkSize & 1);
    }
    if (!format || !samples || formatSize < 16) return std::nullopt;

    std::uint32_t tag = U16(format);
    const int channels = int(U16(format + 2));
    const std::uint32_t sampleRate = U32(format + 4);
    const int bits = int(U16(format + 14));
    constexpr std::uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
    if (tag == kExtensible) {
        // The sub-format's first two bytes are the plain format tag.
        if (formatSize < 40) return std::nullopt;
        tag = U16(format + 24);
    }
    if (channels < 1 || channels > 2 || sampleRate < 1 || sampleRate > 768000) return std::nullopt;
    WavEncoding encoding;
    if (tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        encoding = WavEncoding::Integer;
    else if (tag == kFloat && bits == 32)
        encoding = WavEncoding::Float;
    else
        return std::nullopt;

    const int sampleBytes = bits / 8;
    const std::size_t frameBytes = std::size_t(sampleBytes) * std::size_t(channels);
    const std::size_t frames = samplesSize / frameBytes;  // a partial last frame is dropped
    SoundClip clip;
    clip.channels = channels;
    clip.sampleRate = int(sampleRate);
    clip.samples.resize(frames * std::size_t(channels));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = WavSample(samples + i * std::size_t(sampleBytes), sampleBytes, encoding);
    return clip;
}

std::optional<SoundClip> DecodeOggVorbis(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
    // The decoder works in an arena of ours rather than on the heap: some of
    // its error paths for damaged files lose what they allocated. The arena
    // grows until the file's setup fits.
    constexpr std::size_t kFirstArena = 256 * 1024, kLastArena = 64 * 1024 * 1024;
    std::vector<char> arena(kFirstArena);
    stb_vorbis* vorbis = nullptr;
    while (true) {
        stb_vorbis_alloc alloc{arena.data(), int(arena.size())};
        int error = 0;
        vorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, &alloc);
        if (vorbis || error != VORBIS_outofmem || arena.size() >= kLastArena) break;
        arena.resize(arena.size() * 4);
    }
    if (!vorbis) return std::nullopt;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate < 1 ||
        info.sample_rate > INT_MAX) {
        stb_vorbis_close(vorbis);
        return std::nullopt;
    }
    SoundClip clip;
    clip.channels = info.channels;
    clip.sampleRate = int(info.sample_rate);
    std::vector<float> block(4096 * std::size_t(info.channels));
    while (true) {
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, block.data(),
                                                              int(block.size()));
        if (frames <= 0) break;
        auto end = block.begin() + std::ptrdiff_t(frames) * info.channels;
        std::transform(block.begin(), end, std::back_inserter(clip.samples), Clamped);
    }
    stb_vorbis_close(vorbis);
    return clip;
}

// One cache a kind. An entry holds its asset while the scene that last
// loaded it is current, and otherwise only watches it: it is found again as
// long as someone else holds it. A failed entry is a file that exists but
// could not be decoded: it is reported once and not read again. An entry
// being decoded belongs to the thread decoding it until it is filled in.
template <class T>
struct CacheEntry {
    std::shared_ptr<const T> held;
    std::weak_ptr<const T> watched;
    unsigned scene = 0;
    bool failed = false;
    bool decoding = false;
    std::string error;  // a failure not reported yet
};
template <class T>
using CacheOf = std::map<std::string, CacheEntry<T>, std::less<>>;

namespace {

// What every kind's cache shares: the lock, the signal that a decode has
// finished, and the current scene generation.
struct CacheState {
    std::mutex mutex;
    std::condition_variable decoded;
    unsigned scene = 0;
};

}  // namespace

struct ResourceStore::Cache {
    CacheState state;
    CacheOf<Picture> pictures;
    CacheOf<SoundClip> sounds;
    CacheOf<TextAsset> texts;
    CacheOf<VideoClip> videos;
    CacheOf<Template> templates;
    CacheOf<Model> models;

    template <class F>
    void ForEachKind(F f) {
        f(pictures);
        f(sounds);
        f(texts);
        f(videos);
        f(templates);
        f(models);
    }
};

namespace {

// How a failure names the kind of asset.
template <class T>
const char* KindName() {
    switch (AssetKindOf<T>::value) {
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Text:
            return "text";
        case AssetKind::Video:
            return "video";
        case AssetKind::Template:
            return "template";
        case AssetKind::Model:
            return "model";
    }
    return "asset";
}

// Reads a cached asset or makes it with `make(file)`, which returns nothing
// (after naming the problem in `what`) when the file cannot be used. A
// failure goes to `report`, or waits in the entry for a load that reports.
// A load for the main thread (`report` set) also keeps the asset for the
// current scene; a preload only leaves it where the next load finds it.
template <class T, class Make>
Asset<T> LoadCached(const ResourceStore& store, CacheState& state, CacheOf<T>& cache,
                    std::string_view path, const std::vector<std::string>& extensions, Make make,
                    Log* report) {
    const bool hold = report != nullptr;
    std::unique_lock lock(state.mutex);
    auto found = cache.find(path);
    while (found != cache.end() && found->second.decoding) {
        state.decoded.wait(lock);
        found = cache.find(path);
    }
    if (found != cache.end()) {
        CacheEntry<T>& entry = found->second;
        if (entry.failed) {
            std::string error = hold ? std::exchange(entry.error, {}) : std::string();
            lock.unlock();
            if (!error.empty()) report->Error(error);
            return nullptr;
        }
        Asset<T> alive = entry.held ? entry.held : entry.watched.lock();
        if (alive) {
            if (hold) {
                entry.held = alive;
                entry.scene = state.scene;
            }
            return alive;
        }
    }
    // This thread decodes it; others asking meanwhile wait for the result.
    auto claimed = cache.insert_or_assign(std::string(path), CacheEntry<T>{}).first;
    claimed->second.decoding = true;
    lock.unlock();

    std::string what;
    std::optional<fs::path> file = store.Resolve(path, extensions);
    std::optional<T> asset = file ? make(*file, what) : std::nullopt;
    if (asset) asset->name = Stem(path);

    lock.lock();
    CacheEntry<T>& entry = claimed->second;
    entry.decoding = false;
    entry.scene = state.scene;
    Asset<T> result;
    if (asset) {
        result = std::make_shared<const T>(std::move(*asset));
        if (hold) entry.held = result;
        entry.watched = result;
    } else if (file) {
        entry.failed = true;
        entry.error = "Resources: cannot load " + std::string(KindName<T>()) + " \"" +
                      std::string(path) + "\" (" + file->string() + "): " + what;
    } else {
        cache.erase(claimed);  // no such file: nothing to remember
    }
    std::string error = hold && !asset && file ? std::exchange(entry.error, {}) : std::string();
    lock.unlock();
    state.decoded.notify_all();
    if (!error.empty()) report->Error(error);
    return result;
}

// The decoded bytes an asset takes.
std::size_t Bytes(const Picture& p) {
    return p.pixels.size();
}
std::size_t Bytes(const SoundClip& c) {
    return c.samples.size() * sizeof(float);
}
template <class T>
std::size_t Bytes(const T&) {
    return 0;
}

using ByteString = std::vector<std::uint8_t>;

// Reads a whole file for `decode(bytes, what)`; a failed read, or a failed
// decode that gives no reason of its own, is reported in `what`.
template <class Decode>
auto DecodeFile(Decode decode) {
    return [decode](const fs::path& file, std::string& what) {
        auto bytes = ReadFile(file);
        decltype(decode(*bytes, what)) asset;
        if (!bytes) {
            what = "cannot read the file";
        } else if (asset = decode(*bytes, what); !asset && what.empty()) {
            what = "cannot decode it";
        }
        return asset;
    };
}

}  // namespace

ResourceStore::ResourceStore(fs::path root, Log& log)
    : root_(std::move(root)), log_(log), cache_(std::make_unique<Cache>()) {}

ResourceStore::~ResourceStore() = default;

std::optional<fs::path> ResourceStore::Resolve(std::string_view path,
                                               const std::vector<std::string>& extensions) const {
    if (!IsPlainStorePath(path, false)) return std::nullopt;
    for (const auto& extension : extensions) {
        fs::path file = root_ / (std::string(path) + extension);
        std::error_code error;
        if (!fs::is_regular_file(file, error)) continue;
        if (ConfinedTo(file, root_)) return file;
    }
    return std::nullopt;
}

Asset<Picture> ResourceStore::PictureAt(std::string_view path, Log* report) {
    return LoadCached(
        *this, cache_->state, cache_->pictures, path, kPictureExtensions,
        DecodeFile([](const ByteString& bytes, std::string&) { return DecodePicture(bytes); }),
        report);
}

Asset<SoundClip> ResourceStore::SoundAt(std::string_view path, Log* report) {
    return LoadCached(*this, cache_->state, cache_->sounds, path, kSoundExtensions,
                      DecodeFile([](const ByteString& bytes, std::string&) {
                          // Decided by content, so a misnamed file still plays.
                          bool wav = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
                          return wav ? DecodeWav(bytes) : DecodeOggVorbis(bytes);
                      }),
                      report);
}

Asset<TextAsset> ResourceStore::TextAt(std::string_view path, Log* report) {
    return LoadCached(*this, cache_->state, cache_->texts, path, kTextExtensions,
                      DecodeFile([](const ByteString& bytes, std::string&) {
                          // A UTF-8 byte order mark is not part of the text.
                          std::size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF &&
                                                     bytes[1] == 0xBB && bytes[2] == 0xBF
                                                 ? 3
                                                 : 0;
                          return std::optional<TextAsset>(
                              TextAsset{{}, std::string(bytes.begin() + skip, bytes.end())});
                      }),
                      report);
}

Asset<VideoClip> ResourceStore::VideoAt(std::string_view path, Log* report) {
    return LoadCached(
        *this, cache_->state, cache_->videos, path, kVideoExtensions,
        [](const fs::path& file, std::string&) {
            return std::optional<VideoClip>(VideoClip{{}, file});
        },
        report);
}

Asset<Template> ResourceStore::TemplateAt(std::string_view path, Log* report) {
    return LoadCached(
        *this, cache_->state, cache_->templates, path, kTemplateExtensions,
        DecodeFile([path](const ByteString& bytes, std::string& what) -> std::optional<Template> {
            try {
                return Template{{}, std::string(path), nlohmann::json::parse(bytes)};
            } catch (const nlohmann::json::exception& e) {
                what = e.what();
                return std::nullopt;
            }
        }),
        report);
}

Asset<Model> ResourceStore::ModelAt(std::string_view path, Log* report) {
    return LoadCached(
        *this, cache_->state, cache_->models, path, kModelExtensions,
        [this](const fs::path& file, std::string& what) -> std::optional<Model> {
            auto bytes = ReadFile(file);
            if (!bytes) {
                what = "cannot read the file";
                return std::nullopt;
            }
            // Buffer files are named relative to the model's folder.
            auto readBeside = [&](const std::string& relative) {
                auto beside = ConfinedTo(file.parent_path() / relative, root_);
                return beside ? ReadFile(*beside) : std::nullopt;
            };
            return DecodeModel(*bytes, readBeside, what);
        },
        report);
}

Asset<Picture> ResourceStore::LoadPicture(std::string_view path) {
    return PictureAt(path, &log_);
}
Asset<SoundClip> ResourceStore::LoadSound(std::string_view path) {
    return SoundAt(path, &log_);
}
Asset<TextAsset> ResourceStore::LoadText(std::string_view path) {
    return TextAt(path, &log_);
}
Asset<VideoClip> ResourceStore::LoadVideo(std::string_view path) {
    return VideoAt(path, &log_);
}
Asset<Template> ResourceStore::LoadTemplate(std::string_view path) {
    return TemplateAt(path, &log_);
}
Asset<Model> ResourceStore::LoadModel(std::string_view path) {
    return ModelAt(path, &log_);
}

std::shared_ptr<const void> ResourceStore::Preload(AssetKind kind, std::string_view path) {
    switch (kind) {
        case AssetKind::Picture:
            return PictureAt(path, nullptr);
        case AssetKind::Sound:
            return SoundAt(path, nullptr);
        case AssetKind::Text:
            return TextAt(path, nullptr);
        case AssetKind::Video:
            return VideoAt(path, nullptr);
        case AssetKind::Template:
            return TemplateAt(path, nullptr);
        case AssetKind::Model:
            return ModelAt(path, nullptr);
    }
    return nullptr;
}

namespace {

const std::vector<std::string>& ExtensionsOf(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return kPictureExtensions;
        case AssetKind::Sound:
            return kSoundExtensions;
        case AssetKind::Text:
            return kTextExtensions;
        case AssetKind::Video:
            return kVideoExtensions;
        case AssetKind::Template:
            return kTemplateExtensions;
        case AssetKind::Model:
            return kModelExtensions;
    }
    return kTemplateExtensions;
}

// The store paths of the files with one of `extensions` directly in
// `folder`, in file-name order; a name with several extensions counts once.
std::vector<std::string> FolderAssets(const fs::path& root, std::string_view folder,
                                      const std::vector<std::string>& extensions) {
    if (!IsPlainStorePath(folder, true)) return {};
    fs::path directory = folder.empty() ? root : root / std::string(folder);
    std::error_code error;
    if (!fs::is_directory(directory, error) || !ConfinedTo(directory, root)) return {};
    std::vector<std::string> names;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& file = it->path();
        std::string extension = file.extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            names.push_back(file.filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const auto& name : names) {
        std::string stem = fs::path(name).stem().string();
        if (!seen.insert(stem).second) continue;
        paths.push_back(folder.empty() ? stem : std::string(folder) + "/" + stem);
    }
    return paths;
}

template <class T, class Load>
std::vector<Asset<T>> LoadEach(const std::vector<std::string>& paths, Load load) {
    std::vector<Asset<T>> assets;
    for (const auto& path : paths)
        if (Asset<T> asset = load(path)) assets.push_back(std::move(asset));
    return assets;
}

}  // namespace

std::vector<std::string> ResourceStore::ListFolder(AssetKind kind, std::string_view folder) const {
    return FolderAssets(root_, folder, ExtensionsOf(kind));
}

std::vector<Asset<Picture>> ResourceStore::LoadAllPictures(std::string_view folder) {
    return LoadEach<Picture>(ListFolder(AssetKind::Picture, folder),
                             [this](const std::string& path) { return LoadPicture(path); });
}

std::vector<Asset<SoundClip>> ResourceStore::LoadAllSounds(std::string_view folder) {
    return LoadEach<SoundClip>(ListFolder(AssetKind::Sound, folder),
                               [this](const std::string& path) { return LoadSound(path); });
}

std::vector<Asset<Template>> ResourceStore::LoadAllTemplates(std::string_view folder) {
    return LoadEach<Template>(ListFolder(AssetKind::Template, folder),
                              [this](const std::string& path) { return LoadTemplate(path); });
}

void ResourceStore::BeginScene() {
    std::lock_guard lock(cache_->state.mutex);
    ++cache_->state.scene;
}

std::vector<std::shared_ptr<const void>> ResourceStore::ReleaseEarlierScenes() {
    std::vector<std::shared_ptr<const void>> released;
    std::lock_guard lock(cache_->state.mutex);
    const unsigned current = cache_->state.scene;
    cache_->ForEachKind([current, &released](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            auto& entry = it->second;
            if (entry.decoding || entry.failed) {
                ++it;
                continue;
            }
            if (entry.held && entry.scene < current) {
                // Only the store held it: it goes as the handle goes.
                const bool last = entry.held.use_count() == 1;
                released.push_back(std::move(entry.held));
                entry.held.reset();
                if (last) {
                    it = cache.erase(it);
                    continue;
                }
            }
            it = !entry.held && entry.watched.expired() ? cache.erase(it) : std::next(it);
        }
    });
    return released;
}

std::size_t ResourceStore::heldCount() const {
    std::lock_guard lock(cache_->state.mutex);
    std::size_t count = 0;
    cache_->ForEachKind([&count](const auto& cache) {
        for (const auto& item : cache) count += item.second.held ? 1 : 0;
    });
    return count;
}

std::size_t ResourceStore::heldBytes() const {
    std::lock_guard lock(cache_->state.mutex);
    std::size_t bytes = 0;
    cache_->ForEachKind([&bytes](const auto& cache) {
        for (const auto& item : cache)
            if (item.second.held) bytes += Bytes(*item.second.held);
    });
    return bytes;
}

}  // namespace rt
