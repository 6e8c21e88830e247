// The start-up catch-up and the cadence engine: greetings and running away,
// bulk decay judged at the hour the game opens, the three cadences with
// their order and caps.
#include <limits>

#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// Puts the pet's last save, anchors and last interaction `seconds` back.
void away_for(SimWorld& w, int64_t seconds, int64_t now) {
    w.set(&PetRecord::last_seen_unix, now - seconds);
    w.set(&PetRecord::last_15min_unix, now - seconds);
    w.set(&PetRecord::last_hour_unix, now - seconds);
    // With the anchors moved too, the steps of the absence fall due: ten hours make 40
    // quarter-hour steps, 10 hourly ones and no daily one.
    w.set(&PetRecord::last_day_unix, now - seconds);
    w.set(&PetRecord::last_interaction_unix, now - seconds);
}

// Up to 120 seconds away nothing is set, from 121 to 1800 the greeting is short, and from 1801 it
// is long. At 259200 seconds, three days, the pet runs away instead, and a greeting already
// waiting is left as it was.
TEST_F(GrownTeenTest, AbsenceThresholdsForGreetingAndRunningAway) {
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
        // Every row gets a fresh pet, because the catch-up before it has decayed the bars. The
        // reference to the game is taken afterwards, since grown_teen replaces the object it would
        // point to.
        grown_teen(15 * DAY);
        GameData& g = game();
        set(&PetRecord::pet_ran_away, false);
        set(&PetRecord::pending_welcome, c.before);
        set(&PetRecord::last_seen_unix, now() - c.absence);
        g.apply_offline_decay();
        EXPECT_EQ(pet().pending_welcome, c.welcome);
        EXPECT_EQ(pet().pet_ran_away, c.ran_away);
        // Both times move up to now, so that the next tick does not decay the same absence again.
        EXPECT_EQ(pet().last_seen_unix, now());
        EXPECT_EQ(pet()._last_continuous_tick_unix, now());
    }
}

TEST_F(GrownTeenTest, NoAbsenceOrNegativeAbsenceStopsEarly) {
    // An offset of -5000 puts the last save 5000 seconds into the future, as happens when the
    // device clock is set back.
    for (int64_t offset : {int64_t{0}, int64_t{-5000}}) {
        SCOPED_TRACE(offset);
        grown_teen(15 * DAY);
        GameData& g = game();
        set(&PetRecord::hunger, 60);
        set(&PetRecord::last_seen_unix, now() - offset);
        set(&PetRecord::_last_continuous_tick_unix, 12345);
        bars_changed = 0;
        g.apply_offline_decay();
        EXPECT_EQ(pet().hunger, 60.0);
        EXPECT_EQ(pet().pending_welcome, "");
        // Even the early exit sets both times to now. A future save time is thereby repaired, and
        // the next tick counts from here.
        EXPECT_EQ(pet().last_seen_unix, now());
        EXPECT_EQ(pet()._last_continuous_tick_unix, now());
        EXPECT_EQ(bars_changed, 0) << "no event when no time passed";
    }
}

TEST_F(GrownTeenTest, CatchUpWithoutPetDoesNothing) {
    GameData& g = game();
    set(&PetRecord::exists, false);
    set(&PetRecord::last_seen_unix, now() - 5000);
    g.apply_offline_decay();
    // The save time is left 5000 seconds back, so the check for a pet must come before any time is
    // written.
    EXPECT_EQ(pet().last_seen_unix, now() - 5000);
    EXPECT_EQ(pet().pending_welcome, "");
}

