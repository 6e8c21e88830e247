#include "platform/data_dir.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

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
    std::ifstream in(path(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool DataFiles::write(std::string_view name, std::string_view content) const {
    const std::filesystem::path target = path(name);
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

bool DataFiles::append(std::string_view name, std::string_view content) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out.flush());
}

bool DataFiles::remove(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::remove(path(name), ec);
}

}  // namespace velmora
