#include "game/game_program.h"

#include "engine/app.h"
#include "game/game_shell.h"
#include "game/game_world.h"
#include "game/debug_panel.h"
#include "game/intro_video.h"
#include "game/main_menu.h"
#include "game/save_notice.h"
#include "kit/services.h"
#include "game/update_popup.h"
#ifndef __EMSCRIPTEN__
#include "platform/http_curl.h"
#endif
#include "platform/open_url.h"
#include "platform/web_package.h"
#include "services/app_update.h"
#include "services/game_data.h"
#include "services/http_client.h"
#include "services/notifications.h"

namespace velmora {
namespace {

// Moves the update check's request on every frame (the answer arrives as a
// continuation of the frame loop, never on a thread).
class HttpPump : public Node {
public:
    explicit HttpPump(HttpClient& http) : Node("http_pump"), http_(http) {}
    void process(double) override { http_.poll(); }

private:
    HttpClient& http_;
};

}  // namespace

GameProgram::GameProgram(GameShell& shell, const AppSettings& settings, HttpClient* http)
    : shell_(shell), settings_(settings) {
#ifndef __EMSCRIPTEN__
    if (!http) {
        own_http_ = std::make_unique<CurlHttpClient>();
        http = own_http_.get();
    }
#endif
    http_ = http;
    if (http_) shell_.app().ui().root().add<HttpPump>(*http_);

    SceneRegistry& reg = scenes();
    reg.add(SceneRegistry::MAIN_MENU, [] { return std::make_unique<MainMenu>(); });
    reg.add(SceneRegistry::INTRO_VIDEO, [] { return std::make_unique<IntroVideo>(); });
    reg.add(SceneRegistry::GAME_WORLD, [] { return std::make_unique<GameWorld>(); });

    // The overlay is a layer above the screens, under the update popup.
    GameShell* sh = &shell_;
    loading_ = std::make_unique<LoadingScreen>(LoadingScreen::Deps{
        shell_.app().ui().layers(), [sh](std::unique_ptr<Node> screen) { sh->show(std::move(screen)); }, reg,
        services().audio, [](std::string_view scene) { return scene_packages_arrived(scene); }});
    services().loading = loading_.get();
    services().wait_for_files = [l = loading_.get()](std::string_view screen, std::function<void()> then) {
        return l->wait_for_files(screen, std::move(then));
    };
    services().settings = &settings_;
    services().data_dir = shell_.data_dir();

    // Background and close save the game and schedule the reminders; the
    // return cancels them.
    auto lifecycle = [](GameData::AppLifecycle e) {
        if (GameData* g = services().game_data) g->handle_app_lifecycle(e);
    };
    App& app = shell_.app();
    background_ = app.went_background.connect([lifecycle] { lifecycle(GameData::AppLifecycle::background); });
    close_ = app.close_requested.connect([lifecycle] { lifecycle(GameData::AppLifecycle::close_requested); });
    foreground_ = app.came_foreground.connect([lifecycle] { lifecycle(GameData::AppLifecycle::foreground); });

    // The makers' panel: the chord opens it over everything; its intro replay
    // switches straight to the intro, without the loading overlay.
    debug_panel_ = std::make_unique<DebugPanel>(shell_.app().ui());
    debug_panel_->open_intro = [sh] {
        if (SceneBuilder b = scenes().load(SceneRegistry::INTRO_VIDEO)) sh->show(b());
    };

    // Saves that fail are shown over everything until one succeeds again.
    save_notice_ = std::make_unique<SaveNoticeKeeper>(shell_.app().ui().layers());

    shell_.first_screen = [this] {
        start_run();
        return build_main_menu();
    };
}

GameProgram::~GameProgram() {
    shell_.first_screen = nullptr;
    if (GameData* g = services().game_data; g && g->notifications() == own_notifications_.get()) g->set_notifications(nullptr);
    services().notifications = nullptr;
    update_connection_.disconnect();
    services().loading = nullptr;
    services().wait_for_files = nullptr;
    services().app_update = nullptr;
    services().settings = nullptr;
}

void GameProgram::start_run() {
    // The reminder facade: the one GameData was given (a script's), else one
    // of our own, which stays unavailable off Android (no add-on here).
    if (GameData* g = services().game_data) {
        if (!g->notifications()) {
            own_notifications_ = std::make_unique<Notifications>(*services().loc, services().platform.kind, nullptr);
            own_notifications_->start();
            g->set_notifications(own_notifications_.get());
        }
        services().notifications = g->notifications();
    }
    save_notice_->follow(services().game_data);
    update_connection_.disconnect();
    app_update_ = std::make_unique<AppUpdate>(services().platform.kind, http_, settings_.version_host);
    services().app_update = app_update_.get();
    GameShell* sh = &shell_;
    update_connection_ = app_update_->update_available.connect([sh](const std::string& version, const std::string& apk_url) {
        show_update_popup(sh->app().ui().layers(), version, apk_url, [](std::string_view url) { return open_url(url); });
    });
    loading_->start_run(services().loc, true);
}

std::unique_ptr<Node> GameProgram::build_main_menu() {
    SceneBuilder b = scenes().load(SceneRegistry::MAIN_MENU);
    return b ? b() : nullptr;
}

}  // namespace velmora