// Ten daytime hours away, teen, walk phase, back at 15:00.
TEST_F(GrownTeenTest, TenDaytimeHoursAway) {
    GameData& g = game();
    const int64_t t = now();
    set(&PetRecord::bond, 50);
    away_for(*this, 10 * HOUR, t);
    // The bond expected below is 50 less ten hourly steps of 1 + 3, which makes 10. Hygiene is
    // used up after five of those steps and then stays at 0.
    g.apply_offline_decay();
    EXPECT_EQ(pet().hunger, 0.0) << "0.0175 x 36000 = 630";
    EXPECT_EQ(pet().energy, 0.0);
    EXPECT_EQ(pet().mood, 0.0);
    EXPECT_EQ(pet().water, 0.0) << "40 steps of 25";
    EXPECT_EQ(pet().hygiene, 0.0) << "10 steps of 20";
    EXPECT_EQ(pet()._period_mood_samples, 10);
    // Each hourly step judges the last interaction at now (idle, -1) and
    // finds hunger empty (-3).
    EXPECT_DOUBLE_EQ(pet().bond, 10.0);
    // 36000 seconds divide evenly into quarter-hours and hours, so both anchors land exactly on
    // now.
    EXPECT_EQ(pet().last_15min_unix, t);
    EXPECT_EQ(pet().last_hour_unix, t);
    // Ten hours do not fill a day, so the daily anchor must stay where it was and keep the part
    // already elapsed.
    EXPECT_EQ(pet().last_day_unix, t - 10 * HOUR);
    EXPECT_EQ(pet().pending_welcome, "long");
    EXPECT_FALSE(pet().pet_ran_away);
}

// One hour away, ended at 15:00 or at 23:30.
TEST_F(GrownTeenTest, OneHourAwayByDayAndByNight) {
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
        // The clock is set before the pet is made and aged. The hour of the return decides between
        // day and night for the whole absence, not the hours that passed in it.
        set_local(2026, 6, 10, c.hour, c.minute, 0);
        grown_teen(15 * DAY);
        GameData& g = game();
        set(&PetRecord::bond, 50);
        set(&PetRecord::_period_mood_sum, 0);
        set(&PetRecord::_period_mood_samples, 0);
        away_for(*this, HOUR, now());
        // By day hunger loses 0.0175 * 3600 = 63 and by night half of that, 31.5. Four water steps
        // take 25 each by day and 12.5 each by night, so 0 or 50 is left.
        g.apply_offline_decay();
        EXPECT_NEAR(pet().hunger, c.hunger, 1e-9);
        EXPECT_NEAR(pet().energy, c.energy, 1e-9);
        EXPECT_NEAR(pet().mood, c.mood, 1e-9);
        EXPECT_NEAR(pet().water, c.water, 1e-9);
        EXPECT_NEAR(pet().hygiene, c.hygiene, 1e-9);
        EXPECT_NEAR(pet().bond, c.bond, 1e-9);
        EXPECT_EQ(pet()._period_mood_samples, 1);
        // By day the sample is 65.8 and not 100, which shows that the bars decay before the hourly
        // step reads the mood.
        EXPECT_NEAR(pet()._period_mood_sum, c.mood, 1e-9) << "sampled after the bulk decay";
    }
}

TEST_F(GrownTeenTest, TenDaysAwayRunsCappedStepsAndTheDaysInFull) {
    GameData& g = game();
    const int64_t t = now();
    // Anchors 100 s off the grid, so a cap shows as a jump to now.
    away_for(*this, 10 * DAY + 100, t);
    set(&PetRecord::walks_today, 2);
    set(&PetRecord::toilet_triggers_today, 3);
    // The absence is 864100 seconds. That makes 960 quarter-hours, 240 hours and 10 days with 100
    // seconds over each time, so an anchor that was not capped would end at t - 100.
    g.apply_offline_decay();
    EXPECT_TRUE(pet().pet_ran_away);
    EXPECT_EQ(pet().pending_welcome, "");
    EXPECT_EQ(pet()._period_mood_samples, 200) << "hourly cap";
    EXPECT_EQ(pet().last_15min_unix, t) << "960 steps due, 500 run, the rest dropped";
    EXPECT_EQ(pet().last_hour_unix, t) << "240 steps due, 200 run, the rest dropped";
    EXPECT_EQ(pet().last_day_unix, t - 100) << "10 daily steps, under the cap";
    // The daily steps run too, so the counts of the day the player left do not survive the
    // absence.
    EXPECT_EQ(pet().walks_today, 0);
    EXPECT_EQ(pet().toilet_triggers_today, 0);
}

