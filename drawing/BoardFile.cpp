#include "drawing/BoardFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace boardfile {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'A', 'N', 'I', 'M', 'B', 'R', 'D', '1'};
std::string ErrnoText() {
    return std::generic_category().message(errno);
}

std::uint64_t Fnv1a(const char* data, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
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
    if (in.size() < at || in.size() - at < std::size_t(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(std::uint8_t(in[at + std::size_t(i)])) << (8 * i);
    at += std::size_t(bytes);
    return true;
}

// Writes all of `bytes` to a fresh file beside `file` and forces it to the
// disk; `temporary` names what was created, if anything.
std::string WriteTemporary(const fs::path& file, const std::string& bytes, fs::path& temporary) {
    int fd = -1;
    std::random_device random;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = file;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        std::string error = "cannot create " + temporary.string() + ": " + ErrnoText();
        temporary.clear();
        return error;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    std::string error;
    while (left > 0 && error.empty()) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno != EINTR) error = "cannot write " + temporary.string() + ": " + ErrnoText();
            continue;
        }
        data += written;
        left -= std::size_t(written);
    }
    if (error.empty() && ::fsync(fd) != 0)
        error = "cannot flush " + temporary.string() + ": " + ErrnoText();
    if (::close(fd) != 0 && error.empty())
        error = "cannot close " + temporary.string() + ": " + ErrnoText();
    return error;
}

}  // namespace

std::string Encode(const rt::Picture& picture) {
    std::string out(kMagic, sizeof kMagic);
    Put(out, std::uint32_t(picture.width), 4);
    Put(out, std::uint32_t(picture.height), 4);
    const std::size_t countAt = out.size();
    Put(out, 0, 4);
    std::uint32_t runs = 0;
    const std::size_t pixels = std::size_t(picture.width) * std::size_t(picture.height);
    for (std::size_t i = 0; i < pixels;) {
        const std::uint8_t* p = &picture.pixels[i * 4];
        std::size_t n = 1;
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

std::string Save(const fs::path& file, const rt::Picture& picture) {
    std::error_code ec;
    const fs::path directory = file.parent_path();
    if (!directory.empty()) fs::create_directories(directory, ec);
    if (ec) return "cannot create " + directory.string() + ": " + ec.message();
    fs::path temporary;
    std::string error = WriteTemporary(file, Encode(picture), temporary);
    if (error.empty()) {
        fs::rename(temporary, file, ec);
        if (ec) error = "cannot replace " + file.string() + ": " + ec.message();
    }
    if (!error.empty()) {
        if (!temporary.empty()) fs::remove(temporary, ec);
        return error;
    }
    // The rename itself is made durable too; the file is in place either way.
    const int fd = ::open((directory.empty() ? fs::path(".") : directory).c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return "";
}

std::optional<rt::Picture> Load(const fs::path& file, int width, int height, std::string& problem) {
    problem.clear();
    // A board whose every pixel differs from the next takes 8 bytes a pixel.
    const std::uint64_t maxBytes =
        std::uint64_t(std::max(0, width)) * std::uint64_t(std::max(0, height)) * 8 + 64;
    // Only a regular file is read: no link, and no pipe or device that could
    // block or never end.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // No file, or a folder path through a file: nothing was kept yet.
        if (errno != ENOENT && errno != ENOTDIR)
            problem =
                errno == ELOOP ? "is a link, not a file" : "cannot be read (" + ErrnoText() + ")";
        return std::nullopt;
    }
    struct stat info;
    std::string bytes;
    if (::fstat(fd, &info) != 0)
        problem = "cannot be read (" + ErrnoText() + ")";
    else if (!S_ISREG(info.st_mode))
        problem = "is not a regular file";
    else if (std::uint64_t(info.st_size) > maxBytes)
        problem = "is larger than any board";
    char buffer[65536];
    while (problem.empty()) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno != EINTR) problem = "cannot be read (" + ErrnoText() + ")";
        } else if (bytes.size() + std::size_t(got) > maxBytes) {
            problem = "is larger than any board";
        } else {
            bytes.append(buffer, std::size_t(got));
        }
    }
    ::close(fd);
    if (!problem.empty()) return std::nullopt;
    return Decode(bytes, width, height, problem);
}

fs::path SetAside(const fs::path& file, std::string& error) {
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = file;
        candidate += ".broken-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;
        fs::rename(file, candidate, ec);
        if (!ec) return candidate;
        error = ec.message();
        return {};
    }
    error = "no free name to move it to";
    return {};
}

}  // namespace boardfile
