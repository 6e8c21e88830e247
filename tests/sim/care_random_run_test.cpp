// Long seeded runs of random care, house-training and clock steps, checking
// after every step the invariants that every rule of the area keeps.
#include <random>

#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// 2026-06-01 12:00:00 UTC: daytime under an offset of 0.
constexpr int64_t NOON = 1780315200;

// A beagle adopted at noon: a new puppy in the pad phase.
class CareRandomRun : public SimTest {
protected:
    CareRandomRun() : SimTest(static_cast<double>(NOON), 0, 7) {
        // The adoption's own save is set aside: a test sees whether an
        // operation saves.
        forget_save();
    }
    GameData& g = adopt();
};

// A failed ASSERT leaves only this function, not the test that called it, so the caller has to
// look for a fatal failure itself after each call.
void expect_invariants(const GameData& g, int64_t now, const char* step) {
    SCOPED_TRACE(step);
    for (double bar : {g.pet().hunger, g.pet().energy, g.pet().mood, g.pet().hygiene, g.pet().health, g.pet().bond, g.pet().water}) {
        ASSERT_GE(bar, 0.0);
        ASSERT_LE(bar, 100.0);
    }
    ASSERT_GE(g.pet().discipline_score, 0.0);
    ASSERT_LE(g.pet().discipline_score, 1.0);
    ASSERT_GE(g.pet().walk_discipline_score, 0.0);
    ASSERT_LE(g.pet().walk_discipline_score, 1.0);
    ASSERT_GE(g.pet().care_bonus, 0);
    ASSERT_LE(g.pet().care_bonus, GameData::CARE_BONUS_CAP);
    ASSERT_GE(g.pet().available_skips, 0);
    // The rule runs one way only. A mess of kind none is legal, since mischief leaves one, but
    // without a mess both kind and source must be none.
    if (!g.pet().has_mess) {
        ASSERT_EQ(g.pet().mess_type, MessKind::none);
        ASSERT_EQ(g.pet().mess_source, MessSource::none);
    }
    // A toilet mess comes from the pad or from a walk, and both of its spots must lie inside the
    // same rectangle of relative coordinates.
    if (g.pet().mess_type == MessKind::both) {
        ASSERT_TRUE(g.pet().mess_source == MessSource::pad || g.pet().mess_source == MessSource::walk);
        for (const Point2& p : {g.pet().mess_poop_pos, g.pet().mess_pee_pos}) {
            ASSERT_GE(p.x, 0.08);
            ASSERT_LE(p.x, 0.92);
            ASSERT_GE(p.y, 0.55);
            ASSERT_LE(p.y, 0.92);
        }
    }
    if (g.pet().needs_toilet) {
        ASSERT_GT(g.pet().toilet_timer_started_unix, 0) << "a raised need always has its due time";
    }
    // A pending need may lie ahead by no more than the longest toilet window. Once the need is
    // raised, this limit no longer applies.
    if (g.pet().toilet_timer_started_unix > 0 && !g.pet().needs_toilet) {
        ASSERT_LE(g.pet().toilet_timer_started_unix, now + GameData::TOILET_WINDOW_MAX_SEC);
    }
    // The display index may run ahead of the accident count but never behind it, so whatever
    // counts an accident must advance the index too.
    ASSERT_LE(g.pet().toilet_accidents_lifetime, g.pet().mess_display_index);
    // An idle activity reports 0 and one that has just started reports its full duration, so both
    // ends of the range are allowed.
    const std::pair<int64_t, int64_t> remaining[] = {
        {g.rest_seconds_remaining(), GameData::REST_DURATION_SEC},
        {g.walk_seconds_remaining(), GameData::WALK_DURATION_SEC},
        {g.punish_seconds_remaining(), GameData::PUNISH_DURATION_SEC},
        {g.pad_change_seconds_remaining(), GameData::PAD_CHANGE_DURATION_SEC},
        {g.room_clean_seconds_remaining(), GameData::ROOM_CLEAN_DURATION_SEC},
    };
    for (const auto& [left, duration] : remaining) {
        ASSERT_GE(left, 0);
        ASSERT_LE(left, duration);
    }
}

