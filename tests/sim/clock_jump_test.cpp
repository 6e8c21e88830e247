// The debug panel's time jump: which clock fields move back, and the
// catch-up that then applies the gap.
#include "clock_fixture.h"

namespace velmora::testing {
namespace {

TEST_F(ClockTest, JumpMovesTheClockFieldsBack) {
    GameData& g = *game_;
    const int64_t t = now();
    g.has_mess = true;
    g.mess_type = "both";
    g.mess_started_unix = t - 10;
    g.next_vaccination_due_unix = t + 50000;
    g.toilet_timer_started_unix = t + 300;
    g.last_interaction_unix = t - 20;
    g.last_wake_energy_reset_unix = t - 1000;
    const int64_t created = g.created_unix;
    g.debug_time_jump(300);
    EXPECT_EQ(g.created_unix, created - 300);
    EXPECT_EQ(g.mess_started_unix, t - 310);
    EXPECT_EQ(g.next_vaccination_due_unix, t + 49700);
    EXPECT_EQ(g.last_interaction_unix, t - 20) << "not a clock field of the jump";
    EXPECT_EQ(g.last_wake_energy_reset_unix, t - 1000);
    // The catch-up over the jumped gap has run.
    EXPECT_EQ(g.last_seen_unix, t);
    EXPECT_EQ(g.pending_welcome, "short");
    EXPECT_NEAR(g.hunger, 100 - 0.0175 * 300, 1e-9);
}

TEST_F(ClockTest, JumpLeavesUnsetTimesUnset) {
    GameData& g = *game_;
    g.has_mess = false;
    g.mess_started_unix = now() - 10;  // stale, no mess lies
    g.next_vaccination_due_unix = 0;
    g.debug_time_jump(900);
    EXPECT_EQ(g.mess_started_unix, now() - 10);
    EXPECT_EQ(g.next_vaccination_due_unix, 0);
}

TEST_F(ClockTest, JumpRunsTheCadencesOverTheGap) {
    GameData& g = *game_;
    const int64_t t = now();
    g.water = 100;
    g.debug_time_jump(3600);
    EXPECT_EQ(g.last_15min_unix, t);
    EXPECT_EQ(g.last_hour_unix, t);
    EXPECT_EQ(g.last_day_unix, t - 3600);
    EXPECT_EQ(g._period_mood_samples, 1);
    EXPECT_EQ(g.water, 0.0);
    EXPECT_EQ(g.pending_welcome, "long");
}

TEST_F(ClockTest, RunawayJumpMakesThePetRunAway) {
    GameData& g = *game_;
    g.debug_time_jump(GameData::PET_RUNAWAY_THRESHOLD_SEC);
    EXPECT_TRUE(g.pet_ran_away);
    EXPECT_EQ(g.pending_welcome, "");
}

TEST_F(ClockTest, JumpWithoutPetOrBackwardsDoesNothing) {
    GameData& g = *game_;
    const PetRecord before = g;
    g.exists = false;
    g.debug_time_jump(3600);
    g.exists = true;
    g.debug_time_jump(-3600);
    EXPECT_TRUE(static_cast<const PetRecord&>(g) == before);
}

}  // namespace
}  // namespace velmora::testing
