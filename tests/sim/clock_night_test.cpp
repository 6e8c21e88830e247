// Night by local time, the countdown to 08:00 and the morning energy refill.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// Night is the half-open span from 23:00:00 up to but not including 08:00:00. The table sits on
// both edges: 22:59:59 is still day and 23:00:00 is night, 07:59:59 is still night and 08:00:00 is
// day.
TEST_F(GrownTeenTest, NightIsFrom23To8LocalTime) {
    struct Case {
        int offset;
        int hour, minute, second;
        bool night;
    };
    const Case cases[] = {
        {TEST_UTC_OFFSET, 22, 59, 59, false}, {TEST_UTC_OFFSET, 23, 0, 0, true}, {TEST_UTC_OFFSET, 0, 0, 0, true},
        {TEST_UTC_OFFSET, 7, 59, 59, true},   {TEST_UTC_OFFSET, 8, 0, 0, false}, {TEST_UTC_OFFSET, 12, 0, 0, false},
        {-5 * 3600, 23, 30, 0, true},         {-5 * 3600, 9, 0, 0, false},       {0, 7, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // The offset goes in before the wall time: changing it afterwards would shift the local
        // hour that is_night reads.
        clock.set_utc_offset(c.offset);
        set_local(2026, 6, 10, c.hour, c.minute, c.second);
        EXPECT_EQ(game().is_night(), c.night);
    }
}

TEST_F(GrownTeenTest, SecondsUntilTheNextEightOClock) {
    struct Case {
        int hour, minute, second;
        int64_t remaining;
    };
    // At 23:30 the wait is 8.5 hours, 30600 s, and at 07:59:59 it is 1 s. At 08:00:00 exactly the
    // count starts over at a full 86400 s instead of giving 0, so the wake time stays in the
    // future.
    const Case cases[] = {
        {23, 30, 0, 30600}, {7, 0, 0, 3600}, {7, 59, 59, 1}, {8, 0, 0, 86400}, {0, 0, 0, 8 * 3600}, {15, 0, 0, 17 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        set_local(2026, 6, 10, c.hour, c.minute, c.second);
        EXPECT_EQ(game().night_sleep_seconds_remaining(), c.remaining);
        EXPECT_EQ(game().night_sleep_wake_unix(), now() + c.remaining);
        // Turning the wake time back into local time catches a remainder that agrees with itself
        // but ends at some other hour.
        const LocalTime wake = clock.to_local(game().night_sleep_wake_unix());
        EXPECT_EQ(wake.hour, 8);
        EXPECT_EQ(wake.minute, 0);
    }
}

// Nine hours after 23:00 on 31 December is 08:00 on 1 January of the next year. Looking backwards,
// 07:00 on 1 March comes before that day's boundary, so the latest one is the previous day's, 28
// February as 2026 is no leap year.
TEST_F(GrownTeenTest, WakeTimeCrossesMonthAndYearEnds) {
    set_local(2026, 12, 31, 23, 0, 0);
    const LocalTime wake = clock.to_local(game().night_sleep_wake_unix());
    EXPECT_EQ(wake.year, 2027);
    EXPECT_EQ(wake.month, 1);
    EXPECT_EQ(wake.day, 1);
    EXPECT_EQ(game().night_sleep_seconds_remaining(), 9 * 3600);
    set_local(2026, 3, 1, 7, 0, 0);
    const LocalTime boundary = clock.to_local(query("_last_wake_boundary_unix"));
    EXPECT_EQ(boundary.month, 2);
    EXPECT_EQ(boundary.day, 28);
    EXPECT_EQ(boundary.hour, 8);
}

// The boundary belongs to the new morning: one second before 08:00 the answer is yesterday's, at
// 08:00:00 it is the current instant, and it then holds for the rest of the day.
TEST_F(GrownTeenTest, LatestWakeBoundary) {
    set_local(2026, 6, 10, 7, 59, 59);
    EXPECT_EQ(query("_last_wake_boundary_unix"), clock.from_local({2026, 6, 9, 8, 0, 0}));
    set_local(2026, 6, 10, 8, 0, 0);
    EXPECT_EQ(query("_last_wake_boundary_unix"), now());
    set_local(2026, 6, 10, 23, 0, 0);
    EXPECT_EQ(query("_last_wake_boundary_unix"), clock.from_local({2026, 6, 10, 8, 0, 0}));
}

TEST_F(GrownTeenTest, MorningRefillFillsEnergyOncePerMorning) {
    set_local(2026, 6, 10, 7, 59, 0);
    grown_teen(15 * DAY);
    GameData& g = game();
    set(&PetRecord::energy, 40);
    g.tick();
    EXPECT_NEAR(pet().energy, 40.0, 1e-9) << "07:59: yesterday's boundary was already used";
    // The boundary is now reached. The last tick stamp is moved to the same instant, so no elapsed
    // time is left to decay and energy can be compared with exactly 100.
    set_local(2026, 6, 10, 8, 0, 0);
    set(&PetRecord::_last_continuous_tick_unix, now());
    bars_changed = 0;
    g.tick();
    EXPECT_EQ(pet().energy, 100.0);
    EXPECT_EQ(pet().last_wake_energy_reset_unix, now());
    EXPECT_EQ(bars_changed, 2) << "the refill's own event and the tick's";
    set(&PetRecord::energy, 40);
    // Energy was put back to 40 by hand. A minute later the latest boundary is still 08:00,
    // already stored as used, so a refill here would show as 100.
    advance(60);
    set(&PetRecord::_last_continuous_tick_unix, now());
    g.tick();
    EXPECT_NEAR(pet().energy, 40.0, 1e-9) << "a second tick that morning changes nothing";
}

// A stamp of 0 makes this morning's boundary unused. The stamp must move even with nothing to
// refill, or energy spent later that morning would be given back. It takes the boundary's time,
// 08:00, and not the 09:00 of the call.
TEST_F(GrownTeenTest, RefillAtFullEnergyOnlyMovesTheBoundary) {
    set_local(2026, 6, 10, 9, 0, 0);
    set(&PetRecord::energy, 100);
    set(&PetRecord::last_wake_energy_reset_unix, 0);
    bars_changed = 0;
    call("_check_night_sleep_wake");
    EXPECT_EQ(pet().last_wake_energy_reset_unix, clock.from_local({2026, 6, 10, 8, 0, 0}));
    EXPECT_EQ(bars_changed, 0);
}

TEST_F(GrownTeenTest, CatchUpRefillsBeforeItDecays) {
    // Saved at 22:00, opened at 09:00: the morning refill runs first, then
    // eleven hours of decay judged by day.
    set_local(2026, 6, 10, 9, 0, 0);
    grown_teen(15 * DAY);
    GameData& g = game();
    set(&PetRecord::last_wake_energy_reset_unix, clock.from_local({2026, 6, 9, 8, 0, 0}));
    set(&PetRecord::energy, 100);
    set(&PetRecord::last_seen_unix, now() - 11 * HOUR);
    // The order shows in the result: refilling to 100 and then decaying for eleven hours ends at
    // 0, while decaying first would leave the bar at 100.
    g.apply_offline_decay();
    EXPECT_EQ(pet().last_wake_energy_reset_unix, clock.from_local({2026, 6, 10, 8, 0, 0}));
    EXPECT_EQ(pet().energy, 0.0);
}

}  // namespace
}  // namespace velmora::sim_test
