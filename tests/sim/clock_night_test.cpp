// Night by local time, the countdown to 08:00 and the morning energy refill.
#include "clock_fixture.h"

namespace velmora::testing {
namespace {

TEST_F(ClockTest, NightIsFrom23To8LocalTime) {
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
        clock_.set_utc_offset(c.offset);
        set_local(2026, 6, 10, c.hour, c.minute, c.second);
        EXPECT_EQ(game_->is_night(), c.night);
    }
}

TEST_F(ClockTest, SecondsUntilTheNextEightOClock) {
    struct Case {
        int hour, minute, second;
        int64_t remaining;
    };
    const Case cases[] = {
        {23, 30, 0, 30600}, {7, 0, 0, 3600}, {7, 59, 59, 1}, {8, 0, 0, 86400}, {0, 0, 0, 8 * 3600}, {15, 0, 0, 17 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        set_local(2026, 6, 10, c.hour, c.minute, c.second);
        EXPECT_EQ(game_->night_sleep_seconds_remaining(), c.remaining);
        EXPECT_EQ(game_->night_sleep_wake_unix(), now() + c.remaining);
        const LocalTime wake = clock_.to_local(game_->night_sleep_wake_unix());
        EXPECT_EQ(wake.hour, 8);
        EXPECT_EQ(wake.minute, 0);
    }
}

TEST_F(ClockTest, WakeTimeCrossesMonthAndYearEnds) {
    set_local(2026, 12, 31, 23, 0, 0);
    const LocalTime wake = clock_.to_local(game_->night_sleep_wake_unix());
    EXPECT_EQ(wake.year, 2027);
    EXPECT_EQ(wake.month, 1);
    EXPECT_EQ(wake.day, 1);
    EXPECT_EQ(game_->night_sleep_seconds_remaining(), 9 * 3600);
    set_local(2026, 3, 1, 7, 0, 0);
    const LocalTime boundary = clock_.to_local(game_->_last_wake_boundary_unix());
    EXPECT_EQ(boundary.month, 2);
    EXPECT_EQ(boundary.day, 28);
    EXPECT_EQ(boundary.hour, 8);
}

TEST_F(ClockTest, LatestWakeBoundary) {
    set_local(2026, 6, 10, 7, 59, 59);
    EXPECT_EQ(game_->_last_wake_boundary_unix(), clock_.from_local({2026, 6, 9, 8, 0, 0}));
    set_local(2026, 6, 10, 8, 0, 0);
    EXPECT_EQ(game_->_last_wake_boundary_unix(), now());
    set_local(2026, 6, 10, 23, 0, 0);
    EXPECT_EQ(game_->_last_wake_boundary_unix(), clock_.from_local({2026, 6, 10, 8, 0, 0}));
}

TEST_F(ClockTest, MorningRefillFillsEnergyOncePerMorning) {
    set_local(2026, 6, 10, 7, 59, 0);
    adopt_by_hand(15 * DAY);
    GameData& g = *game_;
    g.energy = 40;
    g.tick();
    EXPECT_NEAR(g.energy, 40.0, 1e-9) << "07:59: yesterday's boundary was already used";
    set_local(2026, 6, 10, 8, 0, 0);
    g._last_continuous_tick_unix = now();
    bars_changed_ = 0;
    g.tick();
    EXPECT_EQ(g.energy, 100.0);
    EXPECT_EQ(g.last_wake_energy_reset_unix, now());
    EXPECT_EQ(bars_changed_, 2) << "the refill's own event and the tick's";
    g.energy = 40;
    advance(60);
    g._last_continuous_tick_unix = now();
    g.tick();
    EXPECT_NEAR(g.energy, 40.0, 1e-9) << "a second tick that morning changes nothing";
}

TEST_F(ClockTest, RefillAtFullEnergyOnlyMovesTheBoundary) {
    set_local(2026, 6, 10, 9, 0, 0);
    GameData& g = *game_;
    g.energy = 100;
    g.last_wake_energy_reset_unix = 0;
    bars_changed_ = 0;
    g._check_night_sleep_wake();
    EXPECT_EQ(g.last_wake_energy_reset_unix, clock_.from_local({2026, 6, 10, 8, 0, 0}));
    EXPECT_EQ(bars_changed_, 0);
}

TEST_F(ClockTest, CatchUpRefillsBeforeItDecays) {
    // Saved at 22:00, opened at 09:00: the morning refill runs first, then
    // eleven hours of decay judged by day.
    set_local(2026, 6, 10, 9, 0, 0);
    adopt_by_hand(15 * DAY);
    GameData& g = *game_;
    g.last_wake_energy_reset_unix = clock_.from_local({2026, 6, 9, 8, 0, 0});
    g.energy = 100;
    g.last_seen_unix = now() - 11 * HOUR;
    g.apply_offline_decay();
    EXPECT_EQ(g.last_wake_energy_reset_unix, clock_.from_local({2026, 6, 10, 8, 0, 0}));
    EXPECT_EQ(g.energy, 0.0);
}

}  // namespace
}  // namespace velmora::testing
