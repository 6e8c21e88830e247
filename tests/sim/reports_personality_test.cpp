// The adult's personality, critical bars, distress, active needs and the
// puppy's dominant thought.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// The fixture below takes the enum's name.
using PersonalityId = velmora::Personality;

// Each test starts from a freshly adopted puppy. The personality is chosen inside
// recompute_calendar(), so tests write the deciding fields first, then move the clock and step the
// calendar.
class Personality : public SimTest {
protected:
    // Member initialisers run during construction, before SetUp(), so the game already exists when
    // adopt() is called.
    GameData& g = start();
    // The adoption's own save is set aside: a test sees whether an
    // operation saves.
    void SetUp() override {
        adopt();
        forget_save();
    }
};

TEST_F(Personality, FirstMatchingRuleWinsOnDayThirty) {
    struct Case { int64_t neglect; double bond; int commands; int64_t plays, walks; const char* id; };
    // The order is anxious (neglect 40 or more), calm (bond 70 or more with 5 commands), sporty
    // (plays and walks together 40 or more), friendly (bond 40 or more), else independent. The
    // first row also meets the calm and sporty rules, yet anxious wins. The last stays just under
    // two limits, with neglect 39 and 39 plays, and so ends as friendly.
    const Case cases[] = {
        {45, 90, 8, 50, 50, "anxious"},
        {40, 10, 0, 0, 0, "anxious"},
        {10, 90, 5, 0, 0, "calm"},
        {10, 70, 5, 0, 0, "calm"},
        {10, 90, 4, 50, 0, "sporty"},
        {10, 69.9, 5, 20, 20, "sporty"},
        {10, 30, 4, 5, 5, "independent"},
        {10, 50, 4, 5, 5, "friendly"},
        {39, 40, 0, 39, 0, "friendly"},
    };
    for (const auto& c : cases) {
        set(&PetRecord::personality, PersonalityId::none);
        set(&PetRecord::neglect_score, c.neglect);
        set(&PetRecord::bond, c.bond);
        set(&PetRecord::commands_done, std::vector<std::string>(static_cast<std::size_t>(c.commands), "sit"));
        set(&PetRecord::lifetime_plays, c.plays);
        set(&PetRecord::lifetime_walks, c.walks);
        // 29 whole days after adoption is game day 30, the first adult day.
        clock.set(static_cast<double>(T0 + 29 * DAY));
        // Drops the events of the previous round, so that the one expected below can only come
        // from this evaluation.
        clear_events();
        g.recompute_calendar();
        EXPECT_EQ(id_of(pet().personality), c.id) << c.neglect << " " << c.bond << " " << c.commands;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].first, "personality_assigned");
        EXPECT_EQ(events[0].second, c.id);
        EXPECT_TRUE(saved());
    }
}

TEST_F(Personality, OnlyAnAdultIsEvaluatedAndOnlyOnce) {
    clock.set(static_cast<double>(T0 + 28 * DAY));  // day 29, still a teen
    g.recompute_calendar();
    EXPECT_EQ(pet().personality, PersonalityId::none);
    clock.set(static_cast<double>(T0 + 29 * DAY));
    g.recompute_calendar();
    EXPECT_EQ(pet().personality, PersonalityId::independent);  // bond 0
    set(&PetRecord::bond, 90);
    clear_events();
    // With bond 90 and no commands a second evaluation would say friendly, so an unchanged
    // independent shows that the choice is kept.
    g.recompute_calendar();
    EXPECT_EQ(pet().personality, PersonalityId::independent);
    EXPECT_TRUE(events.empty());
}

TEST_F(Personality, DebugResetEvaluatesAnAdultAgainAtOnce) {
    clock.set(static_cast<double>(T0 + 35 * DAY));
    g.recompute_calendar();
    ASSERT_EQ(pet().personality, PersonalityId::independent);
    set(&PetRecord::bond, 55);
    clear_events();
    // The reset evaluates in the same call, with no calendar step by the test: bond 55 now gives
    // friendly, announced by one event.
    g.debug_reset_personality();
    EXPECT_EQ(pet().personality, PersonalityId::friendly);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_GE(bars_changed, 1);
    // A puppy just loses it.
    clock.set(static_cast<double>(T0));
    // The clock went back without a calendar step, so the reset must work out the age itself.
    // Going by the stored adult age would assign a personality again.
    g.debug_reset_personality();
    EXPECT_EQ(pet().personality, PersonalityId::none);
}

