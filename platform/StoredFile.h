#pragma once
// Files the app keeps between runs (the settings, a drawing). They are read
// only when they are regular files of a bounded size, so a link, a pipe
// (which would block for ever) or a device (/dev/zero, endless) planted at
// their name is refused without being read. They are replaced atomically
// and durably: the bytes go to a fresh temporary file beside the target,
// created exclusively (nothing planted at its name is written through), are
// forced to the disk and renamed over the old file, and the rename is made
// durable too. A file that cannot be used is moved aside, never deleted.

#include <cstdint>
#include <filesystem>
#include <string>

namespace rt {

// Reads the whole of `file` into `bytes`. Returns an empty text on success,
// else what is wrong ("is a link, not a file", "is larger than N bytes", ...).
// `missing` tells apart a file that is not there at all (nor the folder it
// would be in); the returned text then says so too.
std::string ReadStoredFile(const std::filesystem::path& file, std::uint64_t maxBytes,
                           std::string& bytes, bool& missing);

// Replaces `file` (creating its folder) with `bytes`. Returns an empty text
// on success, else what went wrong; the old file is then as it was and no
// temporary file is left behind.
std::string ReplaceStoredFile(const std::filesystem::path& file, const std::string& bytes);

// Moves `file` aside as FILE.broken-N, the first N whose name is free, so an
// earlier broken copy is never overwritten. The new name, or an empty path
// with `error` set when it could not be moved.
std::filesystem::path SetStoredFileAside(const std::filesystem::path& file, std::string& error);

}  // namespace rt
