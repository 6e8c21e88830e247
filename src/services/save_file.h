// The game's own files on disk: bounded reads that never block or throw,
// atomic replacement (a crash or a full disk never leaves a cut-off file),
// the save file's rule that nothing the player had is written over before it
// was read or set aside, and a guard against JSON nested too deeply.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What reading one file came to.
struct FileRead {
    enum class Status { ok, missing, unreadable };
    Status status = Status::missing;
    std::string bytes;   // ok: the whole content
    std::string reason;  // unreadable: why, in the system's words
    bool ok() const { return status == Status::ok; }
};

// Reads a regular file of at most `max_bytes`. A folder, FIFO or device in
// its place, a longer file or a read error is `unreadable`; opening never
// waits for a writer.
FileRead read_regular_file(const std::filesystem::path& path, std::size_t max_bytes);

// The content of a small file the game can do without (settings, markers):
// nothing when it is missing or cannot be read, the latter with one log line.
std::optional<std::string> read_optional_file(const std::filesystem::path& path, std::size_t max_bytes);

// What a temporary file's name adds to the name of the file it will
// replace, before six characters of its own.
inline constexpr std::string_view TEMPORARY_SUFFIX = ".tmp.";

// Writes `bytes` to a temporary file of its own beside `path` (created new
// and exclusively, so two writers never share one and a link planted there
// is never followed), flushes it to the disk and renames it over `path`.
// When `path` is a symbolic link to a regular file the write goes through
// to that file; a link to nothing or to anything else fails the write and
// is left alone. On any failure the old file is left as it was, the
// temporary file is removed, `reason` (when given) says why, and false is
// returned. A file-size limit fails the write instead of ending the process.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes, std::string* reason = nullptr);

// Removes the temporary files of writes to `path` that never finished (the
// process was killed) and are older than `older_than_seconds`: plain files
// only, never a link or a folder.
void remove_stale_temporary_files(const std::filesystem::path& path, double older_than_seconds);

// Whether arrays and objects in `text` nest at most `max_depth` levels
// (strings are skipped, so brackets inside them do not count).
bool json_nesting_within(std::string_view text, int max_depth);

// The save file and the copies of damaged saves kept beside it
// (NAME.bad, NAME.bad.2, ... NAME.bad.MAX_DAMAGED_COPIES, the newest ones).
class SaveFile {
public:
    static constexpr std::size_t MAX_BYTES = std::size_t{8} << 20;
    // Once every name is taken the oldest copy makes room for the newest.
    static constexpr int MAX_DAMAGED_COPIES = 20;
    // A temporary file of a write this old was left by a write that never
    // finished.
    static constexpr double STALE_TEMPORARY_SECONDS = 60;

    explicit SaveFile(std::filesystem::path path) : path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }

    // The save's bytes, or missing. A save that is there but cannot be read
    // blocks every write until it has been moved aside.
    FileRead read();
    // `bytes`, read from the save, are not a save: a copy is kept under the
    // next free damaged name (none when the same bytes are kept already).
    // When no copy can be made the save itself is moved aside before the
    // next write.
    void keep_damaged(std::string_view bytes);
    // Replaces the save atomically, first moving aside a save that could not
    // be read or copied. Bytes longer than MAX_BYTES are not written (the
    // game would not load them). False when nothing was written; the first
    // failure of a run of them (and each new reason) is logged, and so is
    // the first success after them.
    bool write(std::string_view bytes);
    // Writes nothing this time, for `why`, reported as a failed write.
    bool refuse(const std::string& why);
    // The last write failed (the save on disk is older than the game).
    bool failing() const { return failing_; }
    // A damaged or unreadable save still waits to be moved aside.
    bool must_move_aside() const { return must_move_aside_; }

    // The name of the n-th copy of a damaged save (n from 1).
    std::filesystem::path damaged_copy_path(int n) const;

private:
    std::optional<std::filesystem::path> free_damaged_copy_path(std::optional<std::string_view> same_bytes, bool& already_kept) const;
    bool move_aside(std::string& reason);
    void report_failure(const std::string& line);

    std::filesystem::path path_;
    bool must_move_aside_ = false;
    bool failing_ = false;
    std::string last_failure_;
};

}  // namespace velmora
