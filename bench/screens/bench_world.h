// What the screen benchmarks set up before they measure: the asset tree and
// the theme, a new game with one beagle kept in a temporary folder of its
// own (removed again at the end), and the program's window or a headless one.
//
//   BenchWorld world("avatar bench", asset_root);
//   App app;
//   if (!world.open(app, headless)) return 1;
//   world.publish();                     // services().loc and game_data
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/clock.h"
#include "core/random.h"
#include "engine/app.h"
#include "engine/assets.h"
#include "engine/style.h"
#include "kit/services.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora::bench {

inline std::filesystem::path bench_data_dir(const std::string& who) {
    std::string name = "velmora-" + who + "-" + std::to_string(getpid());
    for (char& c : name)
        if (c == ' ') c = '-';
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    return dir;
}

inline const std::string& set_asset_root(const std::string& root) {
    assets().set_root(root);
    theme().load_from_assets();
    return root;
}

struct BenchWorld {
    std::string who;  // "avatar bench": in messages and the data folder's name
    std::string asset_root;
    std::filesystem::path data;
    Loc loc{PlatformInfo{}};
    SystemClock clock;
    Random random{1};
    GameData game;

    BenchWorld(std::string name, const std::string& root)
        : who(std::move(name)),
          asset_root(set_asset_root(root)),
          data(bench_data_dir(who)),
          game(GameDataDeps{loc, clock, random, data, nullptr, {}}) {
        game.create_pet("beagle", "Rex");
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;
    ~BenchWorld() {
        services() = Services{};
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    // The window (software renderer), or none when headless; says why not.
    bool open(App& app, bool headless) const {
        AppOptions o;
        o.headless = headless;
        o.software = true;
        std::string err;
        if (app.init(o, &err)) return true;
        std::fprintf(stderr, "%s: %s\n", who.c_str(), err.c_str());
        return false;
    }

    // The screens read the language and the game through the services.
    void publish(App* app = nullptr) {
        services().app = app;
        services().loc = &loc;
        services().game_data = &game;
    }
};

}  // namespace velmora::bench
