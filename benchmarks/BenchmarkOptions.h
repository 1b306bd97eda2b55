#pragma once
// What every benchmark's app starts from: the built content, settings of its
// own in the temporary folder `settings`, and a quiet log.

#include <filesystem>

#include "platform/Runtime.h"

inline rt::RuntimeOptions BenchmarkOptions(const char* settings) {
    rt::RuntimeOptions options;
    options.contentRoot = ANIMALS_CONTENT;
    options.settingsDirectory = std::filesystem::temp_directory_path() / settings;
    options.echoLog = false;
    return options;
}
