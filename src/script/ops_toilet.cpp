// velmora-sim names of the house-training operations and queries.
#include "script/ops.h"
#include "script/ops_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

using ops::Args;
using ops::action;
using ops::bool_action;
using ops::query;

void register_toilet_ops(OpRegistry& r) {
    // These are stored as member pointers and called on whichever GameData the caller passes, so
    // the table holds no game state and serves across restarts.
    action(r, "clean_up", &GameData::clean_up);
    action(r, "punish", &GameData::punish);
    action(r, "debug_force_mess", &GameData::debug_force_mess);
    action(r, "debug_force_toilet_miss", &GameData::debug_force_toilet_miss);
    // The order of these lines has no effect on play: an entry runs only when it is called by
    // name.
    action(r, "_check_toilet_timer", &GameData::_check_toilet_timer);
    action(r, "_maybe_neglect_mischief", &GameData::_maybe_neglect_mischief);
    action(r, "_maybe_start_toilet_timer", &GameData::_maybe_start_toilet_timer);
    action(r, "_toilet_accident", &GameData::_toilet_accident);

    // The value is computed when the name is printed, so chances and limits follow the game's
    // current state rather than the state at registration.
    query(r, "uses_pad", &GameData::uses_pad);
    query(r, "mess_punish_still_available", &GameData::mess_punish_still_available);
    query(r, "_is_young", &GameData::_is_young);
    query(r, "_toilet_triggers_allowed_today", &GameData::_toilet_triggers_allowed_today);
    query(r, "_pad_miss_chance", &GameData::_pad_miss_chance);
    query(r, "_effective_toilet_grace_sec", &GameData::_effective_toilet_grace_sec);
    query(r, "_walk_incident_window_sec", &GameData::_walk_incident_window_sec);
    query(r, "_walk_incident_chance", &GameData::_walk_incident_chance);
    query(r, "_neglect_mischief_chance", &GameData::_neglect_mischief_chance);
}

}  // namespace velmora
