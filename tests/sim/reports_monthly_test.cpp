// Skips per month and the welcome bonus, the monthly report card, its
// commit and the final verdict.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// Steps an adopted pet through its first months and checks what the calendar pays out and records.
// Moving the clock alone changes nothing: recompute_calendar() must follow, and it awards the
// skips of newly reached months and builds a report. That report waits in the pet record until
// commit_pending_monthly_report() archives it, zeroes the period counters and moves
// last_report_month. Tests write record fields directly to set up a state, and call the award or
// report step by name when they want it without the other. The archived averages later decide the
// final verdict.
class Reports : public SimTest {
protected:
    GameData& g = start();
    void SetUp() override { adopt(); }
    // Days count from 1, so day 1 is T0 itself and day 4 is T0 + 3 * DAY. In these tests day 4 is
    // an age of three months, day 7 four and day 30 twelve.
    void at_day(int64_t day) { clock.set(static_cast<double>(T0 + (day - 1) * DAY)); }
    // The month is the same in all such reports, which does no harm because the verdict reads only
    // the averages.
    static nlohmann::json report_with(double avg) { return {{"month", 3}, {"avg_satisfaction", avg}}; }
};

// A new pet is two months old, so both month fields start at 2 and the first award and report are
// due at month 3. The 5 skips are the bonus alone.
TEST_F(Reports, NewPetGetsTheWelcomeBonusOnce) {
    EXPECT_EQ(pet().available_skips, 5);
    EXPECT_TRUE(pet().skip_welcome_bonus_pending);
    EXPECT_TRUE(pet().skip_welcome_bonus_given);
    EXPECT_EQ(pet().skip_last_awarded_month, 2);
    EXPECT_EQ(pet().last_report_month, 2);
    EXPECT_FALSE(pet().monthly_report_pending);
    EXPECT_TRUE(saved());
    set(&PetRecord::skip_welcome_bonus_pending, false);
    // The month still equals skip_last_awarded_month, so nothing is added. The pending flag was
    // cleared by hand just before and must stay down, or the bonus would be announced again.
    g.recompute_calendar();  // same month again
    EXPECT_EQ(pet().available_skips, 5);
    EXPECT_FALSE(pet().skip_welcome_bonus_pending);
}

TEST_F(Reports, ThirdMonthAwardsThreeSkipsAndBuildsAReport) {
    set(&PetRecord::_period_mood_sum, 90);
    set(&PetRecord::_period_mood_samples, 3);
    set(&PetRecord::period_illness_count, 2);
    set(&PetRecord::period_toilet_accidents, 4);
    set(&PetRecord::period_medicine_uses, 1);
    set(&PetRecord::vaccinations_done, 1);
    set(&PetRecord::commands_done, {"sit"});
    at_day(4);
    // One step does both jobs: it awards 3 skips for month 3 (5 + 3 = 8) and hands that 3 to the
    // report. The average is 90 / 3 = 30.0, and one dose of the four expected leaves three missed.
    g.recompute_calendar();
    EXPECT_EQ(pet().available_skips, 8);
    EXPECT_EQ(pet().skip_last_awarded_month, 3);
    ASSERT_TRUE(pet().monthly_report_pending);
    const nlohmann::json expected = {
        {"month", 3},          {"commands_learned", 1}, {"illness_count", 2}, {"illness_untreated", 0},
        {"vaccines_missed", 3}, {"toilet_accidents", 4}, {"medicine_uses", 1}, {"vet_visits", 0},
        {"avg_satisfaction", 30.0}, {"skips_awarded", 3},
    };
    EXPECT_EQ(pet()._pending_monthly_report, expected);
    // The typed getter must read back the same figures as the stored JSON, so the two forms cannot
    // drift apart.
    EXPECT_EQ(g.pending_monthly_report(), MonthlyReport::from_json(expected));
    EXPECT_EQ(pet().last_report_month, 2);  // moves only at the commit
}

