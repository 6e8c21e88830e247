// A long randomised life: forty game days of random care through the named
// operations, play in frames, trips to the background, long absences,
// restarts from the save file and debug jumps, with the record's
// invariants checked after every step. Fixed seeds: a failure replays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "services/record_fields.h"
#include "support/record_invariants.h"
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

constexpr int64_t LIFE_SEC = 40 * DAY;


// The player's moves: care actions taken as the pet screen offers them,
// and the debug panel's forcing buttons now and then.
const char* const CARE_OPS[] = {
    "feed",  "give_water", "do_play",      "do_rest",  "bathe",       "pet_me",           "start_walk",
    "change_pad", "start_room_clean", "use_skip", "clean_up", "punish", "give_medicine", "go_to_vet",
    "go_to_vaccination",
};
const char* const DEBUG_OPS[] = {
    "debug_force_sick",         "debug_force_mess", "debug_force_toilet_miss", "debug_force_vaccination_due",
    "debug_learn_next_command", "debug_finish_all_timers", "commit_pending_growth_scale",
};

// The fields that live only in memory, set equal before comparing a record
// with its reloaded copy.
void copy_unstored(const PetRecord& from, PetRecord& to) {
    for (const FieldInfo& f : record_fields()) {
        if (!f.stored()) copy_field(to, from, f);
    }
}

// The names of the fields in which two records differ.
std::string differing_fields(const PetRecord& a, const PetRecord& b) {
    std::string out;
    for (const FieldInfo& f : record_fields()) {
        const nlohmann::json va = field_to_json(a, f), vb = field_to_json(b, f);
        if (va != vb) out += std::string(f.name) + ": " + va.dump() + " vs " + vb.dump() + "; ";
    }
    return out;
}

// The long run's world: a phone (UTC+3) with its reminder add-on, adopted
// on a March morning.
class LongRun : public SimWorld {
public:
    LongRun() : SimWorld(0.0, 3 * 3600, 20240601) {
        set_local(2026, 3, 2, 9, 30, 0);
        restart();
        game().create_pet("beagle", "Rex");
        born_ = now();
    }
    ~LongRun() override { game_reset_first(); }

    bool alive() const { return now() - born_ < LIFE_SEC; }

    // A program start: fresh Loc, facade and GameData loading the save.
    void restart() {
        game_reset_first();
        facade_.reset();
        new_loc(PlatformInfo{PlatformKind::android, "", ""});
        facade_ = std::make_unique<Notifications>(loc(), PlatformKind::android, &addon_);
        facade_->start();
        notifications = facade_.get();
        start();
    }

    void play(int64_t seconds, double step) {
        for (double t = 0; t < static_cast<double>(seconds); t += step) {
            clock.advance(step);
            game().tick(step);
        }
    }

    RecordingNotificationAddon addon_;
    std::unique_ptr<Notifications> facade_;
    int64_t born_ = 0;
};

TEST(ClockLongRun, FortyDaysOfRandomLifeKeepTheRecordSound) {
    LongRun run;
    std::mt19937_64 dice(77);
    const auto roll = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(dice); };
    int steps = 0, restarts = 0, ran_away = 0, lessons = 0;
    while (run.alive() && !::testing::Test::HasFatalFailure()) {
        ++steps;
        std::ostringstream what;
        what << "step " << steps << " at +" << (run.now() - run.born_) << " s: ";
        bool ticked = false;
        const int64_t pick = roll(0, 99);
        if (pick < 40) {
            const std::string op = CARE_OPS[roll(0, std::size(CARE_OPS) - 1)];
            what << op;
            run.call(op);
        } else if (pick < 45) {
            // A training session as the pet screen allows it: a caring
            // player feeds a hungry puppy and lets a tired one sleep first,
            // then teaches the next command and practises a learned one.
            if (run.query("can_train") == "hungry") run.call("feed");
            if (run.query("can_train") == "tired" && run.call("do_rest") == true) {
                run.play(GameData::REST_DURATION_SEC + 1, 1.0);
            }
            if (run.query("can_train") == "") {
                const nlohmann::json next = run.query("next_command");
                if (next.is_string() && next != "") {
                    run.call("complete_command", {next});
                    ++lessons;
                }
                if (run.query("reinforcement_available") == true) {
                    const nlohmann::json learned = run.call("random_learned_command");
                    if (learned.is_string() && learned != "") run.call("reinforce_command", {learned});
                }
            }
            what << "training";
            ticked = true;
        } else if (pick < 48) {
            const std::string op = DEBUG_OPS[roll(0, std::size(DEBUG_OPS) - 1)];
            what << op;
            run.call(op);
        } else if (pick < 78) {
            const int64_t seconds = roll(5, 1800);
            const double step = roll(0, 3) == 0 ? 0.25 : static_cast<double>(roll(1, 30));
            what << "play " << seconds << " s in steps of " << step;
            run.play(seconds, step);
            ticked = true;
        } else if (pick < 86) {
            const int64_t away = roll(60, 8 * HOUR);
            what << "background for " << away << " s";
            run.game().handle_app_lifecycle(GameData::AppLifecycle::background);
            run.clock.advance(static_cast<double>(away));
            run.game().handle_app_lifecycle(GameData::AppLifecycle::foreground);
            run.game().tick();
            ticked = true;
        } else if (pick < 96) {
            // Closed and opened again later: the record must come back as it
            // was saved, then the catch-up covers the absence.
            const int64_t away = roll(0, 9) == 0 ? roll(DAY, 4 * DAY) : roll(0, 10 * HOUR);
            what << "closed for " << away << " s";
            // Bring what a load re-derives up to date first (the morning
            // refill, the calendar), so the reload has nothing to add.
            run.game().tick();
            run.game().recompute_calendar();
            run.game().handle_app_lifecycle(GameData::AppLifecycle::close_requested);
            const PetRecord saved = run.pet();
            run.restart();
            {
                PetRecord loaded = run.pet();
                copy_unstored(saved, loaded);
                EXPECT_TRUE(loaded == saved) << what.str() << ": the reloaded record differs in "
                                             << differing_fields(loaded, saved);
            }
            run.clock.advance(static_cast<double>(away));
            run.restart();
            ++restarts;
            ticked = true;
            if (run.pet().pet_ran_away) {
                ++ran_away;
                // The player adopts again and carries on.
                run.game().create_pet("beagle", "Rex");
            }
        } else {
            // The debug panel's jumps; the week-long one (a sure runaway) rarely.
            const int64_t jump = std::array<int64_t, 10>{300, 600, 900, 300, 600, 900, HOUR, HOUR, DAY, 7 * DAY}[roll(0, 9)];
            what << "jump " << jump;
            run.game().debug_time_jump(jump);
            ticked = true;
        }
        if (ticked) run.game().tick();
        ASSERT_TRUE(run.pet().exists) << what.str();
        check_invariants(run.pet(), run.now(), ticked, what.str());
        if (::testing::Test::HasFailure()) break;
    }
    // The run did cover what it is for.
    EXPECT_GT(restarts, 5);
    EXPECT_GT(steps, 100);
    EXPECT_GT(lessons, 0);
    RecordProperty("steps", steps);
    RecordProperty("ran_away", ran_away);
    RecordProperty("lessons", lessons);
}

}  // namespace
}  // namespace velmora::sim_test
