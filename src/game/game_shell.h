// The running game's frame: the App (window or headless surface), the global
// services (Loc, GameData, the audio back end and AudioManager) and the
// screen layer under the UI root where the current screen lives.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/platform.h"
#include "core/random.h"
#include "core/signal.h"
#include "engine/app.h"
#include "platform/web_page.h"

namespace velmora {

class AudioEngine;
class AudioManager;
class GameData;
class Loc;

struct ShellOptions {
    AppOptions app;
    std::filesystem::path data_dir;
    std::filesystem::path asset_root;
    // A web build's rules (music held back until the first press); tests
    // set it to play a browser on the desktop.
    bool web_build = WEB_BUILD;
};

class GameShell {
public:
    GameShell();
    ~GameShell();
    GameShell(const GameShell&) = delete;
    GameShell& operator=(const GameShell&) = delete;

    // Sets the asset root and theme, opens the App, and the audio output at
    // once when headless, else right after the first frame is on screen.
    bool init(const ShellOptions& options, std::string* error = nullptr);
    App& app() { return app_; }
    const std::filesystem::path& data_dir() const { return options_.data_dir; }

    // A program start with services of its own (the normal run): Loc, then
    // GameData on the given clock and randomness (which must outlive them).
    void start_own_services(const Clock& clock, Random& random, const PlatformInfo& platform);
    // Points the global services at ones made elsewhere (the UI script's
    // `start`); null clears them.
    void use_services(Loc* loc, GameData* game, const PlatformInfo& platform);

    // The layer that holds the current screen (under overlays added later).
    Node& screen_layer() { return *screen_layer_; }
    // Replaces the current screen.
    void show(std::unique_ptr<Node> screen);
    // What a program start shows: the first screen builder when one is set,
    // else the gallery.
    void show_first_screen();
    void show_gallery();
    // Set by the start-up flow to build the first screen.
    std::function<std::unique_ptr<Node>()> first_screen;

private:
    void open_audio();

    ShellOptions options_;
    App app_;
    Node* screen_layer_ = nullptr;
    std::unique_ptr<AudioEngine> audio_engine_;
    std::unique_ptr<AudioManager> audio_;
    Connection audio_input_;
    Connection audio_open_;
    std::unique_ptr<Loc> own_loc_;
    std::unique_ptr<GameData> own_game_;
    Random audio_random_;
};

}  // namespace velmora