TEST_F(GrownTeenTest, UnderTheCapsTheAnchorsStayOnTheirGrid) {
    GameData& g = game();
    const int64_t t = now();
    // 100 hours: 400 quarter-hours and 100 hours, both under their caps.
    away_for(*this, 100 * HOUR + 100, t);
    g.apply_offline_decay();
    // 360100 seconds are 400 quarter-hours and 100 seconds. The anchor moves by whole steps only,
    // so the remainder counts towards the next step instead of being lost.
    EXPECT_EQ(pet().last_15min_unix, t - 100);
    EXPECT_EQ(pet().last_hour_unix, t - 100);
    EXPECT_EQ(pet()._period_mood_samples, 100);
}

TEST_F(GrownTeenTest, UnsetAnchorsStartNowWithoutSteps) {
    set(&PetRecord::last_15min_unix, 0);
    set(&PetRecord::last_hour_unix, -5);
    set(&PetRecord::last_day_unix, 0);
    set(&PetRecord::water, 100);
    // An anchor of 0 or below counts as unset and starts at now. Read as a real time, 0 would make
    // decades of steps due at once.
    call("_run_cadences");
    EXPECT_EQ(pet().last_15min_unix, now());
    EXPECT_EQ(pet().last_hour_unix, now());
    EXPECT_EQ(pet().last_day_unix, now());
    EXPECT_EQ(pet().water, 100.0);
    EXPECT_EQ(pet()._period_mood_samples, 0);
}

TEST_F(GrownTeenTest, CadenceStepsFallOnTheirBoundariesDuringPlay) {
    GameData& g = game();
    const int64_t start = now();
    set(&PetRecord::water, 100);
    // 899 ticks of one second stay just short of the first quarter-hour, so water must not have
    // moved yet.
    for (int i = 0; i < 899; ++i) {
        advance(1);
        g.tick();
    }
    EXPECT_EQ(pet().water, 100.0);
    advance(1);
    g.tick();
    // The 900th second brings exactly one step of 25. The hour is not reached, so no mood sample
    // is taken.
    EXPECT_EQ(pet().water, 75.0);
    EXPECT_EQ(pet().last_15min_unix, start + 900);
    EXPECT_EQ(pet()._period_mood_samples, 0);
}

// The teen's step of 25 is scaled by age, 1.35 for a puppy and 0.75 for an adult, and halved at
// night: a puppy at 23:30 loses 33.75 / 2 = 16.875. The last row shows that 7:30 still counts as
// night.
TEST_F(GrownTeenTest, QuarterHourWaterStep) {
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
        set("age", c.age);
        set(&PetRecord::water, 100);
        call("_cadence_15min");
        EXPECT_NEAR(pet().water, c.water, 1e-9);
    }
}

TEST_F(GrownTeenTest, QuarterHourStepRaisesADueVaccinationOnce) {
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
    // The INT64_MIN marker is turned into a due time of 0 before any sum is made, because adding
    // it to now would not give a usable time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due_offset);
        set(&PetRecord::next_vaccination_due_unix, c.due_offset == INT64_MIN ? 0 : now() + c.due_offset);
        set(&PetRecord::needs_vaccination, c.already_due);
        bars_changed = 0;
        call("_cadence_15min");
        EXPECT_EQ(pet().needs_vaccination, c.expect_due);
        // The event goes out only when the flag changes from false to true. A visit already
        // flagged stays flagged in silence.
        EXPECT_EQ(bars_changed, c.events);
    }
}

