// Routine vet visits: the due schedule counted from adoption, vaccine doses
// while the puppy is young, the final visit that completes the course, the
// check-ups after it; the weight text and the daily neglect tally.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

class Vaccination : public SimTest {
protected:
    GameData& g = start();
    // The adoption's own save is set aside: a test sees whether an
    // operation saves.
    void SetUp() override {
        adopt();
        forget_save();
    }
    // Goes to the due visit at `at` seconds after adoption and waits it out.
    std::string visit_at(int64_t at) {
        clock.set(static_cast<double>(T0 + at));
        set(&PetRecord::needs_vaccination, true);  // what the 15-minute step flags at the due time
        EXPECT_TRUE(g.go_to_vaccination());
        clock.advance(300);
        events.clear();
        call("_check_timed_activities");
        EXPECT_FALSE(g.is_at_vaccination_visit());
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? "" : events.back().second.get<std::string>();
    }
};

TEST_F(Vaccination, FirstVisitFallsDueSixteenAndAHalfHoursAfterAdoption) {
    EXPECT_EQ(pet().next_vaccination_due_unix, T0 + 59655);
    EXPECT_FALSE(pet().needs_vaccination);
    EXPECT_FALSE(g.go_to_vaccination());  // nothing due yet
    g.debug_force_vaccination_due();
    EXPECT_TRUE(pet().needs_vaccination);
    EXPECT_GE(bars_changed, 1);
    EXPECT_TRUE(saved());
}

TEST_F(Vaccination, PlayerWhoGoesOnTimeGetsFourDosesThenTheFinalVisitThenCheckups) {
    struct Step { int64_t due; const char* kind; int64_t doses; bool vaccinated; int64_t next_due; };
    const Step steps[] = {
        {59655, "vaccine", 1, false, 119310},
        {119310, "vaccine", 2, false, 178965},
        {178965, "vaccine", 3, false, 238620},
        {238620, "vaccine", 4, false, 298275},
        {298275, "final", 4, true, 417585},
        {417585, "checkup", 4, true, 536895},
        {536895, "checkup", 4, true, 656205},
    };
    for (const auto& s : steps) {
        ASSERT_EQ(pet().next_vaccination_due_unix, T0 + s.due);
        EXPECT_EQ(visit_at(s.due), s.kind) << s.due;
        EXPECT_EQ(pet().vaccinations_done, s.doses) << s.due;
        EXPECT_EQ(pet().vaccinated, s.vaccinated) << s.due;
        EXPECT_EQ(pet().next_vaccination_due_unix, T0 + s.next_due) << s.due;
        EXPECT_FALSE(pet().needs_vaccination);
    }
    // The final visit and each check-up count as vet visits for the report.
    EXPECT_EQ(pet().period_vet_visits, 3);
    EXPECT_NEAR(pet().bond, 7 * 2.5, 1e-9);
}

TEST_F(Vaccination, LateVisitKeepsTheScheduleAnchoredToDueTimes) {
    // The first visit done a whole day late: the next due time is already
    // past, so the next 15-minute step flags it at once.
    EXPECT_EQ(visit_at(59655 + DAY), "vaccine");
    EXPECT_EQ(pet().next_vaccination_due_unix, T0 + 119310);
    EXPECT_LT(pet().next_vaccination_due_unix, now());
}

TEST_F(Vaccination, DoseIsDecidedByTheAgeWhenTheVisitEnds) {
    // Started just under three months old, finished after it: no dose.
    clock.set(static_cast<double>(T0 + 3 * DAY - 100));
    set(&PetRecord::needs_vaccination, true);
    ASSERT_TRUE(g.go_to_vaccination());
    EXPECT_TRUE(g.routine_visit_includes_vaccine());
    clock.advance(300);
    EXPECT_FALSE(g.routine_visit_includes_vaccine());
    call("_check_timed_activities");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::pair<std::string, nlohmann::json>{"vaccination_visit_finished", "final"}));
    EXPECT_TRUE(pet().vaccinated);
    EXPECT_EQ(pet().vaccinations_done, 0);
    EXPECT_EQ(pet().next_vaccination_due_unix, T0 + 59655 + 119310);
}

