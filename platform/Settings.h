#pragma once
// The persistent key-value store of text and float values. Every set is
// durable at once: the whole store is written to a temporary file, flushed
// and renamed over the old file, so a crash never leaves half a file.
// A missing file is an empty store; an unreadable one (no valid JSON, or
// no regular file of at most 1 MB: a link, a pipe, a device) is moved aside
// for inspection, logged, and the app goes on with an empty store.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace rt {

class Log;
class Trace;

class SettingsStore {
  public:
    // Keeps its entries in `directory`/settings.json.
    SettingsStore(std::filesystem::path directory, Log& log, Trace* trace = nullptr);

    bool HasKey(const std::string& key) const;
    // The text stored under `key`, or `fallback` when there is none or it is no text.
    std::string GetString(const std::string& key, const std::string& fallback) const;
    // The float stored under `key`, or `fallback` when there is none or it is no float.
    float GetFloat(const std::string& key, float fallback) const;
    void SetString(const std::string& key, const std::string& value);
    void SetFloat(const std::string& key, float value);

    const std::filesystem::path& file() const { return file_; }

    // The default directory: $XDG_DATA_HOME/animals, else ~/.local/share/animals,
    // else ./animals-data when there is no home.
    static std::filesystem::path DefaultDirectory();

  private:
    using Value = std::variant<std::string, float>;
    void Load();
    void Save();
    void Set(const std::string& key, Value value);

    std::filesystem::path file_;
    Log& log_;
    Trace* trace_;
    std::map<std::string, Value> entries_;
};

}  // namespace rt
