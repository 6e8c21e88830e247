#include "game/game_shell.h"

#include "engine/assets.h"
#include "engine/style.h"
#include "engine/text.h"
#include "kit/audio_manager.h"
#include "game/gallery.h"
#include "kit/services.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

GameShell::GameShell() = default;

GameShell::~GameShell() {
    // Screens first (they hold connections to the services), then services.
    if (screen_layer_) {
        auto& layer = *screen_layer_;
        while (!layer.children().empty()) layer.children().back()->detach();
    }
    services() = Services{};
    own_game_.reset();
    own_loc_.reset();
    audio_input_.disconnect();
    audio_open_.disconnect();
    audio_.reset();
    audio_engine_.reset();
}

bool GameShell::init(const ShellOptions& options, std::string* error) {
    options_ = options;
    assets().set_root(options_.asset_root);
    fonts().clear();
    theme() = Theme{};
    theme().load_from_assets();
    if (!app_.init(options_.app, error)) return false;
    auto layer = std::make_unique<Node>("screen_layer");
    layer->place(Anchor::full_rect);
    screen_layer_ = app_.ui().root().add_child(std::move(layer));
    audio_engine_ = std::make_unique<AudioEngine>();
    audio_ = std::make_unique<AudioManager>(
        AudioManagerDeps{*audio_engine_, options_.asset_root, options_.data_dir, options_.web_build, &audio_random_});
    // A sound wanted before then (the loading overlay's preload in a window a
    // script drives) opens the device itself.
    audio_->open_device = [this] { open_audio(); };
    if (options_.app.headless) {
        open_audio();  // no window to show first
    } else {
        // Opening the device can wait a tenth of a second on the sound system
        // (ALSA without a card): the window shows the menu first.
        audio_open_ = app_.first_frame_presented.connect([this] { open_audio(); });
    }
    // The first key, pointer button or touch releases music held back in a
    // web build (the browser lets a page sound only after one).
    audio_input_ = app_.event_polled.connect([a = audio_.get()](const SDL_Event& e) { a->on_input_event(e); });
    app_.ui().root().add_child(make_audio_pump(*audio_));  // fades and ended sounds, every frame
    services().app = &app_;
    services().audio = audio_.get();
    return true;
}

void GameShell::open_audio() {
    audio_open_.disconnect();
    // A run that ends with its first frame (a start-up measurement) plays nothing.
    if (!audio_engine_ || audio_engine_->is_open() || app_.quitting()) return;
    if (audio_engine_->open()) audio_->device_opened();
}

void GameShell::start_own_services(const Clock& clock, Random& random, const PlatformInfo& platform) {
    own_game_.reset();
    own_loc_ = std::make_unique<Loc>(platform);
    GameDataDeps deps{*own_loc_, clock, random, options_.data_dir, nullptr, {}};
    own_game_ = std::make_unique<GameData>(deps);
    use_services(own_loc_.get(), own_game_.get(), platform);
}

void GameShell::use_services(Loc* loc, GameData* game, const PlatformInfo& platform) {
    services().loc = loc;
    services().game_data = game;
    services().platform = platform;
}

void GameShell::show(std::unique_ptr<Node> screen) {
    for (const auto& c : screen_layer_->children()) c->queue_free();
    if (screen) screen_layer_->add_child(std::move(screen));
}

void GameShell::show_first_screen() {
    if (first_screen) show(first_screen());
    else show_gallery();
}

void GameShell::show_gallery() { show(build_gallery()); }

}  // namespace velmora
