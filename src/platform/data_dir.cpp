#include "platform/data_dir.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/data_written.h"
#include "core/log.h"
#include "services/save_file.h"

namespace velmora {

std::filesystem::path resolve_data_dir(std::string_view cli_override) {
    std::filesystem::path dir;
    if (!cli_override.empty()) {
        dir = std::string(cli_override);
    } else if (const char* env = std::getenv("VELMORA_DATA_DIR"); env && *env) {
        dir = env;
    } else if (char* pref = SDL_GetPrefPath("drevant", "velmora")) {
        dir = pref;
        SDL_free(pref);
    }
    if (dir.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path{};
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
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string_view rest = content;
    while (ok && !rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0 || !ok) return false;
    note_data_written();
    return true;
}

bool DataFiles::remove(std::string_view name) const {
    std::error_code ec;
    if (!std::filesystem::remove(path(name), ec)) return false;
    note_data_written();
    return true;
}

}  // namespace velmora
