// Timed activities: rest, walk, pad change, room cleaning, the time-out's
// end, the shared timer scheme, skips and the debug shortcuts.
#include <functional>

#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

// 2026-06-01 12:00:00 UTC: daytime under an offset of 0.
constexpr int64_t NOON = 1780315200;

// A beagle adopted at noon: a new puppy in the pad phase.
class CareTimers : public SimTest {
protected:
    CareTimers() : SimTest(static_cast<double>(NOON), 0, 7) {
        // The adoption's own save is set aside: a test sees whether an
        // operation saves.
        forget_save();
    }
    GameData& g = adopt();
};

TEST_F(CareTimers, RestRegeneratesInAStraightLineAndFinishesAtFiveMinutes) {
    set(&PetRecord::energy, 10);
    set(&PetRecord::mood, 40);
    // The rest stores the energy it began with. Every later regeneration is worked out from that
    // value and the time elapsed, not from the current bar.
    ASSERT_TRUE(g.do_rest());
    EXPECT_FALSE(g.do_rest()) << "a running rest refuses";
    EXPECT_DOUBLE_EQ(pet()._rest_start_energy, 10);

    // Halfway through the 300 seconds the line from 10 to 100 stands at 10 + 90 * 150 / 300 = 55.
    // Play in between drops the bar to 0, yet the check writes 55 again.
    advance(150);
    g.do_play();  // -10 energy, undone by the next regeneration
    run_checks();
    EXPECT_DOUBLE_EQ(pet().energy, 55);
    EXPECT_TRUE(g.is_resting());
    EXPECT_EQ(g.rest_seconds_remaining(), 150);

    // One second short of the end the rest must still be running, which pins the boundary at
    // exactly 300 seconds.
    advance(149);
    run_checks();
    EXPECT_TRUE(g.is_resting());
    EXPECT_EQ(g.rest_seconds_remaining(), 1);

    // The play above has already moved mood and bond, so the finish is measured against the values
    // just before it.
    const double mood_before = pet().mood;
    const double bond_before = pet().bond;
    clear_events();
    advance(1);
    run_checks();
    EXPECT_FALSE(g.is_resting());
    EXPECT_EQ(pet().resting_started_unix, 0);
    EXPECT_DOUBLE_EQ(pet().energy, 100);
    EXPECT_DOUBLE_EQ(pet().mood, mood_before + 3);
    EXPECT_DOUBLE_EQ(pet().bond, bond_before + 1.0);
    EXPECT_EQ(g.rest_seconds_remaining(), 0);
    // Regeneration and completion both run in this one check, yet only a single bars_changed goes
    // out.
    EXPECT_EQ(bars_changed, 1);
    EXPECT_TRUE(events.empty()) << "the rest has no event of its own";
}

TEST_F(CareTimers, RestAtFullEnergyIsNotRefused) {
    set(&PetRecord::energy, 100);
    EXPECT_TRUE(g.do_rest());
}

TEST_F(CareTimers, WalkWithAToiletNeedRaisesWalkDisciplineAndIsPraised) {
    set(&PetRecord::needs_toilet, true);
    set(&PetRecord::toilet_timer_started_unix, NOON - 10);
    set(&PetRecord::hygiene, 80);
    set(&PetRecord::mood, 30);
    set(&PetRecord::energy, 50);
    // The start of the walk settles the need, not its end: the need and due time are cleared and
    // the walk score rises at once. The pending flag carries the fact over to the finish.
    ASSERT_TRUE(g.start_walk());
    EXPECT_FALSE(g.start_walk());
    EXPECT_DOUBLE_EQ(pet().walk_discipline_score, 0.15);
    EXPECT_FALSE(pet().needs_toilet);
    EXPECT_EQ(pet().toilet_timer_started_unix, 0);
    EXPECT_TRUE(pet()._walk_pending_resolved_toilet);

    advance(599);
    run_checks();
    EXPECT_TRUE(g.is_walking());
    clear_events();
    advance(1);
    run_checks();
    EXPECT_FALSE(g.is_walking());
    // The finish halves hygiene from 80 to 40, adds 20 mood and takes 12 energy.
    EXPECT_DOUBLE_EQ(pet().hygiene, 40);
    EXPECT_DOUBLE_EQ(pet().mood, 50);
    EXPECT_DOUBLE_EQ(pet().energy, 38);
    EXPECT_DOUBLE_EQ(pet().bond, 3.0);
    EXPECT_EQ(pet().walks_today, 1);
    EXPECT_EQ(pet().lifetime_walks, 1);
    EXPECT_EQ(pet().last_walk_unix, NOON + 600);
    // The flag kept since the start now becomes the pending praise and the true in the event. The
    // need itself was cleared long before, so it could not be asked here.
    EXPECT_TRUE(pet().walk_hit_pending);
    EXPECT_EQ(bars_changed, 1);
    EXPECT_EQ(events, (std::vector<Event>{{"walk_finished", true}}));
}

