// Falling ill, getting well (untreated, by medicine, at the vet) and the
// illness risk that drives the hourly roll.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

class Illness : public SimTest {
protected:
    // Runs while the fixture is being constructed, so the game already exists when SetUp adopts a
    // pet into it.
    GameData& g = start();
    // The adoption's own save is set aside: a test sees whether an
    // operation saves.
    void SetUp() override {
        adopt();
        forget_save();
    }
    // Goes through the real onset, so the mood drop and the illness count happen as in play.
    // Health is overwritten afterwards, and the events are cleared last so that a test sees just
    // those it causes. The forcing call acts on a well puppy, so one that is already ill has to be
    // cured first.
    void make_sick(double health) {
        g.debug_force_sick();
        set(&PetRecord::health, health);
        clear_events();
    }
};

TEST_F(Illness, RiskGrowsWithDirtHungerThirstAndToiletNeed) {
    struct Case { double hygiene, hunger, water; bool toilet; double risk; };
    // The base is 0.01. Each of hygiene, hunger and water below 40 adds 0.15 * (40 - value) / 40,
    // and a toilet need adds 0.05. For 10, 30 and 20 that is 0.01 + 0.1125 + 0.0375 + 0.075 =
    // 0.235. At -300 each bar would add 1.275, and the cap of 0.85 takes over.
    const Case cases[] = {
        {100, 100, 100, false, 0.01},
        {40, 40, 40, false, 0.01},         // at the threshold nothing is added
        {20, 100, 100, false, 0.085},
        {0, 100, 100, false, 0.16},
        {10, 30, 20, false, 0.235},
        {100, 100, 100, true, 0.06},
        {0, 0, 0, true, 0.51},             // the highest reachable value
        {-300, -300, 100, false, 0.85},    // out-of-range stored bars: the cap holds
    };
    for (const auto& c : cases) {
        set(&PetRecord::hygiene, c.hygiene);
        set(&PetRecord::hunger, c.hunger);
        set(&PetRecord::water, c.water);
        set(&PetRecord::needs_toilet, c.toilet);
        EXPECT_NEAR(query("_illness_risk"), c.risk, 1e-12) << c.hygiene << " " << c.hunger << " " << c.water;
    }
}

TEST_F(Illness, HourlyRollFallsIllOnlyBelowTheRisk) {
    set_bars(100, 100, 100, 100);
    rng.queue(0.01);  // equal to the risk of a well-kept puppy: stays well
    call("_hourly_illness_step");
    EXPECT_FALSE(pet().is_sick);
    // The comparison is strict: 0.0099 is under the risk of 0.01 and brings illness, while the
    // equal draw before it did not. The onset takes 15 off mood, from 100 to 85.
    rng.queue(0.0099);
    call("_hourly_illness_step");
    EXPECT_TRUE(pet().is_sick);
    EXPECT_EQ(pet().sickness_started_unix, T0);
    EXPECT_EQ(pet().period_illness_count, 1);
    EXPECT_DOUBLE_EQ(pet().mood, 85);
    EXPECT_GE(bars_changed, 1);
    EXPECT_TRUE(saved());
}

// 10 - 15 would be negative, so mood stops at 0. The recovery count begins at 0 with the new
// illness.
TEST_F(Illness, FallingIllLowersMoodButNotBelowZero) {
    set(&PetRecord::mood, 10);
    call("_get_sick");
    EXPECT_TRUE(pet().is_sick);
    EXPECT_DOUBLE_EQ(pet().mood, 0);
    EXPECT_EQ(pet()._sick_recovery_hours, 0);
}

