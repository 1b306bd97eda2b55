/*
 * Walks the nested elements of a WebM file's first bytes and stops at the first track list. A
 * separate Reader walks each level (the file, a segment, the track list, one track entry), built
 * on the body that the outer Reader cut out. Next has to come before Body for an element, because
 * Next leaves the position at the body and Body moves it past. The spans view the caller's bytes
 * without copying them.
 */
#include "platform/web/WebmTracks.h"

#include <bit>

namespace rt {

namespace {

constexpr std::uint32_t kHeader = 0x1A45DFA3;
constexpr std::uint32_t kSegment = 0x18538067;
constexpr std::uint32_t kTracks = 0x1654AE6B;
constexpr std::uint32_t kTrackEntry = 0xAE;
constexpr std::uint32_t kTrackType = 0x83;
constexpr std::uint32_t kDefaultDuration = 0x23E383;  // nanoseconds a frame
constexpr std::uint32_t kCluster = 0x1F43B675;
constexpr std::uint64_t kUnknownSize = ~std::uint64_t(0);

// Reads the elements of one level of the file, front to back.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ >= bytes_.size(); }

    // The next element's id and size (kUnknownSize when it states none).
    bool Next(std::uint32_t& id, std::uint64_t& size) {
        std::uint64_t raw = 0;
        int length = 0;
        if (!Number(raw, length, 4)) return false;
        id = std::uint32_t(raw);
        if (!Number(raw, length, 8)) return false;
        // A size carries 7 value bits a byte, and all of them set means unknown. 0x9F has length
        // 1, so `all` is 127 and the size 31; 0xFF gives 127 and so kUnknownSize.
        const std::uint64_t all = (std::uint64_t(1) << (7 * length)) - 1;
        const std::uint64_t value = raw & all;
        size = value == all ? kUnknownSize : value;
        return true;
    }
    // The body of an element of `size` bytes (as much of it as is here).
    std::span<const std::uint8_t> Body(std::uint64_t size) {
        const std::size_t left = bytes_.size() - at_;
        // Comparing before the cast keeps a huge stated size from being cut down to a small one
        // where size_t is narrower.
        const std::size_t n = size == kUnknownSize || size > left ? left : std::size_t(size);
        auto body = bytes_.subspan(at_, n);
        at_ += n;
        return body;
    }

  private:
    // A number of at most `longest` bytes whose first byte gives its length;
    // the length marker is kept (it is taken off sizes by the caller).
    bool Number(std::uint64_t& value, int& length, int longest) {
        if (atEnd()) return false;
        const std::uint8_t first = bytes_[at_];
        // The leading zero bits give the length: 0x1A is 00011010, three zeros, so 4 bytes. A zero
        // byte gives 9, which is over either limit passed in.
        length = std::countl_zero(first) + 1;
        if (length > longest || at_ + std::size_t(length) > bytes_.size()) return false;
        value = 0;
        for (int i = 0; i < length; ++i) value = value << 8 | bytes_[at_ + std::size_t(i)];
        at_ += std::size_t(length);
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::uint64_t Unsigned(std::span<const std::uint8_t> body) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < body.size() && i < 8; ++i) value = value << 8 | body[i];
    return value;
}

void ReadTrack(std::span<const std::uint8_t> entry, WebmTracks& tracks) {
    Reader reader(entry);
    std::uint64_t type = 0, frameNanoseconds = 0;
    std::uint32_t id;
    std::uint64_t size;
    // The type and the duration may come in either order, so nothing is decided until the entry is
    // read through.
    while (reader.Next(id, size)) {
        const auto body = reader.Body(size);
        if (id == kTrackType) type = Unsigned(body);
        if (id == kDefaultDuration) frameNanoseconds = Unsigned(body);
    }
    if (type == 2) tracks.hasSound = true;
    if (type != 1 || tracks.hasPictures) return;
    tracks.hasPictures = true;
    // A frame of 40000000 nanoseconds gives a rate of 25.
    if (frameNanoseconds > 0) tracks.frameRate = 1e9 / double(frameNanoseconds);
}

}  // namespace

std::optional<WebmTracks> ReadWebmTracks(std::span<const std::uint8_t> head) {
    Reader file(head);
    // Shared by the three nested loops, so each level must be done with its id and size before the
    // inner loop overwrites them.
    std::uint32_t id;
    std::uint64_t size;
    if (!file.Next(id, size) || id != kHeader) return std::nullopt;
    file.Body(size);
    while (file.Next(id, size)) {
        if (id != kSegment) {
            file.Body(size);
            continue;
        }
        Reader segment(file.Body(size));
        while (segment.Next(id, size)) {
            if (id == kCluster) return std::nullopt;
            const auto body = segment.Body(size);
            if (id != kTracks) continue;
            WebmTracks tracks;
            Reader list(body);
            while (list.Next(id, size)) {
                const auto entry = list.Body(size);
                if (id == kTrackEntry) ReadTrack(entry, tracks);
            }
            return tracks;
        }
    }
    return std::nullopt;
}

}  // namespace rt