// An interaction 3600 or more seconds ago costs 1 bond, and an empty bar costs 3. Together they
// take 4, so 50 falls to 46.
TEST_F(GrownTeenTest, HourlyStepIdleBondDecayAndNeglectPenalty) {
    struct Case {
        const char* name;
        int64_t since_interaction;
        // At most one bar is emptied per row, so each of them is shown to bring on the penalty by
        // itself.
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
        set(&PetRecord::hunger, 90);
        set(&PetRecord::energy, 90);
        set(&PetRecord::mood, 90);
        set(&PetRecord::water, 90);
        set(&PetRecord::health, 90);
        set(&PetRecord::hygiene, 100);  // stays above 0 after the step's own -20
        set(&PetRecord::bond, 50);
        // This must follow the defaults above, or the chosen bar would be filled again before the
        // step runs.
        if (c.empty_bar) set(c.empty_bar, 0);
        set(&PetRecord::last_interaction_unix, now() - c.since_interaction);
        call("_cadence_hour");
        EXPECT_DOUBLE_EQ(pet().bond, c.bond);
    }
}

TEST_F(GrownTeenTest, HourlyStepHygieneByBucketAndNight) {
    struct Case {
        const char* age;
        int hour;
        double hygiene;
    };
    // The hygiene step of 20 is scaled by age like water: 20 * 1.35 = 27 for a puppy and 20 * 0.75
    // = 15 for an adult. At night it is left out entirely rather than halved.
    const Case cases[] = {{"puppy", 10, 73}, {"teen", 10, 80}, {"adult", 10, 85}, {"teen", 23, 100}, {"teen", 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.age) + " " + std::to_string(c.hour));
        set_local(2026, 6, 10, c.hour, 0, 0);
        set("age", c.age);
        set(&PetRecord::hygiene, 100);
        set(&PetRecord::mood, 64);
        set(&PetRecord::_period_mood_sum, 10);
        set(&PetRecord::_period_mood_samples, 1);
        // The sum and count start at 10 and 1, so the check can tell adding a sample from
        // overwriting: 10 + 64 = 74 over 2 samples.
        call("_cadence_hour");
        EXPECT_NEAR(pet().hygiene, c.hygiene, 1e-9);
        EXPECT_EQ(pet()._period_mood_samples, 2) << "sampled day and night";
        EXPECT_DOUBLE_EQ(pet()._period_mood_sum, 74);
    }
}

TEST_F(GrownTeenTest, DailyStepResetsTheDayCounters) {
    set(&PetRecord::walks_today, 4);
    set(&PetRecord::toilet_triggers_today, 2);
    call("_cadence_day");
    EXPECT_EQ(pet().walks_today, 0);
    EXPECT_EQ(pet().toilet_triggers_today, 0);
}

TEST_F(GrownTeenTest, ResumingAfterThreeDaysWithoutRestartNeverRunsAway) {
    GameData& g = game();
    set(&PetRecord::hunger, 100);
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    advance(3 * DAY + 600);
    // Coming back to the foreground does not judge the absence as a start does. The gap is over
    // three days, yet there is neither a greeting nor a runaway, and only the decay is left to the
    // next tick.
    g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
    g.tick();
    EXPECT_FALSE(pet().pet_ran_away);
    EXPECT_EQ(pet().pending_welcome, "");
    EXPECT_EQ(pet().hunger, 0.0) << "the next tick decays the whole gap";
    EXPECT_EQ(pet()._last_continuous_tick_unix, now());
}

}  // namespace
}  // namespace velmora::sim_test

