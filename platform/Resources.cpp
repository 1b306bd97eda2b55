#include "platform/Resources.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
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
#include <type_traits>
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
// Nor more pixels than this in all (a 4096 x 4096 square, over eight times a
// full-screen background): the library's buffers for a 16-bit picture of
// 16384 x 16384 would take 2 GB before its damaged data is even read.
constexpr std::int64_t kMaxPicturePixels = 4096 * 4096;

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

namespace {

bool IsPng(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

// Whether a PNG file is whole chunks up to its end chunk: the picture
// library takes a chunk's length as it is and makes room for it (gigabytes
// for a damaged length) before it finds the file too short.
bool PngChunksFit(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t at = 8; size - at >= 12;) {
        const std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                                   std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > size - at - 12) return false;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}

bool IsJpeg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Whether the Huffman tables of a JPEG file are ones the picture library
// can use safely: it takes a table's counts as they are and writes past its
// room for 256 codes otherwise, and a scan that uses a table no segment
// defined has it read from memory never written. The segments are walked as
// the library finds them: a marker is 0xFF (repeated or not) and a byte,
// bytes before it are passed over, and a scan's coded data runs to the next
// marker that is not a restart.
bool JpegTablesSound(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    auto byte = [&](std::size_t i) { return i < size ? bytes[i] : std::uint8_t(0); };
    unsigned defined[2] = {0, 0};  // the DC and the AC tables defined so far, one bit each
    bool progressive = false;
    std::size_t at = 2;  // after the start of image
    while (at < size) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < size && bytes[at] == 0xFF) ++at;
        if (at >= size) break;
        const std::uint8_t marker = bytes[at++];
        if (marker == 0xD9) break;  // end of image
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 ||
            (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const std::size_t length = std::size_t(byte(at)) << 8 | byte(at + 1);
        if (length < 2) return true;  // the library stops here
        const std::size_t end = std::min(size, at + length);
        if (marker == 0xC2) progressive = true;
        if (marker == 0xC4) {
            // As the library does, a table that starts inside the segment is
            // read whole, even past its end.
            for (std::size_t table = at + 2; table < end;) {
                const unsigned kind = byte(table) >> 4, id = byte(table) & 15;
                if (kind > 1 || id > 3) return false;
                std::size_t codes = 0;
                for (std::size_t i = table + 1; i <= table + 16; ++i) codes += byte(i);
                if (codes > 256) return false;
                defined[kind] |= 1u << id;
                table += 17 + codes;
            }
        }
        if (marker == 0xDA) {
            // The tables each component of the scan decodes with: a
            // progressive scan of DC values only on its first pass, one of
            // AC values always, any other scan both.
            const std::size_t components = byte(at + 2);
            if (length != 6 + 2 * components) return false;
            const std::size_t spectrum = at + 3 + 2 * components;
            const bool dc = !progressive || (byte(spectrum) == 0 && byte(spectrum + 2) >> 4 == 0);
            const bool ac = !progressive || byte(spectrum) > 0;
            for (std::size_t i = 0; i < components; ++i) {
                const std::uint8_t tables = byte(at + 4 + 2 * i);
                if ((dc && !(defined[0] >> (tables >> 4) & 1)) ||
                    (ac && !(defined[1] >> (tables & 15) & 1)))
                    return false;
            }
        }
        at = end;
        if (marker == 0xDA) {  // the coded data of a scan
            while (at + 1 < size &&
                   !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && bytes[at + 1] != 0xFF &&
                     !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)))
                ++at;
        }
    }
    return true;
}

}  // namespace

