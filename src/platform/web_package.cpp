#include "platform/web_package.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's count for one package (web/velmora_pre.js): its bytes in so
// far (`total` false) or in all; -1 when the page fetches no such package.
// Its files count as in only once they are in place.
// clang-format off
EM_JS(double, velmora_package_bytes, (const char* name, int total), {
    var p = Module["velmoraPackage"] ? Module["velmoraPackage"](UTF8ToString(name)) : null;
    if (!p) return -1;
    if (total) return p.total;
    return p.done ? p.total : Math.min(p.loaded, p.total - 1);
});
// clang-format on
#endif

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

std::vector<std::string_view> packages_for_scene(std::string_view scene_path) {
    if (scene_path == "scenes/intro_video") return {"intro"};
    if (scene_path == "scenes/game_world") return {"pet"};
    if (scene_path == "pet/walk" || scene_path == "pet/bath" || scene_path == "pet/book") return {"more"};
    return {};
}

double scene_packages_arrived(std::string_view scene_path) {
#ifdef __EMSCRIPTEN__
    double in = 0, all = 0;
    for (std::string_view name : packages_for_scene(scene_path)) {
        const std::string n(name);
        const double total = velmora_package_bytes(n.c_str(), 1);
        if (total <= 0) continue;
        in += std::max(0.0, velmora_package_bytes(n.c_str(), 0));
        all += total;
    }
    return all > 0 ? std::clamp(in / all, 0.0, 1.0) : 1.0;
#else
    (void)scene_path;
    return 1.0;
#endif
}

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
