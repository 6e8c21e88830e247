// Every operation and query of health, the calendar and the reports can be
// reached by name (velmora-sim, the UI script runner and the debug panel use
// these names), and a named call reaches the rule behind it.
#include "support/sim_world.h"
#include "script/ops.h"

namespace velmora::sim_test {
namespace {

TEST(HealthOpsByName, EveryOperationAndQueryIsRegistered) {
    const auto& reg = OpRegistry::standard();
    const char* ops[] = {
        "give_medicine", "go_to_vet", "go_to_vaccination", "_get_sick", "_recover_from_illness",
        "_hourly_illness_step", "_finish_vet_visit", "_finish_vaccination_visit", "_check_vet_visit_complete",
        "_check_vaccination_visit_complete", "_tally_daily_neglect", "debug_force_sick",
        "debug_force_vaccination_due", "complete_command", "reinforce_command", "is_command_unlocked",
        "is_command_done", "random_learned_command", "recompute_calendar", "_check_growth_scale",
        "commit_pending_growth_scale", "debug_learn_next_command", "commit_pending_monthly_report",
        "debug_reset_personality", "_evaluate_personality", "debug_show_final_report",
        "_check_monthly_skip_award", "_check_monthly_report", "is_bar_critical",
    };
    for (const char* name : ops) EXPECT_TRUE(reg.ops.count(name)) << name;
    const char* queries[] = {
        "_illness_risk", "needs_vet", "at_vet", "is_at_vaccination_visit", "vet_visit_seconds_remaining",
        "vaccination_visit_seconds_remaining", "routine_visit_includes_vaccine", "vet_visit_weight_range_text",
        "next_command", "can_train", "reinforcement_available", "reps_needed", "treat_reward", "calm_chance",
        "reaction_window", "growth_points", "age_months_weeks", "stage_progress", "growth_scale_mult",
        "pending_monthly_report", "_compute_final_report_outcome", "critical_bar_count", "is_distressed",
        "active_needs", "dominant_thought",
    };
    for (const char* name : queries) EXPECT_TRUE(reg.queries.count(name)) << name;
}

class HealthOpsCalls : public SimTest {
protected:
    GameData& g = start();
    // The adoption's own save is set aside: a test sees whether an
    // operation saves.
    void SetUp() override {
        adopt();
        forget_save();
    }
};

TEST_F(HealthOpsCalls, NamedCallsReachTheRules) {
    EXPECT_EQ(call("complete_command", {"sit"}), nlohmann::json({{"treats_gained", 6}}));
    EXPECT_EQ(call("is_command_unlocked", {"down"}), nlohmann::json(true));
    EXPECT_EQ(call("go_to_vaccination"), nlohmann::json(false));
    EXPECT_EQ(call("give_medicine"), nullptr);
    EXPECT_EQ(call("is_bar_critical", {20.0}), nlohmann::json(true));
    call("debug_show_final_report", {"mid"});
    EXPECT_EQ(pet().final_report_outcome, "mid");
    call("debug_force_sick");
    EXPECT_TRUE(pet().is_sick);
    EXPECT_EQ(query("age_months_weeks"), (nlohmann::json{{"months", 2}, {"weeks", 0}, {"days", 0}}));
    EXPECT_EQ(query("vet_visit_weight_range_text"), nlohmann::json("1.4\u20132.3"));
    set(&PetRecord::water, 10);
    EXPECT_EQ(query("dominant_thought"), nlohmann::json("thirsty"));
    EXPECT_EQ(query("active_needs"), nlohmann::json::array({"thirsty"}));
}

}  // namespace
}  // namespace velmora::sim_test
