// The day calendar: game day, age bucket and stage from the adoption time,
// the age in months, weeks and days, the stage bar, and the figure's growth.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

class Calendar : public SimTest {
protected:
    GameData& g = start();
    // The adoption's own save is set aside: a test sees whether an
    // operation saves.
    void SetUp() override {
        adopt();
        forget_save();
    }
    // Puts the clock `seconds` after the adoption.
    void at(double seconds) { clock.set(static_cast<double>(T0) + seconds); }
};

TEST_F(Calendar, NewPetStartsOnDayOneAsAPuppy) {
    EXPECT_EQ(pet().game_day, 1);
    EXPECT_EQ(pet().age, AgeBucket::puppy);
    EXPECT_EQ(pet().stage, 0);
    EXPECT_EQ(g.age_months_weeks(), (GameData::AgeParts{2, 0, 0}));
}

TEST_F(Calendar, DayBucketAndStageFollowTheDaysSinceAdoption) {
    struct Case { int64_t elapsed; int64_t day; AgeBucket bucket; int64_t stage; };
    const Case cases[] = {
        {0, 1, AgeBucket::puppy, 0},
        {DAY - 1, 1, AgeBucket::puppy, 0},
        {2 * DAY + 3600, 3, AgeBucket::puppy, 0},
        {6 * DAY, 7, AgeBucket::puppy, 1},
        {11 * DAY + 86399, 12, AgeBucket::puppy, 1},
        {12 * DAY, 13, AgeBucket::teen, 2},
        {20 * DAY, 21, AgeBucket::teen, 3},
        {28 * DAY, 29, AgeBucket::teen, 3},
        {29 * DAY, 30, AgeBucket::adult, 3},
        {400 * DAY, 401, AgeBucket::adult, 3},
        {-5 * DAY, 1, AgeBucket::puppy, 0},  // a clock set before the adoption
    };
    for (const auto& c : cases) {
        at(static_cast<double>(c.elapsed));
        g.recompute_calendar();
        EXPECT_EQ(pet().game_day, c.day) << c.elapsed;
        EXPECT_EQ(pet().age, c.bucket) << c.elapsed;
        EXPECT_EQ(pet().stage, c.stage) << c.elapsed;
    }
}

TEST_F(Calendar, WithoutAnAdoptionTimeNothingHappens) {
    set(&PetRecord::created_unix, 0);
    set(&PetRecord::game_day, 9);
    set(&PetRecord::age, AgeBucket::teen);
    at(40 * DAY);
    g.recompute_calendar();
    EXPECT_EQ(pet().game_day, 9);
    EXPECT_EQ(pet().age, AgeBucket::teen);
}

TEST_F(Calendar, AgeInMonthsWeeksAndDays) {
    struct Case { double d; int64_t months, weeks, days; };
    const Case cases[] = {
        {1, 2, 0, 0},      {2.5, 2, 2, 1},    {3.9, 3, 0, 1},  // the fifth week rolls over
        {4, 3, 0, 0},      {7, 4, 0, 0},      {16, 7, 0, 0},   {17, 7, 2, 1},
        {18, 8, 0, 0},
        {29.99, 12, 0, 2},  // 11.997 months: 30 remainder days, 4 weeks, rolled over
        {30, 12, 0, 0},    {31.5, 12, 0, 0},  {365, 12, 0, 0},
    };
    for (const auto& c : cases) {
        at((c.d - 1) * DAY);
        EXPECT_EQ(g.age_months_weeks(), (GameData::AgeParts{c.months, c.weeks, c.days}))
            << "d = " << c.d;
    }
    at(-3 * DAY);  // before the adoption: still two months
    EXPECT_EQ(g.age_months_weeks().months, 2);
}

TEST_F(Calendar, StageBarRestartsAtEveryCalendarEntry) {
    const double expected[] = {0,     1 / 6.0, 2 / 6.0, 0,     1 / 3.0, 2 / 3.0, 0,   1 / 6.0, 2 / 6.0,
                               0,     1 / 3.0, 2 / 3.0, 0,     1 / 8.0, 2 / 8.0, 0,   1 / 5.0, 0,
                               1 / 3.0, 2 / 3.0, 1,     1,     1,       1,       1,   1,       1};
    for (int day = 1; day <= 27; ++day) {
        at(static_cast<double>(day - 1) * DAY);
        g.recompute_calendar();
        ASSERT_EQ(pet().game_day, day);
        EXPECT_NEAR(g.stage_progress(), expected[day - 1], 1e-9) << "day " << day;
    }
}

TEST_F(Calendar, GrowthWaitsForFourMonthsThenRaisesOnePopup) {
    at(5 * DAY);  // day 6, 3 months and 2/3
    g.recompute_calendar();
    EXPECT_FALSE(pet().growth_popup_pending);
    at(6 * DAY);  // day 7, 4 months
    g.recompute_calendar();
    EXPECT_TRUE(pet().growth_popup_pending);
    EXPECT_EQ(pet()._growth_scale_pending_target, 1);
    EXPECT_EQ(pet().growth_scale_steps, 0);  // applied only when the growth is shown
    g.commit_pending_growth_scale();
    EXPECT_EQ(pet().growth_scale_steps, 1);
    EXPECT_NEAR(g.growth_scale_mult(), 1.1, 1e-12);
}

TEST_F(Calendar, LongAbsenceGivesOneGrowthStraightToTheLastStep) {
    set(&PetRecord::growth_scale_steps, 0);
    at(3 * DAY);  // 3 months
    g.recompute_calendar();
    EXPECT_FALSE(pet().growth_popup_pending);
    at(15 * DAY);  // day 16, 7 months
    g.recompute_calendar();
    EXPECT_TRUE(pet().growth_popup_pending);
    EXPECT_EQ(pet()._growth_scale_pending_target, 4);
    set(&PetRecord::growth_popup_pending, false);  // the pet screen shows it
    g.commit_pending_growth_scale();
    EXPECT_NEAR(g.growth_scale_mult(), 1.4641, 1e-12);
    at(40 * DAY);
    g.recompute_calendar();
    EXPECT_FALSE(pet().growth_popup_pending);  // already at step 4
}

TEST_F(Calendar, PendingGrowthIsNotRaisedTwiceButReturnsIfNeverCommitted) {
    at(9 * DAY);  // day 10, 5 months: target 2
    g.recompute_calendar();
    ASSERT_TRUE(pet().growth_popup_pending);
    EXPECT_EQ(pet()._growth_scale_pending_target, 2);
    at(12 * DAY);  // 6 months, but a popup is still waiting
    g.recompute_calendar();
    EXPECT_EQ(pet()._growth_scale_pending_target, 2);
    // The popup was shown and the game closed before the avatar committed.
    set(&PetRecord::growth_popup_pending, false);
    g.recompute_calendar();
    EXPECT_TRUE(pet().growth_popup_pending);
    EXPECT_EQ(pet()._growth_scale_pending_target, 3);
}

TEST_F(Calendar, GrowthMultiplierPerStep) {
    const double mult[] = {1.0, 1.1, 1.21, 1.331, 1.4641};
    for (int s = 0; s <= 4; ++s) {
        set(&PetRecord::growth_scale_steps, s);
        EXPECT_NEAR(g.growth_scale_mult(), mult[s], 1e-12);
    }
}

}  // namespace
}  // namespace velmora::sim_test
