// The whole state of the one pet: every field, initialised to the value a
// save that lacks its key loads (adoption sets its own starting values). The
// save file stores each field under its name without the leading underscore
// (the stored name as "pet_name"); a few in-memory fields are not stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/pet_kinds.h"

namespace velmora {

struct Point2 {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point2&) const = default;
};

// The seven timed activities, in the order of the completion checks and of
// the skip; each runs while its start time in the record is set.
enum class ActivityId { rest, walk, time_out, vet_visit, routine_visit, pad_change, room_clean };
constexpr std::size_t ACTIVITY_COUNT = 7;

struct PetRecord {
    // Identity and lifecycle.
    bool exists = false;
    std::string breed;
    std::string _pet_name_raw;
    AgeBucket age = AgeBucket::teen;
    int64_t stage = 0;
    int64_t game_day = 1;
    int64_t created_unix = 0;
    bool pet_ran_away = false;
    std::string pending_welcome;  // not stored: "", "short" or "long"

    // Clock anchors.
    int64_t last_seen_unix = 0;
    int64_t _last_continuous_tick_unix = 0;  // not stored
    int64_t last_15min_unix = 0;
    int64_t last_hour_unix = 0;
    int64_t last_day_unix = 0;
    int64_t last_wake_energy_reset_unix = 0;
    int64_t last_interaction_unix = 0;

    // Needs bars, 0..100, higher is better.
    double hunger = 100.0;
    double energy = 100.0;
    double mood = 100.0;
    double hygiene = 100.0;
    double health = 100.0;
    double bond = 0.0;
    double water = 100.0;

    // Training and activity.
    int64_t treats = 0;
    std::vector<std::string> commands_done;
    int64_t care_bonus = 0;
    int64_t lifetime_plays = 0;
    int64_t lifetime_walks = 0;

    // Timer skips.
    int64_t available_skips = 0;
    int64_t skip_last_awarded_month = 0;
    bool skip_welcome_bonus_given = false;
    bool skip_welcome_bonus_pending = false;

    // Toilet, mess and discipline.
    bool needs_toilet = false;
    int64_t toilet_timer_started_unix = 0;
    int64_t toilet_accidents_lifetime = 0;
    int64_t toilet_triggers_today = 0;
    int64_t walks_today = 0;
    int64_t last_walk_unix = 0;
    bool has_mess = false;
    int64_t mess_started_unix = 0;
    MessKind mess_type = MessKind::none;
    MessSource mess_source = MessSource::none;
    bool _walk_incident_rolled = false;
    Point2 mess_poop_pos;
    Point2 mess_pee_pos;
    bool pad_hit_pending = false;
    bool walk_hit_pending = false;
    int64_t mess_display_index = 0;
    double discipline_score = 0.0;
    double walk_discipline_score = 0.0;

    // Timed activities; a start time of 0 means not running.
    int64_t resting_started_unix = 0;
    double _rest_start_energy = 0.0;
    int64_t walk_started_unix = 0;
    bool _walk_pending_resolved_toilet = false;
    int64_t pad_change_started_unix = 0;
    bool _pad_change_pending_resolved_toilet = false;  // not stored
    int64_t room_clean_started_unix = 0;
    int64_t punish_started_unix = 0;
    int64_t vet_visit_started_unix = 0;
    int64_t vaccination_visit_started_unix = 0;

    // Health.
    bool is_sick = false;
    int64_t sickness_started_unix = 0;
    int64_t _sick_recovery_hours = 0;
    int64_t next_vaccination_due_unix = 0;
    bool needs_vaccination = false;
    int64_t vaccinations_done = 0;
    bool vaccinated = true;
    int64_t neglect_score = 0;

    // Growth.
    int64_t growth_scale_steps = 0;
    bool growth_popup_pending = false;
    int64_t _growth_scale_pending_target = 0;

    // Reports.
    int64_t period_illness_count = 0;
    int64_t period_medicine_uses = 0;
    int64_t period_toilet_accidents = 0;
    int64_t period_vet_visits = 0;
    int64_t period_untreated_illness = 0;
    double _period_mood_sum = 0.0;
    int64_t _period_mood_samples = 0;
    int64_t last_report_month = 0;
    bool monthly_report_pending = false;
    nlohmann::json _pending_monthly_report = nlohmann::json::object();
    std::vector<nlohmann::json> monthly_reports_history;
    bool final_report_pending = false;
    FinalOutcome final_report_outcome = FinalOutcome::none;

    Personality personality = Personality::none;

    bool operator==(const PetRecord&) const = default;
};

}  // namespace velmora
