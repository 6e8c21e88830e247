// What the pet screen's overlays and milestone popups are built from: the
// services every part of the screen gets (PetContext), plus the simulation
// (read as a const record, changed only through its operations) and a
// randomness source of the screen's own for what only looks random (prop
// spots, fireworks). The pet screen's frame builds one from its own context.
#pragma once

#include "screens/pet/pet_context.h"

namespace velmora {

class GameData;
class Random;

struct OverlayContext : PetContext {
    // The gaps between the walk screen's buttons and between the bath's.
    static constexpr float walk_button_gap = 10;
    static constexpr float bath_button_gap = 8;

    GameData& game;
    Random& ui_random;
};

}  // namespace velmora
