// The global services every screen reaches: made once by main (or a test
// fixture) in the order Loc, GameData, AudioManager, and pointed to here.
// A pointer left null means the service is absent (tests, tools).
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "core/platform.h"

namespace velmora {

class App;
class Loc;
class GameData;
class AudioManager;
class Notifications;
class AppUpdate;
class LoadingScreen;
struct AppSettings;

struct Services {
    App* app = nullptr;
    Loc* loc = nullptr;
    GameData* game_data = nullptr;
    AudioManager* audio = nullptr;
    Notifications* notifications = nullptr;
    PlatformInfo platform;
    AppUpdate* app_update = nullptr;
    LoadingScreen* loading = nullptr;
    const AppSettings* settings = nullptr;
    // The per-user data directory (save file, settings, the intro marker).
    std::filesystem::path data_dir{};
    // Where a screen's files may still be on their way (a browser fetches
    // them after the first frame): holds the game under the loading overlay
    // until those of `screen` are in, then calls `then`, and answers true;
    // false when they are all in already (the caller goes on at once).
    std::function<bool(std::string_view screen, std::function<void()> then)> wait_for_files{};
};

// services().wait_for_files, or false without one.
bool wait_for_files(std::string_view screen, std::function<void()> then);

// The one set of the running program (all null until main fills it).
Services& services();

}  // namespace velmora
