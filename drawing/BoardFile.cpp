/*
 * Turns a board's pixels into a compact byte string and back, refusing bytes that do not fit
 * exactly. Encode writes the header, then the runs, and the checksum last, since it covers all
 * before it. Decode checks in a fixed order (length and magic, checksum, board size, run count,
 * then each run), and later steps lean on the earlier ones for their bounds. Load caps the file's
 * size before handing its bytes to Decode. Failures come back as nothing plus a phrase in
 * `problem` that reads on after a file name.
 */
#include "drawing/BoardFile.h"

#include <algorithm>
#include <cstring>

#include "platform/StoredFile.h"

namespace boardfile {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'A', 'N', 'I', 'M', 'B', 'R', 'D', '1'};

std::uint64_t Fnv1a(const char* data, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
        // sign-extended and change the upper bits of the hash.
        hash ^= std::uint8_t(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Reads `bytes` little-endian bytes at `at`, moving on; false past the end.
bool Get(const std::string& in, std::size_t& at, int bytes, std::uint64_t& value) {
    // Compared by subtraction, so a large `at` cannot wrap the sum round and pass.
    if (in.size() < at || in.size() - at < std::size_t(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(std::uint8_t(in[at + std::size_t(i)])) << (8 * i);
    at += std::size_t(bytes);
    return true;
}

}  // namespace

std::string Encode(const rt::Picture& picture) {
    std::string out(kMagic, sizeof kMagic);
    Put(out, std::uint32_t(picture.width), 4);
    Put(out, std::uint32_t(picture.height), 4);
    // The number of runs is known only after the loop, so four zero bytes hold its place and are
    // patched before the checksum is taken.
    const std::size_t countAt = out.size();
    Put(out, 0, 4);
    std::uint32_t runs = 0;
    const std::size_t pixels = std::size_t(picture.width) * std::size_t(picture.height);
    for (std::size_t i = 0; i < pixels;) {
        const std::uint8_t* p = &picture.pixels[i * 4];
        std::size_t n = 1;
        // Runs go on across row ends, and the cap keeps a length within its 32 bits.
        while (i + n < pixels && n < 0xFFFFFFFFu &&
               std::memcmp(&picture.pixels[(i + n) * 4], p, 4) == 0)
            ++n;
        Put(out, n, 4);
        out.append(reinterpret_cast<const char*>(p), 4);
        ++runs;
        i += n;
    }
    for (int b = 0; b < 4; ++b) out[countAt + std::size_t(b)] = char((runs >> (8 * b)) & 0xFF);
    Put(out, Fnv1a(out.data(), out.size()), 8);
    return out;
}

std::optional<rt::Picture> Decode(const std::string& bytes, int width, int height,
                                  std::string& problem) {
    // 20 is three 4-byte header fields plus the 8-byte checksum. With that much present, the reads
    // of the checksum and header below cannot run past the end.
    if (bytes.size() < sizeof kMagic + 20 ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "is no drawing board file";
        return std::nullopt;
    }
    std::size_t at = bytes.size() - 8;
    std::uint64_t stored = 0;
    Get(bytes, at, 8, stored);
    if (stored != Fnv1a(bytes.data(), bytes.size() - 8)) {
        problem = "is damaged (its checksum does not match)";
        return std::nullopt;
    }
    at = sizeof kMagic;
    std::uint64_t w = 0, h = 0, runs = 0;
    Get(bytes, at, 4, w);
    Get(bytes, at, 4, h);
    Get(bytes, at, 4, runs);
    if (width < 1 || height < 1 || w != std::uint64_t(width) || h != std::uint64_t(height)) {
        problem = "holds a board of " + std::to_string(w) + " x " + std::to_string(h) +
                  " pixels, not " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    const std::uint64_t pixels = w * h;
    // `at` is 20 here. A 2 x 2 board of one colour has one run and 36 bytes: 36 - 8 - 20 = 8 = 1 *
    // 8. This equality keeps the loop's reads inside `bytes`.
    if (runs > pixels || bytes.size() - 8 - at != runs * 8) {
        problem = "is damaged (its runs do not fill it)";
        return std::nullopt;
    }
    rt::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t(pixels) * 4);
    std::uint64_t filled = 0;
    for (std::uint64_t r = 0; r < runs; ++r) {
        std::uint64_t n = 0;
        Get(bytes, at, 4, n);
        // `filled` never exceeds `pixels`, so the subtraction cannot wrap, and no run writes
        // beyond the picture.
        if (n == 0 || n > pixels - filled) {
            problem = "is damaged (its runs do not add up to the board)";
            return std::nullopt;
        }
        for (std::uint64_t i = 0; i < n; ++i)
            std::memcpy(&picture.pixels[std::size_t(filled + i) * 4], &bytes[at], 4);
        at += 4;
        filled += n;
    }
    if (filled != pixels) {
        problem = "is damaged (its runs do not add up to the board)";
        return std::nullopt;
    }
    return picture;
}

std::optional<rt::Picture> Load(const fs::path& file, int width, int height, std::string& problem) {
    // A board whose every pixel differs from the next takes 8 bytes a pixel.
    const std::uint64_t maxBytes =
        std::uint64_t(std::max(0, width)) * std::uint64_t(std::max(0, height)) * 8 + 64;
    std::string bytes;
    bool missing = false;
    problem = rt::ReadStoredFile(file, maxBytes, bytes, missing);
    if (missing) problem.clear();  // nothing was kept yet
    if (!problem.empty() || missing) return std::nullopt;
    return Decode(bytes, width, height, problem);
}

}  // namespace boardfile
