// What the pet screen's overlays and milestone popups are built from: the
// language, the simulation (read as a const record, changed only through its
// operations), a randomness source of the screen's own for what only looks
// random (prop spots, fireworks), the popup frame and the sound effects. The
// pet screen's frame fills one and hands it down.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace velmora {

class AudioManager;
class GameData;
class Loc;
class Node;
class Panel;
class Random;
class VBox;

// One popup as the frame builds it: its full-screen layer (removed to close
// it), the dialog panel and the panel's content column.
struct OverlayPopup {
    Node* layer = nullptr;
    Panel* panel = nullptr;
    VBox* column = nullptr;
};

struct OverlayContext {
    Loc& loc;
    GameData& game;
    Random& ui_random;
    // Opens a popup in the frame's shared look, named, above everything; one
    // that `holds_time` stops the pet's time while it is open.
    std::function<OverlayPopup(Vec2 min_size, std::string name, bool holds_time)> make_popup;
    std::function<void(std::string_view path, double volume_db)> play_sfx;
    // The sound service, for the music and the bath's own loops (absent in tests).
    AudioManager* audio = nullptr;
    // The web and Android builds read the lighter frame folders.
    bool lightweight = false;
    // The frame's sizes (bigger under mobile scaling): the margin kept from
    // the screen's edges, the walk and bath buttons, the close button, and
    // the gap between the walk screen's buttons.
    float edge_margin = 16;
    float icon_size = 99;
    float close_size = 40;
    float walk_button_gap = 10;
    float bath_button_gap = 8;

    void sfx(std::string_view path, double volume_db) const {
        if (play_sfx) play_sfx(path, volume_db);
    }
};

constexpr const char* SFX_CLICK = "assets/audio/sfx/ui/ui_correct_click.mp3";
constexpr const char* SFX_JINGLE = "assets/audio/music/jingle_achievement_command_learned.mp3";
constexpr const char* SFX_BARK = "assets/audio/sfx/player/player_happy_bark.mp3";

}  // namespace velmora
