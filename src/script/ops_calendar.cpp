// The training, calendar and growth operations and queries by name.
#include "script/ops.h"
#include "script/ops_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

using ops::Args;
using ops::action;
using ops::bool_action;
using ops::query;

namespace {

// A reward becomes a one-key object: 3 treats come out as {"treats_gained": 3}.
nlohmann::json reward_json(const GameData::TrainingReward& r) { return {{"treats_gained", r.treats_gained}}; }

}  // namespace

void register_calendar_ops(OpRegistry& r) {
    // at(0) throws when the argument is missing and get throws when it is not a string, so callers
    // must supply one text argument, as the ArgKind list says.
    r.op("complete_command", {ArgKind::text}, [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        return reward_json(g.complete_command(a.at(0).get<std::string>()));
    });
    r.op("reinforce_command", {ArgKind::text}, [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        return reward_json(g.reinforce_command(a.at(0).get<std::string>()));
    });
    // The bool is wrapped as a JSON value, so a false answer is still printed, unlike nullopt,
    // which means there is nothing to print.
    r.op("is_command_unlocked", {ArgKind::text},
         [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
             return g.is_command_unlocked(a.at(0).get<std::string>());
         });
    r.op("is_command_done", {ArgKind::text}, [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        return g.is_command_done(a.at(0).get<std::string>());
    });
    // An operation, not a query: it draws a random number.
    r.op("random_learned_command", {}, [](GameData& g, Loc&, const Args&) -> std::optional<nlohmann::json> {
        return g.random_learned_command();
    });
    // The action helper takes a member function with no arguments and no result, so these calls
    // answer nullopt.
    action(r, "recompute_calendar", &GameData::recompute_calendar);
    action(r, "_check_growth_scale", &GameData::_check_growth_scale);
    action(r, "commit_pending_growth_scale", &GameData::commit_pending_growth_scale);
    action(r, "debug_learn_next_command", &GameData::debug_learn_next_command);

    // These land in the queries map, which print searches; the ops map is separate, so no
    // operation of the same name comes with them.
    query(r, "next_command", &GameData::next_command);
    query(r, "can_train", &GameData::can_train);
    query(r, "reinforcement_available", &GameData::reinforcement_available);
    query(r, "reps_needed", &GameData::reps_needed);
    query(r, "treat_reward", &GameData::treat_reward);
    query(r, "calm_chance", &GameData::calm_chance);
    query(r, "reaction_window", &GameData::reaction_window);
    query(r, "growth_points", &GameData::growth_points);
    // The age comes back as a struct, so its parts are put under named keys instead of going
    // through the query helper.
    r.query("age_months_weeks", [](const GameData& g, const Loc&) {
        const GameData::AgeParts a = g.age_months_weeks();
        return nlohmann::json{{"months", a.months}, {"weeks", a.weeks}, {"days", a.days}};
    });
    query(r, "stage_progress", &GameData::stage_progress);
    query(r, "growth_scale_mult", &GameData::growth_scale_mult);
    query(r, "_whole_age_months", &GameData::_whole_age_months);
}

}  // namespace velmora
