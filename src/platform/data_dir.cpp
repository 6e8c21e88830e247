/*
 * Settles on one data folder, then reads and changes named files inside it. resolve_data_dir picks
 * a single candidate, makes it absolute and has make_folders create it; a candidate that fails
 * ends the search with a reason instead of falling through to the next. The DataFiles methods join
 * a name to their folder for each call, so they keep no open files between calls. Append and
 * remove report a successful change through note_data_written themselves.
 */
#include "platform/data_dir.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/data_written.h"
#include "core/log.h"
#include "services/save_file.h"

namespace velmora {

namespace {

// The folder under the per-user data root, as SDL names its preference path.
constexpr const char* ORG_FOLDER = "drevant";
constexpr const char* APP_FOLDER = "velmora";

// Treats a variable set to nothing like an unset one. The pointer belongs to the environment, so
// callers copy it into a path at once.
const char* non_empty_env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Makes `dir` and its missing parents, each new one private to the user.
// True when `dir` is a folder now (a link to a folder counts).
bool make_folders(const std::filesystem::path& dir, std::string& why) {
    // Grows the path one part at a time: for /a/b it tries /, /a, then /a/b. Folders that already
    // exist answer EEXIST and keep their mode.
    std::filesystem::path so_far;
    for (const auto& part : dir) {
        so_far /= part;
        if (::mkdir(so_far.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot make the folder " + so_far.string() + " (" + std::strerror(errno) + ")";
            return false;
        }
    }
    // EEXIST also comes back for a plain file or a dangling link, so the final path still has to
    // be checked. stat follows links, which lets a link to a folder pass.
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    // lstat looks at the link itself and serves only to choose the message.
    struct stat link {};
    if (::lstat(dir.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        why = dir.string() + " is a symbolic link to no folder";
    } else {
        why = dir.string() + " is not a folder";
    }
    return false;
}

// The per-user data root by the XDG rules: $XDG_DATA_HOME when absolute,
// else $HOME/.local/share when $HOME is absolute.
std::filesystem::path xdg_data_home(std::string& why) {
    if (const char* xdg = non_empty_env("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    const char* home = non_empty_env("HOME");
    if (!home || !std::filesystem::path(home).is_absolute()) {
        why = "no per-user data folder: HOME is not set to an absolute path (set it, or give --data-dir)";
        return {};
    }
    return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace

std::filesystem::path resolve_data_dir(std::string_view cli_override, std::string* why) {
    std::string reason;
    std::filesystem::path dir;
    if (!cli_override.empty()) {
        dir = std::string(cli_override);
    } else if (const char* env = non_empty_env("VELMORA_DATA_DIR")) {
        dir = env;
    } else {
#if defined(__linux__) && !defined(__ANDROID__)
        const std::filesystem::path root = xdg_data_home(reason);
        // With no root, dir stays empty and the reason set by xdg_data_home reaches the caller.
        if (!root.empty()) dir = root / ORG_FOLDER / APP_FOLDER;
#else
        if (char* pref = SDL_GetPrefPath(ORG_FOLDER, APP_FOLDER)) {
            dir = pref;
            SDL_free(pref);
        } else {
            reason = std::string("no per-user data folder (") + SDL_GetError() + ")";
        }
#endif
    }
    if (!dir.empty()) {
        std::error_code ec;
        // Purely textual: with working directory /w, "saves/../x" becomes /w/x without asking the
        // disk about links.
        dir = std::filesystem::absolute(dir, ec).lexically_normal();
        if (ec) {
            reason = "cannot tell where " + dir.string() + " is (" + ec.message() + ")";
            dir.clear();
        }
    }
    if (!dir.empty() && make_folders(dir, reason)) {
        // lexically_normal leaves a trailing separator after "dir/": dropped.
        if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();
        return dir;
    }
    if (why) *why = reason;
    return {};
}

bool DataFiles::exists(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path(name), ec);
}

std::optional<std::string> DataFiles::read(std::string_view name) const {
    return read_optional_file(path(name), MAX_READ_BYTES);
}

bool DataFiles::write(std::string_view name, std::string_view content) const {
    std::string reason;
    if (write_file_atomically(path(name), content, &reason)) return true;
    log_line("cannot write " + path(name).string() + " (" + reason + ")");
    return false;
}

bool DataFiles::append(std::string_view name, std::string_view content) const {
    // Non-blocking and regular files only: a FIFO in the log's place must not
    // hold the game waiting for a reader.
    const std::filesystem::path file = path(name);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return false;
    struct stat st {};
    // A FIFO that already has a reader opens without error, so the type is checked on the open
    // descriptor.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string_view rest = content;
    while (ok && !rest.empty()) {
        // A write may take less than asked: if 4 of 10 bytes go out, the loop continues with the
        // last 6. An interrupted call is repeated with nothing dropped.
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // close stands first in the condition so that the descriptor is released even when writing
    // failed.
    if (::close(fd) != 0 || !ok) return false;
    note_data_written();
    return true;
}

bool DataFiles::remove(std::string_view name) const {
    std::error_code ec;
    // The result is also false when there was nothing to delete, so only a real removal is noted.
    if (!std::filesystem::remove(path(name), ec)) return false;
    note_data_written();
    return true;
}

}  // namespace velmora