// The three seeds share one pet. Its day, scores and messes carry over, so the later seeds go on
// from the state in which the one before ended.
TEST_F(CareRandomRun, InvariantsHoldOverLongRandomRuns) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The steps are picked by a generator of their own, so the sequence for a seed stays the
        // same however many numbers the game itself draws.
        std::mt19937_64 pick(seed);
        // The multiplier gives the game's generator a seed different from the picker's, for
        // example 7919 for seed 1.
        rng.seed(seed * 7919);
        double discipline = pet().discipline_score;
        double walk_discipline = pet().walk_discipline_score;
        int64_t messes = pet().mess_display_index;
        for (int step = 0; step < 600; ++step) {
            // Values 16 and 17 have no case and fall to the default, so time passes in about one
            // step out of nine, some 67 times in 600 steps.
            const int what = static_cast<int>(pick() % 18);
            const char* name = "";
            switch (what) {
                case 0: name = "feed"; g.feed(); break;
                case 1: name = "play"; g.do_play(); break;
                case 2: name = "water"; g.give_water(); break;
                case 3: name = "bathe"; g.bathe(); break;
                case 4: name = "pet"; g.pet_me(); break;
                case 5: name = "rest"; g.do_rest(); break;
                case 6: name = "walk"; g.start_walk(); break;
                case 7: name = "pad"; g.change_pad(); break;
                case 8: name = "room"; g.start_room_clean(); break;
                case 9: name = "clean_up"; g.clean_up(); break;
                case 10: name = "punish"; g.punish(); break;
                case 11: name = "skip"; g.use_skip(); break;
                case 12: {
                    name = "mischief";
                    // Half of these steps empty the hunger bar first, so that neglect really
                    // occurs instead of depending on how far the bar happened to fall.
                    if (pick() % 2) set(&PetRecord::hunger, 0);
                    call("_maybe_neglect_mischief");
                    break;
                }
                case 13: {
                    // The phase only moves from pad to walk.
                    name = "grow";
                    set(&PetRecord::game_day, std::min<int64_t>(pet().game_day + 1, 40));
                    // The walk phase needs both a later day and the vaccination. The flag is never
                    // taken back here, so the pet cannot return to the pad phase.
                    if (pet().game_day >= 5) set(&PetRecord::vaccinated, true);
                    break;
                }
                case 14: name = "debug finish"; g.debug_finish_all_timers(); break;
                case 15: name = "debug mess"; g.debug_force_mess(); break;
                default: {
                    name = "time";
                    // A jump lasts 1 to 900 seconds. It is never empty, and it can outlast the
                    // longest activity, the 600-second walk, in one go.
                    advance(static_cast<int64_t>(pick() % 900) + 1);
                    run_checks();
                    break;
                }
            }
            expect_invariants(g, now(), name);
            // Without this return the run would go on from a broken state and bury the first
            // failure under later ones.
            if (HasFatalFailure()) return;
            // These three values may only rise. Each is compared with the step before and not with
            // the start of the run, so a brief dip is caught as well.
            ASSERT_GE(pet().discipline_score, discipline) << "discipline never falls";
            ASSERT_GE(pet().walk_discipline_score, walk_discipline);
            ASSERT_GE(pet().mess_display_index, messes);
            discipline = pet().discipline_score;
            walk_discipline = pet().walk_discipline_score;
            messes = pet().mess_display_index;
        }
    }
    // The invariants would also hold if nothing ever happened, so the run must prove that it
    // produced messes and finished walks.
    EXPECT_GT(pet().mess_display_index, 0) << "the runs reached the mess rules";
    EXPECT_GT(pet().lifetime_walks, 0);
}

}  // namespace
}  // namespace velmora::sim_test
