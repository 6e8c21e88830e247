// velmora-sim names of the care actions, the timed activities and their
// timer queries.
#include "script/ops.h"
#include "script/ops_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

using ops::Args;
using ops::action;
using ops::bool_action;
using ops::query;

// Names are map keys, so registering a second entry under one of them would replace the first
// without any error.
void register_care_ops(OpRegistry& r) {
    // These members return void, so the table answers nullopt and the caller learns the outcome
    // only by reading state afterwards, for instance with a query.
    action(r, "feed", &GameData::feed);
    action(r, "do_play", &GameData::do_play);
    action(r, "give_water", &GameData::give_water);
    action(r, "bathe", &GameData::bathe);
    action(r, "pet_me", &GameData::pet_me);
    // Here the bool the game returns is passed on as the result, so a false is reported rather
    // than lost.
    bool_action(r, "do_rest", &GameData::do_rest);
    bool_action(r, "start_walk", &GameData::start_walk);
    bool_action(r, "change_pad", &GameData::change_pad);
    bool_action(r, "start_room_clean", &GameData::start_room_clean);
    bool_action(r, "use_skip", &GameData::use_skip);

    // The steps are called directly on the game, with no condition checked here first; whatever
    // guards they have are their own.
    action(r, "_apply_rest_energy_regen", &GameData::_apply_rest_energy_regen);
    action(r, "_check_timed_activities", &GameData::_check_timed_activities);
    action(r, "_finish_rest", &GameData::_finish_rest);
    action(r, "_finish_walk", &GameData::_finish_walk);
    action(r, "_finish_punish", &GameData::_finish_punish);
    action(r, "_finish_pad_change", &GameData::_finish_pad_change);
    action(r, "_finish_room_clean", &GameData::_finish_room_clean);
    action(r, "_grant_care_bonus", &GameData::_grant_care_bonus);
    // Written out because the action helper cannot pass an argument; a whole number such as 2 is
    // accepted and read as 2.0.
    r.op("_bump_bond", {ArgKind::number}, [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        g._bump_bond(a.at(0).get<double>());
        return std::nullopt;
    });
    action(r, "debug_finish_rest_and_walk", &GameData::debug_finish_rest_and_walk);
    action(r, "debug_finish_all_timers", &GameData::debug_finish_all_timers);

    // The query helper accepts only const members, matching the const GameData that a QueryFn
    // receives.
    query(r, "has_skippable_timer", &GameData::has_skippable_timer);
    query(r, "has_active_timer", &GameData::has_active_timer);
    query(r, "_has_other_timed_action_running", &GameData::_has_other_timed_action_running);
    query(r, "is_resting", &GameData::is_resting);
    query(r, "is_walking", &GameData::is_walking);
    query(r, "is_punished", &GameData::is_punished);
    query(r, "is_changing_pad", &GameData::is_changing_pad);
    query(r, "is_cleaning_room", &GameData::is_cleaning_room);
    query(r, "rest_seconds_remaining", &GameData::rest_seconds_remaining);
    query(r, "walk_seconds_remaining", &GameData::walk_seconds_remaining);
    query(r, "punish_seconds_remaining", &GameData::punish_seconds_remaining);
    query(r, "pad_change_seconds_remaining", &GameData::pad_change_seconds_remaining);
    query(r, "room_clean_seconds_remaining", &GameData::room_clean_seconds_remaining);
}

}  // namespace velmora
