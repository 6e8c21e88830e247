// The start-up catch-up and the cadence engine: greetings and running away,
// bulk decay judged at the hour the game opens, the three cadences with
// their order and caps.
#include <limits>

#include "clock_fixture.h"

namespace velmora::testing {
namespace {

// Puts the pet's last save, anchors and last interaction `seconds` back.
void away_for(GameData& g, int64_t seconds, int64_t now) {
    g.last_seen_unix = now - seconds;
    g.last_15min_unix = g.last_hour_unix = g.last_day_unix = now - seconds;
    g.last_interaction_unix = now - seconds;
}

TEST_F(ClockTest, AbsenceThresholdsForGreetingAndRunningAway) {
    struct Case {
        int64_t absence;
        std::string before;
        std::string welcome;
        bool ran_away;
    };
    const Case cases[] = {
        {60, "", "", false},           {120, "", "", false},           {120, "short", "short", false},
        {121, "", "short", false},     {1800, "", "short", false},     {1801, "", "long", false},
        {1801, "short", "long", false}, {259199, "", "long", false},   {259200, "", "", true},
        {259200, "short", "short", true}, {400000, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absence);
        adopt_by_hand(15 * DAY);
        GameData& g = *game_;
        g.pet_ran_away = false;
        g.pending_welcome = c.before;
        g.last_seen_unix = now() - c.absence;
        g.apply_offline_decay();
        EXPECT_EQ(g.pending_welcome, c.welcome);
        EXPECT_EQ(g.pet_ran_away, c.ran_away);
        EXPECT_EQ(g.last_seen_unix, now());
        EXPECT_EQ(g._last_continuous_tick_unix, now());
    }
}

TEST_F(ClockTest, NoAbsenceOrNegativeAbsenceStopsEarly) {
    for (int64_t offset : {int64_t{0}, int64_t{-5000}}) {
        SCOPED_TRACE(offset);
        adopt_by_hand(15 * DAY);
        GameData& g = *game_;
        g.hunger = 60;
        g.last_seen_unix = now() - offset;
        g._last_continuous_tick_unix = 12345;
        bars_changed_ = 0;
        g.apply_offline_decay();
        EXPECT_EQ(g.hunger, 60.0);
        EXPECT_EQ(g.pending_welcome, "");
        EXPECT_EQ(g.last_seen_unix, now());
        EXPECT_EQ(g._last_continuous_tick_unix, now());
        EXPECT_EQ(bars_changed_, 0) << "no event when no time passed";
    }
}

TEST_F(ClockTest, CatchUpWithoutPetDoesNothing) {
    GameData& g = *game_;
    g.exists = false;
    g.last_seen_unix = now() - 5000;
    g.apply_offline_decay();
    EXPECT_EQ(g.last_seen_unix, now() - 5000);
    EXPECT_EQ(g.pending_welcome, "");
}

// Ten daytime hours away, teen, walk phase, back at 15:00.
TEST_F(ClockTest, TenDaytimeHoursAway) {
    GameData& g = *game_;
    const int64_t t = now();
    g.bond = 50;
    away_for(g, 10 * HOUR, t);
    g.apply_offline_decay();
    EXPECT_EQ(g.hunger, 0.0) << "0.0175 x 36000 = 630";
    EXPECT_EQ(g.energy, 0.0);
    EXPECT_EQ(g.mood, 0.0);
    EXPECT_EQ(g.water, 0.0) << "40 steps of 25";
    EXPECT_EQ(g.hygiene, 0.0) << "10 steps of 20";
    EXPECT_EQ(g._period_mood_samples, 10);
    // Each hourly step judges the last interaction at now (idle, -1) and
    // finds hunger empty (-3).
    EXPECT_DOUBLE_EQ(g.bond, 10.0);
    EXPECT_EQ(g.last_15min_unix, t);
    EXPECT_EQ(g.last_hour_unix, t);
    EXPECT_EQ(g.last_day_unix, t - 10 * HOUR);
    EXPECT_EQ(g.pending_welcome, "long");
    EXPECT_FALSE(g.pet_ran_away);
}

// One hour away, ended at 15:00 or at 23:30.
TEST_F(ClockTest, OneHourAwayByDayAndByNight) {
    struct Case {
        int hour, minute;
        double hunger, energy, mood, water, hygiene, bond;
    };
    const Case cases[] = {
        // By day: every rate in full. The four water steps run before the
        // hourly step, which then finds water empty: idle -1, neglect -3.
        {15, 0, 100 - 63.0, 100 - 45.0, 100 - 34.2, 0, 80, 46},
        // By night: hunger at half rate, energy and mood kept, water steps
        // halved, the hourly step only samples mood.
        {23, 30, 100 - 31.5, 100, 100, 50, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        set_local(2026, 6, 10, c.hour, c.minute, 0);
        adopt_by_hand(15 * DAY);
        GameData& g = *game_;
        g.bond = 50;
        g._period_mood_sum = 0;
        g._period_mood_samples = 0;
        away_for(g, HOUR, now());
        g.apply_offline_decay();
        EXPECT_NEAR(g.hunger, c.hunger, 1e-9);
        EXPECT_NEAR(g.energy, c.energy, 1e-9);
        EXPECT_NEAR(g.mood, c.mood, 1e-9);
        EXPECT_NEAR(g.water, c.water, 1e-9);
        EXPECT_NEAR(g.hygiene, c.hygiene, 1e-9);
        EXPECT_NEAR(g.bond, c.bond, 1e-9);
        EXPECT_EQ(g._period_mood_samples, 1);
        EXPECT_NEAR(g._period_mood_sum, c.mood, 1e-9) << "sampled after the bulk decay";
    }
}

TEST_F(ClockTest, TenDaysAwayRunsCappedStepsAndTheDaysInFull) {
    GameData& g = *game_;
    const int64_t t = now();
    // Anchors 100 s off the grid, so a cap shows as a jump to now.
    away_for(g, 10 * DAY + 100, t);
    g.walks_today = 2;
    g.toilet_triggers_today = 3;
    g.apply_offline_decay();
    EXPECT_TRUE(g.pet_ran_away);
    EXPECT_EQ(g.pending_welcome, "");
    EXPECT_EQ(g._period_mood_samples, 200) << "hourly cap";
    EXPECT_EQ(g.last_15min_unix, t) << "960 steps due, 500 run, the rest dropped";
    EXPECT_EQ(g.last_hour_unix, t) << "240 steps due, 200 run, the rest dropped";
    EXPECT_EQ(g.last_day_unix, t - 100) << "10 daily steps, under the cap";
    EXPECT_EQ(g.walks_today, 0);
    EXPECT_EQ(g.toilet_triggers_today, 0);
}

TEST_F(ClockTest, UnderTheCapsTheAnchorsStayOnTheirGrid) {
    GameData& g = *game_;
    const int64_t t = now();
    // 100 hours: 400 quarter-hours and 100 hours, both under their caps.
    away_for(g, 100 * HOUR + 100, t);
    g.apply_offline_decay();
    EXPECT_EQ(g.last_15min_unix, t - 100);
    EXPECT_EQ(g.last_hour_unix, t - 100);
    EXPECT_EQ(g._period_mood_samples, 100);
}

TEST_F(ClockTest, UnsetAnchorsStartNowWithoutSteps) {
    GameData& g = *game_;
    g.last_15min_unix = 0;
    g.last_hour_unix = -5;
    g.last_day_unix = 0;
    g.water = 100;
    g._run_cadences();
    EXPECT_EQ(g.last_15min_unix, now());
    EXPECT_EQ(g.last_hour_unix, now());
    EXPECT_EQ(g.last_day_unix, now());
    EXPECT_EQ(g.water, 100.0);
    EXPECT_EQ(g._period_mood_samples, 0);
}

TEST_F(ClockTest, CadenceStepsFallOnTheirBoundariesDuringPlay) {
    GameData& g = *game_;
    const int64_t start = now();
    g.water = 100;
    for (int i = 0; i < 899; ++i) {
        advance(1);
        g.tick();
    }
    EXPECT_EQ(g.water, 100.0);
    advance(1);
    g.tick();
    EXPECT_EQ(g.water, 75.0);
    EXPECT_EQ(g.last_15min_unix, start + 900);
    EXPECT_EQ(g._period_mood_samples, 0);
}

TEST_F(ClockTest, QuarterHourWaterStep) {
    struct Case {
        const char* age;
        int hour;
        double water;
    };
    const Case cases[] = {
        {"puppy", 12, 100 - 33.75}, {"teen", 12, 75}, {"adult", 12, 100 - 18.75},
        {"puppy", 23, 100 - 16.875}, {"teen", 7, 87.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.age) + " " + std::to_string(c.hour));
        set_local(2026, 6, 10, c.hour, 30, 0);
        GameData& g = *game_;
        g.age = c.age;
        g.water = 100;
        g._cadence_15min();
        EXPECT_NEAR(g.water, c.water, 1e-9);
    }
}

TEST_F(ClockTest, QuarterHourStepRaisesADueVaccinationOnce) {
    struct Case {
        int64_t due_offset;  // from now; INT64_MIN = unset
        bool already_due;
        bool expect_due;
        int events;
    };
    const Case cases[] = {
        {0, false, true, 1},
        {-100, false, true, 1},
        {1, false, false, 0},
        {INT64_MIN, false, false, 0},
        {-100, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due_offset);
        GameData& g = *game_;
        g.next_vaccination_due_unix = c.due_offset == INT64_MIN ? 0 : now() + c.due_offset;
        g.needs_vaccination = c.already_due;
        bars_changed_ = 0;
        g._cadence_15min();
        EXPECT_EQ(g.needs_vaccination, c.expect_due);
        EXPECT_EQ(bars_changed_, c.events);
    }
}

TEST_F(ClockTest, HourlyStepIdleBondDecayAndNeglectPenalty) {
    struct Case {
        const char* name;
        int64_t since_interaction;
        double PetRecord::*empty_bar;  // null = none empty
        double bond;
    };
    const Case cases[] = {
        {"interaction 3599 s ago", 3599, nullptr, 50},
        {"interaction 3600 s ago", 3600, nullptr, 49},
        {"hunger empty", 10, &PetRecord::hunger, 47},
        {"energy empty", 10, &PetRecord::energy, 47},
        {"mood empty", 10, &PetRecord::mood, 47},
        {"hygiene empty", 10, &PetRecord::hygiene, 47},
        {"water empty", 10, &PetRecord::water, 47},
        {"health empty", 10, &PetRecord::health, 47},
        {"bond itself at 0 is no neglect", 10, &PetRecord::bond, 0},
        {"idle and neglected", 7200, &PetRecord::water, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& g = *game_;
        g.hunger = g.energy = g.mood = g.water = g.health = 90;
        g.hygiene = 100;  // stays above 0 after the step's own -20
        g.bond = 50;
        if (c.empty_bar) g.*c.empty_bar = 0;
        g.last_interaction_unix = now() - c.since_interaction;
        g._cadence_hour();
        EXPECT_DOUBLE_EQ(g.bond, c.bond);
    }
}

TEST_F(ClockTest, HourlyStepHygieneByBucketAndNight) {
    struct Case {
        const char* age;
        int hour;
        double hygiene;
    };
    const Case cases[] = {{"puppy", 10, 73}, {"teen", 10, 80}, {"adult", 10, 85}, {"teen", 23, 100}, {"teen", 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.age) + " " + std::to_string(c.hour));
        set_local(2026, 6, 10, c.hour, 0, 0);
        GameData& g = *game_;
        g.age = c.age;
        g.hygiene = 100;
        g.mood = 64;
        g._period_mood_sum = 10;
        g._period_mood_samples = 1;
        g._cadence_hour();
        EXPECT_NEAR(g.hygiene, c.hygiene, 1e-9);
        EXPECT_EQ(g._period_mood_samples, 2) << "sampled day and night";
        EXPECT_DOUBLE_EQ(g._period_mood_sum, 74);
    }
}

TEST_F(ClockTest, DailyStepResetsTheDayCounters) {
    GameData& g = *game_;
    g.walks_today = 4;
    g.toilet_triggers_today = 2;
    g._cadence_day();
    EXPECT_EQ(g.walks_today, 0);
    EXPECT_EQ(g.toilet_triggers_today, 0);
}

TEST_F(ClockTest, ResumingAfterThreeDaysWithoutRestartNeverRunsAway) {
    GameData& g = *game_;
    g.hunger = 100;
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    advance(3 * DAY + 600);
    g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
    g.tick();
    EXPECT_FALSE(g.pet_ran_away);
    EXPECT_EQ(g.pending_welcome, "");
    EXPECT_EQ(g.hunger, 0.0) << "the next tick decays the whole gap";
    EXPECT_EQ(g._last_continuous_tick_unix, now());
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// A start after a long absence: loading runs the calendar first, and the
// calendar saves when a new month has brought skips. The catch-up must
// still see the whole absence.
TEST_F(ClockTest, StartAfterAnAbsenceThatCrossesAMonth) {
    struct Case {
        int64_t absence;
        bool ran_away;
        std::string welcome;
    };
    const Case cases[] = {{3 * DAY, true, ""}, {3 * DAY - 1, false, "long"}, {1800 + 1, false, "long"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absence);
        set_local(2026, 6, 10, 12, 0, 0);
        game_ = std::make_unique<GameData>(GameDataDeps{loc_, clock_, random_, data_dir_, nullptr, {}});
        game_->create_pet("beagle", "Rex");
        const int64_t skips = game_->available_skips;
        advance(c.absence);
        game_ = std::make_unique<GameData>(GameDataDeps{loc_, clock_, random_, data_dir_, nullptr, {}});
        GameData& g = *game_;
        ASSERT_TRUE(g.exists);
        EXPECT_EQ(g.pet_ran_away, c.ran_away);
        EXPECT_EQ(g.pending_welcome, c.welcome);
        EXPECT_EQ(g.last_seen_unix, now());
        if (c.absence >= 2 * DAY) {
            EXPECT_GT(g.available_skips, skips) << "the case crosses a month";
            EXPECT_EQ(g.hunger, 0.0) << "the absence was decayed";
        }
    }
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// A damaged save can hold any number in a time field; the clock arithmetic
// must neither wrap around nor stop the game.
TEST_F(ClockTest, ExtremeStoredTimesAndJumpsStayWithinRange) {
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    GameData& g = *game_;
    g.last_seen_unix = MIN;
    g.last_interaction_unix = MIN + 1;
    g.last_15min_unix = MAX;
    g.apply_offline_decay();
    EXPECT_TRUE(g.pet_ran_away) << "an absence beyond measure is at least three days";
    EXPECT_EQ(g.last_seen_unix, now());
    g.tick();
    EXPECT_EQ(g.last_15min_unix, MAX) << "a future anchor waits";

    adopt_by_hand(15 * DAY);
    g.has_mess = true;
    g.mess_type = "both";
    g.mess_started_unix = now();
    g.next_vaccination_due_unix = now() + 100;
    const int64_t created = g.created_unix;
    g.debug_time_jump(MAX);
    EXPECT_EQ(g.created_unix, created - MAX);
    EXPECT_EQ(g.next_vaccination_due_unix, now() + 100 - MAX);
    g.created_unix = MIN + 5;
    g.debug_time_jump(MAX);
    EXPECT_EQ(g.created_unix, MIN) << "held at the end of the range";
    EXPECT_EQ(g.last_15min_unix, now()) << "an anchor pushed out of range starts again at now";
    EXPECT_TRUE(g.pet_ran_away);
    for (double v : {g.hunger, g.energy, g.mood, g.hygiene, g.water, g.health, g.bond}) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 100.0);
    }
}

}  // namespace
}  // namespace velmora::testing
