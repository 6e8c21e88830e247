// Continuous decay through the frame tick: rates by age bucket, the pad
// phase, night, rest, walking, and the effects of a toilet mess.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// Checks how elapsed time lowers a pet's bars, along two paths. Some tests hand the seconds
// straight to _apply_continuous_decay, while the tick tests move the fake clock and let tick()
// work out the seconds from _last_continuous_tick_unix. On the direct path the clock does not
// follow the argument, so a test that depends on the age of a mess must move both by the same
// amount. Results are read back through pet().
struct DecayCase {
    const char* name;
    const char* age;
    bool pad_phase;
    int start_hour;  // local
    bool resting;
    bool walking;
    // Used twice, as the clock advance and as the argument of the decay call. The resting row
    // stops at 200 so that its 300 s rest is still running when decay is applied.
    int64_t seconds;
    // Example, puppy_pad_phase: over 1000 s energy loses 12.5 * 1.35 * 1.5 = 25.3125, leaving
    // 74.6875. The pad factor touches energy alone, so the other bars match puppy_day.
    double hunger, energy, mood, water;  // expected, from 100
};

// Hunger 0.0175, energy 0.0125, mood 0.0095 a second, times the bucket's
// factor; energy 1.5x in the pad phase; at night hunger halves and energy
// and mood stop; walking empties water in 600 s at any hour.
const DecayCase DECAY_CASES[] = {
    {"teen_day", "teen", false, 15, false, false, 1000, 100 - 17.5, 100 - 12.5, 100 - 9.5, 100},
    {"puppy_day", "puppy", false, 15, false, false, 1000, 100 - 17.5 * 1.35, 100 - 12.5 * 1.35, 100 - 9.5 * 1.35, 100},
    {"adult_day", "adult", false, 15, false, false, 1000, 100 - 17.5 * 0.75, 100 - 12.5 * 0.75, 100 - 9.5 * 0.75, 100},
    {"teen_pad_phase", "teen", true, 15, false, false, 1000, 100 - 17.5, 100 - 12.5 * 1.5, 100 - 9.5, 100},
    {"puppy_pad_phase", "puppy", true, 15, false, false, 1000, 100 - 17.5 * 1.35, 100 - 12.5 * 1.35 * 1.5,
     100 - 9.5 * 1.35, 100},
    {"teen_night", "teen", false, 1, false, false, 1000, 100 - 8.75, 100, 100, 100},
    {"teen_resting", "teen", false, 15, true, false, 200, 100 - 3.5, 100, 100 - 1.9, 100},
    {"teen_walking_day", "teen", false, 15, false, true, 300, 100 - 5.25, 100 - 3.75, 100 - 2.85, 50},
    {"teen_walking_night", "teen", false, 1, false, true, 300, 100 - 2.625, 100, 100, 50},
    {"unknown_bucket_is_teen", "", false, 15, false, false, 1000, 100 - 17.5, 100 - 12.5, 100 - 9.5, 100},
};

TEST_F(GrownTeenTest, ContinuousDecayByBucketPhaseAndHour) {
    for (const DecayCase& c : DECAY_CASES) {
        SCOPED_TRACE(c.name);
        // The clock must stand at the row's hour before the rest and walk starts below are stamped
        // from now().
        set_local(2026, 6, 10, c.start_hour, 0, 0);
        grown_teen(15 * DAY);
        set("age", c.age);
        set(&PetRecord::vaccinated, !c.pad_phase);
        set(&PetRecord::hunger, 100);
        set(&PetRecord::energy, 100);
        set(&PetRecord::mood, 100);
        set(&PetRecord::water, 100);
        // Rest regeneration would override energy; keep the rest going and
        // its start energy at the current value so it pins energy at 100.
        set(&PetRecord::resting_started_unix, c.resting ? now() : 0);
        set(&PetRecord::_rest_start_energy, 100);
        set(&PetRecord::walk_started_unix, c.walking ? now() : 0);
        // Stay clear of the cadence boundaries: decay only.
        advance(c.seconds);
        set(&PetRecord::last_15min_unix, now());
        set(&PetRecord::last_hour_unix, now());
        set(&PetRecord::last_day_unix, now());
        // The elapsed time comes from the argument here, not from the distance to an anchor.
        call("_apply_continuous_decay", {static_cast<double>(c.seconds)});
        EXPECT_NEAR(pet().hunger, c.hunger, 1e-9);
        EXPECT_NEAR(pet().energy, c.energy, 1e-9);
        EXPECT_NEAR(pet().mood, c.mood, 1e-9);
        EXPECT_NEAR(pet().water, c.water, 1e-9);
    }
}

