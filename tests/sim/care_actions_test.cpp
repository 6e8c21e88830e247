// Instant care actions, the care bonus, bond bumps and the toilet timer a
// feeding starts.
#include <functional>

#include "care_fixture.h"

namespace velmora::care_test {
namespace {

using CareActions = CareFixture;

struct Bars {
    double hunger, energy, mood, hygiene, water, bond;
};

TEST_F(CareActions, EachInstantActionMovesItsBarsFromANewPet) {
    struct Case {
        const char* name;
        std::function<void(GameData&)> act;
        double start_hygiene;
        Bars expect;
        int64_t plays;
    };
    const Case cases[] = {
        {"feed", [](GameData& g) { g.feed(); }, 100, {59, 30, 24, 100, 25, 1.0}, 0},
        {"play", [](GameData& g) { g.do_play(); }, 100, {21, 20, 50, 100, 25, 2.5}, 1},
        {"water", [](GameData& g) { g.give_water(); }, 100, {25, 30, 20, 100, 65, 1.5}, 0},
        {"pet", [](GameData& g) { g.pet_me(); }, 100, {25, 30, 25, 100, 25, 0.5}, 0},
        {"bathe", [](GameData& g) { g.bathe(); }, 50, {25, 30, 20, 100, 25, 1.5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.hunger = 25, g.energy = 30, g.mood = 20, g.hygiene = c.start_hygiene, g.water = 25, g.bond = 0;
        g.lifetime_plays = 0;
        g.last_interaction_unix = 0;
        forget_save();
        clear_events();
        advance(7);
        c.act(g);
        EXPECT_DOUBLE_EQ(g.hunger, c.expect.hunger);
        EXPECT_DOUBLE_EQ(g.energy, c.expect.energy);
        EXPECT_DOUBLE_EQ(g.mood, c.expect.mood);
        EXPECT_DOUBLE_EQ(g.hygiene, c.expect.hygiene);
        EXPECT_DOUBLE_EQ(g.water, c.expect.water);
        EXPECT_DOUBLE_EQ(g.bond, c.expect.bond);
        EXPECT_EQ(g.lifetime_plays, c.plays);
        EXPECT_EQ(g.last_interaction_unix, now()) << "a bond bump restarts the idle hour";
        EXPECT_EQ(g.care_bonus, 0) << "a new pet's energy and mood are too low for a bonus";
        EXPECT_EQ(bars_changed, 1);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(saved());
    }
}

TEST_F(CareActions, BarsClampAtBothEnds) {
    g.hunger = 95;
    g.feed();
    EXPECT_DOUBLE_EQ(g.hunger, 100);

    g.mood = 0, g.energy = 5, g.hunger = 2;
    g.do_play();
    EXPECT_DOUBLE_EQ(g.mood, 30);
    EXPECT_DOUBLE_EQ(g.energy, 0);
    EXPECT_DOUBLE_EQ(g.hunger, 0);

    g.water = 90, g.hygiene = 70, g.bond = 99.8, g.mood = 98;
    g.give_water();
    g.bathe();
    g.pet_me();
    EXPECT_DOUBLE_EQ(g.water, 100);
    EXPECT_DOUBLE_EQ(g.hygiene, 100);
    EXPECT_DOUBLE_EQ(g.bond, 100);
    EXPECT_DOUBLE_EQ(g.mood, 100);
}

TEST_F(CareActions, CareBonusIsJudgedAfterTheActionAndCapped) {
    struct Case {
        const char* name;
        double hunger, energy, mood;
        int64_t bonus_before;
        std::function<void(GameData&)> act;
        int64_t bonus_after;
    };
    const Case cases[] = {
        {"feed lifts hunger over 50", 20, 60, 60, 0, [](GameData& g) { g.feed(); }, 1},
        {"energy exactly 50 is not above", 80, 50, 60, 0, [](GameData& g) { g.feed(); }, 0},
        {"play drops energy to 50", 80, 60, 60, 4, [](GameData& g) { g.do_play(); }, 4},
        {"play at energy 61 keeps 51", 80, 61, 60, 4, [](GameData& g) { g.do_play(); }, 5},
        {"water grants", 60, 60, 60, 0, [](GameData& g) { g.give_water(); }, 1},
        {"bathe grants", 60, 60, 60, 0, [](GameData& g) { g.bathe(); }, 1},
        {"petting never grants", 60, 60, 60, 0, [](GameData& g) { g.pet_me(); }, 0},
        {"capped at 30", 60, 60, 60, 30, [](GameData& g) { g.feed(); }, 30},
        {"29 reaches the cap", 60, 60, 60, 29, [](GameData& g) { g.feed(); }, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.hunger = c.hunger, g.energy = c.energy, g.mood = c.mood;
        g.care_bonus = c.bonus_before;
        c.act(g);
        EXPECT_EQ(g.care_bonus, c.bonus_after);
    }
}

TEST_F(CareActions, FeedingStartsOneToiletTimerWithoutSpendingARandomDraw) {
    g._walk_incident_rolled = true;
    rng.queue(0.123);
    g.feed();
    EXPECT_EQ(g.toilet_timer_started_unix, T0 + 600);
    EXPECT_EQ(g.toilet_triggers_today, 1);
    EXPECT_FALSE(g._walk_incident_rolled);
    EXPECT_EQ(rng.queued(), 1u) << "the queued value is left for the toilet roll";

    advance(300);
    g.feed();
    EXPECT_EQ(g.toilet_timer_started_unix, T0 + 600) << "a pending timer is not restarted";
    EXPECT_EQ(g.toilet_triggers_today, 1);
}

TEST_F(CareActions, DailyToiletAllowanceFromDayFourteen) {
    struct Case {
        int64_t game_day, triggers_today;
        bool starts;
    };
    const Case cases[] = {{1, 0, true}, {13, 998, true}, {13, 999, false}, {14, 1, true}, {14, 2, false}, {20, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.game_day << " triggers " << c.triggers_today);
        g.game_day = c.game_day;
        g.toilet_triggers_today = c.triggers_today;
        g.toilet_timer_started_unix = 0;
        g.feed();
        EXPECT_EQ(g.toilet_timer_started_unix > 0, c.starts);
        EXPECT_EQ(g.toilet_triggers_today, c.triggers_today + (c.starts ? 1 : 0));
    }
}

TEST_F(CareActions, ThirdFeedingOfAGrownPuppysDayStartsNoTimer) {
    walk_phase(14);
    for (int i = 0; i < 3; ++i) {
        g.feed();
        advance(600);
        g._check_toilet_timer();
        EXPECT_EQ(g.needs_toilet, i < 2) << "feeding " << i + 1;
        g.start_walk();
        advance(600);
        g._check_walk_complete();
    }
    EXPECT_EQ(g.toilet_triggers_today, 2);
}

TEST_F(CareActions, BondBumpClampsAndStampsTheInteraction) {
    g.bond = 10;
    advance(50);
    g._bump_bond(-20);
    EXPECT_DOUBLE_EQ(g.bond, 0);
    EXPECT_EQ(g.last_interaction_unix, T0 + 50);
    g._bump_bond(150);
    EXPECT_DOUBLE_EQ(g.bond, 100);
}

}  // namespace
}  // namespace velmora::care_test