std::optional<Picture> DecodePicture(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
    // Only the two formats of the content reach the library: a PNG of whole
    // chunks, a JPEG with tables it can use.
    if (!(IsPng(bytes) && PngChunksFit(bytes)) && !(IsJpeg(bytes) && JpegTablesSound(bytes)))
        return std::nullopt;
    const int length = int(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return std::nullopt;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        std::int64_t(width) * height > kMaxPicturePixels)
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

namespace {

// ---- Ogg Vorbis headers ----------------------------------------------------
//
// The Vorbis library trusts the lengths and counts in a file's headers: a
// comment length that reads as a negative number moves its allocation
// offset backwards, and a damaged codebook can ask for gigabytes or take
// seconds to be turned down. So the three header packets are read here
// first, by the rules of the format, and the file goes to the library only
// when every length lies inside its packet and everything the library will
// build from the headers fits in a bounded amount of memory, which is then
// the arena it decodes in.

// A packet: the bytes of its segments, joined across pages.
using Packet = std::vector<std::uint8_t>;

constexpr std::uint8_t kOggContinued = 1, kOggFirst = 2, kOggLast = 4;

// Headers of real files need about 200 KB; this leaves room for any encoder
// while a damaged file is turned down at once.
constexpr std::uint64_t kMaxVorbisArena = 4 << 20;
// A decoded clip longer than this (about 12 minutes of 48 kHz stereo) is no
// sound of this app but a damaged file whose tiny packets each claim a block.
constexpr std::size_t kMaxSoundSamples = std::size_t(1) << 26;

// The library's own records, rounded up: a codebook holds a 2 KB lookup
// table, a floor 1.6 KB; the decoder state is counted twice as the library
// checks for it before it copies itself into the arena.
constexpr std::uint64_t kCodebookRecord = 2304, kFloorRecord = 1792, kResidueRecord = 64,
                        kMappingRecord = 64, kDecoderRecord = 4096;

// The Vorbis bit packing: least significant bit first. Reading past the end
// of the packet fails (and gives 0) instead of going on with zeros.
class PacketBits {
  public:
    explicit PacketBits(const Packet& packet, std::size_t fromByte)
        : packet_(packet), bit_(std::uint64_t(fromByte) * 8) {}

    std::uint32_t Read(int count) {
        if (!ok_ || left() < std::uint64_t(count)) {
            ok_ = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++bit_)
            value |= std::uint32_t(packet_[bit_ / 8] >> (bit_ % 8) & 1) << i;
        return value;
    }
    // Moves over `count` bits at once.
    bool Skip(std::uint64_t count) {
        if (!ok_ || left() < count) return ok_ = false;
        bit_ += count;
        return true;
    }
    bool ok() const { return ok_; }

  private:
    std::uint64_t left() const { return std::uint64_t(packet_.size()) * 8 - bit_; }
    const Packet& packet_;
    std::uint64_t bit_;
    bool ok_ = true;
};

// The number of bits needed to write `n`.
int BitWidth(std::uint32_t n) {
    int bits = 0;
    for (; n; n >>= 1) ++bits;
    return bits;
}

// How many values a lookup of type 1 has, counted as the library counts
// them (in float, so that both read the same bits); nothing where it finds
// no count, or where its count would leave the int range, which no real
// codebook comes near.
std::optional<std::uint32_t> Lookup1Values(int entries, int dimensions) {
    constexpr double kBeyondInt = 2147483648.0;
    const float exponent = float(std::log(double(float(entries)))) / float(dimensions);
    const double root = std::floor(std::exp(double(exponent)));
    if (!(root >= 0 && root < kBeyondInt)) return std::nullopt;
    int r = int(root);
    const double next = std::pow(double(float(r) + 1.0f), dimensions);
    if (next >= kBeyondInt) return std::nullopt;
    if (int(std::floor(next)) <= entries) ++r;
    const double above = std::pow(double(float(r) + 1.0f), dimensions);
    const double at = std::pow(double(float(r)), dimensions);
    if (above <= entries || at >= kBeyondInt || int(std::floor(at)) > entries) return std::nullopt;
    return std::uint32_t(r);
}

// The first three packets of an Ogg stream, gathered the way the library
// reads them: the identification packet alone on the first page, the
// comment packet from the start of the second page, the setup packet right
// after it; a packet runs on across pages marked as continued.
std::optional<std::array<Packet, 3>> VorbisHeaderPackets(const std::vector<std::uint8_t>& bytes) {
    std::size_t next = 0;  // where the next page starts
    std::size_t segmentsAt = 0, segmentCount = 0, segment = 0, dataAt = 0;
    // Opens the page at `next`; its continued flag must be as asked.
    auto openPage = [&](bool continued) {
        const std::size_t size = bytes.size();
        if (size - next < 27 || std::memcmp(&bytes[next], "OggS", 4) != 0 || bytes[next + 4] != 0)
            return false;
        const std::uint8_t flags = bytes[next + 5];
        if (bool(flags & kOggContinued) != continued || (next > 0 && (flags & kOggFirst)))
            return false;
        segmentCount = bytes[next + 26];
        segmentsAt = next + 27;
        if (segmentCount == 0 || size - segmentsAt < segmentCount) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segmentCount; ++i) body += bytes[segmentsAt + i];
        dataAt = segmentsAt + segmentCount;
        if (size - dataAt < body) return false;
        next = dataAt + body;
        segment = 0;
        return true;
    };

    std::array<Packet, 3> packets;
    if (!openPage(false)) return std::nullopt;
    const std::uint8_t firstFlags = bytes[5];
    if (!(firstFlags & kOggFirst) || (firstFlags & kOggLast) || segmentCount != 1 ||
        bytes[segmentsAt] != 30)
        return std::nullopt;
    packets[0].assign(bytes.begin() + std::ptrdiff_t(dataAt),
                      bytes.begin() + std::ptrdiff_t(dataAt + 30));
    segment = 1;
    for (std::size_t p = 1; p < 3; ++p) {
        // A packet begins on a fresh page when the last one is used up.
        if (segment == segmentCount && !openPage(false)) return std::nullopt;
        while (true) {
            const std::size_t length = bytes[segmentsAt + segment++];
            packets[p].insert(packets[p].end(), bytes.begin() + std::ptrdiff_t(dataAt),
                              bytes.begin() + std::ptrdiff_t(dataAt + length));
            dataAt += length;
            if (length < 255) break;
            if (segment == segmentCount && !openPage(true)) return std::nullopt;
        }
    }
    return packets;
}

bool IsVorbisHeader(const Packet& packet, std::uint8_t type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(&packet[1], "vorbis", 6) == 0;
}

// What the library will hold for the stream: its allocations from the
// headers, each rounded up to 8 bytes as it rounds them, and its scratch
// space for decoding. Nothing when a header breaks the format or would
// need more than kMaxVorbisArena.
class VorbisMemory {
  public:
    std::optional<std::size_t> Of(const std::array<Packet, 3>& packets) {
        if (!Identification(packets[0]) || !Comments(packets[1]) || !Setup(packets[2]))
            return std::nullopt;
        for (int i = 0; i < channels_; ++i)
            Take(4 * blocksize_[1]), Take(2 * blocksize_[1]), Take(2 * longestFloor_);
        for (std::uint64_t n : blocksize_)
            Take(2 * n), Take(2 * n), Take(n), Take(2 * n), Take(n / 4);
        // Decoding scratch: an inverse transform's half block, or a channel's
        // partition classes, whichever is larger, with room to spare.
        const std::uint64_t scratch = std::max<std::uint64_t>(
            2 * blocksize_[1], std::uint64_t(channels_) * (8 + 4 * blocksize_[1]));
        const std::uint64_t total = setup_ + maxTemporary_ + 2 * kDecoderRecord + 2 * scratch;
        if (total > kMaxVorbisArena) return std::nullopt;
        return std::size_t(total);
    }

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }

  private:
    void Take(std::uint64_t bytes) { setup_ += (bytes + 7) & ~std::uint64_t(7); }
    void Temporary(std::uint64_t bytes) { maxTemporary_ = std::max(maxTemporary_, bytes); }
    bool WithinLimit() const { return setup_ + maxTemporary_ <= kMaxVorbisArena; }

    bool Identification(const Packet& p) {
        if (p.size() != 30 || !IsVorbisHeader(p, 1) || U32(&p[7]) != 0) return false;
        channels_ = p[11];
        const std::uint32_t rate = U32(&p[12]);
        const int small = p[28] & 15, large = p[28] >> 4;
        if (channels_ < 1 || channels_ > 2 || rate < 8000 || rate > 192000 || small < 6 ||
            large > 13 || small > large || !(p[29] & 1))
            return false;
        sampleRate_ = int(rate);
        blocksize_[0] = std::uint64_t(1) << small;
        blocksize_[1] = std::uint64_t(1) << large;
        return true;
    }

    // The vendor text and the comments: every length inside the packet.
    bool Comments(const Packet& p) {
        if (!IsVorbisHeader(p, 3)) return false;
        std::size_t at = 7;
        auto text = [&] {
            if (p.size() - at < 4) return false;
            const std::uint32_t length = U32(&p[at]);
            at += 4;
            if (length > p.size() - at) return false;
            at += length;
            Take(std::uint64_t(length) + 1);
            return true;
        };
        if (!text() || p.size() - at < 4) return false;
        const std::uint32_t count = U32(&p[at]);
        at += 4;
        if (count > (p.size() - at) / 4) return false;
        if (count > 0) Take(8 * std::uint64_t(count));
        for (std::uint32_t i = 0; i < count; ++i)
            if (!text()) return false;
        return at < p.size() && (p[at] & 1);
    }

    bool Setup(const Packet& p) {
        if (!IsVorbisHeader(p, 5)) return false;
        PacketBits bits(p, 7);
        const std::uint32_t codebooks = bits.Read(8) + 1;
        Take(codebooks * kCodebookRecord);
        for (std::uint32_t i = 0; i < codebooks; ++i)
            if (!Codebook(bits)) return false;
        const std::uint32_t transforms = bits.Read(6) + 1;
        for (std::uint32_t i = 0; i < transforms; ++i)
            if (bits.Read(16) != 0) return false;
        return Floors(bits) && Residues(bits) && Mappings(bits) && Modes(bits) &&
               bits.Read(1) == 1 && bits.ok();
    }

    bool Codebook(PacketBits& bits) {
        if (bits.Read(24) != 0x564342) return false;
        const std::uint32_t dimensions = bits.Read(16), entries = bits.Read(24);
        const bool ordered = bits.Read(1);
        bool sparse = !ordered && bits.Read(1);
        if (!bits.ok() || (dimensions == 0 && entries != 0)) return false;
        // Codes of 31 or 32 bits are refused: the library cannot hold the
        // latter and shifts a signed 1 past its range for the former; no
        // real codebook has them.
        constexpr std::uint32_t kLongestCode = 30;
        std::uint64_t used = 0;  // entries with a code
        if (ordered) {
            std::uint32_t entry = 0, length = bits.Read(5) + 1;
            for (; entry < entries && bits.ok(); ++length) {
                const std::uint32_t run = bits.Read(BitWidth(entries - entry));
                if (length >= 32 || run > entries - entry || (run > 0 && length > kLongestCode))
                    return false;
                entry += run;
            }
            used = entries;
        } else {
            for (std::uint32_t j = 0; j < entries && bits.ok(); ++j) {
                if (sparse && !bits.Read(1)) continue;
                if (bits.Read(5) + 1 > kLongestCode) return false;
                ++used;
            }
        }
        if (!bits.ok()) return false;
        // The library keeps a mostly filled sparse book as a full one.
        std::uint64_t temporary = sparse ? entries : 0;
        if (sparse && used >= entries >> 2) sparse = false;
        const std::uint64_t sorted = sparse ? used : entries;
        if (sparse) {
            Take(sorted);
            temporary += 8 * sorted;
        } else {
            Take(entries);
            Take(4 * std::uint64_t(entries));
        }
        if (sorted) Take(4 * (sorted + 1)), Take(4 * (sorted + 1));
        if (!WithinLimit()) return false;

        const std::uint32_t lookup = bits.Read(4);
        if (lookup > 2) return false;
        if (lookup > 0) {
            bits.Skip(64);
            const std::uint32_t valueBits = bits.Read(4) + 1;
            bits.Read(1);
            std::uint64_t values = std::uint64_t(entries) * dimensions;
            if (lookup == 1) {
                const std::optional<std::uint32_t> count =
                    Lookup1Values(int(entries), int(dimensions));
                if (!count) return false;
                values = *count;
            }
            // Checked before the product below can grow past any limit.
            if (values == 0 || values > kMaxVorbisArena || !bits.Skip(values * valueBits))
                return false;
            temporary += 2 * values;
            Take(4 * (lookup == 1 ? sorted * dimensions : values));
        }
        Temporary(temporary);
        entries_.push_back(entries);
        dimensions_.push_back(dimensions);
        return bits.ok() && WithinLimit();
    }

    bool Floors(PacketBits& bits) {
        const std::uint32_t count = bits.Read(6) + 1;
        floors_ = count;
        Take(count * kFloorRecord);
        const std::uint32_t books = std::uint32_t(entries_.size());
        for (std::uint32_t i = 0; i < count; ++i) {
            if (bits.Read(16) != 1) return false;  // floor 0 is not supported by the library
            const std::uint32_t partitions = bits.Read(5);
            std::uint32_t classOf[32] = {}, classDimensions[16] = {};
            int classes = 0;
            for (std::uint32_t j = 0; j < partitions; ++j) {
                classOf[j] = bits.Read(4);
                classes = std::max(classes, int(classOf[j]) + 1);
            }
            for (int j = 0; j < classes; ++j) {
                classDimensions[j] = bits.Read(3) + 1;
                const std::uint32_t subclasses = bits.Read(2);
                if (subclasses && bits.Read(8) >= books) return false;
                for (std::uint32_t k = 0; k < 1u << subclasses; ++k)
                    if (bits.Read(8) > books) return false;  // 0 is "no book"
            }
            bits.Read(2);
            const int rangeBits = int(bits.Read(4));
            std::uint64_t values = 2;
            for (std::uint32_t j = 0; j < partitions; ++j) {
                values += classDimensions[classOf[j]];
                bits.Skip(std::uint64_t(rangeBits) * classDimensions[classOf[j]]);
            }
            longestFloor_ = std::max(longestFloor_, values);
            if (!bits.ok()) return false;
        }
        return true;
    }

    bool Residues(PacketBits& bits) {
        const std::uint32_t count = bits.Read(6) + 1;
        residues_ = count;
        Take(count * kResidueRecord);
        const std::uint32_t books = std::uint32_t(entries_.size());
        for (std::uint32_t i = 0; i < count; ++i) {
            if (bits.Read(16) > 2) return false;
            const std::uint32_t begin = bits.Read(24), end = bits.Read(24);
            bits.Read(24);
            const std::uint32_t classifications = bits.Read(6) + 1, book = bits.Read(8);
            if (end < begin || book >= books) return false;
            std::uint32_t cascade[64];
            for (std::uint32_t j = 0; j < classifications; ++j) {
                cascade[j] = bits.Read(3);
                if (bits.Read(1)) cascade[j] |= bits.Read(5) << 3;
            }
            Take(16 * std::uint64_t(classifications));
            for (std::uint32_t j = 0; j < classifications; ++j)
                for (int k = 0; k < 8; ++k)
                    if ((cascade[j] >> k & 1) && bits.Read(8) >= books) return false;
            // One class list per entry of the classifying book.
            const std::uint64_t classEntries = entries_[book];
            Take(8 * classEntries);
            setup_ += classEntries * ((std::uint64_t(dimensions_[book]) + 7) & ~std::uint64_t(7));
            if (!bits.ok() || !WithinLimit()) return false;
        }
        return true;
    }

    bool Mappings(PacketBits& bits) {
        const std::uint32_t count = bits.Read(6) + 1;
        mappings_ = count;
        Take(count * kMappingRecord);
        const std::uint32_t channels = std::uint32_t(channels_);
        const int channelBits = BitWidth(channels - 1);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (bits.Read(16) != 0) return false;
            Take(3 * std::uint64_t(channels));
            const std::uint32_t submaps = bits.Read(1) ? bits.Read(4) + 1 : 1;
            if (bits.Read(1)) {
                const std::uint32_t steps = bits.Read(8) + 1;
                if (steps > channels) return false;
                for (std::uint32_t k = 0; k < steps; ++k) {
                    const std::uint32_t magnitude = bits.Read(channelBits),
                                        angle = bits.Read(channelBits);
                    if (magnitude >= channels || angle >= channels || magnitude == angle)
                        return false;
                }
            }
            if (bits.Read(2) != 0) return false;
            if (submaps > 1)
                for (std::uint32_t j = 0; j < channels; ++j)
                    if (bits.Read(4) >= submaps) return false;
            for (std::uint32_t j = 0; j < submaps; ++j) {
                bits.Read(8);
                if (bits.Read(8) >= floors_ || bits.Read(8) >= residues_) return false;
            }
            if (!bits.ok()) return false;
        }
        return true;
    }

    bool Modes(PacketBits& bits) {
        const std::uint32_t count = bits.Read(6) + 1;
        for (std::uint32_t i = 0; i < count; ++i) {
            bits.Read(1);
            if (bits.Read(16) != 0 || bits.Read(16) != 0 || bits.Read(8) >= mappings_) return false;
        }
        return bits.ok();
    }

    int channels_ = 0;
    int sampleRate_ = 0;
    std::uint64_t blocksize_[2] = {0, 0};
    std::vector<std::uint32_t> entries_, dimensions_;  // of each codebook
    std::uint32_t floors_ = 0, residues_ = 0, mappings_ = 0;
    std::uint64_t longestFloor_ = 0;
    std::uint64_t setup_ = 0;         // the library's lasting allocations
    std::uint64_t maxTemporary_ = 0;  // the most it holds for a while at once
};

}  // namespace

