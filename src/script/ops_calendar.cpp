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

nlohmann::json reward_json(const GameData::TrainingReward& r) { return {{"treats_gained", r.treats_gained}}; }

}  // namespace

void register_calendar_ops(OpRegistry& r) {
    r.op("complete_command", {ArgKind::text}, [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        return reward_json(g.complete_command(a.at(0).get<std::string>()));
    });
    r.op("reinforce_command", {ArgKind::text}, [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        return reward_json(g.reinforce_command(a.at(0).get<std::string>()));
    });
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
    action(r, "recompute_calendar", &GameData::recompute_calendar);
    action(r, "_check_growth_scale", &GameData::_check_growth_scale);
    action(r, "commit_pending_growth_scale", &GameData::commit_pending_growth_scale);
    action(r, "debug_learn_next_command", &GameData::debug_learn_next_command);

    r.query("next_command", [](const GameData& g, const Loc&) { return nlohmann::json(g.next_command()); });
    r.query("can_train", [](const GameData& g, const Loc&) { return nlohmann::json(g.can_train()); });
    r.query("reinforcement_available",
            [](const GameData& g, const Loc&) { return nlohmann::json(g.reinforcement_available()); });
    r.query("reps_needed", [](const GameData& g, const Loc&) { return nlohmann::json(g.reps_needed()); });
    r.query("treat_reward", [](const GameData& g, const Loc&) { return nlohmann::json(g.treat_reward()); });
    r.query("calm_chance", [](const GameData& g, const Loc&) { return nlohmann::json(g.calm_chance()); });
    r.query("reaction_window", [](const GameData& g, const Loc&) { return nlohmann::json(g.reaction_window()); });
    r.query("growth_points", [](const GameData& g, const Loc&) { return nlohmann::json(g.growth_points()); });
    r.query("age_months_weeks", [](const GameData& g, const Loc&) {
        const GameData::AgeParts a = g.age_months_weeks();
        return nlohmann::json{{"months", a.months}, {"weeks", a.weeks}, {"days", a.days}};
    });
    r.query("stage_progress", [](const GameData& g, const Loc&) { return nlohmann::json(g.stage_progress()); });
    r.query("growth_scale_mult", [](const GameData& g, const Loc&) { return nlohmann::json(g.growth_scale_mult()); });
    r.query("_whole_age_months", [](const GameData& g, const Loc&) { return nlohmann::json(g._whole_age_months()); });
}

}  // namespace velmora