namespace velmora::sim_test {
namespace {

// A start after a long absence: loading runs the calendar first, and the
// calendar saves when a new month has brought skips. The catch-up must
// still see the whole absence.
TEST_F(GrownTeenTest, StartAfterAnAbsenceThatCrossesAMonth) {
    struct Case {
        int64_t absence;
        bool ran_away;
        std::string welcome;
    };
    // The rows sit on the limits: exactly three days runs away, one second less still brings the
    // long greeting, and 1801 seconds is the shortest absence for a long one.
    const Case cases[] = {{3 * DAY, true, ""}, {3 * DAY - 1, false, "long"}, {1800 + 1, false, "long"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absence);
        // The clock goes back to the same date for every row, so that the calendar meets the same
        // days each time.
        set_local(2026, 6, 10, 12, 0, 0);
        start();
        game().create_pet("beagle", "Rex");
        // The count is copied before the restart, since the second start() loads the pet anew.
        const int64_t skips = pet().available_skips;
        advance(c.absence);
        // Loading may save because of the new month. If that save stamped last_seen_unix before
        // the catch-up read it, the absence would shrink to 0 and the pet would neither run away
        // nor greet.
        start();
        ASSERT_TRUE(pet().exists);
        EXPECT_EQ(pet().pet_ran_away, c.ran_away);
        EXPECT_EQ(pet().pending_welcome, c.welcome);
        EXPECT_EQ(pet().last_seen_unix, now());
        // Rows of two days or more must have gained skips. This shows that the calendar really
        // changed something during the load, without which the row would not test the order of the
        // two.
        if (c.absence >= 2 * DAY) {
            EXPECT_GT(pet().available_skips, skips) << "the case crosses a month";
            EXPECT_EQ(pet().hunger, 0.0) << "the absence was decayed";
        }
    }
}

}  // namespace
}  // namespace velmora::sim_test

namespace velmora::sim_test {
namespace {

// A damaged save can hold any number in a time field; the clock arithmetic
// must neither wrap around nor stop the game.
TEST_F(GrownTeenTest, ExtremeStoredTimesAndJumpsStayWithinRange) {
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    GameData& g = game();
    set(&PetRecord::last_seen_unix, MIN);
    set(&PetRecord::last_interaction_unix, MIN + 1);
    set(&PetRecord::last_15min_unix, MAX);
    // Subtracting the smallest 64-bit value from now does not fit into 64 bits, and signed
    // overflow is undefined in C++. The difference has to be held at the end of the range instead.
    g.apply_offline_decay();
    EXPECT_TRUE(pet().pet_ran_away) << "an absence beyond measure is at least three days";
    EXPECT_EQ(pet().last_seen_unix, now());
    // The quarter-hour anchor lies at the largest possible time, so no step is due. It must be
    // left alone and not counted backwards.
    g.tick();
    EXPECT_EQ(pet().last_15min_unix, MAX) << "a future anchor waits";

    // A fresh teen: the GameData above is gone with its start.
    GameData& teen = grown_teen(15 * DAY);
    set(&PetRecord::has_mess, true);
    set(&PetRecord::mess_type, MessKind::both);
    set(&PetRecord::mess_started_unix, now());
    set(&PetRecord::next_vaccination_due_unix, now() + 100);
    // The jump moves the stored times back and leaves the clock alone, so the value before it is
    // needed for comparison.
    const int64_t created = pet().created_unix;
    teen.debug_time_jump(MAX);
    // A positive time less MAX still fits into 64 bits, so these two are shifted exactly and not
    // held at the limit.
    EXPECT_EQ(pet().created_unix, created - MAX);
    EXPECT_EQ(pet().next_vaccination_due_unix, now() + 100 - MAX);
    set(&PetRecord::created_unix, MIN + 5);
    // MIN + 5 less MAX would wrap round to a positive time and make the pet look newly adopted.
    // The result must stop at MIN.
    teen.debug_time_jump(MAX);
    EXPECT_EQ(pet().created_unix, MIN) << "held at the end of the range";
    EXPECT_EQ(pet().last_15min_unix, now()) << "an anchor pushed out of range starts again at now";
    EXPECT_TRUE(pet().pet_ran_away);
    // The decay for such a jump is a huge number, and the bars must still end between 0 and 100. A
    // value that is not a number would fail these comparisons as well.
    for (double v : {pet().hunger, pet().energy, pet().mood, pet().hygiene, pet().water, pet().health, pet().bond}) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 100.0);
    }
}

}  // namespace
}  // namespace velmora::sim_test
