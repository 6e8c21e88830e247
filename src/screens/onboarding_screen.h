// OnboardingScreen: the first visit's steps inside the game world (breed
// card, notice, name), ending with `finished` once the pet is adopted.
#pragma once

#include "core/signal.h"
#include "engine/node.h"

namespace velmora {

class OnboardingScreen : public Node {
public:
    OnboardingScreen();
    std::string_view kind() const override { return "OnboardingScreen"; }

    // The pet exists and the save is written: the game world shows the pet.
    Signal<> finished;
};

}  // namespace velmora