std::optional<SoundClip> DecodeOggVorbis(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
    auto packets = VorbisHeaderPackets(bytes);
    if (!packets) return std::nullopt;
    VorbisMemory memory;
    const std::optional<std::size_t> arenaSize = memory.Of(*packets);
    if (!arenaSize) return std::nullopt;
    // The decoder works in an arena of ours rather than on the heap: some of
    // its error paths for damaged files lose what they allocated.
    std::unique_ptr<char[]> arena(new char[*arenaSize]);
    stb_vorbis_alloc alloc{arena.get(), int(*arenaSize)};
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, &alloc);
    if (!vorbis) return std::nullopt;
    SoundClip clip;
    clip.channels = memory.channels();
    clip.sampleRate = memory.sampleRate();
    std::vector<float> block(4096 * std::size_t(clip.channels));
    bool tooLong = false;
    while (!tooLong) {
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, clip.channels, block.data(),
                                                              int(block.size()));
        if (frames <= 0) break;
        const std::size_t count = std::size_t(frames) * std::size_t(clip.channels);
        tooLong = clip.samples.size() + count > kMaxSoundSamples;
        if (!tooLong)
            std::transform(block.begin(), block.begin() + std::ptrdiff_t(count),
                           std::back_inserter(clip.samples), Clamped);
    }
    stb_vorbis_close(vorbis);
    if (tooLong) return std::nullopt;
    return clip;
}

