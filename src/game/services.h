// The global services every screen reaches: made once by main (or a test
// fixture) in the order Loc, GameData, AudioManager, and pointed to here.
// A pointer left null means the service is absent (tests, tools).
#pragma once

#include "core/platform.h"

namespace velmora {

class App;
class Loc;
class GameData;
class AudioManager;
class Notifications;

struct Services {
    App* app = nullptr;
    Loc* loc = nullptr;
    GameData* game_data = nullptr;
    AudioManager* audio = nullptr;
    Notifications* notifications = nullptr;
    PlatformInfo platform;
};

// The one set of the running program (all null until main fills it).
Services& services();

}  // namespace velmora
