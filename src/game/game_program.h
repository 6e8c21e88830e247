// The start-up side of the program: the screen registry, the loading
// overlay, the update check and its popup, the notice shown while the game
// cannot save, the settings file, and the app's
// life cycle (background, close and return reach GameData, which saves and
// schedules or cancels the reminders). Made once after the shell has its
// window; `start_run` is called at every program start (the script's
// `start` included) before the main menu is built.
#pragma once

#include <memory>

#include "core/signal.h"
#include "engine/node.h"
#include "kit/app_settings.h"
#include "game/loading_screen.h"
#include "game/scene_registry.h"

namespace velmora {

class GameShell;
class AppUpdate;
class DebugPanel;
class HttpClient;
class Notifications;
class SaveNoticeKeeper;

class GameProgram {
public:
    // `http` is the client of the update check (null: the program's own
    // libcurl client; a web build has none, its update check being off).
    GameProgram(GameShell& shell, const AppSettings& settings, HttpClient* http = nullptr);
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    // A program start: a fresh update check for the current platform, the
    // overlay following the current Loc, the preload forgotten.
    void start_run();
    // The first screen of a run.
    std::unique_ptr<Node> build_main_menu();

    LoadingScreen& loading() { return *loading_; }
    DebugPanel& debug_panel() { return *debug_panel_; }
    AppUpdate* app_update() { return app_update_.get(); }
    const AppSettings& settings() const { return settings_; }

private:
    GameShell& shell_;
    AppSettings settings_;
    std::unique_ptr<HttpClient> own_http_;
    HttpClient* http_;
    std::unique_ptr<LoadingScreen> loading_;
    std::unique_ptr<DebugPanel> debug_panel_;
    std::unique_ptr<AppUpdate> app_update_;
    Connection update_connection_;
    Connection background_, close_, foreground_;
    std::unique_ptr<Notifications> own_notifications_;
    std::unique_ptr<SaveNoticeKeeper> save_notice_;
};

}  // namespace velmora
