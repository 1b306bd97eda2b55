#pragma once
// The developer log: information, warning and error lines written to standard
// error and kept in memory (unless asked not to), so the driver and tests can
// look for them.

#include <functional>
#include <string>
#include <vector>

namespace rt {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    void Info(const std::string& text) { Write(LogLevel::Info, text); }
    void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    void Error(const std::string& text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, const std::string& text);

    const std::vector<LogLine>& lines() const { return lines_; }
    // Whether lines also go to standard error (on by default).
    void SetEcho(bool echo) { echo_ = echo; }
    // Whether lines are kept in lines() (on by default).
    void SetKeep(bool keep) { keep_ = keep; }
    // Called after every line; the trace writer listens here.
    void SetListener(std::function<void(const LogLine&)> listener) {
        listener_ = std::move(listener);
    }

  private:
    std::vector<LogLine> lines_;
    bool echo_ = true;
    bool keep_ = true;
    std::function<void(const LogLine&)> listener_;
};

const char* LogLevelName(LogLevel level);

}  // namespace rt
