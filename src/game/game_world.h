// The game world: the screen on which all play happens. The room background
// with its warm wash, a host area holding the current screen (onboarding
// when no pet exists, the pet screen otherwise), the top-right controls
// above it, and the gameplay music. It routes again when the debug panel
// creates or erases a pet, when onboarding finishes and on a reset. While
// the pet screen shows, the world ticks the simulation once a frame between
// the screen's own frame steps, unless the screen holds the pet's time.
#pragma once

#include "asset_paths.h"
#include "core/signal.h"
#include "engine/node.h"

namespace velmora {

class PetScreen;

class GameWorld : public Node {
public:
    static constexpr const char* ROOM_BACKGROUND = asset::textures::backgrounds::pet_room;
    static constexpr Color WARM_WASH{0.97f, 0.93f, 0.82f, 0.35f};
    static constexpr const char* MUSIC = asset::audio::music::music_gameplay_cozy_training_loop_mp3;
    static constexpr double MUSIC_DB = -8.0;
    static constexpr double MUSIC_FADE_SEC = 1.2;

    enum class Current { none, onboarding, pet_screen };

    GameWorld();
    ~GameWorld() override;
    std::string_view kind() const override { return "GameWorld"; }

    // The pet screen when a pet exists, else onboarding.
    void route();
    void show_onboarding();
    void show_pet_screen();
    Current current() const { return current_; }
    Node* host() const { return host_; }
    // The pet screen when it is the current screen.
    PetScreen* pet_screen() const;

    void process(double dt) override;

private:
    void _show(std::unique_ptr<Node> screen, Current which);

    Node* host_ = nullptr;
    NodeRef<Node> screen_;
    Current current_ = Current::none;
    Connection screen_event_;
    Connection debug_state_;
};

}  // namespace velmora
