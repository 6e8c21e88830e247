#include "services/game_data.h"

namespace velmora {

// The service starts by loading the save file (and catching up on the time
// the game was closed). Nothing in this program pauses, so there is no
// "keep running while paused" switch to set.
GameData::GameData(const GameDataDeps& deps)
    : loc_(deps.loc), clock_(deps.clock), random_(deps.random), data_dir_(deps.data_dir), notifications_(deps.notifications),
      save_file_(deps.data_dir / SAVE_FILE_NAME) {
    if (deps.before_load) deps.before_load(*this);
    load_game();
}

void GameData::fire_bars_changed() {
    bars_changed.emit();
    any_event.emit("bars_changed", nullptr);
}
void GameData::fire_state_loaded() {
    state_loaded.emit();
    any_event.emit("state_loaded", nullptr);
}
void GameData::fire_debug_state_changed() {
    debug_state_changed.emit();
    any_event.emit("debug_state_changed", nullptr);
}
void GameData::fire_personality_assigned(Personality personality) {
    personality_assigned.emit(personality);
    any_event.emit("personality_assigned", id_of(personality));
}
void GameData::fire_walk_finished(bool resolved_toilet) {
    walk_finished.emit(resolved_toilet);
    any_event.emit("walk_finished", resolved_toilet);
}
void GameData::fire_pad_change_finished(bool resolved_toilet) {
    pad_change_finished.emit(resolved_toilet);
    any_event.emit("pad_change_finished", resolved_toilet);
}
void GameData::fire_vaccination_visit_finished(const std::string& kind) {
    vaccination_visit_finished.emit(kind);
    any_event.emit("vaccination_visit_finished", kind);
}

}  // namespace velmora
