// The report, skip, personality and thought operations and queries by name.
#include "script/ops.h"
#include "script/ops_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

using ops::Args;
using ops::action;
using ops::bool_action;
using ops::query;

void register_reports_ops(OpRegistry& r) {
    action(r, "commit_pending_monthly_report", &GameData::commit_pending_monthly_report);
    action(r, "debug_reset_personality", &GameData::debug_reset_personality);
    action(r, "_evaluate_personality", &GameData::_evaluate_personality);
    // An outcome the game does not know shows nothing.
    r.op("debug_show_final_report", {ArgKind::text},
         [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
             // from_id gives an empty optional for an unknown id, and the call is then skipped;
             // the entry answers nullopt either way.
             if (const auto outcome = from_id<FinalOutcome>(a.at(0).get<std::string>())) g.debug_show_final_report(*outcome);
             return std::nullopt;
         });
    // Written out because this member returns a value to report, which the void-only action helper
    // would reject.
    r.op("_check_monthly_skip_award", {}, [](GameData& g, Loc&, const Args&) -> std::optional<nlohmann::json> {
        return g._check_monthly_skip_award();
    });
    // The integer is passed on as an int64_t, with no range check here.
    r.op("_check_monthly_report", {ArgKind::integer},
         [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
             g._check_monthly_report(a.at(0).get<int64_t>());
             return std::nullopt;
         });
    // is_bar_critical is static and is given only the number, so the entry ignores the game it
    // receives and the current pet's bars play no part.
    r.op("is_bar_critical", {ArgKind::number}, [](GameData&, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        return GameData::is_bar_critical(a.at(0).get<double>());
    });

    // The report as stored, whatever keys a save gave it.
    r.query("pending_monthly_report",
            [](const GameData& g, const Loc&) { return g.pet()._pending_monthly_report; });
    // The outcome is an enum, so id_of turns it into its id; by default JSON would hold a bare
    // number.
    r.query("_compute_final_report_outcome",
            [](const GameData& g, const Loc&) { return nlohmann::json(id_of(g._compute_final_report_outcome())); });
    query(r, "critical_bar_count", &GameData::critical_bar_count);
    query(r, "is_distressed", &GameData::is_distressed);
    query(r, "active_needs", &GameData::active_needs);
    query(r, "dominant_thought", &GameData::dominant_thought);
}

}  // namespace velmora