// Each loss is larger than what is left: at the teen rate 5000 s would take 87.5 hunger from 10
// and 62.5 energy from 5. The bars must stop at exactly zero, hence the comparisons without a
// tolerance.
TEST_F(GrownTeenTest, BarsClampAtZeroAfterALongStretch) {
    set(&PetRecord::hunger, 10);
    set(&PetRecord::energy, 5);
    set(&PetRecord::mood, 1);
    set(&PetRecord::walk_started_unix, now());
    set(&PetRecord::water, 20);
    call("_apply_continuous_decay", {5000});
    EXPECT_EQ(pet().hunger, 0.0);
    EXPECT_EQ(pet().energy, 0.0);
    EXPECT_EQ(pet().mood, 0.0);
    EXPECT_EQ(pet().water, 0.0);
}

// Without the rest, 600 s would cost 0.0125 * 600 = 7.5 energy. The clock stays put, so the rest
// is still at its start and energy must not move at all.
TEST_F(GrownTeenTest, RestingPuppyKeepsItsEnergyThroughDecay) {
    set(&PetRecord::energy, 50);
    set(&PetRecord::resting_started_unix, now());
    call("_apply_continuous_decay", {600});
    EXPECT_EQ(pet().energy, 50.0);
}

TEST_F(GrownTeenTest, TickAppliesWholeElapsedSecondsOnly) {
    GameData& g = game();
    set(&PetRecord::hunger, 100);
    clock.advance(0.6);
    g.tick(0.016);
    EXPECT_EQ(pet().hunger, 100.0) << "less than a second has passed";
    clock.advance(0.6);  // 1.2 s since the anchor: one whole second
    g.tick(0.016);
    EXPECT_NEAR(pet().hunger, 100 - 0.0175, 1e-9);
    // The anchor has moved up to now(), so another tick at the same clock time finds nothing
    // elapsed. The next check relies on this.
    EXPECT_EQ(pet()._last_continuous_tick_unix, now());
    // The delta argument is ignored.
    g.tick(1000.0);
    // Had the delta counted, 1000 s would have taken another 17.5.
    EXPECT_NEAR(pet().hunger, 100 - 0.0175, 1e-9);
}

// The clock does not move between the ticks, so the signal goes out even when no decay is due. Two
// ticks giving two events also shows that an idle tick emits nothing else.
TEST_F(GrownTeenTest, TickEndsWithBarsChangedEveryFrame) {
    std::vector<std::string> names;
    game().any_event.connect_forever([&](const std::string& n, const nlohmann::json&) { names.push_back(n); });
    game().tick();
    game().tick();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.back(), "bars_changed");
}

// With a pet, 5000 s would cost 87.5 hunger. Without one, tick() changes no hunger and does not
// even announce the bars.
TEST_F(GrownTeenTest, TickWithoutPetDoesNothing) {
    GameData& g = game();
    set(&PetRecord::exists, false);
    set(&PetRecord::hunger, 100);
    advance(5000);
    g.tick();
    EXPECT_EQ(pet().hunger, 100.0);
    EXPECT_EQ(bars_changed, 0);
}

// If the anchor stayed at start, decay would stand still until the clock had made up the 300 s.
// Moved back to start - 300, it lets the next 10 s count at once: 10 * 0.0175 = 0.175.
TEST_F(GrownTeenTest, ClockGoingBackDecaysNothingAndMovesTheAnchorBack) {
    GameData& g = game();
    const int64_t start = now();
    set(&PetRecord::hunger, 80);
    advance(-300);
    g.tick();
    EXPECT_EQ(pet().hunger, 80.0);
    EXPECT_EQ(pet()._last_continuous_tick_unix, start - 300);
    EXPECT_EQ(pet().last_15min_unix, start) << "cadences wait until the clock passes their anchors again";
    advance(10);
    g.tick();
    EXPECT_NEAR(pet().hunger, 80 - 0.175, 1e-9);
}

