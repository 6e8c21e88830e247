// Entry points whose rules are still being written; each moves to its own
// file (game_data_clock.cpp, game_data_calendar.cpp, ...) and leaves here.
#include "services/game_data.h"

namespace velmora {

void GameData::tick() {}
void GameData::apply_offline_decay() {}
void GameData::recompute_calendar() {}

}  // namespace velmora
