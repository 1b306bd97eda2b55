#include "platform/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/Trace.h"

namespace rt {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr char kFileName[] = "settings.json";
// Ten settings take a few hundred bytes; anything far larger is no settings file.
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// The first `settings.json.broken-<N>` next to `file` that does not exist yet,
// so an earlier broken copy is never overwritten.
fs::path FreeBrokenName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".broken-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

// Reads the whole of the settings file `path` into `text`. Only a regular
// file of at most kMaxFileBytes is read: a link, a pipe (which would block
// the start for ever) or a device (/dev/zero, endless) is refused without
// being read. Returns an empty string on success, else what is wrong.
std::string ReadSettingsFile(const fs::path& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ELOOP ? "is a link, not a file" : "cannot be read (" + ErrnoText() + ")";
    struct stat info;
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = "cannot be read (" + ErrnoText() + ")";
    else if (!S_ISREG(info.st_mode))
        problem = "is not a regular file";
    char buffer[4096];
    while (problem.empty()) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            problem = "cannot be read (" + ErrnoText() + ")";
        } else if (text.size() + std::size_t(got) > kMaxFileBytes) {
            problem = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        } else {
            text.append(buffer, std::size_t(got));
        }
    }
    ::close(fd);
    return problem;
}

// Writes all of `text` to a new file beside `file` and forces it to the
// disk; `temporary` is then its name. The name is fresh and the file is
// created exclusively, so nothing already there (a link planted at the
// name) is ever written through. Returns an empty string on success, else
// what went wrong, with `temporary` naming what is to be removed, if any.
std::string WriteTemporary(const fs::path& file, const std::string& text, fs::path& temporary) {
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
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            std::string error = "cannot write " + temporary.string() + ": " + ErrnoText();
            ::close(fd);
            return error;
        }
        data += written;
        left -= std::size_t(written);
    }
    if (::fsync(fd) != 0) {
        std::string error = "cannot flush " + temporary.string() + ": " + ErrnoText();
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0) return "cannot close " + temporary.string() + ": " + ErrnoText();
    return "";
}

// Makes a rename inside `directory` durable as well. A failure here only
// weakens the guarantee after a power loss, the new file is in place either
// way, so it is not reported.
void SyncDirectory(const fs::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether `value` is a number a float can hold (converting one out of range
// would be undefined).
bool IsFloat(const json& value) {
    return value.is_number() &&
           std::fabs(value.get<double>()) <= double(std::numeric_limits<float>::max());
}

json ToJson(const std::variant<std::string, float>& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path directory, Log& log, Trace* trace)
    : file_(std::move(directory) / kFileName), log_(log), trace_(trace) {
    Load();
}

void SettingsStore::Load() {
    std::error_code ec;
    // A missing directory, a missing file, or a directory path that runs
    // through a regular file: nothing has been stored yet.
    if (!fs::exists(fs::symlink_status(file_, ec))) return;

    json root;
    std::string text;
    std::string problem = ReadSettingsFile(file_, text);
    if (problem.empty()) {
        root = json::parse(text, nullptr, false);
        if (root.is_discarded())
            problem = "is no valid JSON";
        else if (!root.is_object())
            problem = "holds no JSON object";
    }

    if (!problem.empty()) {
        fs::path broken = FreeBrokenName(file_);
        fs::rename(file_, broken, ec);
        if (ec)
            log_.Warning("settings: " + file_.string() + " " + problem +
                         "; starting with empty settings, and it could not be moved to " +
                         broken.string() + ": " + ec.message());
        else
            log_.Warning("settings: " + file_.string() + " " + problem + "; moved it to " +
                         broken.string() + " and started with empty settings");
        return;
    }

    for (auto& [key, value] : root.items()) {
        if (value.is_string())
            entries_[key] = value.get<std::string>();
        else if (IsFloat(value))
            entries_[key] = value.get<float>();
        else
            log_.Warning("settings: " + file_.string() + ": skipped \"" + key + "\", a " +
                         value.type_name() + " that is neither text nor a float");
    }
}

void SettingsStore::Save() {
    json root = json::object();
    for (const auto& [key, value] : entries_) root[key] = ToJson(value);
    // Text that is no valid UTF-8 is written with replacement characters
    // rather than failing the whole write.
    std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    fs::path directory = file_.parent_path();
    std::error_code ec;
    if (!directory.empty()) fs::create_directories(directory, ec);
    if (ec) {
        log_.Error("settings: cannot create " + directory.string() + ": " + ec.message() +
                   "; the change is kept until the app ends");
        return;
    }
    fs::path temporary;
    std::string error = WriteTemporary(file_, text, temporary);
    if (error.empty()) {
        // A link at the file's own name is replaced, never followed.
        fs::rename(temporary, file_, ec);
        if (ec) error = "cannot replace " + file_.string() + ": " + ec.message();
    }
    if (!error.empty()) {
        if (!temporary.empty()) fs::remove(temporary, ec);
        log_.Error("settings: " + error + "; the change is kept until the app ends");
        return;
    }
    SyncDirectory(directory.empty() ? fs::path(".") : directory);
}

SettingsStore::~SettingsStore() {
    Flush();
}

void SettingsStore::Set(const std::string& key, Value value) {
    if (trace_) trace_->Record("setting", {{"key", key}, {"value", ToJson(value)}});
    entries_[key] = std::move(value);
    if (paced_ && now_ - lastWrite_ < kPacedWriteInterval - kTimeEpsilon)
        waiting_ = true;
    else
        Write();
}

void SettingsStore::Write() {
    waiting_ = false;
    lastWrite_ = now_;
    Save();
}

void SettingsStore::PaceWrites(double now, bool controlDragged) {
    now_ = now;
    paced_ = controlDragged;
    if (waiting_ && (!paced_ || now_ - lastWrite_ >= kPacedWriteInterval - kTimeEpsilon)) Write();
}

void SettingsStore::Flush() {
    if (waiting_) Write();
}

bool SettingsStore::HasKey(const std::string& key) const {
    return entries_.count(key) != 0;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const float* number = std::get_if<float>(&it->second);
    return number ? *number : fallback;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN; such a value could not come back.
    if (!std::isfinite(value)) {
        log_.Warning("settings: ignored \"" + key + "\" = " + std::to_string(value) +
                     ", only finite numbers can be stored");
        return;
    }
    Set(key, value);
}

std::filesystem::path SettingsStore::DefaultDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "animals";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "animals";
    return "animals-data";
}

}  // namespace rt
