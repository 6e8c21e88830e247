// Instant care actions, the care bonus, bond bumps and the toilet timer a
// feeding starts.
#include <functional>

#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// 2026-06-01 12:00:00 UTC: daytime under an offset of 0.
constexpr int64_t NOON = 1780315200;

// A beagle adopted at noon: a new puppy in the pad phase.
class CareActions : public SimTest {
protected:
    CareActions() : SimTest(static_cast<double>(NOON), 0, 7) {
        // The adoption's own save is set aside: a test sees whether an
        // operation saves.
        forget_save();
    }
    // The member initialiser runs after the SimTest base is built and before the constructor body,
    // so the pet is already adopted when forget_save() removes the adoption's save.
    GameData& g = adopt();
};

// The table below fills this by position, so the order hunger, energy, mood, hygiene, water, bond
// must stay in step with its rows.
struct Bars {
    double hunger, energy, mood, hygiene, water, bond;
};

TEST_F(CareActions, EachInstantActionMovesItsBarsFromANewPet) {
    struct Case {
        const char* name;
        std::function<void(GameData&)> act;
        // Only the bath starts at 50, because at 100 a rise in hygiene could not show.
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
    // All rows act on the same pet, so each round first resets every field that an earlier action
    // may have moved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(&PetRecord::hunger, 25);
        set(&PetRecord::energy, 30);
        set(&PetRecord::mood, 20);
        set(&PetRecord::hygiene, c.start_hygiene);
        set(&PetRecord::water, 25);
        set(&PetRecord::bond, 0);
        set(&PetRecord::lifetime_plays, 0);
        set(&PetRecord::last_interaction_unix, 0);
        // Saves, events and the bar counter are cleared after the setup, so what is checked below
        // comes from the one action alone.
        forget_save();
        clear_events();
        advance(7);
        // Feeding, for example, takes hunger from 25 to 59 and mood from 20 to 24, while play
        // costs 4 hunger and 10 energy for 30 mood.
        c.act(g);
        EXPECT_DOUBLE_EQ(pet().hunger, c.expect.hunger);
        EXPECT_DOUBLE_EQ(pet().energy, c.expect.energy);
        EXPECT_DOUBLE_EQ(pet().mood, c.expect.mood);
        EXPECT_DOUBLE_EQ(pet().hygiene, c.expect.hygiene);
        EXPECT_DOUBLE_EQ(pet().water, c.expect.water);
        EXPECT_DOUBLE_EQ(pet().bond, c.expect.bond);
        EXPECT_EQ(pet().lifetime_plays, c.plays);
        EXPECT_EQ(pet().last_interaction_unix, now()) << "a bond bump restarts the idle hour";
        EXPECT_EQ(pet().care_bonus, 0) << "a new pet's energy and mood are too low for a bonus";
        EXPECT_EQ(bars_changed, 1);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(saved());
    }
}

TEST_F(CareActions, BarsClampAtBothEnds) {
    set(&PetRecord::hunger, 95);
    // Feeding adds 34, so 95 would become 129 and is held at 100.
    g.feed();
    EXPECT_DOUBLE_EQ(pet().hunger, 100);

    set(&PetRecord::mood, 0);
    set(&PetRecord::energy, 5);
    set(&PetRecord::hunger, 2);
    // Play takes 10 energy and 4 hunger, so 5 and 2 would fall to -5 and -2. Both stop at 0, and
    // the play still gives its full 30 mood.
    g.do_play();
    EXPECT_DOUBLE_EQ(pet().mood, 30);
    EXPECT_DOUBLE_EQ(pet().energy, 0);
    EXPECT_DOUBLE_EQ(pet().hunger, 0);

    set(&PetRecord::water, 90);
    set(&PetRecord::hygiene, 70);
    set(&PetRecord::bond, 99.8);
    set(&PetRecord::mood, 98);
    // Each start value lies closer to 100 than the action's gain: water 90 + 40, bond 99.8 + 1.5
    // and mood 98 + 5 would all overshoot.
    g.give_water();
    g.bathe();
    g.pet_me();
    EXPECT_DOUBLE_EQ(pet().water, 100);
    EXPECT_DOUBLE_EQ(pet().hygiene, 100);
    EXPECT_DOUBLE_EQ(pet().bond, 100);
    EXPECT_DOUBLE_EQ(pet().mood, 100);
}