TEST_F(CareTimers, WalkWithoutANeedReportsFalseAndCancelsAPendingTimer) {
    g.feed();
    ASSERT_EQ(pet().toilet_timer_started_unix, NOON + 600);
    ASSERT_TRUE(g.start_walk());
    EXPECT_EQ(pet().toilet_timer_started_unix, 0) << "a timer not yet due is dropped";
    EXPECT_DOUBLE_EQ(pet().walk_discipline_score, 0.0);
    // The walk ends in the very second in which the dropped timer would have fallen due. Had the
    // start kept it, this run of checks would raise the need.
    advance(600);
    clear_events();
    run_checks();
    EXPECT_FALSE(pet().needs_toilet) << "no toilet need follows from that feeding";
    EXPECT_FALSE(pet().walk_hit_pending);
    EXPECT_EQ(events, (std::vector<Event>{{"walk_finished", false}}));
}

TEST_F(CareTimers, WalkBringsThePuppyHomeMuddy) {
    // From 50 upwards hygiene is halved, so 50 gives 25. Anything below 50 drops straight to 0, as
    // 49.9 does.
    const std::pair<double, double> cases[] = {{40, 0}, {49.9, 0}, {50, 25}, {80, 40}, {100, 50}, {0, 0}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        set(&PetRecord::hygiene, before);
        g.start_walk();
        // The full 600 seconds must pass and be checked in every round, because a walk still
        // running would make the next start refuse.
        advance(600);
        call("_check_timed_activities");
        EXPECT_DOUBLE_EQ(pet().hygiene, after);
    }
}

// Every pad change adds 15 hygiene, and taking away a toilet mess adds 20 more: 50 becomes 65
// without one and 85 with one. Mood gains 8 in all three cases.
TEST_F(CareTimers, PadChangeSettlesTheNeedAndTakesOnlyAToiletMess) {
    struct Case {
        const char* name;
        bool need;
        // A null pointer sets up no mess at all, while the mischief row does set one, but not of
        // the toilet kind.
        const char* mess_type;  // nullptr: no mess
        double hygiene_after;   // from 50
        bool mess_after;
    };
    const Case cases[] = {
        {"need, no mess", true, nullptr, 65, false},
        {"toilet mess", false, "both", 85, false},
        {"mischief mess stays", false, "", 65, true},
    };
    // The order of the setup matters. The mess source is chosen by reading back the mess type just
    // written, and the start time by reading back has_mess.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(&PetRecord::hygiene, 50);
        set(&PetRecord::mood, 40);
        set(&PetRecord::bond, 0);
        set(&PetRecord::needs_toilet, c.need);
        set(&PetRecord::toilet_timer_started_unix, c.need ? now() : 0);
        set(&PetRecord::has_mess, c.mess_type != nullptr);
        set("mess_type", c.mess_type ? c.mess_type : "");
        set(&PetRecord::mess_source, pet().mess_type == MessKind::both ? MessSource::pad : MessSource::none);
        set(&PetRecord::mess_started_unix, pet().has_mess ? now() : 0);
        ASSERT_TRUE(g.change_pad());
        EXPECT_FALSE(g.change_pad());
        // As with a walk, the need and its due time go when the change starts. The finish 180
        // seconds later only handles bars, mess and event.
        EXPECT_FALSE(pet().needs_toilet);
        EXPECT_EQ(pet().toilet_timer_started_unix, 0);
        EXPECT_DOUBLE_EQ(pet().walk_discipline_score, 0.0) << "a pad change teaches no walk discipline";
        advance(179);
        run_checks();
        EXPECT_TRUE(g.is_changing_pad());
        EXPECT_EQ(g.pad_change_seconds_remaining(), 1);
        clear_events();
        advance(1);
        run_checks();
        EXPECT_FALSE(g.is_changing_pad());
        EXPECT_DOUBLE_EQ(pet().hygiene, c.hygiene_after);
        EXPECT_DOUBLE_EQ(pet().mood, 48);
        EXPECT_DOUBLE_EQ(pet().bond, 1.5);
        EXPECT_EQ(pet().has_mess, c.mess_after);
        // A cleared mess must take its kind, source and start time with it, or the record would
        // describe a mess that is gone.
        if (!c.mess_after) {
            EXPECT_EQ(pet().mess_type, MessKind::none);
            EXPECT_EQ(pet().mess_source, MessSource::none);
            EXPECT_EQ(pet().mess_started_unix, 0);
        }
        // The event tells whether there was a need when the change started, not whether a mess was
        // removed, so the toilet-mess row reports false.
        EXPECT_EQ(events, (std::vector<Event>{{"pad_change_finished", c.need}}));
    }
}