TEST_F(Reports, OldSaveWithoutSkipsIsBackFilledOnce) {
    set(&PetRecord::available_skips, 0);
    set(&PetRecord::skip_last_awarded_month, 0);
    set(&PetRecord::skip_welcome_bonus_given, false);
    set(&PetRecord::skip_welcome_bonus_pending, false);
    at_day(7);  // 4 months
    // Starting from 0, months 3 and 4 are owed at 3 skips each. The return value is that 6 without
    // the bonus, while the balance also gets the bonus: 0 + 6 + 5 = 11.
    EXPECT_EQ(call("_check_monthly_skip_award"), 6);
    EXPECT_EQ(pet().available_skips, 11);
    EXPECT_TRUE(pet().skip_welcome_bonus_pending);
    // Back-filling again (the month field lost) never repeats the bonus.
    set(&PetRecord::skip_last_awarded_month, 0);
    // Only skip_welcome_bonus_given holds the bonus back here, since the month field is 0 again:
    // 11 + 6 = 17.
    EXPECT_EQ(call("_check_monthly_skip_award"), 6);
    EXPECT_EQ(pet().available_skips, 17);
}

TEST_F(Reports, RunawayPetEarnsNothing) {
    set(&PetRecord::available_skips, 0);
    set(&PetRecord::skip_last_awarded_month, 0);
    set(&PetRecord::skip_welcome_bonus_given, false);
    set(&PetRecord::skip_welcome_bonus_pending, false);
    set(&PetRecord::pet_ran_away, true);
    at_day(13);
    // The month field must stay at 0 as well: a runaway is turned away before any bookkeeping, not
    // merely paid zero skips.
    EXPECT_EQ(call("_check_monthly_skip_award"), 0);
    EXPECT_EQ(pet().available_skips, 0);
    EXPECT_EQ(pet().skip_last_awarded_month, 0);
    EXPECT_FALSE(pet().skip_welcome_bonus_pending);
}

TEST_F(Reports, AverageSatisfactionUsesTheMoodSamplesOrTheCurrentMood) {
    set(&PetRecord::mood, 44);
    at_day(4);
    g.recompute_calendar();
    // No mood samples were taken in this period, so the average falls back to the current mood
    // instead of dividing by zero.
    EXPECT_DOUBLE_EQ(g.pending_monthly_report().avg_satisfaction, 44.0);
    // Without this commit the month 3 report would still be waiting and would block the one for
    // month 4. It also clears the period, so the samples set next stand alone: 150 / 3 = 50.
    g.commit_pending_monthly_report();
    set(&PetRecord::_period_mood_sum, 30 + 50 + 70);
    set(&PetRecord::_period_mood_samples, 3);
    at_day(7);
    g.recompute_calendar();
    EXPECT_DOUBLE_EQ(g.pending_monthly_report().avg_satisfaction, 50.0);
}

TEST_F(Reports, IllNowCountsAsUntreatedAndDosesReduceTheMissedVaccines) {
    struct Case { bool sick; int64_t untreated, doses, untreated_out, missed; };
    // An illness still running adds one to the counted ones (1 + 1 = 2). Missed doses are 4 minus
    // the doses given and stop at 0, so six doses give 0 and not -2. Resetting the flag and
    // last_report_month lets month 3 be reported anew in each round.
    for (const Case c : {Case{true, 1, 0, 2, 4}, Case{false, 1, 4, 1, 0}, Case{false, 0, 6, 0, 0}}) {
        set(&PetRecord::monthly_report_pending, false);
        set(&PetRecord::last_report_month, 2);
        set(&PetRecord::is_sick, c.sick);
        set(&PetRecord::period_untreated_illness, c.untreated);
        set(&PetRecord::vaccinations_done, c.doses);
        at_day(4);
        // The argument is the number of skips just awarded and goes straight into skips_awarded.
        // Calling the step directly leaves the award out of it.
        call("_check_monthly_report", {0});
        const MonthlyReport r = g.pending_monthly_report();
        EXPECT_EQ(r.illness_untreated, c.untreated_out);
        EXPECT_EQ(r.vaccines_missed, c.missed);
        EXPECT_EQ(r.skips_awarded, 0);
    }
}

