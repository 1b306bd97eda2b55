#include "platform/StoredFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

#include "platform/Workers.h"

namespace rt {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// Writes all of `bytes` to a new file beside `file` and forces it to the
// disk; `temporary` is then its name (empty when nothing was created).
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

// Makes a rename inside `directory` durable as well. A failure here only
// weakens the guarantee after a power loss (the new file is in place either
// way), so it is not reported.
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string ReadStoredFile(const fs::path& file, std::uint64_t maxBytes, std::string& bytes,
                           bool& missing) {
    bytes.clear();
    missing = false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // No file, or a folder path that runs through a file.
        missing = errno == ENOENT || errno == ENOTDIR;
        return errno == ELOOP ? "is a link, not a file" : "cannot be read (" + ErrnoText() + ")";
    }
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    struct stat info;
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = "cannot be read (" + ErrnoText() + ")";
    else if (!S_ISREG(info.st_mode))
        problem = "is not a regular file";
    else if (std::uint64_t(info.st_size) > maxBytes)
        problem = tooLarge;
    char buffer[65536];
    while (problem.empty()) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno != EINTR) problem = "cannot be read (" + ErrnoText() + ")";
        } else if (bytes.size() + std::uint64_t(got) > maxBytes) {
            problem = tooLarge;  // it grew while being read
        } else {
            bytes.append(buffer, std::size_t(got));
        }
    }
    ::close(fd);
    if (!problem.empty()) bytes.clear();
    return problem;
}

std::string ReplaceStoredFile(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    const fs::path directory = file.parent_path();
    if (!directory.empty()) fs::create_directories(directory, ec);
    if (ec) return "cannot create " + directory.string() + ": " + ec.message();
    fs::path temporary;
    std::string error = WriteTemporary(file, bytes, temporary);
    if (error.empty()) {
        // A link at the file's own name is replaced, never followed.
        fs::rename(temporary, file, ec);
        if (ec) error = "cannot replace " + file.string() + ": " + ec.message();
    }
    if (!error.empty()) {
        if (!temporary.empty()) fs::remove(temporary, ec);
        return error;
    }
    SyncDirectory(directory.empty() ? fs::path(".") : directory);
    return "";
}

fs::path SetStoredFileAside(const fs::path& file, std::string& error) {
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

StoredFileWriter::StoredFileWriter(Workers& workers, fs::path file)
    : workers_(workers), state_(std::make_shared<State>()) {
    state_->file = std::move(file);
}

StoredFileWriter::~StoredFileWriter() {
    Flush();
}

void StoredFileWriter::Write(std::function<std::string()> makeBytes) {
    bool post = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->waiting = std::move(makeBytes);
        post = !state_->posted && !state_->writing;
        state_->posted = state_->posted || post;
    }
    if (post)
        workers_.Post([state = state_] {
            {
                std::lock_guard lock(state->mutex);
                state->posted = false;
            }
            WriteWaiting(*state);
        });
}

void StoredFileWriter::WriteWaiting(State& state) {
    std::unique_lock lock(state.mutex);
    if (state.writing) return;  // that thread takes what waits when it is done
    state.writing = true;
    while (state.waiting) {
        std::function<std::string()> makeBytes = std::exchange(state.waiting, nullptr);
        lock.unlock();
        const std::string error = ReplaceStoredFile(state.file, makeBytes());
        lock.lock();
        if (!error.empty()) state.error = error;
    }
    state.writing = false;
    state.done.notify_all();
}

void StoredFileWriter::Flush() {
    // What no worker has begun yet is written here, so a flush never waits
    // on a task queued behind others (or never run, at the app's end).
    WriteWaiting(*state_);
    std::unique_lock lock(state_->mutex);
    state_->done.wait(lock, [this] { return !state_->writing && !state_->waiting; });
}

std::string StoredFileWriter::TakeError() {
    std::lock_guard lock(state_->mutex);
    return std::exchange(state_->error, std::string());
}

}  // namespace rt
