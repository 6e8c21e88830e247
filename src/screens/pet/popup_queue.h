// The order in which the pet screen offers its popups. Every refresh tests
// each step until its condition holds; most wait until no blocking layer is
// open, and a popup that blocks (the mess choice, the personality reveal)
// holds back every later step until it closes. A pending flag of the
// simulation is cleared the moment its popup is created.
#pragma once

#include <cstdint>

#include "screens/pet/pet_snapshot.h"

namespace velmora {

class PetScreen;

class PopupQueue {
public:
    // Ran away: does not wait for the screen to be free.
    void offer_ran_away(const PetSnapshot& s, PetScreen& screen);
    // The vet or vaccination alert, asked by the vet row's update.
    void offer_vet_alert(const PetSnapshot& s, PetScreen& screen);
    // Mess choice, pad and walk praise, growth, skip welcome, monthly and
    // final report, in that order.
    void offer_main(const PetSnapshot& s, PetScreen& screen);
    // The sick alert and the personality reveal, after the mess props.
    void offer_late(const PetSnapshot& s, PetScreen& screen);

    // Once-flags; like all screen state they start afresh with each screen.
    bool _ran_away_popup_shown = false;
    bool _vaccination_alert_shown = false;
    int64_t _mess_popup_last_shown_for = -1;
    bool _sick_alert_shown = false;
};

}  // namespace velmora