TEST_F(Reports, WaitingReportBlocksTheNextOneAndItsSkipsAreNotReported) {
    at_day(4);
    g.recompute_calendar();
    ASSERT_TRUE(pet().monthly_report_pending);
    at_day(7);
    g.recompute_calendar();
    // The award does not wait for the report: month 4 pays its 3 skips although the month 3 report
    // still stands.
    EXPECT_EQ(pet().available_skips, 5 + 3 + 3);
    EXPECT_EQ(g.pending_monthly_report().month, 3);
    // Closed before the commit: the next calendar step builds it anew, with
    // the whole time since the last committed report and no skips in it.
    set(&PetRecord::monthly_report_pending, false);
    // last_report_month is still 2 because nothing was committed, so a report is due again, now
    // for month 4. The skips of that month were paid in the step before, hence 0 in this one.
    g.recompute_calendar();
    EXPECT_EQ(g.pending_monthly_report().month, 4);
    EXPECT_EQ(g.pending_monthly_report().skips_awarded, 0);
}

TEST_F(Reports, CommitArchivesTheReportAndZeroesThePeriod) {
    set(&PetRecord::period_illness_count, 1);
    set(&PetRecord::period_medicine_uses, 2);
    set(&PetRecord::period_toilet_accidents, 3);
    set(&PetRecord::period_vet_visits, 4);
    set(&PetRecord::period_untreated_illness, 5);
    set(&PetRecord::_period_mood_sum, 600);
    set(&PetRecord::_period_mood_samples, 10);
    at_day(4);
    g.recompute_calendar();
    // A copy taken before the commit, which empties the field it comes from.
    const nlohmann::json report = pet()._pending_monthly_report;
    g.commit_pending_monthly_report();
    ASSERT_EQ(pet().monthly_reports_history.size(), 1u);
    EXPECT_EQ(pet().monthly_reports_history[0], report);
    EXPECT_EQ(pet().last_report_month, 3);
    EXPECT_FALSE(pet().monthly_report_pending);
    EXPECT_EQ(pet()._pending_monthly_report, nlohmann::json::object());
    EXPECT_EQ(g.pending_monthly_report(), MonthlyReport{});
    // The counters are never negative here, so a sum of 0 means that each one is 0.
    EXPECT_EQ(pet().period_illness_count + pet().period_medicine_uses + pet().period_toilet_accidents + pet().period_vet_visits +
                  pet().period_untreated_illness + pet()._period_mood_samples,
              0);
    EXPECT_DOUBLE_EQ(pet()._period_mood_sum, 0);
    // Month 3 is not the last month, so the commit must not raise the final report.
    EXPECT_FALSE(pet().final_report_pending);
    // Nothing waiting: the commit does nothing.
    g.commit_pending_monthly_report();
    // The first commit left an empty object, and that must not be archived as a second report.
    EXPECT_EQ(pet().monthly_reports_history.size(), 1u);
}

TEST_F(Reports, ReportWithoutAUsableMonthKeepsTheLastReportMonth) {
    // As a damaged save may leave the waiting report.
    const nlohmann::json reports[] = {
        {{"avg_satisfaction", 70}},
        {{"month", "seven"}},
        {{"month", 1e300}},
        {{"month", nullptr}},
    };
    for (const auto& r : reports) {
        set(&PetRecord::last_report_month, 5);
        set(&PetRecord::final_report_pending, false);
        set(&PetRecord::_pending_monthly_report, r);
        // The waiting flag is not set here: the commit goes by the stored report, not by
        // monthly_report_pending.
        g.commit_pending_monthly_report();
        EXPECT_EQ(pet().last_report_month, 5) << r.dump();
        EXPECT_FALSE(pet().final_report_pending);
    }
    // An unusable month does not cost the player the report, as all four are archived.
    EXPECT_EQ(pet().monthly_reports_history.size(), 4u);
    // A month stored as a float after a save and a load still counts.
    set(&PetRecord::_pending_monthly_report, {{"month", 12.0}, {"avg_satisfaction", 80.0}});
    g.commit_pending_monthly_report();
    EXPECT_EQ(pet().last_report_month, 12);
    EXPECT_TRUE(pet().final_report_pending);
}

