#pragma once
// The record of what the app did that a person would see or hear: scene
// switches, sound starts and stops, log lines, setting writes, vibrations,
// opened addresses, shares, toasts and the quit request. Every backend keeps
// it; the headless driver checks scripts against it and can write it out as
// one JSON object a line.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rt {

class FrameClock;

struct TraceEvent {
    long frame = 0;
    double time = 0;
    std::string kind;  // "scene", "sound-start", "sound-stop", "log", "setting", ...
    nlohmann::json data;
};

class Trace {
  public:
    explicit Trace(const FrameClock& clock) : clock_(clock) {}
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void Record(std::string kind, nlohmann::json data);
    const std::vector<TraceEvent>& events() const { return events_; }
    // Whether events are kept in events() (on by default); the file gets them either way.
    void SetKeep(bool keep) { keep_ = keep; }
    // Also writes every event to `path`, one JSON object a line. False when
    // the file cannot be opened.
    bool WriteTo(const std::string& path);

  private:
    const FrameClock& clock_;
    std::vector<TraceEvent> events_;
    std::FILE* out_ = nullptr;
    bool keep_ = true;
};

}  // namespace rt
