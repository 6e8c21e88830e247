// Entry points whose rules are still being written. Each one moves to the
// file of its concern (see game_data.h) and is deleted from here then; the
// file goes once it is empty.
#include "services/game_data.h"

namespace velmora {

// clock, decay and cadences
void GameData::tick(double) {}
void GameData::apply_offline_decay() {}
bool GameData::is_night() const { return false; }

// care
void GameData::_apply_rest_energy_regen() {}
void GameData::_check_rest_complete() {}
void GameData::_check_walk_complete() {}
void GameData::_check_punish_complete() {}
void GameData::_check_pad_change_complete() {}
void GameData::_check_room_clean_complete() {}
void GameData::_bump_bond(double) {}
void GameData::_grant_care_bonus() {}

// house-training
bool GameData::uses_pad() const { return game_day < 3 || !vaccinated; }
void GameData::_check_toilet_timer() {}
void GameData::_maybe_neglect_mischief() {}

// health
void GameData::_check_vet_visit_complete() {}
void GameData::_check_vaccination_visit_complete() {}
void GameData::_hourly_illness_step() {}
void GameData::_tally_daily_neglect() {}
void GameData::_get_sick() {}

// calendar
void GameData::recompute_calendar() {}

}  // namespace velmora
