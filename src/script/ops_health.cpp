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
    // A void member leaves the entry with nullopt to answer, so a caller who needs the effect must
    // look at the state with a query.
    action(r, "give_medicine", &GameData::give_medicine);
    action(r, "go_to_vet", &GameData::go_to_vet);
    // This one goes through bool_action because the member returns a bool; action takes only void
    // members and would not compile here.
    bool_action(r, "go_to_vaccination", &GameData::go_to_vaccination);
    action(r, "_get_sick", &GameData::_get_sick);
    action(r, "_recover_from_illness", &GameData::_recover_from_illness);
    action(r, "_hourly_illness_step", &GameData::_hourly_illness_step);
    action(r, "_finish_vet_visit", &GameData::_finish_vet_visit);
    action(r, "_finish_vaccination_visit", &GameData::_finish_vaccination_visit);
    action(r, "_tally_daily_neglect", &GameData::_tally_daily_neglect);
    action(r, "debug_force_sick", &GameData::debug_force_sick);
    action(r, "debug_force_vaccination_due", &GameData::debug_force_vaccination_due);

    // Printing one of these names calls the member again, so the value reflects the game at that
    // moment and nothing is cached here.
    query(r, "_illness_risk", &GameData::_illness_risk);
    query(r, "needs_vet", &GameData::needs_vet);
    query(r, "at_vet", &GameData::at_vet);
    query(r, "is_at_vaccination_visit", &GameData::is_at_vaccination_visit);
    query(r, "vet_visit_seconds_remaining", &GameData::vet_visit_seconds_remaining);
    query(r, "vaccination_visit_seconds_remaining", &GameData::vaccination_visit_seconds_remaining);
    query(r, "routine_visit_includes_vaccine", &GameData::routine_visit_includes_vaccine);
    // The helper is a template on the return type, so any type JSON can be built from works here
    // without a wrapper.
    query(r, "vet_visit_weight_range_text", &GameData::vet_visit_weight_range_text);
}

}  // namespace velmora
