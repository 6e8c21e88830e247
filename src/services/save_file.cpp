#include "services/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "core/log.h"

#include "core/data_written.h"

namespace velmora {

namespace {

// Closes a POSIX descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int f) : fd(f) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close_now(); }
    bool close_now() {
        if (fd < 0) return true;
        const int rc = ::close(fd);
        fd = -1;
        return rc == 0;
    }
};

std::string system_reason(int error) { return std::strerror(error); }

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Past a file-size limit the system signals the process, whose default is to
// end it; the game would rather see the write fail (EFBIG) and go on.
void ignore_file_size_signal() {
#ifdef SIGXFSZ
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
#endif
}

bool path_is_taken(const std::filesystem::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

FileRead read_regular_file(const std::filesystem::path& path, std::size_t max_bytes) {
    FileRead r;
    const auto unreadable = [&r](std::string reason) {
        r.status = FileRead::Status::unreadable;
        r.reason = std::move(reason);
        r.bytes.clear();
        return r;
    };
    // Non-blocking, so a FIFO in the file's place cannot hold the start up
    // waiting for a writer; a regular file reads the same either way.
    FileDescriptor f(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (f.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;
        return unreadable(system_reason(errno));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return unreadable(system_reason(errno));
    if (!S_ISREG(st.st_mode)) return unreadable(S_ISDIR(st.st_mode) ? system_reason(EISDIR) : "not a regular file");
    const std::string too_long = "longer than " + std::to_string(max_bytes) + " bytes";
    if (static_cast<std::size_t>(st.st_size) > max_bytes) return unreadable(too_long);
    // The size is only a hint (a file may grow, some report 0): the cap is
    // enforced on what is actually read.
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return unreadable(system_reason(errno));
        }
        if (n == 0) break;
        if (r.bytes.size() + static_cast<std::size_t>(n) > max_bytes) return unreadable(too_long);
        r.bytes.append(buf, static_cast<size_t>(n));
    }
    r.status = FileRead::Status::ok;
    return r;
}

std::optional<std::string> read_optional_file(const std::filesystem::path& path, std::size_t max_bytes) {
    FileRead r = read_regular_file(path, max_bytes);
    if (r.status == FileRead::Status::unreadable) log_line("cannot read " + path.string() + " (" + r.reason + "); it is ignored");
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes);
}

namespace {

// Opens a new temporary file `base` + six letters and digits of its own:
// created exclusively (a name that is taken, a link planted there included,
// is never opened; another name is tried) with the usual permissions.
int open_new_temporary(const std::string& base, std::string& name) {
    static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static uint64_t state = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base;
        for (int i = 0; i < 6; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            name += LETTERS[(state >> 33) % (sizeof LETTERS - 1)];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Where a write to `path` lands: `path` itself, or, when it is a symbolic
// link, the regular file it leads to (the player's own arrangement, a save
// kept elsewhere). A link that leads nowhere or to something other than a
// regular file is left alone.
bool write_target(const std::filesystem::path& path, std::filesystem::path& target, std::string& reason) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        target = path;
        return true;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        reason = "a symbolic link to nothing; it is left as it is";
        return false;
    }
    target = resolved;
    std::free(resolved);
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "a symbolic link to something other than a file; it is left as it is";
        return false;
    }
    return true;
}

}  // namespace

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes, std::string* reason) {
    ignore_file_size_signal();
    std::string why;
    std::filesystem::path target;
    if (!write_target(path, target, why)) {
        if (reason) *reason = why;
        return false;
    }
    // A temporary file of this write's own, made new (never one that is
    // there already, never through a link), beside the file it replaces.
    std::string tmp;
    const auto fail = [&](int error, bool remove_tmp) {
        if (reason) *reason = system_reason(error);
        if (remove_tmp) ::unlink(tmp.c_str());
        return false;
    };
    {
        FileDescriptor f(open_new_temporary(target.string() + std::string(TEMPORARY_SUFFIX), tmp));
        if (f.fd < 0) return fail(errno, false);
        // The file keeps the permissions it had (a new one has the usual ones).
        struct stat old {};
        if (::stat(target.c_str(), &old) == 0 && ::fchmod(f.fd, old.st_mode & 07777) != 0) {
            return fail(errno, true);
        }
        if (!write_all(f.fd, bytes) || ::fsync(f.fd) != 0) return fail(errno, true);
        if (!f.close_now()) return fail(errno, true);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(errno, true);
    // The folder is not synced: after a power cut the rename may be lost,
    // which leaves the previous complete file, never a cut-off one, and
    // saves a second flush on every action.
    note_data_written();
    return true;
}

void remove_stale_temporary_files(const std::filesystem::path& path, double older_than_seconds) {
    const std::string prefix = path.filename().string() + std::string(TEMPORARY_SUFFIX);
    std::error_code ec;
    std::filesystem::directory_iterator it(path.parent_path(), ec), end;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        // Only our own leftovers: plain files, never a link or a folder.
        std::error_code e;
        if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
        const auto written = std::filesystem::last_write_time(it->path(), e);
        if (e || std::chrono::duration<double>(now - written).count() < older_than_seconds) continue;
        std::filesystem::remove(it->path(), e);
    }
}

