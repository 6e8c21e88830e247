// The health operations and queries by name: illness, medicine, the two vet
// visits and their debug helpers.
#include "script/ops.h"
#include "script/ops_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

using ops::Args;
using ops::action;
using ops::bool_action;
using ops::query;

void register_health_ops(OpRegistry& r) {
    action(r, "give_medicine", &GameData::give_medicine);
    action(r, "go_to_vet", &GameData::go_to_vet);
    r.op("go_to_vaccination", {}, [](GameData& g, Loc&, const Args&) -> std::optional<nlohmann::json> {
        return g.go_to_vaccination();
    });
    action(r, "_get_sick", &GameData::_get_sick);
    action(r, "_recover_from_illness", &GameData::_recover_from_illness);
    action(r, "_hourly_illness_step", &GameData::_hourly_illness_step);
    action(r, "_finish_vet_visit", &GameData::_finish_vet_visit);
    action(r, "_finish_vaccination_visit", &GameData::_finish_vaccination_visit);
    action(r, "_tally_daily_neglect", &GameData::_tally_daily_neglect);
    action(r, "debug_force_sick", &GameData::debug_force_sick);
    action(r, "debug_force_vaccination_due", &GameData::debug_force_vaccination_due);

    r.query("_illness_risk", [](const GameData& g, const Loc&) { return nlohmann::json(g._illness_risk()); });
    r.query("needs_vet", [](const GameData& g, const Loc&) { return nlohmann::json(g.needs_vet()); });
    r.query("at_vet", [](const GameData& g, const Loc&) { return nlohmann::json(g.at_vet()); });
    r.query("is_at_vaccination_visit",
            [](const GameData& g, const Loc&) { return nlohmann::json(g.is_at_vaccination_visit()); });
    r.query("vet_visit_seconds_remaining",
            [](const GameData& g, const Loc&) { return nlohmann::json(g.vet_visit_seconds_remaining()); });
    r.query("vaccination_visit_seconds_remaining",
            [](const GameData& g, const Loc&) { return nlohmann::json(g.vaccination_visit_seconds_remaining()); });
    r.query("routine_visit_includes_vaccine",
            [](const GameData& g, const Loc&) { return nlohmann::json(g.routine_visit_includes_vaccine()); });
    r.query("vet_visit_weight_range_text",
            [](const GameData& g, const Loc&) { return nlohmann::json(g.vet_visit_weight_range_text()); });
}

}  // namespace velmora
