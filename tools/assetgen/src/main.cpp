// assetgen: draws the game's picture tree, installs its font and writes its
// theme, each output a cached job on a worker pool.
//
//   assetgen --source REPO --out BUILD --fonts NUNITO_DIR [-j N] [--cache DIR]
//            [--only PREFIX]... [--verbose]
//
// Outputs go to BUILD/assets/... (the game's tree) and BUILD/asset-review/
// (contact sheets). The same inputs give the same bytes at any job count.
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cores.h"
#include "registry.h"

using namespace velmora::art;

int main(int argc, char** argv) {
    std::string source = ".", out = "build", cache, fonts;
    // One worker per core this process may use (its CPU affinity and its
    // container's quota), not per core of the machine.
    int threads = usable_cores();
    std::vector<std::string> only;
    bool verbose = false, list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--source") source = next();
        else if (a == "--out") out = next();
        else if (a == "--cache") cache = next();
        else if (a == "--fonts") fonts = next();
        else if (a == "-j") threads = std::atoi(next().c_str());
        else if (a.rfind("-j", 0) == 0) threads = std::atoi(a.c_str() + 2);
        else if (a == "--only") only.push_back(next());
        else if (a == "--verbose") verbose = true;
        else if (a == "--list") list = true;
        else {
            std::cerr << "assetgen: unknown argument " << a << "\n";
            return 2;
        }
    }
    if (cache.empty()) cache = out + "/assetgen-cache";
    set_font_dir(fonts);
    if (!fonts_available()) {
        std::cerr << "assetgen: the font package is missing under '" << fonts
                  << "' (run scripts/setup.sh to install the npm packages)\n";
        return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    JobGraph graph;
    Registry reg{graph, source, fonts};
    graph.set_module_tools("webp", tool_version("cwebp -version"));
    register_font(reg);
    register_dog(reg);
    register_rooms(reg);
    register_ui(reg);
    register_items(reg);
    register_scenes(reg);
    register_book(reg);
    register_intro(reg);
    register_theme(reg);
    register_review(reg);
    if (list) {
        for (size_t i = 0; i < graph.size(); ++i) std::cout << graph.job(int(i)).out << "\n";
        return 0;
    }
    auto stats = graph.run(source, out, cache, threads, only, verbose);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "assetgen: " << graph.size() << " outputs, " << stats.ran << " drawn, " << stats.cached
              << " cached, " << stats.failed << " failed, " << secs << " s on " << threads << " threads\n";
    return stats.failed ? 1 : 0;
}