bool json_nesting_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// ---- the save file -----------------------------------------------------------

std::filesystem::path SaveFile::damaged_copy_path(int n) const {
    std::filesystem::path p = path_;
    p += ".bad";
    if (n > 1) p += "." + std::to_string(n);
    return p;
}

FileRead SaveFile::read() {
    // A write cut short by a kill leaves its temporary file; nothing else
    // writes to this folder meanwhile (one game per data folder).
    remove_stale_temporary_files(path_, STALE_TEMPORARY_SECONDS);
    FileRead r = read_regular_file(path_, MAX_BYTES);
    struct stat st {};
    if (r.status == FileRead::Status::unreadable && ::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // The player's own link, leading to something that is no save: it
        // stays as it is, and so nothing can be saved (the writes say so).
        log_line("cannot read the save " + path_.string() + " (a symbolic link to something other than a file, " +
                 r.reason + "); it is left as it is");
        return r;
    }
    if (r.status == FileRead::Status::unreadable) {
        must_move_aside_ = true;
        log_line("cannot read the save " + path_.string() + " (" + r.reason +
                 "); it is kept and moved aside before anything is saved");
    }
    return r;
}

std::optional<std::filesystem::path> SaveFile::free_damaged_copy_path(std::optional<std::string_view> same_bytes,
                                                                       bool& already_kept) const {
    already_kept = false;
    std::optional<std::filesystem::path> free, oldest;
    struct timespec oldest_time {};
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        const std::filesystem::path p = damaged_copy_path(n);
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT && !free) free = p;
            continue;
        }
        // Only a plain file of ours may make room; a folder or a link there
        // is not a copy we kept.
        const bool older = !oldest || st.st_mtim.tv_sec < oldest_time.tv_sec ||
                           (st.st_mtim.tv_sec == oldest_time.tv_sec && st.st_mtim.tv_nsec < oldest_time.tv_nsec);
        if (S_ISREG(st.st_mode) && older) {
            oldest = p;
            oldest_time = st.st_mtim;
        }
        if (!same_bytes) continue;
        const FileRead kept = read_regular_file(p, MAX_BYTES);
        if (kept.ok() && kept.bytes == *same_bytes) {
            already_kept = true;
            return std::nullopt;
        }
    }
    if (free) return free;
    // Every name is taken: the oldest copy makes room, so that the newest
    // damage is always kept and saving never stops.
    if (oldest) log_line("dropping the oldest copy of a damaged save, " + oldest->string() + ", to keep the newest");
    return oldest;
}

void SaveFile::keep_damaged(std::string_view bytes) {
    // A damaged save loaded again (the game ended before it saved anew) is
    // not copied a second time.
    bool already_kept = false;
    const std::optional<std::filesystem::path> copy = free_damaged_copy_path(bytes, already_kept);
    if (already_kept) return;
    std::string reason = "no name is free for it";
    if (copy && write_file_atomically(*copy, bytes, &reason)) return;
    must_move_aside_ = true;
    log_line("cannot keep a copy of the damaged save " + path_.string() + " (" + reason +
             "); it is moved aside before anything is saved");
}

bool SaveFile::move_aside(std::string& reason) {
    if (!path_is_taken(path_)) return true;  // gone meanwhile: nothing to keep
    bool unused = false;
    const std::optional<std::filesystem::path> aside = free_damaged_copy_path(std::nullopt, unused);
    if (!aside) {
        reason = "no name is free for it";
        return false;
    }
    // The oldest copy making room goes first: a folder cannot be renamed
    // over a file.
    if (path_is_taken(*aside)) ::unlink(aside->c_str());
    if (::rename(path_.c_str(), aside->c_str()) != 0) {
        reason = system_reason(errno);
        return false;
    }
    log_line("moved the save that could not be used to " + aside->string());
    return true;
}

void SaveFile::report_failure(const std::string& line) {
    if (line != last_failure_) log_line(line);
    last_failure_ = line;
    failing_ = true;
}

bool SaveFile::refuse(const std::string& why) {
    report_failure("the save " + path_.string() + " is not written (" + why + "); the last one is kept");
    return false;
}

bool SaveFile::write(std::string_view bytes) {
    // The game writes nothing it would refuse to load.
    if (bytes.size() > MAX_BYTES) {
        return refuse(std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(MAX_BYTES) +
                      " a save may hold");
    }
    std::string reason;
    if (must_move_aside_) {
        if (!move_aside(reason)) {
            report_failure("the save " + path_.string() + " could not be used and cannot be moved aside (" + reason +
                           "); the game goes on without saving");
            return false;
        }
        must_move_aside_ = false;
    }
    if (!write_file_atomically(path_, bytes, &reason)) {
        report_failure("cannot write the save " + path_.string() + " (" + reason + ")");
        return false;
    }
    if (failing_) log_line("the save " + path_.string() + " is written again");
    last_failure_.clear();
    failing_ = false;
    return true;
}

}  // namespace velmora
