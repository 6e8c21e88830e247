// Entry points whose rules are still being written. Each one moves to the
// file of its concern (see game_data.h) and is deleted from here then; the
// file goes once it is empty.
#include "services/game_data.h"

namespace velmora {

// clock, decay and cadences
void GameData::tick(double) {}
void GameData::apply_offline_decay() {}
bool GameData::is_night() const { return false; }

}  // namespace velmora
