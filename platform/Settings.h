#pragma once
// The persistent key-value store of text and float values. Every set is
// durable at once: the whole store is written to a temporary file, flushed
// and renamed over the old file, so a crash never leaves half a file.
// A missing file is an empty store; an unreadable one (no valid JSON, or
// no regular file of at most 1 MB: a link, a pipe, a device) is moved aside
// for inspection, logged, and the app goes on with an empty store.
//
// While a control is dragged (a slider writes its setting on every step of
// the drag) writes are paced: a change is written at once only when the
// last write is at least kPacedWriteInterval seconds old, else it waits and
// goes to disk once that time has passed, and at once when the drag ends.
// Reads see every change at once either way.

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
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool HasKey(const std::string& key) const;
    // The text stored under `key`, or `fallback` when there is none or it is no text.
    std::string GetString(const std::string& key, const std::string& fallback) const;
    // The float stored under `key`, or `fallback` when there is none or it is no float.
    float GetFloat(const std::string& key, float fallback) const;
    void SetString(const std::string& key, const std::string& value);
    void SetFloat(const std::string& key, float value);

    // Frame loop, after the input: the clock's time now in seconds and
    // whether a control is being dragged. Writes a waiting change once it is
    // due, or at once when no control is dragged any more.
    void PaceWrites(double now, bool controlDragged);
    // Writes a waiting change now (the app ends).
    void Flush();
    static constexpr double kPacedWriteInterval = 0.25;

    const std::filesystem::path& file() const { return file_; }

    // The default directory: $XDG_DATA_HOME/animals, else ~/.local/share/animals,
    // else ./animals-data when there is no home.
    static std::filesystem::path DefaultDirectory();

  private:
    using Value = std::variant<std::string, float>;
    void Load();
    void Save();
    void Set(const std::string& key, Value value);
    // Saves and notes the time of the write.
    void Write();

    std::filesystem::path file_;
    Log& log_;
    Trace* trace_;
    std::map<std::string, Value> entries_;
    double now_ = 0;
    double lastWrite_ = -kPacedWriteInterval;
    bool paced_ = false;
    bool waiting_ = false;  // a change is not on disk yet
};

}  // namespace rt