TEST_F(Illness, SickPuppyLosesHealthAndRecoversAfterSixCaredForHours) {
    make_sick(50);
    set(&PetRecord::hygiene, 60);
    set_bars(60, 80, 50, 60);
    rng.queue(0.0);  // an ill puppy draws no illness roll: this stays queued
    for (int h = 1; h <= 5; ++h) {
        call("_hourly_illness_step");
        EXPECT_TRUE(pet().is_sick);
        EXPECT_EQ(pet()._sick_recovery_hours, h);
    }
    EXPECT_DOUBLE_EQ(pet().health, 35);
    call("_hourly_illness_step");
    EXPECT_FALSE(pet().is_sick);
    EXPECT_EQ(pet()._sick_recovery_hours, 0);
    // Each ill hour costs 3 health, so 50 falls to 35 after five hours. The sixth hour drains
    // first, to 32, and then the recovery adds 10. Getting well without medicine is what the
    // untreated counter records.
    EXPECT_DOUBLE_EQ(pet().health, 32 + 10);
    EXPECT_EQ(pet().period_untreated_illness, 1);
    EXPECT_EQ(rng.queued(), 1u);
}

TEST_F(Illness, OneNeglectedHourRestartsTheRecoveryCount) {
    struct Case { double hygiene, hunger, water; };
    // A cared-for hour needs all three bars at 60 or more. Each row puts a single bar just below
    // that, so every condition is tested on its own.
    const Case neglected[] = {{59.9, 60, 60}, {60, 59.9, 60}, {60, 60, 59.9}};
    for (const auto& c : neglected) {
        // A health of 90 leaves ample room for six hours at 3 each. The loop ends by clearing
        // is_sick, because without that the next round's forced illness would do nothing.
        make_sick(90);
        set(&PetRecord::hygiene, 60);
        set(&PetRecord::hunger, 60);
        set(&PetRecord::water, 60);
        for (int h = 0; h < 5; ++h) call("_hourly_illness_step");
        EXPECT_EQ(pet()._sick_recovery_hours, 5);
        set(&PetRecord::hygiene, c.hygiene);
        set(&PetRecord::hunger, c.hunger);
        set(&PetRecord::water, c.water);
        call("_hourly_illness_step");
        // The count drops from 5 to 0 and does not merely pause, so six further cared-for hours
        // would be needed.
        EXPECT_EQ(pet()._sick_recovery_hours, 0);
        EXPECT_TRUE(pet().is_sick);
        set(&PetRecord::is_sick, false);
    }
}

TEST_F(Illness, HealthDrainStopsAtZeroAndThenTheVetIsNeeded) {
    // The drain takes 4 to 1 and then stops at 0 instead of reaching -2. The vet is needed when
    // the puppy is ill and health is fully gone; at 1 it is not yet.
    make_sick(4);
    set(&PetRecord::hygiene, 0);  // not cared for, so no recovery
    call("_hourly_illness_step");
    EXPECT_DOUBLE_EQ(pet().health, 1);
    EXPECT_FALSE(g.needs_vet());
    call("_hourly_illness_step");
    EXPECT_DOUBLE_EQ(pet().health, 0);
    EXPECT_TRUE(g.needs_vet());
}

TEST_F(Illness, MedicineCuresWhileHealthRemains) {
    make_sick(40);
    set(&PetRecord::mood, 50);
    set(&PetRecord::bond, 10);
    g.give_medicine();
    EXPECT_FALSE(pet().is_sick);
    // A dose adds 25 health, 5 mood and 2.5 bond, and it stamps the time of the interaction.
    EXPECT_DOUBLE_EQ(pet().health, 65);
    EXPECT_DOUBLE_EQ(pet().mood, 55);
    EXPECT_DOUBLE_EQ(pet().bond, 12.5);
    EXPECT_EQ(pet().last_interaction_unix, T0);
    EXPECT_EQ(pet().period_medicine_uses, 1);
    EXPECT_GE(bars_changed, 1);
}

TEST_F(Illness, MedicineIsRefusedWhenWellOrWhenOnlyTheVetCanHelp) {
    // Healthy: nothing at all changes.
    const PetRecord before = pet();
    g.give_medicine();
    // Comparing whole records also shows that a refused dose leaves the interaction time and the
    // usage counter as they were.
    EXPECT_TRUE(pet() == before);
    EXPECT_EQ(bars_changed, 0);
    // Ill with no health left.
    make_sick(0);
    g.give_medicine();
    EXPECT_TRUE(pet().is_sick);
    EXPECT_DOUBLE_EQ(pet().health, 0);
    EXPECT_EQ(pet().period_medicine_uses, 0);
}

