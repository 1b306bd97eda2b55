#pragma once
// A drawing kept on disk: the board's pixels, run-length encoded, with a
// checksum, so that a cut or damaged file is recognised and never shown.
//
//   "ANIMBRD1"            8 bytes
//   width, height         32-bit little-endian each
//   runs                  32-bit count, then per run a 32-bit length and
//                         4 bytes of RGBA (rows as the picture keeps them,
//                         the top row first); the lengths add up to
//                         width x height
//   checksum              64-bit FNV-1a of every byte before it
//
// The file is written and read as every stored file is (platform/StoredFile.h):
// replaced atomically and durably, and read only as a regular file of a
// board's size.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Resources.h"

namespace boardfile {

// The file's bytes for `picture`.
std::string Encode(const rt::Picture& picture);
// The board of `width` x `height` pixels in `bytes`, or nothing with what
// is wrong in `problem` (a board of another size is not taken).
std::optional<rt::Picture> Decode(const std::string& bytes, int width, int height,
                                  std::string& problem);

// Reads the board of `width` x `height` pixels kept in `file`: nothing, with
// `problem` empty, when there is no such file; nothing with `problem` set
// when it cannot be used.
std::optional<rt::Picture> Load(const std::filesystem::path& file, int width, int height,
                                std::string& problem);
}  // namespace boardfile