// The bonus grows by 1 when hunger, energy and mood are all strictly above 50 once the action has
// been applied. Feeding from hunger 20 therefore counts, since 20 + 34 = 54, while play from
// energy 60 ends on exactly 50 and does not.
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
    // Only the three judged bars and the bonus are reset per row. Bond, water and hygiene carry
    // over from the rows before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(&PetRecord::hunger, c.hunger);
        set(&PetRecord::energy, c.energy);
        set(&PetRecord::mood, c.mood);
        set(&PetRecord::care_bonus, c.bonus_before);
        c.act(g);
        EXPECT_EQ(pet().care_bonus, c.bonus_after);
    }
}

// Despite its name, toilet_timer_started_unix holds the moment the need falls due: a feeding at
// noon stores noon plus 600 seconds. Zero means that no timer is pending.
TEST_F(CareActions, FeedingStartsOneToiletTimerWithoutSpendingARandomDraw) {
    set(&PetRecord::_walk_incident_rolled, true);
    // A queued value that is still there afterwards proves that feeding drew nothing from the
    // generator.
    rng.queue(0.123);
    g.feed();
    EXPECT_EQ(pet().toilet_timer_started_unix, NOON + 600);
    EXPECT_EQ(pet().toilet_triggers_today, 1);
    EXPECT_FALSE(pet()._walk_incident_rolled);
    EXPECT_EQ(rng.queued(), 1u) << "the queued value is left for the toilet roll";

    // Halfway through the 600 seconds a second meal must change neither the due time nor the day's
    // count.
    advance(300);
    g.feed();
    EXPECT_EQ(pet().toilet_timer_started_unix, NOON + 600) << "a pending timer is not restarted";
    EXPECT_EQ(pet().toilet_triggers_today, 1);
}

TEST_F(CareActions, DailyToiletAllowanceFromDayFourteen) {
    struct Case {
        int64_t game_day, triggers_today;
        bool starts;
    };
    // Up to day 13 the limit is 999 triggers a day, and from day 14 it is 2. So 998 on day 13
    // still starts a timer, while 2 on day 14 does not.
    const Case cases[] = {{1, 0, true}, {13, 998, true}, {13, 999, false}, {14, 1, true}, {14, 2, false}, {20, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.game_day << " triggers " << c.triggers_today);
        set(&PetRecord::game_day, c.game_day);
        set(&PetRecord::toilet_triggers_today, c.triggers_today);
        set(&PetRecord::toilet_timer_started_unix, 0);
        g.feed();
        // The timer was put back to 0 above, so a positive value can only come from this feeding.
        // The day's count must rise exactly when a timer starts.
        EXPECT_EQ(pet().toilet_timer_started_unix > 0, c.starts);
        EXPECT_EQ(pet().toilet_triggers_today, c.triggers_today + (c.starts ? 1 : 0));
    }
}

TEST_F(CareActions, ThirdFeedingOfAGrownPuppysDayStartsNoTimer) {
    walk_phase(14);
    // Each round takes 1200 seconds, 600 until the need is due and 600 for the walk. Only the two
    // checks named here are called, never the daily step, so the trigger count is not reset
    // between rounds.
    for (int i = 0; i < 3; ++i) {
        g.feed();
        advance(600);
        call("_check_toilet_timer");
        EXPECT_EQ(pet().needs_toilet, i < 2) << "feeding " << i + 1;
        // The walk settles the need and clears the due time. Without it the next feeding would
        // find a timer still set and start none.
        g.start_walk();
        advance(600);
        call("_check_timed_activities");
    }
    EXPECT_EQ(pet().toilet_triggers_today, 2);
}

TEST_F(CareActions, BondBumpClampsAndStampsTheInteraction) {
    set(&PetRecord::bond, 10);
    advance(50);
    // 10 - 20 would be -10 and is held at 0. The interaction time is stamped even though the bump
    // is negative.
    call("_bump_bond", {-20});
    EXPECT_DOUBLE_EQ(pet().bond, 0);
    EXPECT_EQ(pet().last_interaction_unix, NOON + 50);
    call("_bump_bond", {150});
    EXPECT_DOUBLE_EQ(pet().bond, 100);
}

}  // namespace
}  // namespace velmora::sim_test
