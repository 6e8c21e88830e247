// The popup that shows the player a mess the puppy made. A toilet accident
// shows the poop and pee and only a close button (the pad change or the room
// cleaning clears it); a mischief mess shows what was chewed or knocked over
// and offers Clean Up or, while the mess is at most ten minutes old, Punish.
#pragma once

#include <functional>

#include "screens/pet/pet_snapshot.h"

namespace velmora {

class Node;
struct PetContext;

struct MessChoiceActions {
    std::function<void()> on_close;
    std::function<void()> on_clean_up;
    std::function<void()> on_punish;
};

// The mischief pictures, in the order the running mess count walks through.
extern const char* const MESS_ILLUSTRATIONS[3];
// The picture for a mischief mess with this display index (1: shoe, 2: trash, …).
const char* mess_illustration(int64_t display_index);

// Opens the popup (it holds the pet's time) and returns its layer.
Node* show_mess_choice(const PetContext& ctx, const PetSnapshot& s, MessChoiceActions actions);

}  // namespace velmora
