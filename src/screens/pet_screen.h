// PetScreen: the main play screen inside the game world; the one screen that
// advances the simulation. `request_reset` asks the game world to erase the
// pet and start over with onboarding.
#pragma once

#include "core/signal.h"
#include "engine/node.h"

namespace velmora {

class PetScreen : public Node {
public:
    PetScreen();
    std::string_view kind() const override { return "PetScreen"; }

    Signal<> request_reset;
};

}  // namespace velmora
