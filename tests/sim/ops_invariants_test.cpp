// Every operation and query of the table, called by name as velmora-sim, the
// UI script runner and the debug panel call them, on a fresh pet, on a pet in
// the middle of each timed activity and with no pet at all: none throws, and
// the record keeps its invariants after each call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/ops.h"
#include "support/record_invariants.h"
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// A starting point for the calls, reached the way a player reaches it.
struct Start {
    const char* name;
    std::function<void(SimWorld&)> reach;
};

// Half of each activity's time has passed when the call comes.
void halfway(SimWorld& w, int64_t duration) { w.advance(duration / 2); }

const Start STARTS[] = {
    {"no pet", [](SimWorld& w) { w.start(); }},
    {"fresh pet", [](SimWorld& w) { w.adopt(); }},
    {"resting",
     [](SimWorld& w) {
         w.adopt().do_rest();
         halfway(w, GameData::REST_DURATION_SEC);
     }},
    {"walking",
     [](SimWorld& w) {
         w.adopt();
         w.walk_phase();
         w.game().start_walk();
         halfway(w, GameData::WALK_DURATION_SEC);
     }},
    {"in a time-out",
     [](SimWorld& w) {
         GameData& g = w.adopt();
         g.debug_force_mess();
         g.punish();
         halfway(w, GameData::PUNISH_DURATION_SEC);
     }},
    {"at the vet",
     [](SimWorld& w) {
         GameData& g = w.adopt();
         g.debug_force_sick();
         w.set(&PetRecord::health, 0.0);
         g.go_to_vet();
         halfway(w, GameData::VET_VISIT_DURATION_SEC);
     }},
    {"at a routine visit",
     [](SimWorld& w) {
         GameData& g = w.adopt();
         g.debug_force_vaccination_due();
         g.go_to_vaccination();
         halfway(w, GameData::VACCINATION_VISIT_DURATION_SEC);
     }},
    {"changing the pad",
     [](SimWorld& w) {
         w.adopt().change_pad();
         halfway(w, GameData::PAD_CHANGE_DURATION_SEC);
     }},
    {"cleaning the room",
     [](SimWorld& w) {
         GameData& g = w.adopt();
         g.debug_force_mess();
         g.start_room_clean();
         halfway(w, GameData::ROOM_CLEAN_DURATION_SEC);
     }},
};

// An argument of each kind that the operations can act on.
nlohmann::json sample_arg(const std::string& op, ArgKind kind, std::size_t index) {
    switch (kind) {
        case ArgKind::text:
            if (op == "create_pet" && index == 0) return "beagle";
            if (op == "debug_show_final_report") return "good";
            if (op == "Loc.set_lang") return "en";
            return "sit";
        case ArgKind::integer: return 60;
        case ArgKind::number: return 1.0;
        case ArgKind::boolean: return true;
        case ArgKind::json: return nlohmann::json::object();
    }
    return nullptr;
}

// The timers read the same from the record and from their queries: a
// running activity started in the past and has no more than its duration
// left.
void check_timers(SimWorld& w, const std::string& step) {
    SCOPED_TRACE(step);
    const PetRecord& p = w.pet();
    const int64_t now = w.now();
    struct Timer {
        const char* running;
        const char* remaining;
        int64_t started;
        int64_t duration;
    };
    const Timer timers[] = {
        {"is_resting", "rest_seconds_remaining", p.resting_started_unix, GameData::REST_DURATION_SEC},
        {"is_walking", "walk_seconds_remaining", p.walk_started_unix, GameData::WALK_DURATION_SEC},
        {"is_punished", "punish_seconds_remaining", p.punish_started_unix, GameData::PUNISH_DURATION_SEC},
        {"at_vet", "vet_visit_seconds_remaining", p.vet_visit_started_unix, GameData::VET_VISIT_DURATION_SEC},
        {"is_at_vaccination_visit", "vaccination_visit_seconds_remaining", p.vaccination_visit_started_unix,
         GameData::VACCINATION_VISIT_DURATION_SEC},
        {"is_changing_pad", "pad_change_seconds_remaining", p.pad_change_started_unix,
         GameData::PAD_CHANGE_DURATION_SEC},
        {"is_cleaning_room", "room_clean_seconds_remaining", p.room_clean_started_unix,
         GameData::ROOM_CLEAN_DURATION_SEC},
    };
    bool any_left = false, any_running = false;
    for (const Timer& t : timers) {
        const bool running = t.started > 0;
        EXPECT_EQ(w.query(t.running), running) << t.running;
        const int64_t left = w.query(t.remaining).get<int64_t>();
        EXPECT_GE(left, 0) << t.remaining;
        EXPECT_LE(left, t.duration) << t.remaining;
        if (running) {
            EXPECT_LE(t.started, now) << t.running;
        } else {
            EXPECT_EQ(left, 0) << t.remaining;
        }
        any_left = any_left || left > 0;
        any_running = any_running || running;
    }
    EXPECT_EQ(w.query("has_active_timer"), any_running);
    EXPECT_EQ(w.query("has_skippable_timer"), any_left) << "the skip button and use_skip() agree";
}

void check_after(SimWorld& w, const std::string& step) {
    check_invariants(w.pet(), w.now(), false, step);
    check_timers(w, step);
}

TEST(EveryOperation, KeepsTheRecordSoundFromEveryStartingPoint) {
    const OpRegistry& reg = OpRegistry::standard();
    for (const Start& start : STARTS) {
        for (const auto& [name, op] : reg.ops) {
            SimWorld w;
            start.reach(w);
            std::vector<nlohmann::json> args;
            for (std::size_t i = 0; i < op.args.size(); ++i) args.push_back(sample_arg(name, op.args[i], i));
            const std::string step = std::string(start.name) + ": call " + name;
            EXPECT_NO_THROW(w.call(name, args)) << step;
            check_after(w, step);
            // Then time moves on: whatever the call left running ends in order.
            w.advance(GameData::WALK_DURATION_SEC);
            EXPECT_NO_THROW(w.game().tick()) << step;
            check_invariants(w.pet(), w.now(), w.pet().exists, step + ", then a tick");
        }
        SimWorld w;
        start.reach(w);
        for (const auto& [name, query] : reg.queries) {
            const std::string step = std::string(start.name) + ": print " + name;
            const PetRecord before = w.pet();
            EXPECT_NO_THROW(w.query(name)) << step;
            EXPECT_EQ(w.pet(), before) << step << ": a query changes nothing";
        }
        check_after(w, start.name);
    }
}

// The case the skip button met: an activity whose time is up but which no
// tick has finished yet is not skippable, and a skip is not spent on it.
TEST(EveryOperation, AnActivityWhoseTimeIsUpIsNotOfferedForASkip) {
    SimWorld w;
    GameData& g = w.adopt();
    ASSERT_TRUE(g.do_rest());
    w.advance(GameData::REST_DURATION_SEC);
    EXPECT_TRUE(g.has_active_timer());
    EXPECT_FALSE(g.has_skippable_timer());
    const int64_t skips = w.pet().available_skips;
    EXPECT_FALSE(g.use_skip());
    EXPECT_EQ(w.pet().available_skips, skips);
    g.tick();
    EXPECT_FALSE(g.has_active_timer());
}

}  // namespace
}  // namespace velmora::sim_test
