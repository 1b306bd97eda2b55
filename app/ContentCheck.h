#pragma once
// The content check: reads a content root the way the screens do and lists
// what is missing or cannot be used, one problem a line.

#include <filesystem>
#include <ostream>

// Writes every problem of the content under `root` to `out`, then a closing
// line with their count. Returns 0 when the content is sound, 1 otherwise.
int CheckContent(const std::filesystem::path& root, std::ostream& out);