std::optional<nlohmann::json> DecodeLayout(const std::vector<std::uint8_t>& bytes,
                                           std::string& what) {
    // One pass over the text: brackets count outside strings only.
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::uint8_t c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxLayoutNesting) {
                what = "lists and objects nested more than " + std::to_string(kMaxLayoutNesting) +
                       " deep";
                return std::nullopt;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    try {
        return nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        what = e.what();
        return std::nullopt;
    }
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
    std::string overlay;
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
    if constexpr (std::is_same_v<T, SoundClip>)
        if (asset) asset->path = std::string(path);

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

void ResourceStore::SetOverlay(std::string folder) {
    std::lock_guard lock(cache_->state.mutex);
    cache_->state.overlay = std::move(folder);
}

std::string ResourceStore::overlay() const {
    std::lock_guard lock(cache_->state.mutex);
    return cache_->state.overlay;
}

std::string ResourceStore::Overlaid(std::string_view path,
                                    const std::vector<std::string>& extensions) const {
    const std::string folder = overlay();
    if (folder.empty() || !IsPlainStorePath(path, false)) return std::string(path);
    std::string overlaid = folder + "/" + std::string(path);
    for (const auto& extension : extensions) {
        std::error_code error;
        if (fs::is_regular_file(root_ / (overlaid + extension), error)) return overlaid;
    }
    return std::string(path);
}

Asset<Picture> ResourceStore::PictureAt(std::string_view path, Log* report) {
    return LoadCached(*this, cache_->state, cache_->pictures, Overlaid(path, kPictureExtensions),
                      kPictureExtensions, DecodeFile([](const ByteString& bytes, std::string&) {
                          return DecodePicture(bytes);
                      }),
                      report);
}

Asset<SoundClip> ResourceStore::SoundAt(std::string_view path, Log* report) {
    return LoadCached(*this, cache_->state, cache_->sounds, Overlaid(path, kSoundExtensions),
                      kSoundExtensions, DecodeFile([](const ByteString& bytes, std::string&) {
                          // Decided by content, so a misnamed file still plays.
                          bool wav = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
                          return wav ? DecodeWav(bytes) : DecodeOggVorbis(bytes);
                      }),
                      report);
}

Asset<TextAsset> ResourceStore::TextAt(std::string_view path, Log* report) {
    return LoadCached(*this, cache_->state, cache_->texts, Overlaid(path, kTextExtensions),
                      kTextExtensions, DecodeFile([](const ByteString& bytes, std::string&) {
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
        *this, cache_->state, cache_->videos, Overlaid(path, kVideoExtensions), kVideoExtensions,
        [](const fs::path& file, std::string&) {
            return std::optional<VideoClip>(VideoClip{{}, file});
        },
        report);
}

Asset<Template> ResourceStore::TemplateAt(std::string_view path, Log* report) {
    return LoadCached(
        *this, cache_->state, cache_->templates, Overlaid(path, kTemplateExtensions),
        kTemplateExtensions,
        DecodeFile([path](const ByteString& bytes, std::string& what) -> std::optional<Template> {
            auto document = DecodeLayout(bytes, what);
            if (!document) return std::nullopt;
            return Template{{}, std::string(path), std::move(*document)};
        }),
        report);
}

Asset<Model> ResourceStore::ModelAt(std::string_view path, Log* report) {
    return LoadCached(
        *this, cache_->state, cache_->models, Overlaid(path, kModelExtensions), kModelExtensions,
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

Asset<Picture> ResourceStore::LoadPictureUnkept(std::string_view path) {
    if (Asset<Picture> picture = PictureAt(path, nullptr)) return picture;
    return PictureAt(path, &log_);  // reports a failure; nothing to keep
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
    std::vector<std::string> paths = FolderAssets(root_, folder, ExtensionsOf(kind));
    const std::string over = overlay();
    if (over.empty() || !IsPlainStorePath(folder, false)) return paths;
    // The overlay's own assets of the folder, under the folder's paths.
    const std::size_t prefix = over.size() + 1;
    for (const std::string& path :
         FolderAssets(root_, over + "/" + std::string(folder), ExtensionsOf(kind)))
        paths.push_back(path.substr(prefix));
    // In the order of the file names, as a folder of its own lists them.
    std::sort(paths.begin(), paths.end(),
              [](const std::string& a, const std::string& b) { return a + "." < b + "."; });
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::vector<std::string> ResourceStore::ListSubfolders(std::string_view folder) const {
    if (!IsPlainStorePath(folder, true)) return {};
    const fs::path directory = folder.empty() ? root_ : root_ / std::string(folder);
    std::error_code error;
    if (!fs::is_directory(directory, error) || !ConfinedTo(directory, root_)) return {};
    std::vector<std::string> names;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && ConfinedTo(it->path(), root_))
            names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
