#include "services/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes, std::string* reason) {
    ignore_file_size_signal();
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    const auto fail = [&](int error, bool remove_tmp) {
        if (reason) *reason = system_reason(error);
        if (remove_tmp) ::unlink(tmp.c_str());
        return false;
    };
    {
        FileDescriptor f(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (f.fd < 0) return fail(errno, false);
        if (!write_all(f.fd, bytes) || ::fsync(f.fd) != 0) return fail(errno, true);
        if (!f.close_now()) return fail(errno, true);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errno, true);
    // The folder is not synced: after a power cut the rename may be lost,
    // which leaves the previous complete file, never a cut-off one, and
    // saves a second flush on every action.
    note_data_written();
    return true;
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
    FileRead r = read_regular_file(path_, MAX_BYTES);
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
    std::optional<std::filesystem::path> free;
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        const std::filesystem::path p = damaged_copy_path(n);
        if (!path_is_taken(p)) {
            if (!free) free = p;
            continue;
        }
        if (!same_bytes) continue;
        const FileRead kept = read_regular_file(p, MAX_BYTES);
        if (kept.ok() && kept.bytes == *same_bytes) {
            already_kept = true;
            return std::nullopt;
        }
    }
    return free;
}

void SaveFile::keep_damaged(std::string_view bytes) {
    // A damaged save loaded again (the game ended before it saved anew) is
    // not copied a second time.
    bool already_kept = false;
    const std::optional<std::filesystem::path> copy = free_damaged_copy_path(bytes, already_kept);
    if (already_kept) return;
    std::string reason = std::to_string(MAX_DAMAGED_COPIES) + " damaged saves are kept already";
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
        reason = std::to_string(MAX_DAMAGED_COPIES) + " damaged saves are kept already";
        return false;
    }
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
}

bool SaveFile::write(std::string_view bytes) {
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
    last_failure_.clear();
    return true;
}

}  // namespace velmora
