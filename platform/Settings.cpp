/*
 * Keeps text and float entries in a map and mirrors the whole map to one JSON file. The
 * constructor loads the file; after that, reads look only at the map, and changes go through Set,
 * which updates the map and then either writes or marks the change as waiting. Set compares
 * against the time the last PaceWrites call left in now_, and PaceWrites also writes a waiting
 * change once it is due. The destructor flushes what still waits, so the log must outlive the
 * store.
 */
#include "platform/Settings.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/StoredFile.h"
#include "platform/Trace.h"

namespace rt {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr char kFileName[] = "settings.json";
// Ten settings take a few hundred bytes; anything far larger is no settings file.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Whether `value` is a number a float can hold (converting one out of range
// would be undefined).
bool IsFloat(const json& value) {
    // Integers pass too, so 3 in the file is read as 3.0f, while 1e39 is beyond the largest float
    // (about 3.4e38) and is refused. The type test comes first because get<double>() throws on
    // text.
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
    json root;
    std::string text;
    bool missing = false;
    std::string problem = ReadStoredFile(file_, kMaxFileBytes, text, missing);
    // A missing directory, a missing file, or a directory path that runs
    // through a regular file: nothing has been stored yet.
    if (missing) return;
    if (problem.empty()) {
        // With exceptions turned off, bad text gives a discarded value instead of throwing; an
        // empty file ends up there too.
        root = json::parse(text, nullptr, false);
        if (root.is_discarded())
            problem = "is no valid JSON";
        else if (!root.is_object())
            problem = "holds no JSON object";
    }

    if (!problem.empty()) {
        std::string error;
        // Done before anything is saved, since the next save puts the new store under the same
        // name.
        const fs::path broken = SetStoredFileAside(file_, error);
        if (broken.empty())
            log_.Warning(
                "settings: " + file_.string() + " " + problem +
                "; starting with empty settings, and it could not be moved aside: " + error);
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

    const std::string error = ReplaceStoredFile(file_, text);
    if (!error.empty())
        log_.Error("settings: " + error + "; the change is kept until the app ends");
}

SettingsStore::~SettingsStore() {
    Flush();
}

void SettingsStore::Set(const std::string& key, Value value) {
    if (trace_) trace_->Record("setting", {{"key", key}, {"value", ToJson(value)}});
    entries_[key] = std::move(value);
    // After a write at 10.00 s, a change at 10.10 s during a drag waits, and the first PaceWrites
    // at 10.25 s or later writes it. lastWrite_ starts one interval below zero, so the first
    // change does not wait even at time 0.
    if (paced_ && now_ - lastWrite_ < kPacedWriteInterval - kTimeEpsilon)
        waiting_ = true;
    else
        Write();
}

void SettingsStore::Write() {
    // Cleared whether or not the save succeeds, so a failing disk is not tried again on every
    // PaceWrites call; the map keeps the change and the next write carries it.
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
    // Null when the key holds a float, so HasKey can be true where the fallback is returned.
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
        // Whatever was stored under the key before stays.
        return;
    }
    Set(key, value);
}

std::filesystem::path SettingsStore::DefaultDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is passed over, as the XDG base directory rules ask.
    if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "animals";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "animals";
    return "animals-data";
}

}  // namespace rt