TEST_F(Reports, FinalOutcomeCountsMonthsBelowFortySatisfaction) {
    struct Case { std::vector<double> avgs; const char* outcome; };
    // A month is bad when its average is strictly below 40. The second row has three such months
    // (39.9, 20, 10) and gives mid, the third has four (10, 20, 30, 39) and gives bad. An empty
    // history is good.
    const Case cases[] = {
        {{80, 60, 40, 90}, "good"},  // 40 itself is not bad
        {{39.9, 80, 20, 10}, "mid"},
        {{10, 20, 30, 80, 60, 50, 39}, "bad"},
        {{}, "good"},
    };
    for (const auto& c : cases) {
        std::vector<nlohmann::json> history;
        for (double a : c.avgs) history.push_back(report_with(a));
        set(&PetRecord::monthly_reports_history, history);
        EXPECT_EQ(query("_compute_final_report_outcome"), c.outcome);
    }
    // A report without the figure counts as a good month.
    set(&PetRecord::monthly_reports_history, std::vector<nlohmann::json>(5, nlohmann::json{{"month", 4}}));
    EXPECT_EQ(query("_compute_final_report_outcome"), "good");
}

TEST_F(Reports, TwelfthMonthReportRaisesTheFinalReport) {
    struct Case { int bad_months; FinalOutcome outcome; };
    for (const Case c : {Case{0, FinalOutcome::good}, Case{3, FinalOutcome::mid}, Case{4, FinalOutcome::bad}}) {
        std::vector<nlohmann::json> history;
        // Nine reports stand for months 3 to 11. The first bad_months of them average 20, the rest
        // 70.
        for (int m = 0; m < 9; ++m) history.push_back(report_with(m < c.bad_months ? 20 : 70));
        set(&PetRecord::monthly_reports_history, history);
        set(&PetRecord::final_report_pending, false);
        set(&PetRecord::last_report_month, 11);
        set(&PetRecord::monthly_report_pending, false);
        set(&PetRecord::_period_mood_sum, 0);
        set(&PetRecord::_period_mood_samples, 0);
        set(&PetRecord::mood, 90);
        at_day(30);
        // There are no samples and the mood is 90, so the twelfth report is a good month and the
        // verdict depends on bad_months alone.
        call("_check_monthly_report", {3});
        ASSERT_EQ(g.pending_monthly_report().month, 12);
        // The commit archives month 12 and then settles the verdict, so final_report_outcome is
        // filled in together with the pending flag.
        g.commit_pending_monthly_report();
        EXPECT_TRUE(pet().final_report_pending);
        EXPECT_EQ(pet().final_report_outcome, c.outcome);
        EXPECT_EQ(pet().last_report_month, 12);
    }
    // No report after the twelfth month.
    at_day(90);
    // last_report_month is 12 by now, which ends the reports however old the pet grows.
    call("_check_monthly_report", {0});
    EXPECT_FALSE(pet().monthly_report_pending);
}

TEST_F(Reports, DebugFinalReportShowsTheGivenOutcomeWithoutSaving) {
    // The adoption in SetUp() has already saved, so its file must go first or the last check would
    // find it.
    std::filesystem::remove(save_path());
    g.debug_show_final_report(FinalOutcome::bad);
    EXPECT_TRUE(pet().final_report_pending);
    EXPECT_EQ(pet().final_report_outcome, FinalOutcome::bad);
    EXPECT_EQ(bars_changed, 1);
    EXPECT_FALSE(saved());
}

}  // namespace
}  // namespace velmora::sim_test