TEST_F(CareTimers, RoomCleaningNeedsAMessAndClearsAnyKind) {
    // Without a mess the start is refused and the start time stays 0, so no timer is left running.
    EXPECT_FALSE(g.start_room_clean());
    EXPECT_EQ(pet().room_clean_started_unix, 0);

    // Two shapes of mess are tried, one without a toilet kind and one with it. Unlike the pad
    // change, the cleaning must remove both.
    for (const char* type : {"", "both"}) {
        SCOPED_TRACE(type);
        set(&PetRecord::has_mess, true);
        set("mess_type", type);
        set("mess_source", *type ? "walk" : "");
        set(&PetRecord::mess_started_unix, now());
        set(&PetRecord::hygiene, 30);
        set(&PetRecord::bond, 7);
        set(&PetRecord::mood, 40);
        // The bonus is read before the start because cleaning must not count as care: hygiene
        // rises by 20, from 30 to 50, and bond, bonus and events stay as they were.
        const int64_t bonus = pet().care_bonus;
        ASSERT_TRUE(g.start_room_clean());
        EXPECT_FALSE(g.start_room_clean());
        advance(180);
        clear_events();
        run_checks();
        EXPECT_FALSE(g.is_cleaning_room());
        EXPECT_FALSE(pet().has_mess);
        EXPECT_EQ(pet().mess_type, MessKind::none);
        EXPECT_EQ(pet().mess_started_unix, 0);
        EXPECT_DOUBLE_EQ(pet().hygiene, 50);
        EXPECT_DOUBLE_EQ(pet().bond, 7) << "no bond bump";
        EXPECT_EQ(pet().care_bonus, bonus);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(CareTimers, TimeOutEndsAfterFiveMinutesWithNothingElse) {
    set(&PetRecord::punish_started_unix, now());
    advance(299);
    run_checks();
    EXPECT_TRUE(g.is_punished());
    EXPECT_EQ(g.punish_seconds_remaining(), 1);
    advance(1);
    // The record is copied after the clock has moved and only the start time is cleared in the
    // copy. Comparing whole records then catches any other field that the end of the time-out
    // touches.
    PetRecord before = pet();
    before.punish_started_unix = 0;
    clear_events();
    run_checks();
    EXPECT_FALSE(g.is_punished());
    before.last_seen_unix = pet().last_seen_unix;  // the save stamps it
    EXPECT_EQ(pet(), before);
    EXPECT_EQ(bars_changed, 1);
}

// Every activity, with its start field, duration and queries.
struct Activity {
    const char* name;
    // Member pointers let one test body set and read the timer of every activity. A start time of
    // 0 means that the activity is not running.
    int64_t PetRecord::*start;
    int64_t duration;
    // The two query pointers are null for the vet rows, so a test must check them before calling
    // through them.
    bool (GameData::*running)() const;
    int64_t (GameData::*remaining)() const;
    // False for the two vet rows: they count as active and skippable timers but do not make
    // _has_other_timed_action_running true.
    bool counts_as_other;
};
// The order of the rows is part of the test. The skip test expects skips to end the activities
// from top to bottom, so a new row must go where use_skip would reach it.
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
    EXPECT_FALSE(query("_has_other_timed_action_running"));
    // Each activity runs alone and is set back to 0 at the end of its round, so the general
    // queries answer for that one timer only.
    for (const Activity& a : ACTIVITIES) {
        SCOPED_TRACE(a.name);
        const bool own_queries = a.running != nullptr;
        if (own_queries) {
            EXPECT_FALSE((g.*a.running)());
            EXPECT_EQ((g.*a.remaining)(), 0);
        }
        set(a.start, now() - 40);
        // With 40 seconds gone a rest has 260 left and a pad change 140.
        if (own_queries) {
            EXPECT_TRUE((g.*a.running)());
            EXPECT_EQ((g.*a.remaining)(), a.duration - 40);
        }
        EXPECT_TRUE(g.has_active_timer());
        EXPECT_TRUE(g.has_skippable_timer());
        EXPECT_EQ(query("_has_other_timed_action_running"), a.counts_as_other);
        set(a.start, now() - a.duration - 1000);
        // The start now lies 1000 seconds further back than the duration. A plain subtraction
        // would give -1000, but the query must stop at 0.
        if (own_queries) {
            EXPECT_EQ((g.*a.remaining)(), 0) << "never below 0";
        }
        set(a.start, 0);
    }
}

TEST_F(CareTimers, SkipRefusals) {
    set(&PetRecord::available_skips, 0);
    // The rest runs but no skip is left. The refusal must change neither the timer nor the save
    // file.
    g.do_rest();
    forget_save();
    EXPECT_FALSE(g.use_skip());
    EXPECT_TRUE(g.is_resting());
    EXPECT_EQ(g.rest_seconds_remaining(), 300);
    EXPECT_FALSE(saved());

    set(&PetRecord::resting_started_unix, 0);
    set(&PetRecord::available_skips, 5);
    // Here skips are left but nothing is running, so none may be spent.
    EXPECT_FALSE(g.use_skip());
    EXPECT_EQ(pet().available_skips, 5);
    EXPECT_FALSE(saved());
}

TEST_F(CareTimers, SkipEndsOneRestAndTheNextTickFinishesIt) {
    set(&PetRecord::energy, 20);
    g.do_rest();
    advance(10);
    clear_events();
    forget_save();
    // The skip does not finish the rest. It moves the start back by the whole duration, so that 0
    // seconds remain and the usual completion check does the rest with all its effects.
    ASSERT_TRUE(g.use_skip());
    EXPECT_EQ(pet().available_skips, 4);
    EXPECT_EQ(g.rest_seconds_remaining(), 0);
    EXPECT_TRUE(g.is_resting()) << "the finish waits for the next check";
    EXPECT_TRUE(saved());
    EXPECT_EQ(bars_changed, 0) << "the skip itself fires nothing";
    run_checks();
    EXPECT_FALSE(g.is_resting());
    EXPECT_DOUBLE_EQ(pet().energy, 100);
}

TEST_F(CareTimers, SkipsEndActivitiesOneAtATimeInTheFixedOrder) {
    set(&PetRecord::available_skips, 10);
    // All seven timers start 5 seconds ago, so only the fixed order can decide which one a skip
    // takes.
    for (const Activity& a : ACTIVITIES) set(a.start, now() - 5);
    for (std::size_t i = 0; i < std::size(ACTIVITIES); ++i) {
        SCOPED_TRACE(ACTIVITIES[i].name);
        ASSERT_TRUE(g.use_skip());
        // An ended activity looks as if it had started exactly one duration ago, for example 300
        // seconds for the rest, and its start time is not cleared.
        EXPECT_EQ(pet().*ACTIVITIES[i].start, now() - ACTIVITIES[i].duration);
        for (std::size_t j = i + 1; j < std::size(ACTIVITIES); ++j) {
            EXPECT_EQ(pet().*ACTIVITIES[j].start, now() - 5) << ACTIVITIES[j].name << " is left running";
        }
        EXPECT_EQ(pet().available_skips, 10 - static_cast<int64_t>(i) - 1);
    }
    // Everything still waits for its completion check, but nothing is left
    // to end: the skip button is not offered, and no skip is spent on a timer
    // whose time is already up.
    EXPECT_TRUE(g.has_active_timer());
    // An activity counts as active while its start time is set, but as skippable only while time
    // remains. After seven skips the two queries therefore differ, and 10 - 7 = 3 skips are left.
    EXPECT_FALSE(g.has_skippable_timer());
    EXPECT_FALSE(g.use_skip());
    EXPECT_EQ(pet().available_skips, 3);
}

TEST_F(CareTimers, OneSkipWithRestAndPadChangeEndsOnlyTheRest) {
    g.do_rest();
    g.change_pad();
    ASSERT_TRUE(g.use_skip());
    // The rest comes before the pad change in the skip order. The clock has not moved, so the pad
    // change still shows its full 180 seconds.
    run_checks();
    EXPECT_FALSE(g.is_resting());
    EXPECT_TRUE(g.is_changing_pad());
    EXPECT_EQ(g.pad_change_seconds_remaining(), 180);
}

TEST_F(CareTimers, DebugFinishRestAndWalk) {
    set(&PetRecord::energy, 10);
    g.do_rest();
    g.start_walk();
    g.change_pad();
    clear_events();
    // The order of the two finishes shows in the energy. Were the walk ended first, the rest would
    // then fill the bar to 100 instead of leaving 88.
    g.debug_finish_rest_and_walk();
    EXPECT_FALSE(g.is_resting());
    EXPECT_FALSE(g.is_walking());
    EXPECT_TRUE(g.is_changing_pad());
    EXPECT_DOUBLE_EQ(pet().energy, 88) << "rest to 100, then the walk's -12";
    EXPECT_EQ(events, (std::vector<Event>{{"walk_finished", false}}));
}

TEST_F(CareTimers, DebugFinishAllTimersEndsEverythingAndBringsTheToiletForward) {
    set(&PetRecord::energy, 10);
    g.do_rest();
    g.start_walk();
    set(&PetRecord::punish_started_unix, now());
    set(&PetRecord::has_mess, true);
    set(&PetRecord::mess_type, MessKind::none);
    // A mess has to be in place before this call, because room cleaning refuses to start without
    // one.
    g.start_room_clean();
    g.change_pad();
    // Feeding must come after the start of the walk, since starting a walk drops a pending toilet
    // timer.
    g.feed();  // a toilet timer due in 600 s
    ASSERT_EQ(pet().toilet_timer_started_unix, now() + 600);
    // After 20 seconds the timer still has 580 to go, so a due time equal to now below proves that
    // it was brought forward.
    advance(20);
    rng.queue(0.9);  // the pad roll: a hit
    clear_events();
    g.debug_finish_all_timers();
    EXPECT_FALSE(g.has_active_timer());
    EXPECT_FALSE(pet().has_mess);
    EXPECT_TRUE(pet().needs_toilet);
    EXPECT_TRUE(pet().pad_hit_pending);
    EXPECT_EQ(pet().toilet_timer_started_unix, now());
    // The walk finishes before the pad change. Both report false, because no need had been raised
    // when they started.
    EXPECT_EQ(events, (std::vector<Event>{{"walk_finished", false}, {"pad_change_finished", false}}));
    EXPECT_TRUE(saved());
}

TEST_F(CareTimers, DebugFinishAllTimersFlagsAPassedRoutineVisit) {
    struct Case {
        int64_t due_offset;
        bool already_flagged;
        bool flagged_after;
    };
    // A visit due now or earlier is flagged, while one 5 seconds ahead is left alone: unlike the
    // toilet timer, its due time is not brought forward. A flag already set stays set.
    const Case cases[] = {{-1, false, true}, {0, false, true}, {5, false, false}, {-1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due_offset);
        set(&PetRecord::next_vaccination_due_unix, now() + c.due_offset);
        set(&PetRecord::needs_vaccination, c.already_flagged);
        g.debug_finish_all_timers();
        EXPECT_EQ(pet().needs_vaccination, c.flagged_after);
    }
    set(&PetRecord::next_vaccination_due_unix, 0);
    set(&PetRecord::needs_vaccination, false);
    g.debug_finish_all_timers();
    EXPECT_FALSE(pet().needs_vaccination) << "a due time of 0 never falls due";
}

TEST_F(CareTimers, DebugTimeOutEndHasNoOtherEffect) {
    set(&PetRecord::punish_started_unix, now());
    PetRecord before = pet();
    before.punish_started_unix = 0;
    // Nothing else is running or due, so apart from the save time the only difference allowed is
    // the cleared start.
    g.debug_finish_all_timers();
    before.last_seen_unix = pet().last_seen_unix;  // the save stamps it
    EXPECT_EQ(pet(), before);
}

}  // namespace
}  // namespace velmora::sim_test
