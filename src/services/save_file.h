// File helpers for the save file: whole-file reads, atomic replacement (a
// crash or a full disk never leaves a cut-off save), and a guard against
// JSON nested too deeply to handle safely.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk
// and renames it over `path`. On any failure the old file is left as it was,
// the temporary file is removed, and false is returned.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Whether arrays and objects in `text` nest at most `max_depth` levels
// (strings are skipped, so brackets inside them do not count).
bool json_nesting_within(std::string_view text, int max_depth);

}  // namespace velmora
