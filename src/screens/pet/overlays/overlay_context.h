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
    // The gaps between the walk screen's buttons (overlapping on a phone)
    // and between the bath's, and the text size of their captions.
    float walk_button_gap() const { return size(10, -19); }
    float bath_button_gap() const { return size(8, 25); }
    float caption_text_size() const { return size(15, 26); }

    GameData& game;
    Random& ui_random;
};

}  // namespace velmora
