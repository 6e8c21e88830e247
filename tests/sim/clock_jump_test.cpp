// The debug panel's time jump: which clock fields move back, and the
// catch-up that then applies the gap.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// Simulates time away without touching the clock: debug_time_jump moves the stored times into the
// past by the given seconds, then runs the catch-up as if that gap had really gone by. The tests
// pin which fields move, which stay, and what the catch-up leaves in the record.
TEST_F(GrownTeenTest, JumpMovesTheClockFieldsBack) {
    GameData& g = game();
    const int64_t t = now();
    set(&PetRecord::has_mess, true);
    set(&PetRecord::mess_type, MessKind::both);
    set(&PetRecord::mess_started_unix, t - 10);
    set(&PetRecord::next_vaccination_due_unix, t + 50000);
    set(&PetRecord::toilet_timer_started_unix, t + 300);
    set(&PetRecord::last_interaction_unix, t - 20);
    set(&PetRecord::last_wake_energy_reset_unix, t - 1000);
    const int64_t created = pet().created_unix;
    g.debug_time_jump(300);
    EXPECT_EQ(pet().created_unix, created - 300);
    EXPECT_EQ(pet().mess_started_unix, t - 310);
    EXPECT_EQ(pet().next_vaccination_due_unix, t + 49700);
    EXPECT_EQ(pet().last_interaction_unix, t - 20) << "not a clock field of the jump";
    EXPECT_EQ(pet().last_wake_energy_reset_unix, t - 1000);
    // The catch-up over the jumped gap has run.
    EXPECT_EQ(pet().last_seen_unix, t);
    // The welcome depends on the gap: 300 s gives "short", and 3600 s gives "long" further down.
    EXPECT_EQ(pet().pending_welcome, "short");
    EXPECT_NEAR(pet().hunger, 100 - 0.0175 * 300, 1e-9);
}

// Zero must stay zero, since 0 - 900 would turn an unset time into a set one.
TEST_F(GrownTeenTest, JumpLeavesUnsetTimesUnset) {
    GameData& g = game();
    set(&PetRecord::has_mess, false);
    set(&PetRecord::mess_started_unix, now() - 10);  // stale, no mess lies
    set(&PetRecord::next_vaccination_due_unix, 0);
    g.debug_time_jump(900);
    EXPECT_EQ(pet().mess_started_unix, now() - 10);
    EXPECT_EQ(pet().next_vaccination_due_unix, 0);
}

TEST_F(GrownTeenTest, JumpRunsTheCadencesOverTheGap) {
    GameData& g = game();
    const int64_t t = now();
    set(&PetRecord::water, 100);
    g.debug_time_jump(3600);
    EXPECT_EQ(pet().last_15min_unix, t);
    EXPECT_EQ(pet().last_hour_unix, t);
    // The quarter-hour and hour anchors have caught up with t. A day has not filled, so this one
    // stays where the jump put it.
    EXPECT_EQ(pet().last_day_unix, t - 3600);
    EXPECT_EQ(pet()._period_mood_samples, 1);
    EXPECT_EQ(pet().water, 0.0);
    EXPECT_EQ(pet().pending_welcome, "long");
}

TEST_F(GrownTeenTest, RunawayJumpMakesThePetRunAway) {
    GameData& g = game();
    // Exactly the threshold is already enough.
    g.debug_time_jump(GameData::PET_RUNAWAY_THRESHOLD_SEC);
    EXPECT_TRUE(pet().pet_ran_away);
    EXPECT_EQ(pet().pending_welcome, "");
}

TEST_F(GrownTeenTest, JumpWithoutPetOrBackwardsDoesNothing) {
    GameData& g = game();
    const PetRecord before = pet();
    set(&PetRecord::exists, false);
    g.debug_time_jump(3600);
    set(&PetRecord::exists, true);
    g.debug_time_jump(-3600);
    // Comparing the whole record catches a change in any field; exists was switched back on above
    // so that it does not differ itself.
    EXPECT_TRUE(pet() == before);
}

}  // namespace
}  // namespace velmora::sim_test
