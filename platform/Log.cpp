/*
 * Names log levels and sends a line, where each is switched on, to standard error, the listener
 * and the kept list in that order, so a listener does not yet find its line in lines().
 */
#include "platform/Log.h"

#include <cstdio>

namespace rt {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
    const LogLine line{level, text};
    if (echo_) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    if (listener_) listener_(line);
    if (keep_) lines_.push_back(line);
}

}  // namespace rt