class Thoughts : public SimTest {
protected:
    GameData& g = start();
    // The adoption's own save is set aside: a test sees whether an
    // operation saves.
    void SetUp() override {
        adopt();
        forget_save();
    }
    // Hygiene and health are held at 100 so they never add a critical bar, and the default bond of
    // 60 is high enough not to ask for petting. The toilet need is left as it was, so tests that
    // depend on it set it themselves.
    void bars(double hunger, double energy, double mood, double water, double bond = 60) {
        set_bars(hunger, energy, mood, water);
        set(&PetRecord::bond, bond);
        set(&PetRecord::hygiene, 100);
        set(&PetRecord::health, 100);
    }
};

// The limit itself counts as critical, and a value below the normal range does too.
TEST_F(Thoughts, CriticalIsTwentyOrBelow) {
    EXPECT_TRUE(GameData::is_bar_critical(20.0));
    EXPECT_FALSE(GameData::is_bar_critical(20.1));
    EXPECT_TRUE(GameData::is_bar_critical(-5));
}

TEST_F(Thoughts, TwoCriticalBarsMeanDistress) {
    // A new pet: mood 20 and bond 0.
    EXPECT_EQ(g.critical_bar_count(), 2);
    EXPECT_TRUE(g.is_distressed());
    bars(100, 100, 100, 100, 100);
    EXPECT_EQ(g.critical_bar_count(), 0);
    set(&PetRecord::health, 20);
    // One critical bar is not yet distress. Health at exactly 20 counts as one, and hygiene at 3
    // makes the second.
    EXPECT_FALSE(g.is_distressed());
    set(&PetRecord::hygiene, 3);
    EXPECT_TRUE(g.is_distressed());
    set(&PetRecord::hunger, 0);
    set(&PetRecord::energy, 0);
    set(&PetRecord::mood, 0);
    set(&PetRecord::water, 0);
    set(&PetRecord::bond, 0);
    // Bond is counted along with the six bodily bars, which makes seven.
    EXPECT_EQ(g.critical_bar_count(), 7);
}

TEST_F(Thoughts, ActiveNeedsInTheirFixedOrder) {
    bars(10, 50, 50, 20);
    set(&PetRecord::needs_toilet, true);
    // The toilet need comes first whatever the bars say. Hunger 10 and water 20 are critical,
    // while energy and mood at 50 are left out.
    EXPECT_EQ(g.active_needs(), (std::vector<std::string>{"want_out", "hungry", "thirsty"}));
    bars(0, 0, 0, 0, 0);
    set(&PetRecord::needs_toilet, false);
    // Bond is 0 here too but adds no entry: it counts towards distress, not as an active need.
    EXPECT_EQ(g.active_needs(), (std::vector<std::string>{"hungry", "tired", "lonely", "thirsty"}));
    bars(21, 21, 21, 21, 0);
    EXPECT_TRUE(g.active_needs().empty());
}

TEST_F(Thoughts, DominantThoughtIsTheLowestNeedOrContentment) {
    struct Case { double hunger, energy, mood, water, bond; bool toilet; const char* thought; };
    // The toilet need beats everything. Otherwise the lowest of the four bars speaks if it is
    // under 55, a far higher limit than the 20 of a critical bar: 54.99 is hungry, 55 is not. With
    // no bar that low, a bond under 50 gives want_pet and anything else happy.
    const Case cases[] = {
        {30, 30, 80, 90, 60, false, "hungry"},  // a tie goes to the earlier bar
        {60, 60, 60, 60, 40, false, "want_pet"},
        {60, 60, 60, 60, 50, false, "happy"},
        {100, 100, 100, 100, 100, true, "want_out"},
        {10, 10, 10, 10, 0, true, "want_out"},
        {80, 40, 40, 90, 60, false, "tired"},
        {80, 90, 12, 90, 60, false, "lonely"},
        {80, 90, 70, 54.9, 60, false, "thirsty"},
        {55, 55, 55, 55, 49.9, false, "want_pet"},
        {54.99, 100, 100, 100, 100, false, "hungry"},
    };
    for (const auto& c : cases) {
        bars(c.hunger, c.energy, c.mood, c.water, c.bond);
        set(&PetRecord::needs_toilet, c.toilet);
        EXPECT_EQ(g.dominant_thought(), c.thought) << c.hunger << " " << c.energy << " " << c.mood << " " << c.water;
    }
}

}  // namespace
}  // namespace velmora::sim_test
