// The named operations through which the pet screen's parts change the pet.
// A part reads the pet only from the frame's PetSnapshot; this is its one
// way to act on the simulation, and it offers nothing to read. A copy is a
// handle on the same simulation, which outlives every screen; without one
// (a default-built handle) every operation does nothing. Its operations are
// const: they change the pet, not the handle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/game_data.h"

namespace velmora {

class PetActions {
public:
    PetActions() = default;
    explicit PetActions(GameData* game) : game_(game) {}

    // The walk screen's three actions.
    void pet_me() const;
    void play() const;
    void give_water() const;
    // The bath screen closed after both Soap and Rinse.
    void bathe() const;
    // Ends the running timed activity with one skip; false when none was used.
    bool use_skip() const;
    // A one-shot flag's popup was created: the flag is cleared (false when
    // it was not set).
    bool take_pending(GameData::PendingFlag flag) const;
    // The welcome gift of skips was shown: it is not offered again.
    void take_skip_welcome() const;
    // The monthly report was read: it goes into the history.
    void commit_monthly_report() const;
    // A lesson won (the command learned) or a practice won; the treats paid.
    int64_t learn_command(std::string_view cmd) const;
    int64_t practise_command(std::string_view cmd) const;
    // A learned command for a practice, drawn with the pet's randomness ("" none).
    std::string pick_practice_command() const;

private:
    GameData* game_ = nullptr;
};

}  // namespace velmora
