#include "platform/web_package.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace velmora {
namespace {

// A plain relative path that stays below the root.
bool inside(const std::filesystem::path& p) {
    if (p.empty() || p.is_absolute()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

int link_packed_twins(const std::filesystem::path& root) {
    std::ifstream in(root / std::string(PACKED_LINKS_FILE));
    if (!in) return 0;
    int made = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string copy, original;
        if (!(words >> copy >> original)) continue;
        const std::filesystem::path c(copy), o(original);
        if (!inside(c) || !inside(o)) continue;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(root / o, ec) || std::filesystem::exists(root / c, ec)) continue;
        std::filesystem::create_directories((root / c).parent_path(), ec);
        std::filesystem::create_symlink(root / o, root / c, ec);
        if (!ec) ++made;
    }
    return made;
}

}  // namespace velmora
