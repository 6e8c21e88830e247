// What must hold of the pet record whatever the player, the clock or the
// debug panel did to it: bars and scores in range, counters not negative,
// ids from their tables, a mess, its kind and its source agreeing, and after a tick
// nothing that has run out still running.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "services/game_data.h"
#include "services/pet_record.h"

namespace velmora::sim_test {

inline const std::set<std::string> COMMANDS = {"sit", "down", "place", "come", "heel", "stand", "paw", "no"};

// Everything that must hold of the record whatever happened, `after_tick`
// when a tick or catch-up has just run (so nothing due is left undone).
inline void check_invariants(const PetRecord& g, int64_t now, bool after_tick, const std::string& step) {
    SCOPED_TRACE(step);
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

    // Phases and flags (a pet given up keeps an empty age until the next adoption).
    EXPECT_TRUE(g.age != AgeBucket::none || !g.exists);
    EXPECT_GE(g.stage, 0);
    EXPECT_LE(g.stage, 3);
    EXPECT_GE(g.game_day, 1);
    EXPECT_TRUE(g.pending_welcome.empty() || g.pending_welcome == "short" || g.pending_welcome == "long");
    if (g.has_mess) {
        // A toilet accident knows where it happened; a mischief mess has no source.
        EXPECT_EQ(g.mess_type == MessKind::both, g.mess_source != MessSource::none);
        EXPECT_GT(g.mess_started_unix, 0);
    } else {
        EXPECT_EQ(g.mess_type, MessKind::none);
        EXPECT_EQ(g.mess_source, MessSource::none);
    }
    if (!g.is_sick) {
        EXPECT_EQ(g._sick_recovery_hours, 0);
    }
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

}  // namespace velmora::sim_test