TEST_F(Illness, VetVisitTakesFiveMinutesAndRestoresHealth) {
    make_sick(0);
    set(&PetRecord::mood, 30);
    set(&PetRecord::walk_started_unix, T0 - 10);  // a walk runs: refused
    g.go_to_vet();
    EXPECT_FALSE(g.at_vet());
    set(&PetRecord::walk_started_unix, 0);
    g.go_to_vet();
    ASSERT_TRUE(g.at_vet());
    EXPECT_FALSE(g.needs_vet());  // the visit is under way
    EXPECT_EQ(g.vet_visit_seconds_remaining(), 300);

    clock.advance(299);
    // The visit ends when this check runs, not by time passing alone. After 299 s one second is
    // left; at exactly 300 s the check completes it.
    call("_check_timed_activities");
    EXPECT_TRUE(g.at_vet());
    EXPECT_EQ(g.vet_visit_seconds_remaining(), 1);
    clock.advance(1);
    call("_check_timed_activities");
    EXPECT_FALSE(g.at_vet());
    EXPECT_FALSE(pet().is_sick);
    EXPECT_DOUBLE_EQ(pet().health, 50);
    EXPECT_DOUBLE_EQ(pet().mood, 40);
    EXPECT_DOUBLE_EQ(pet().bond, 2.5);
    // A completed visit counts as a use of medicine, in the same counter as a dose given at home.
    EXPECT_EQ(pet().period_medicine_uses, 1);
    EXPECT_TRUE(events.empty());  // no event of its own
}

TEST_F(Illness, VetRefusesAPuppyThatDoesNotNeedIt) {
    struct Case { bool sick; double health; };
    // Both conditions are required: no health but not ill is refused, and so is ill with any
    // health left. The 0.5 row shows that the value is not rounded down to zero.
    for (const Case c : {Case{false, 0}, Case{true, 1}, Case{true, 0.5}}) {
        set(&PetRecord::is_sick, c.sick);
        set(&PetRecord::health, c.health);
        g.go_to_vet();
        EXPECT_FALSE(g.at_vet()) << c.sick << " " << c.health;
    }
}

TEST_F(Illness, VetVisitIsRefusedWhileAnyOtherActivityRuns) {
    // Pointers to members let one loop start each timer by itself. A timer set to T0 has just
    // begun, and 0 means it is not running, so resetting it at the end of a round keeps the
    // refusals independent.
    int64_t PetRecord::*timers[] = {&PetRecord::resting_started_unix, &PetRecord::walk_started_unix,
                                    &PetRecord::punish_started_unix, &PetRecord::pad_change_started_unix,
                                    &PetRecord::room_clean_started_unix};
    make_sick(0);
    for (auto t : timers) {
        set(t, T0);
        g.go_to_vet();
        EXPECT_FALSE(g.at_vet());
        set(t, 0);
    }
    // A routine visit under way is not "another activity".
    set(&PetRecord::vaccination_visit_started_unix, T0);
    g.go_to_vet();
    // This acceptance, with the same illness still in place, also shows that the refusals above
    // came from the timers.
    EXPECT_TRUE(g.at_vet());
}

TEST_F(Illness, DebugForceSickOnlyActsOnAWellPuppy) {
    g.debug_force_sick();
    EXPECT_TRUE(pet().is_sick);
    EXPECT_DOUBLE_EQ(pet().mood, 5);
    // A second onset would take another 15 off mood, clamping 5 to 0, and raise the count to 2.
    // Neither happens.
    g.debug_force_sick();
    EXPECT_EQ(pet().period_illness_count, 1);
    EXPECT_DOUBLE_EQ(pet().mood, 5);
}

}  // namespace
}  // namespace velmora::sim_test
