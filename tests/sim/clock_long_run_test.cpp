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

#include "core/clock.h"
#include "core/random.h"
#include "script/ops.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "services/notification_addon_recording.h"
#include "services/notifications.h"
#include "services/record_fields.h"

namespace velmora {
namespace {

constexpr int64_t DAY = 86400;
constexpr int64_t HOUR = 3600;
constexpr int64_t LIFE_SEC = 40 * DAY;

const std::set<std::string> COMMANDS = {"sit", "down", "place", "come", "heel", "stand", "paw", "no"};
const std::set<std::string> PERSONALITIES = {"calm", "sporty", "independent", "anxious", "friendly"};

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

class LongRun {
public:
    LongRun() : clock_(0.0, 3 * 3600), random_(20240601) {
        // Every care action saves, and a save waits for the disk: a memory
        // file system, where there is one, keeps the run to a few seconds.
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        dir_ = base / ("velmora_clock_long_run_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        clock_.set_local(LocalTime{2026, 3, 2, 9, 30, 0});
        restart();
        game_->create_pet("beagle", "Rex");
        born_ = now();
    }
    ~LongRun() {
        game_.reset();
        notifications_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    int64_t now() const { return static_cast<int64_t>(clock_.now()); }
    GameData& game() { return *game_; }
    bool alive() const { return now() - born_ < LIFE_SEC; }

    // A program start: fresh Loc, facade and GameData loading the save.
    void restart() {
        game_.reset();
        notifications_.reset();
        loc_ = std::make_unique<Loc>(PlatformInfo{PlatformKind::android, "", ""});
        notifications_ = std::make_unique<Notifications>(*loc_, PlatformKind::android, &addon_);
        notifications_->start();
        game_ = std::make_unique<GameData>(GameDataDeps{*loc_, clock_, random_, dir_, notifications_.get(), {}});
    }

    // Runs a named operation that takes no arguments.
    void call(const std::string& name) {
        const auto& ops = OpRegistry::standard().ops;
        const auto it = ops.find(name);
        ASSERT_NE(it, ops.end()) << "no operation " << name;
        ASSERT_TRUE(it->second.args.empty()) << name;
        it->second.fn(*game_, *loc_, {});
    }
    nlohmann::json query(const std::string& name) {
        const auto& q = OpRegistry::standard().queries;
        const auto it = q.find(name);
        if (it == q.end()) {
            ADD_FAILURE() << "no query " << name;
            return nullptr;
        }
        return it->second(*game_, *loc_);
    }
    // Runs a named operation without arguments and gives back its result.
    nlohmann::json call_result(const std::string& name) {
        const auto& ops = OpRegistry::standard().ops;
        const auto it = ops.find(name);
        if (it == ops.end()) {
            ADD_FAILURE() << "no operation " << name;
            return nullptr;
        }
        return it->second.fn(*game_, *loc_, {}).value_or(nlohmann::json());
    }
    void call_with(const std::string& name, const nlohmann::json& arg) {
        const auto& ops = OpRegistry::standard().ops;
        const auto it = ops.find(name);
        ASSERT_NE(it, ops.end()) << "no operation " << name;
        it->second.fn(*game_, *loc_, {arg});
    }

    void play(int64_t seconds, double step) {
        for (double t = 0; t < static_cast<double>(seconds); t += step) {
            clock_.advance(step);
            game_->tick(step);
        }
    }

    FakeClock clock_;
    Random random_;
    std::filesystem::path dir_;
    std::unique_ptr<Loc> loc_;
    RecordingNotificationAddon addon_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<GameData> game_;
    int64_t born_ = 0;
};

// Everything that must hold of the record whatever happened, `after_tick`
// when a tick or catch-up has just run (so nothing due is left undone).
void check_invariants(const GameData& g, int64_t now, bool after_tick, const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(g.exists);
    for (auto [name, v] : {std::pair{"hunger", g.hunger}, {"energy", g.energy}, {"mood", g.mood},
                           {"hygiene", g.hygiene}, {"health", g.health}, {"bond", g.bond}, {"water", g.water}}) {
        EXPECT_GE(v, 0.0) << name;
        EXPECT_LE(v, 100.0) << name;
    }
    EXPECT_GE(g.discipline_score, 0.0);
    EXPECT_LE(g.discipline_score, 1.0);
    EXPECT_GE(g.walk_discipline_score, 0.0);
    EXPECT_LE(g.walk_discipline_score, 1.0);
    for (auto [name, v] : {std::pair{"treats", g.treats}, {"lifetime_plays", g.lifetime_plays},
                           {"lifetime_walks", g.lifetime_walks}, {"available_skips", g.available_skips},
                           {"toilet_accidents_lifetime", g.toilet_accidents_lifetime},
                           {"toilet_triggers_today", g.toilet_triggers_today}, {"walks_today", g.walks_today},
                           {"mess_display_index", g.mess_display_index}, {"vaccinations_done", g.vaccinations_done},
                           {"neglect_score", g.neglect_score}, {"_sick_recovery_hours", g._sick_recovery_hours},
                           {"period_illness_count", g.period_illness_count},
                           {"period_medicine_uses", g.period_medicine_uses},
                           {"period_toilet_accidents", g.period_toilet_accidents},
                           {"period_vet_visits", g.period_vet_visits},
                           {"period_untreated_illness", g.period_untreated_illness},
                           {"_period_mood_samples", g._period_mood_samples}}) {
        EXPECT_GE(v, 0) << name;
    }
    EXPECT_GE(g._period_mood_sum, 0.0);
    EXPECT_LE(g._period_mood_sum, 100.0 * static_cast<double>(g._period_mood_samples));
    EXPECT_GE(g.care_bonus, 0);
    EXPECT_LE(g.care_bonus, 30);
    EXPECT_GE(g.growth_scale_steps, 0);
    EXPECT_LE(g.growth_scale_steps, 4);

    // Phases and flags.
    EXPECT_TRUE(g.age == "puppy" || g.age == "teen" || g.age == "adult") << g.age;
    EXPECT_GE(g.stage, 0);
    EXPECT_LE(g.stage, 3);
    EXPECT_GE(g.game_day, 1);
    EXPECT_TRUE(g.pending_welcome.empty() || g.pending_welcome == "short" || g.pending_welcome == "long");
    EXPECT_TRUE(g.personality.empty() || PERSONALITIES.count(g.personality)) << g.personality;
    EXPECT_TRUE(g.final_report_outcome.empty() || g.final_report_outcome == "good" ||
                g.final_report_outcome == "mid" || g.final_report_outcome == "bad");
    if (g.has_mess) {
        EXPECT_TRUE(g.mess_type.empty() || g.mess_type == "both") << g.mess_type;
        if (g.mess_type == "both") EXPECT_TRUE(g.mess_source == "pad" || g.mess_source == "walk") << g.mess_source;
        if (g.mess_type.empty()) EXPECT_EQ(g.mess_source, "");
        EXPECT_GT(g.mess_started_unix, 0);
    } else {
        EXPECT_EQ(g.mess_type, "");
        EXPECT_EQ(g.mess_source, "");
    }
    if (!g.is_sick) EXPECT_EQ(g._sick_recovery_hours, 0);
    std::set<std::string> learned;
    for (const std::string& c : g.commands_done) {
        EXPECT_TRUE(COMMANDS.count(c)) << c;
        EXPECT_TRUE(learned.insert(c).second) << "learned twice: " << c;
    }
    EXPECT_LE(g.last_seen_unix, now);

    if (!after_tick) return;
    // After a tick nothing that has run out is still running, and every
    // cadence anchor is less than one step behind.
    struct Timer {
        const char* name;
        int64_t started;
        int64_t duration;
    };
    const Timer timers[] = {
        {"rest", g.resting_started_unix, GameData::REST_DURATION_SEC},
        {"walk", g.walk_started_unix, GameData::WALK_DURATION_SEC},
        {"time-out", g.punish_started_unix, GameData::PUNISH_DURATION_SEC},
        {"vet", g.vet_visit_started_unix, GameData::VET_VISIT_DURATION_SEC},
        {"routine visit", g.vaccination_visit_started_unix, GameData::VACCINATION_VISIT_DURATION_SEC},
        {"pad change", g.pad_change_started_unix, GameData::PAD_CHANGE_DURATION_SEC},
        {"room cleaning", g.room_clean_started_unix, GameData::ROOM_CLEAN_DURATION_SEC},
    };
    for (const Timer& t : timers) {
        if (t.started <= 0) continue;
        EXPECT_LE(t.started, now) << t.name;
        EXPECT_LT(now - t.started, t.duration) << t.name << " ran out but still runs";
    }
    EXPECT_LT(now - g.last_15min_unix, GameData::CADENCE_15MIN_SEC);
    EXPECT_LT(now - g.last_hour_unix, GameData::CADENCE_HOUR_SEC);
    EXPECT_LT(now - g.last_day_unix, GameData::CADENCE_DAY_SEC);
    EXPECT_GE(now - g.last_15min_unix, 0);
    EXPECT_EQ(g._last_continuous_tick_unix, now);
}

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
            if (run.query("can_train") == "tired" && run.call_result("do_rest") == true) {
                run.play(GameData::REST_DURATION_SEC + 1, 1.0);
            }
            if (run.query("can_train") == "") {
                const nlohmann::json next = run.query("next_command");
                if (next.is_string() && next != "") {
                    run.call_with("complete_command", next);
                    ++lessons;
                }
                if (run.query("reinforcement_available") == true) {
                    const nlohmann::json learned = run.call_result("random_learned_command");
                    if (learned.is_string() && learned != "") run.call_with("reinforce_command", learned);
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
            run.clock_.advance(static_cast<double>(away));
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
            const PetRecord saved = run.game();
            run.restart();
            {
                PetRecord loaded = run.game();
                copy_unstored(saved, loaded);
                EXPECT_TRUE(loaded == saved) << what.str() << ": the reloaded record differs in "
                                             << differing_fields(loaded, saved);
            }
            run.clock_.advance(static_cast<double>(away));
            run.restart();
            ++restarts;
            ticked = true;
            if (run.game().pet_ran_away) {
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
        check_invariants(run.game(), run.now(), ticked, what.str());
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
}  // namespace velmora