TEST_F(Vaccination, VisitTakesFiveMinutesAndCanBeRefused) {
    set(&PetRecord::needs_vaccination, true);
    set(&PetRecord::room_clean_started_unix, T0);
    EXPECT_FALSE(g.go_to_vaccination());
    set(&PetRecord::room_clean_started_unix, 0);
    set(&PetRecord::vet_visit_started_unix, T0);  // the illness visit does not block it
    EXPECT_TRUE(g.go_to_vaccination());
    EXPECT_FALSE(g.go_to_vaccination());  // already under way
    clock.advance(299);
    call("_check_timed_activities");
    EXPECT_TRUE(g.is_at_vaccination_visit());
    EXPECT_EQ(g.vaccination_visit_seconds_remaining(), 1);
    clock.advance(1);
    call("_check_timed_activities");
    EXPECT_FALSE(g.is_at_vaccination_visit());
}

TEST_F(Vaccination, FinishedEventComesAfterTheSave) {
    set(&PetRecord::needs_vaccination, true);
    ASSERT_TRUE(g.go_to_vaccination());
    clock.advance(300);
    bool saved_before_event = false;
    Connection c = g.vaccination_visit_finished.connect([&](const std::string&) {
        saved_before_event = pet().last_seen_unix == now() && !g.is_at_vaccination_visit();
    });
    call("_finish_vaccination_visit");
    EXPECT_TRUE(saved_before_event);
}

TEST_F(Vaccination, WeightTextFollowsTheWholeAgeInMonths) {
    struct Case { int64_t day; const char* text; };
    const Case cases[] = {
        {1, "1.4\u20132.3"}, {4, "3\u20135"},     {7, "4.5\u20137"},    {10, "4.5\u20137"},
        {13, "6.5\u201310.5"}, {18, "6.5\u201310.5"}, {21, "9\u201313"}, {27, "9\u201313"},
        {30, "10\u201313.5"}, {90, "10\u201313.5"},
    };
    for (const auto& c : cases) {
        set(&PetRecord::created_unix, T0 - (c.day - 1) * DAY);
        EXPECT_EQ(g.vet_visit_weight_range_text(), c.text) << "day " << c.day;
    }
}

TEST_F(Vaccination, DailyNeglectTallyJudgesTheEndingDay) {
    struct Case {
        bool walk_phase; int64_t walks; double hunger, water; bool sick, visit_due; int64_t points;
    };
    const Case cases[] = {
        {true, 1, 10, 50, false, false, 6},   // two missed walks and hunger
        {true, 3, 50, 50, false, false, 0},
        {true, 5, 50, 50, false, false, 0},
        {true, 0, 50, 50, false, false, 6},
        {false, 0, 50, 50, false, false, 0},  // the pad phase owes no walks
        {false, 0, 20, 20, false, false, 0},  // 20 is not below 20
        {false, 0, 19.9, 19.9, false, false, 3},
        {false, 0, 50, 50, true, false, 3},
        {false, 0, 50, 50, false, true, 2},
        {true, 2, 0, 0, true, true, 2 + 2 + 1 + 3 + 2},
    };
    for (const auto& c : cases) {
        set(&PetRecord::neglect_score, 7);
        set(&PetRecord::vaccinated, c.walk_phase);
        set(&PetRecord::game_day, 5);
        ASSERT_EQ(g.uses_pad(), !c.walk_phase);
        set(&PetRecord::walks_today, c.walks);
        set(&PetRecord::hunger, c.hunger);
        set(&PetRecord::water, c.water);
        set(&PetRecord::is_sick, c.sick);
        set(&PetRecord::needs_vaccination, c.visit_due);
        call("_tally_daily_neglect");
        EXPECT_EQ(pet().neglect_score, 7 + c.points) << c.walks << " " << c.hunger << " " << c.water;
        EXPECT_EQ(pet().walks_today, c.walks);  // the daily step resets it, not the tally
    }
}

}  // namespace
}  // namespace velmora::sim_test
