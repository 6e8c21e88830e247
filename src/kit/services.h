// The global services every screen reaches: made once by main (or a test
// fixture) in the order Loc, GameData, AudioManager, and pointed to here.
// A pointer left null means the service is absent (tests, tools).
#pragma once

#include <filesystem>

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
};

// The one set of the running program (all null until main fills it).
Services& services();

}  // namespace velmora
