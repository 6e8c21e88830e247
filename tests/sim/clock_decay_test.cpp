// Continuous decay through the frame tick: rates by age bucket, the pad
// phase, night, rest, walking, and the effects of a toilet mess.
#include "clock_fixture.h"

namespace velmora::testing {
namespace {

struct DecayCase {
    const char* name;
    const char* age;
    bool pad_phase;
    int start_hour;  // local
    bool resting;
    bool walking;
    int64_t seconds;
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

TEST_F(ClockTest, ContinuousDecayByBucketPhaseAndHour) {
    for (const DecayCase& c : DECAY_CASES) {
        SCOPED_TRACE(c.name);
        set_local(2026, 6, 10, c.start_hour, 0, 0);
        adopt_by_hand(15 * DAY);
        GameData& g = *game_;
        g.age = c.age;
        g.vaccinated = !c.pad_phase;
        g.hunger = g.energy = g.mood = g.water = 100;
        // Rest regeneration would override energy; keep the rest going and
        // its start energy at the current value so it pins energy at 100.
        g.resting_started_unix = c.resting ? now() : 0;
        g._rest_start_energy = 100;
        g.walk_started_unix = c.walking ? now() : 0;
        // Stay clear of the cadence boundaries: decay only.
        advance(c.seconds);
        g.last_15min_unix = g.last_hour_unix = g.last_day_unix = now();
        g._apply_continuous_decay(static_cast<double>(c.seconds));
        EXPECT_NEAR(g.hunger, c.hunger, 1e-9);
        EXPECT_NEAR(g.energy, c.energy, 1e-9);
        EXPECT_NEAR(g.mood, c.mood, 1e-9);
        EXPECT_NEAR(g.water, c.water, 1e-9);
    }
}

TEST_F(ClockTest, BarsClampAtZeroAfterALongStretch) {
    GameData& g = *game_;
    g.hunger = 10;
    g.energy = 5;
    g.mood = 1;
    g.walk_started_unix = now();
    g.water = 20;
    g._apply_continuous_decay(5000);
    EXPECT_EQ(g.hunger, 0.0);
    EXPECT_EQ(g.energy, 0.0);
    EXPECT_EQ(g.mood, 0.0);
    EXPECT_EQ(g.water, 0.0);
}

TEST_F(ClockTest, RestingPuppyKeepsItsEnergyThroughDecay) {
    GameData& g = *game_;
    g.energy = 50;
    g.resting_started_unix = now();
    g._apply_continuous_decay(600);
    EXPECT_EQ(g.energy, 50.0);
}

TEST_F(ClockTest, TickAppliesWholeElapsedSecondsOnly) {
    GameData& g = *game_;
    g.hunger = 100;
    clock_.advance(0.6);
    g.tick(0.016);
    EXPECT_EQ(g.hunger, 100.0) << "less than a second has passed";
    clock_.advance(0.6);  // 1.2 s since the anchor: one whole second
    g.tick(0.016);
    EXPECT_NEAR(g.hunger, 100 - 0.0175, 1e-9);
    EXPECT_EQ(g._last_continuous_tick_unix, now());
    // The delta argument is ignored.
    g.tick(1000.0);
    EXPECT_NEAR(g.hunger, 100 - 0.0175, 1e-9);
}

TEST_F(ClockTest, TickEndsWithBarsChangedEveryFrame) {
    std::vector<std::string> names;
    game_->any_event.connect_forever([&](const std::string& n, const nlohmann::json&) { names.push_back(n); });
    game_->tick();
    game_->tick();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.back(), "bars_changed");
}

TEST_F(ClockTest, TickWithoutPetDoesNothing) {
    GameData& g = *game_;
    g.exists = false;
    g.hunger = 100;
    advance(5000);
    g.tick();
    EXPECT_EQ(g.hunger, 100.0);
    EXPECT_EQ(bars_changed_, 0);
}

TEST_F(ClockTest, ClockGoingBackDecaysNothingAndMovesTheAnchorBack) {
    GameData& g = *game_;
    const int64_t start = now();
    g.hunger = 80;
    advance(-300);
    g.tick();
    EXPECT_EQ(g.hunger, 80.0);
    EXPECT_EQ(g._last_continuous_tick_unix, start - 300);
    EXPECT_EQ(g.last_15min_unix, start) << "cadences wait until the clock passes their anchors again";
    advance(10);
    g.tick();
    EXPECT_NEAR(g.hunger, 80 - 0.175, 1e-9);
}

TEST_F(ClockTest, UnsetContinuousAnchorStartsNowWithoutDecay) {
    GameData& g = *game_;
    g._last_continuous_tick_unix = 0;
    g.hunger = 70;
    g.tick();
    EXPECT_EQ(g.hunger, 70.0);
    EXPECT_EQ(g._last_continuous_tick_unix, now());
}

// A toilet mess, ticked second by second through its first half hour.
TEST_F(ClockTest, ToiletMessDrainsHygieneSaddensThenSickens) {
    GameData& g = *game_;
    g.has_mess = true;
    g.mess_type = "both";
    g.mess_source = "walk";
    g.mess_started_unix = now();
    g.hygiene = 100;
    g.mood = 100;
    // Ten minutes empty hygiene.
    for (int i = 0; i < 600; ++i) {
        advance(1);
        g._apply_continuous_decay(1);
    }
    EXPECT_NEAR(g.hygiene, 0.0, 1e-6);
    const double mood_at_10 = g.mood;
    EXPECT_NEAR(mood_at_10, 100 - 0.0095 * 600, 1e-6);
    // Minutes 10 to 15 at the normal rate, 15 to 20 at twice the rate.
    g.mood = 100;
    for (int i = 0; i < 300; ++i) {
        advance(1);
        g._apply_continuous_decay(1);
    }
    EXPECT_NEAR(g.mood, 100 - 0.0095 * 301, 1e-6) << "the second at 900 s is already doubled";
    g.mood = 100;
    for (int i = 0; i < 300; ++i) {
        advance(1);
        g._apply_continuous_decay(1);
    }
    EXPECT_NEAR(g.mood, 100 - 2 * 0.0095 * 300, 1e-6);
    EXPECT_FALSE(g.is_sick);
    advance(600 - 1);
    g._apply_continuous_decay(600 - 1);
    EXPECT_FALSE(g.is_sick) << "1799 s old";
    advance(1);
    const double mood_before = g.mood;
    g._apply_continuous_decay(1);
    EXPECT_TRUE(g.is_sick) << "1800 s old";
    EXPECT_NEAR(g.mood, mood_before - 15 - 2 * 0.0095, 1e-6);
}

TEST_F(ClockTest, MessesThatDoNotDrain) {
    struct Case {
        const char* name;
        const char* mess_type;
        int hour;
        int64_t started_ago;  // 0 = mess_started_unix unset
    };
    const Case cases[] = {
        {"mischief mess", "", 15, 3600},
        {"toilet mess at night", "both", 2, 3600},
        {"toilet mess without a start time", "both", 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_local(2026, 6, 10, c.hour, 0, 0);
        adopt_by_hand(15 * DAY);
        GameData& g = *game_;
        g.is_sick = false;
        g.has_mess = true;
        g.mess_type = c.mess_type;
        g.mess_started_unix = c.started_ago ? now() - c.started_ago : 0;
        g.hygiene = 100;
        g.mood = 100;
        g._apply_continuous_decay(100);
        EXPECT_EQ(g.hygiene, 100.0);
        EXPECT_FALSE(g.is_sick);
        const double expected_mood = c.hour == 15 ? 100 - 0.95 : 100.0;
        EXPECT_NEAR(g.mood, expected_mood, 1e-9) << "mood at its plain rate";
    }
}

}  // namespace
}  // namespace velmora::testing
