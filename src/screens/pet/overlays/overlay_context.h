// What the pet screen's overlays and milestone popups are built from: the
// services every part of the screen gets (PetContext), the frame's snapshot
// of the pet (the only way they read it), the named operations through
// which they change it, and a randomness source of the screen's own for
// what only looks random (prop spots, fireworks). The pet screen's frame
// builds one from its own context.
#pragma once

#include <memory>

#include "screens/pet/pet_actions.h"
#include "screens/pet/pet_context.h"
#include "screens/pet/pet_snapshot.h"

namespace velmora {

class Random;

struct OverlayContext : PetContext {
    // The gaps between the walk screen's buttons (overlapping on a phone)
    // and between the bath's, and the text size of their captions.
    float walk_button_gap() const { return size(10, -19); }
    float bath_button_gap() const { return size(8, 25); }
    float caption_text_size() const { return size(15, 26); }

    // The pet as the frame saw it last (it refills this one snapshot every
    // refresh pass and at the start of every frame). Shared: a copy of the
    // context may outlive the screen by a frame.
    std::shared_ptr<const PetSnapshot> snapshot;
    PetActions actions;
    Random& ui_random;

    const PetSnapshot& pet() const { return *snapshot; }
};

}  // namespace velmora
