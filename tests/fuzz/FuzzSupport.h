#pragma once
// What the fuzz targets share: a folder of the process's own for files a
// target needs on disk, and the bytes of an input.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// An empty folder `name` under a temporary folder of this process, in memory
// where the system has such a place (files are written for every input). The
// process's folder is removed when it ends.
inline std::filesystem::path FreshFolder(const std::string& name) {
    struct Root {
        std::filesystem::path path;
        ~Root() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Root root{[] {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        return (std::filesystem::is_directory(memory, error)
                    ? memory
                    : std::filesystem::temp_directory_path()) /
               ("animals-fuzz-" + std::to_string(::getpid()));
    }()};
    const std::filesystem::path folder = root.path / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

inline std::vector<std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return std::vector<std::uint8_t>(data, data + size);
}
