/*
 * Passes each operation on to the simulation behind a null check; without one, those that return
 * something give false, 0 or an empty string.
 */
#include "screens/pet/pet_actions.h"

#include "services/game_data.h"

namespace velmora {

void PetActions::pet_me() const {
    if (game_) game_->pet_me();
}

void PetActions::play() const {
    if (game_) game_->do_play();
}

void PetActions::give_water() const {
    if (game_) game_->give_water();
}

void PetActions::bathe() const {
    if (game_) game_->bathe();
}

bool PetActions::take_pending(GameData::PendingFlag flag) const { return game_ && game_->consume_pending(flag); }

bool PetActions::use_skip() const { return game_ && game_->use_skip(); }

// Saving comes after the flag is consumed, so the game is saved with the flag already cleared.
void PetActions::take_skip_welcome() const {
    if (!game_) return;
    game_->consume_pending(GameData::PendingFlag::skip_welcome_bonus);
    game_->save_game();
}

void PetActions::commit_monthly_report() const {
    if (game_) game_->commit_pending_monthly_report();
}

// Returns just the treats from the result; 0 is also the answer without a simulation.
int64_t PetActions::learn_command(std::string_view cmd) const { return game_ ? game_->complete_command(cmd).treats_gained : 0; }

int64_t PetActions::practise_command(std::string_view cmd) const {
    return game_ ? game_->reinforce_command(cmd).treats_gained : 0;
}

std::string PetActions::pick_practice_command() const { return game_ ? game_->random_learned_command() : std::string(); }

}  // namespace velmora
