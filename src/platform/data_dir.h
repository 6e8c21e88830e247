// The per-user data directory and the files in it (save file, settings,
// markers, logs). Every operation that cannot act returns false or an empty
// value; nothing is thrown.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/data_dir_lock.h"

namespace velmora {

// The data directory: `cli_override` (from --data-dir) when given, else the
// VELMORA_DATA_DIR environment value, else the per-user folder
// drevant/velmora: on Linux under $XDG_DATA_HOME, or ~/.local/share when
// that is unset, empty or relative (a relative $HOME counts as none);
// elsewhere SDL's preference path. Missing folders are made (private to the
// user). A given folder that is relative is taken from the working
// directory now, once. Empty, with `why` saying so, when there is no usable
// folder: the game then stops rather than write anywhere else (never the
// working directory by accident).
std::filesystem::path resolve_data_dir(std::string_view cli_override = {}, std::string* why = nullptr);

// Files by name inside one folder.
class DataFiles {
public:
    explicit DataFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path path(std::string_view name) const { return dir_ / std::string(name); }

    // Longer files are not the game's own and read as unreadable.
    static constexpr std::size_t MAX_READ_BYTES = std::size_t{1} << 20;

    bool exists(std::string_view name) const;
    // Nothing when the file is missing, is not a regular file, is longer
    // than MAX_READ_BYTES or cannot be read (the last three logged).
    std::optional<std::string> read(std::string_view name) const;
    // Writes through a temporary file in the same folder, flushed and
    // renamed over the old one, so a crash never leaves half a file. A
    // failure is logged.
    bool write(std::string_view name, std::string_view content) const;
    bool append(std::string_view name, std::string_view content) const;
    bool remove(std::string_view name) const;

private:
    std::filesystem::path dir_;
};

}  // namespace velmora
