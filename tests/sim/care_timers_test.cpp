// Timed activities: rest, walk, pad change, room cleaning, the time-out's
// end, the shared timer scheme, skips and the debug shortcuts.
#include <functional>

#include "care_fixture.h"

namespace velmora::care_test {
namespace {

using CareTimers = CareFixture;
using Event = std::pair<std::string, nlohmann::json>;

TEST_F(CareTimers, RestRegeneratesInAStraightLineAndFinishesAtFiveMinutes) {
    g.energy = 10;
    g.mood = 40;
    ASSERT_TRUE(g.do_rest());
    EXPECT_FALSE(g.do_rest()) << "a running rest refuses";
    EXPECT_DOUBLE_EQ(g._rest_start_energy, 10);

    advance(150);
    g.do_play();  // -10 energy, undone by the next regeneration
    run_checks();
    EXPECT_DOUBLE_EQ(g.energy, 55);
    EXPECT_TRUE(g.is_resting());
    EXPECT_EQ(g.rest_seconds_remaining(), 150);

    advance(149);
    run_checks();
    EXPECT_TRUE(g.is_resting());
    EXPECT_EQ(g.rest_seconds_remaining(), 1);

    const double mood_before = g.mood;
    const double bond_before = g.bond;
    clear_events();
    advance(1);
    run_checks();
    EXPECT_FALSE(g.is_resting());
    EXPECT_EQ(g.resting_started_unix, 0);
    EXPECT_DOUBLE_EQ(g.energy, 100);
    EXPECT_DOUBLE_EQ(g.mood, mood_before + 3);
    EXPECT_DOUBLE_EQ(g.bond, bond_before + 1.0);
    EXPECT_EQ(g.rest_seconds_remaining(), 0);
    EXPECT_EQ(bars_changed, 1);
    EXPECT_TRUE(events.empty()) << "the rest has no event of its own";
}

TEST_F(CareTimers, RestAtFullEnergyIsNotRefused) {
    g.energy = 100;
    EXPECT_TRUE(g.do_rest());
}

TEST_F(CareTimers, WalkWithAToiletNeedRaisesWalkDisciplineAndIsPraised) {
    g.needs_toilet = true;
    g.toilet_timer_started_unix = T0 - 10;
    g.hygiene = 80, g.mood = 30, g.energy = 50;
    ASSERT_TRUE(g.start_walk());
    EXPECT_FALSE(g.start_walk());
    EXPECT_DOUBLE_EQ(g.walk_discipline_score, 0.15);
    EXPECT_FALSE(g.needs_toilet);
    EXPECT_EQ(g.toilet_timer_started_unix, 0);
    EXPECT_TRUE(g._walk_pending_resolved_toilet);

    advance(599);
    run_checks();
    EXPECT_TRUE(g.is_walking());
    clear_events();
    advance(1);
    run_checks();
    EXPECT_FALSE(g.is_walking());
    EXPECT_DOUBLE_EQ(g.hygiene, 40);
    EXPECT_DOUBLE_EQ(g.mood, 50);
    EXPECT_DOUBLE_EQ(g.energy, 38);
    EXPECT_DOUBLE_EQ(g.bond, 3.0);
    EXPECT_EQ(g.walks_today, 1);
    EXPECT_EQ(g.lifetime_walks, 1);
    EXPECT_EQ(g.last_walk_unix, T0 + 600);
    EXPECT_TRUE(g.walk_hit_pending);
    EXPECT_EQ(bars_changed, 1);
    EXPECT_EQ(events, (std::vector<Event>{{"walk_finished", true}}));
}

TEST_F(CareTimers, WalkWithoutANeedReportsFalseAndCancelsAPendingTimer) {
    g.feed();
    ASSERT_EQ(g.toilet_timer_started_unix, T0 + 600);
    ASSERT_TRUE(g.start_walk());
    EXPECT_EQ(g.toilet_timer_started_unix, 0) << "a timer not yet due is dropped";
    EXPECT_DOUBLE_EQ(g.walk_discipline_score, 0.0);
    advance(600);
    clear_events();
    run_checks();
    EXPECT_FALSE(g.needs_toilet) << "no toilet need follows from that feeding";
    EXPECT_FALSE(g.walk_hit_pending);
    EXPECT_EQ(events, (std::vector<Event>{{"walk_finished", false}}));
}

TEST_F(CareTimers, WalkBringsThePuppyHomeMuddy) {
    const std::pair<double, double> cases[] = {{40, 0}, {49.9, 0}, {50, 25}, {80, 40}, {100, 50}, {0, 0}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        g.hygiene = before;
        g.start_walk();
        advance(600);
        g._check_walk_complete();
        EXPECT_DOUBLE_EQ(g.hygiene, after);
    }
}

TEST_F(CareTimers, PadChangeSettlesTheNeedAndTakesOnlyAToiletMess) {
    struct Case {
        const char* name;
        bool need;
        const char* mess_type;  // nullptr: no mess
        double hygiene_after;   // from 50
        bool mess_after;
    };
    const Case cases[] = {
        {"need, no mess", true, nullptr, 65, false},
        {"toilet mess", false, "both", 85, false},
        {"mischief mess stays", false, "", 65, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.hygiene = 50, g.mood = 40, g.bond = 0;
        g.needs_toilet = c.need;
        g.toilet_timer_started_unix = c.need ? now() : 0;
        g.has_mess = c.mess_type != nullptr;
        g.mess_type = c.mess_type ? c.mess_type : "";
        g.mess_source = g.mess_type == "both" ? "pad" : "";
        g.mess_started_unix = g.has_mess ? now() : 0;
        ASSERT_TRUE(g.change_pad());
        EXPECT_FALSE(g.change_pad());
        EXPECT_FALSE(g.needs_toilet);
        EXPECT_EQ(g.toilet_timer_started_unix, 0);
        EXPECT_DOUBLE_EQ(g.walk_discipline_score, 0.0) << "a pad change teaches no walk discipline";
        advance(179);
        run_checks();
        EXPECT_TRUE(g.is_changing_pad());
        EXPECT_EQ(g.pad_change_seconds_remaining(), 1);
        clear_events();
        advance(1);
        run_checks();
        EXPECT_FALSE(g.is_changing_pad());
        EXPECT_DOUBLE_EQ(g.hygiene, c.hygiene_after);
        EXPECT_DOUBLE_EQ(g.mood, 48);
        EXPECT_DOUBLE_EQ(g.bond, 1.5);
        EXPECT_EQ(g.has_mess, c.mess_after);
        if (!c.mess_after) {
            EXPECT_EQ(g.mess_type, "");
            EXPECT_EQ(g.mess_source, "");
            EXPECT_EQ(g.mess_started_unix, 0);
        }
        EXPECT_EQ(events, (std::vector<Event>{{"pad_change_finished", c.need}}));
    }
}

TEST_F(CareTimers, RoomCleaningNeedsAMessAndClearsAnyKind) {
    EXPECT_FALSE(g.start_room_clean());
    EXPECT_EQ(g.room_clean_started_unix, 0);

    for (const char* type : {"", "both"}) {
        SCOPED_TRACE(type);
        g.has_mess = true;
        g.mess_type = type;
        g.mess_source = *type ? "walk" : "";
        g.mess_started_unix = now();
        g.hygiene = 30, g.bond = 7, g.mood = 40;
        const int64_t bonus = g.care_bonus;
        ASSERT_TRUE(g.start_room_clean());
        EXPECT_FALSE(g.start_room_clean());
        advance(180);
        clear_events();
        run_checks();
        EXPECT_FALSE(g.is_cleaning_room());
        EXPECT_FALSE(g.has_mess);
        EXPECT_EQ(g.mess_type, "");
        EXPECT_EQ(g.mess_started_unix, 0);
        EXPECT_DOUBLE_EQ(g.hygiene, 50);
        EXPECT_DOUBLE_EQ(g.bond, 7) << "no bond bump";
        EXPECT_EQ(g.care_bonus, bonus);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(CareTimers, TimeOutEndsAfterFiveMinutesWithNothingElse) {
    g.punish_started_unix = now();
    advance(299);
    run_checks();
    EXPECT_TRUE(g.is_punished());
    EXPECT_EQ(g.punish_seconds_remaining(), 1);
    advance(1);
    PetRecord before = g;
    before.punish_started_unix = 0;
    clear_events();
    run_checks();
    EXPECT_FALSE(g.is_punished());
    before.last_seen_unix = g.last_seen_unix;  // the save stamps it
    EXPECT_EQ(static_cast<const PetRecord&>(g), before);
    EXPECT_EQ(bars_changed, 1);
}

// Every activity, with its start field, duration and queries.
struct Activity {
    const char* name;
    int64_t PetRecord::*start;
    int64_t duration;
    bool (GameData::*running)() const;
    int64_t (GameData::*remaining)() const;
    bool counts_as_other;
};
const Activity ACTIVITIES[] = {
    {"rest", &PetRecord::resting_started_unix, 300, &GameData::is_resting, &GameData::rest_seconds_remaining, true},
    {"walk", &PetRecord::walk_started_unix, 600, &GameData::is_walking, &GameData::walk_seconds_remaining, true},
    {"time-out", &PetRecord::punish_started_unix, 300, &GameData::is_punished, &GameData::punish_seconds_remaining, true},
    // The vet visits' own queries are health's; the shared scheme still
    // counts them for the skip and the active-timer queries.
    {"vet", &PetRecord::vet_visit_started_unix, 300, nullptr, nullptr, false},
    {"routine visit", &PetRecord::vaccination_visit_started_unix, 300, nullptr, nullptr, false},
    {"pad change", &PetRecord::pad_change_started_unix, 180, &GameData::is_changing_pad,
     &GameData::pad_change_seconds_remaining, true},
    {"room cleaning", &PetRecord::room_clean_started_unix, 180, &GameData::is_cleaning_room,
     &GameData::room_clean_seconds_remaining, true},
};

TEST_F(CareTimers, TimerSchemeQueriesForEveryActivity) {
    EXPECT_FALSE(g.has_active_timer());
    EXPECT_FALSE(g.has_skippable_timer());
    EXPECT_FALSE(g._has_other_timed_action_running());
    for (const Activity& a : ACTIVITIES) {
        SCOPED_TRACE(a.name);
        const bool own_queries = a.running != nullptr;
        if (own_queries) {
            EXPECT_FALSE((g.*a.running)());
            EXPECT_EQ((g.*a.remaining)(), 0);
        }
        g.*a.start = now() - 40;
        if (own_queries) {
            EXPECT_TRUE((g.*a.running)());
            EXPECT_EQ((g.*a.remaining)(), a.duration - 40);
        }
        EXPECT_TRUE(g.has_active_timer());
        EXPECT_TRUE(g.has_skippable_timer());
        EXPECT_EQ(g._has_other_timed_action_running(), a.counts_as_other);
        g.*a.start = now() - a.duration - 1000;
        if (own_queries) EXPECT_EQ((g.*a.remaining)(), 0) << "never below 0";
        g.*a.start = 0;
    }
}

TEST_F(CareTimers, SkipRefusals) {
    g.available_skips = 0;
    g.do_rest();
    forget_save();
    EXPECT_FALSE(g.use_skip());
    EXPECT_TRUE(g.is_resting());
    EXPECT_EQ(g.rest_seconds_remaining(), 300);
    EXPECT_FALSE(saved());

    g.resting_started_unix = 0;
    g.available_skips = 5;
    EXPECT_FALSE(g.use_skip());
    EXPECT_EQ(g.available_skips, 5);
    EXPECT_FALSE(saved());
}

TEST_F(CareTimers, SkipEndsOneRestAndTheNextTickFinishesIt) {
    g.energy = 20;
    g.do_rest();
    advance(10);
    clear_events();
    forget_save();
    ASSERT_TRUE(g.use_skip());
    EXPECT_EQ(g.available_skips, 4);
    EXPECT_EQ(g.rest_seconds_remaining(), 0);
    EXPECT_TRUE(g.is_resting()) << "the finish waits for the next check";
    EXPECT_TRUE(saved());
    EXPECT_EQ(bars_changed, 0) << "the skip itself fires nothing";
    run_checks();
    EXPECT_FALSE(g.is_resting());
    EXPECT_DOUBLE_EQ(g.energy, 100);
}

TEST_F(CareTimers, SkipsEndActivitiesOneAtATimeInTheFixedOrder) {
    g.available_skips = 10;
    for (const Activity& a : ACTIVITIES) g.*a.start = now() - 5;
    for (std::size_t i = 0; i < std::size(ACTIVITIES); ++i) {
        SCOPED_TRACE(ACTIVITIES[i].name);
        ASSERT_TRUE(g.use_skip());
        EXPECT_EQ(g.*ACTIVITIES[i].start, now() - ACTIVITIES[i].duration);
        for (std::size_t j = i + 1; j < std::size(ACTIVITIES); ++j) {
            EXPECT_EQ(g.*ACTIVITIES[j].start, now() - 5) << ACTIVITIES[j].name << " is left running";
        }
        EXPECT_EQ(g.available_skips, 10 - static_cast<int64_t>(i) - 1);
    }
    // Everything still waits for its completion check, but nothing is left
    // to end: no skip is spent on a timer whose time is already up.
    EXPECT_TRUE(g.has_skippable_timer());
    EXPECT_FALSE(g.use_skip());
    EXPECT_EQ(g.available_skips, 3);
}

TEST_F(CareTimers, OneSkipWithRestAndPadChangeEndsOnlyTheRest) {
    g.do_rest();
    g.change_pad();
    ASSERT_TRUE(g.use_skip());
    run_checks();
    EXPECT_FALSE(g.is_resting());
    EXPECT_TRUE(g.is_changing_pad());
    EXPECT_EQ(g.pad_change_seconds_remaining(), 180);
}

TEST_F(CareTimers, DebugFinishRestAndWalk) {
    g.energy = 10;
    g.do_rest();
    g.start_walk();
    g.change_pad();
    clear_events();
    g.debug_finish_rest_and_walk();
    EXPECT_FALSE(g.is_resting());
    EXPECT_FALSE(g.is_walking());
    EXPECT_TRUE(g.is_changing_pad());
    EXPECT_DOUBLE_EQ(g.energy, 88) << "rest to 100, then the walk's -12";
    EXPECT_EQ(events, (std::vector<Event>{{"walk_finished", false}}));
}

TEST_F(CareTimers, DebugFinishAllTimersEndsEverythingAndBringsTheToiletForward) {
    g.energy = 10;
    g.do_rest();
    g.start_walk();
    g.punish_started_unix = now();
    g.has_mess = true;
    g.mess_type = "";
    g.start_room_clean();
    g.change_pad();
    g.feed();  // a toilet timer due in 600 s
    ASSERT_EQ(g.toilet_timer_started_unix, now() + 600);
    advance(20);
    rng.queue(0.9);  // the pad roll: a hit
    clear_events();
    g.debug_finish_all_timers();
    EXPECT_FALSE(g.has_active_timer());
    EXPECT_FALSE(g.has_mess);
    EXPECT_TRUE(g.needs_toilet);
    EXPECT_TRUE(g.pad_hit_pending);
    EXPECT_EQ(g.toilet_timer_started_unix, now());
    EXPECT_EQ(events, (std::vector<Event>{{"walk_finished", false}, {"pad_change_finished", false}}));
    EXPECT_TRUE(saved());
}

TEST_F(CareTimers, DebugFinishAllTimersFlagsAPassedRoutineVisit) {
    struct Case {
        int64_t due_offset;
        bool already_flagged;
        bool flagged_after;
    };
    const Case cases[] = {{-1, false, true}, {0, false, true}, {5, false, false}, {-1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due_offset);
        g.next_vaccination_due_unix = now() + c.due_offset;
        g.needs_vaccination = c.already_flagged;
        g.debug_finish_all_timers();
        EXPECT_EQ(g.needs_vaccination, c.flagged_after);
    }
    g.next_vaccination_due_unix = 0;
    g.needs_vaccination = false;
    g.debug_finish_all_timers();
    EXPECT_FALSE(g.needs_vaccination) << "a due time of 0 never falls due";
}

TEST_F(CareTimers, DebugTimeOutEndHasNoOtherEffect) {
    g.punish_started_unix = now();
    PetRecord before = g;
    before.punish_started_unix = 0;
    g.debug_finish_all_timers();
    before.last_seen_unix = g.last_seen_unix;  // the save stamps it
    EXPECT_EQ(static_cast<const PetRecord&>(g), before);
}

}  // namespace
}  // namespace velmora::care_test
