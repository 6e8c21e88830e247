// Entry points whose rules are still being written. Each one moves to the
// file of its concern (see game_data.h) and is deleted from here then; the
// file goes once it is empty.
#include "services/game_data.h"

namespace velmora {

// clock, decay and cadences
void GameData::tick(double) {}
void GameData::apply_offline_decay() {}
bool GameData::is_night() const { return false; }

// health
void GameData::_check_vet_visit_complete() {}
void GameData::_check_vaccination_visit_complete() {}
void GameData::_hourly_illness_step() {}
void GameData::_tally_daily_neglect() {}
void GameData::_get_sick() {}
void GameData::_finish_vet_visit() {}
void GameData::_finish_vaccination_visit() {}
bool GameData::at_vet() const { return false; }
bool GameData::is_at_vaccination_visit() const { return false; }
int64_t GameData::vet_visit_seconds_remaining() const { return 0; }
int64_t GameData::vaccination_visit_seconds_remaining() const { return 0; }

// calendar
void GameData::recompute_calendar() {}
nlohmann::json GameData::age_months_weeks() const { return {{"months", 2}, {"weeks", 0}, {"days", 0}}; }

}  // namespace velmora
