// A named call of health, the calendar and the reports (velmora-sim, the UI
// script runner and the debug panel use these names) reaches the rule behind
// it and answers as the rule does.
#include "support/sim_world.h"
#include "script/ops.h"

namespace velmora::sim_test {
namespace {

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
    EXPECT_EQ(pet().final_report_outcome, FinalOutcome::mid);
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