// Zero means unset. Taken as a real time it would make the gap run from 1970 and empty the bars on
// the first tick.
TEST_F(GrownTeenTest, UnsetContinuousAnchorStartsNowWithoutDecay) {
    GameData& g = game();
    set(&PetRecord::_last_continuous_tick_unix, 0);
    set(&PetRecord::hunger, 70);
    g.tick();
    EXPECT_EQ(pet().hunger, 70.0);
    EXPECT_EQ(pet()._last_continuous_tick_unix, now());
}

// A toilet mess, ticked second by second through its first half hour.
TEST_F(GrownTeenTest, ToiletMessDrainsHygieneSaddensThenSickens) {
    set(&PetRecord::has_mess, true);
    set(&PetRecord::mess_type, MessKind::both);
    set(&PetRecord::mess_source, MessSource::walk);
    set(&PetRecord::mess_started_unix, now());
    set(&PetRecord::hygiene, 100);
    set(&PetRecord::mood, 100);
    // Ten minutes empty hygiene.
    for (int i = 0; i < 600; ++i) {
        // The clock moves first, so each call sees the mess at its age at the end of that second:
        // 1 to 600 in this loop.
        advance(1);
        call("_apply_continuous_decay", {1});
    }
    EXPECT_NEAR(pet().hygiene, 0.0, 1e-6);
    const double mood_at_10 = pet().mood;
    // Mood still falls at the plain rate here, 5.7 in ten minutes; only hygiene feels the mess so
    // far.
    EXPECT_NEAR(mood_at_10, 100 - 0.0095 * 600, 1e-6);
    // Minutes 10 to 15 at the normal rate, 15 to 20 at twice the rate.
    set(&PetRecord::mood, 100);
    for (int i = 0; i < 300; ++i) {
        advance(1);
        call("_apply_continuous_decay", {1});
    }
    // The loop covers ages 601 to 900. The first 299 seconds count once and the one at 900 twice,
    // which makes 301.
    EXPECT_NEAR(pet().mood, 100 - 0.0095 * 301, 1e-6) << "the second at 900 s is already doubled";
    set(&PetRecord::mood, 100);
    for (int i = 0; i < 300; ++i) {
        advance(1);
        call("_apply_continuous_decay", {1});
    }
    EXPECT_NEAR(pet().mood, 100 - 2 * 0.0095 * 300, 1e-6);
    EXPECT_FALSE(pet().is_sick);
    // The mess is 1200 s old at this point, so 599 more seconds stop one short of the illness age.
    // They go in as a single call, judged at age 1799.
    advance(600 - 1);
    call("_apply_continuous_decay", {600 - 1});
    EXPECT_FALSE(pet().is_sick) << "1799 s old";
    advance(1);
    const double mood_before = pet().mood;
    call("_apply_continuous_decay", {1});
    EXPECT_TRUE(pet().is_sick) << "1800 s old";
    // Falling ill costs 15 mood once, on top of the doubled loss for that second, 15.019 in all.
    EXPECT_NEAR(pet().mood, mood_before - 15 - 2 * 0.0095, 1e-6);
}

TEST_F(GrownTeenTest, MessesThatDoNotDrain) {
    struct Case {
        const char* name;
        const char* mess_type;
        int hour;
        int64_t started_ago;  // 0 = mess_started_unix unset
    };
    // An age of 3600 s is twice the illness age, so a mess that wrongly counted would show in
    // hygiene, mood and illness alike.
    const Case cases[] = {
        {"mischief mess", "", 15, 3600},
        {"toilet mess at night", "both", 2, 3600},
        {"toilet mess without a start time", "both", 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_local(2026, 6, 10, c.hour, 0, 0);
        grown_teen(15 * DAY);
        set(&PetRecord::is_sick, false);
        set(&PetRecord::has_mess, true);
        set("mess_type", c.mess_type);
        set(&PetRecord::mess_started_unix, c.started_ago ? now() - c.started_ago : 0);
        set(&PetRecord::hygiene, 100);
        set(&PetRecord::mood, 100);
        call("_apply_continuous_decay", {100});
        EXPECT_EQ(pet().hygiene, 100.0);
        EXPECT_FALSE(pet().is_sick);
        // By day 100 s cost 0.95 mood; a doubled rate would show as 1.9. At night mood does not
        // fall.
        const double expected_mood = c.hour == 15 ? 100 - 0.95 : 100.0;
        EXPECT_NEAR(pet().mood, expected_mood, 1e-9) << "mood at its plain rate";
    }
}

}  // namespace
}  // namespace velmora::sim_test
