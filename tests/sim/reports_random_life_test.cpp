// Whole puppyhoods played at random, day and night, through the frame tick:
// after every step the rules of health, the calendar and the reports must
// still agree with each other.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

class RandomLife : public SimTest {
protected:
    GameData& g = start();
    // The calendar entry a game day falls in.
    static const GameData::CalendarEntry& entry_for(int64_t day) {
        const GameData::CalendarEntry* e = &GameData::DAY_CALENDAR[0];
        for (const auto& c : GameData::DAY_CALENDAR) {
            if (c.day <= day) e = &c;
        }
        return *e;
    }

    void check_invariants(const std::string& where) {
        SCOPED_TRACE(where);
        for (double bar : {pet().hunger, pet().energy, pet().mood, pet().hygiene, pet().health, pet().bond, pet().water}) {
            ASSERT_GE(bar, 0.0);
            ASSERT_LE(bar, 100.0);
        }
        const auto& e = entry_for(pet().game_day);
        ASSERT_EQ(pet().age, e.bucket);
        ASSERT_EQ(pet().stage, e.stage);
        // The personality is fixed by the calendar step that makes an adult.
        ASSERT_EQ(pet().personality != Personality::none, pet().age == AgeBucket::adult);
        if (!pet().is_sick) {
            ASSERT_EQ(pet()._sick_recovery_hours, 0);
        }
        ASSERT_LT(pet()._sick_recovery_hours, GameData::SICK_RECOVERY_HOURS_NEEDED);
        if (g.needs_vet()) {
            ASSERT_LE(pet().health, 0.0);
        }
        ASSERT_LE(pet().vaccinations_done, GameData::EXPECTED_VACCINE_DOSES);
        if (pet().vaccinated) {
            ASSERT_GE(pet().game_day, 4);  // the course ends at three months
        }
        ASSERT_GE(pet().growth_scale_steps, 0);
        ASSERT_LE(pet().growth_scale_steps, GameData::GROWTH_SCALE_MAX_STEPS);
        ASSERT_LE(pet()._growth_scale_pending_target, GameData::GROWTH_SCALE_MAX_STEPS);
        ASSERT_GE(pet().available_skips, 0);
        ASSERT_LE(pet().skip_last_awarded_month, 12);
        ASSERT_GE(pet().skip_last_awarded_month, 2);
        ASSERT_LE(pet().last_report_month, 12);
        // Reports come one month at a time, oldest first, the last one at 12.
        int64_t prev = 2;
        for (const auto& r : pet().monthly_reports_history) {
            const int64_t m = r.at("month").get<int64_t>();
            ASSERT_GT(m, prev);
            prev = m;
        }
        ASSERT_EQ(pet().final_report_pending || pet().final_report_outcome != FinalOutcome::none, prev == 12);
        if (pet().monthly_report_pending) {
            ASSERT_GT(g.pending_monthly_report().month, pet().last_report_month);
        }
        const double samples = static_cast<double>(pet()._period_mood_samples);
        ASSERT_LE(pet()._period_mood_sum, 100.0 * samples + 1e-9);
    }

    // One player action chosen by a draw from the test's own generator.
    void act(std::mt19937_64& gen) {
        switch (std::uniform_int_distribution<int>(0, 13)(gen)) {
            case 0: g.feed(); break;
            case 1: g.give_water(); break;
            case 2: g.do_play(); break;
            case 3: g.give_medicine(); break;
            case 4: g.go_to_vet(); break;
            case 5: g.go_to_vaccination(); break;
            case 6: g.use_skip(); break;
            case 7:
                if (!g.next_command().empty()) g.complete_command(g.next_command());
                break;
            case 8: g.reinforce_command(g.random_learned_command()); break;
            case 9: g.bathe(); break;
            case 10: g.start_walk(); break;
            case 11:
                if (pet().monthly_report_pending) {
                    set(&PetRecord::monthly_report_pending, false);
                    g.commit_pending_monthly_report();
                }
                break;
            case 12:
                if (pet().growth_popup_pending) {
                    set(&PetRecord::growth_popup_pending, false);
                    g.commit_pending_growth_scale();
                }
                break;
            default: g.do_rest(); break;
        }
    }
};

TEST_F(RandomLife, HealthCalendarAndReportsStayConsistentOverWholeLives) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        std::mt19937_64 gen(seed);
        rng.seed(seed * 7919);
        clock.set(static_cast<double>(T0));
        set(&PetRecord::personality, Personality::none);
        set(&PetRecord::monthly_reports_history, {});
        set(&PetRecord::final_report_pending, false);
        set(&PetRecord::final_report_outcome, FinalOutcome::none);
        g.create_pet("beagle", "Rex");
        check_invariants("adoption");
        int steps = 0;
        while (pet().game_day < 33 && steps < 4000) {
            ++steps;
            if (std::uniform_int_distribution<int>(0, 2)(gen) == 0) act(gen);
            // Mostly short hops, now and then a long gap (a closed overlay).
            const bool long_gap = std::uniform_int_distribution<int>(0, 19)(gen) == 0;
            clock.advance(long_gap ? std::uniform_int_distribution<int>(3600, 30000)(gen)
                                   : std::uniform_int_distribution<int>(60, 2400)(gen));
            g.tick();
            check_invariants("seed " + std::to_string(seed) + " step " + std::to_string(steps));
            if (HasFatalFailure()) return;
        }
        EXPECT_GE(pet().game_day, 33);
        EXPECT_LE(pet().commands_done.size(), GameData::COMMAND_ORDER.size());
        EXPECT_EQ(pet().skip_last_awarded_month, 12);
        // Every report the player was shown is archived; the final verdict is
        // one of the three outcomes once month 12 was committed.
        if (pet().last_report_month == 12) {
            EXPECT_TRUE(pet().final_report_outcome == FinalOutcome::good || pet().final_report_outcome == FinalOutcome::mid ||
                        pet().final_report_outcome == FinalOutcome::bad);
            EXPECT_EQ(pet().final_report_outcome, query("_compute_final_report_outcome"));
        }
    }
}

}  // namespace
}  // namespace velmora::sim_test
