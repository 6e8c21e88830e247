// One look at the pet, taken by the pet screen once per refresh and handed
// to every part of it: plain values, so no part needs the simulation. The
// frame keeps one snapshot and refills it, so its texts reuse their storage
// and a refresh allocates nothing once they have grown to size.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "services/pet_record.h"

namespace velmora {

class GameData;
class Loc;

// The seven needs bars, left to right.
enum class NeedBar { hunger, energy, mood, hygiene, health, bond, water };
constexpr std::size_t NEED_BAR_COUNT = 7;

// A command of the training programme, as its row on the command track shows it.
enum class CommandState : uint8_t { locked, open, learned };
// The commands, in the programme's order.
constexpr std::size_t COMMAND_COUNT = 8;

struct PetSnapshot {
    bool exists = false;

    // Header.
    std::string name;  // the breed's name when the player left it empty
    std::string name_lang;  // the language `name` is the breed's name in ("" for a given name)
    std::string breed;
    AgeBucket age = AgeBucket::none;
    Personality personality = Personality::none;
    int64_t stage = 0;
    double stage_progress = 0;
    // The figure's size: the growth steps committed so far and their scale.
    int64_t growth_steps = 0;
    double growth_scale = 1.0;
    int64_t history_count = 0;
    int64_t age_months = 0, age_weeks = 0, age_days = 0;
    int64_t game_day = 1;
    int64_t available_skips = 0;

    std::array<double, NEED_BAR_COUNT> bars{};
    double bar(NeedBar b) const { return bars[static_cast<std::size_t>(b)]; }

    // Activities and their seconds left.
    bool resting = false, walking = false, punished = false, changing_pad = false, cleaning_room = false;
    bool at_vet = false, at_vaccination_visit = false;
    int64_t rest_left = 0, walk_left = 0, punish_left = 0, pad_change_left = 0, room_clean_left = 0;
    int64_t vet_visit_left = 0, vaccination_visit_left = 0;
    bool night = false;
    int64_t night_left = 0;  // seconds until the puppy wakes at 08:00

    // Health.
    bool sick = false;
    bool needs_vet = false;
    bool needs_vaccination = false;
    bool routine_visit_includes_vaccine = false;
    bool distressed = false;

    // House-training.
    bool uses_pad = false;
    bool needs_toilet = false;
    bool has_mess = false;
    MessKind mess_type = MessKind::none;  // none for a mischief mess, both for a toilet mess
    MessSource mess_source = MessSource::none;
    int64_t mess_started_unix = 0;
    int64_t mess_display_index = 0;
    Point2 mess_poop_pos, mess_pee_pos;
    bool mess_punish_available = false;

    bool reinforcement_available = false;
    // Training: each command's state, in the programme's order, and why the
    // pet may not train now ("" when it may).
    std::array<CommandState, COMMAND_COUNT> commands{};
    std::string train_block;

    // The bubble: the critical needs in the order it cycles through them,
    // and what the puppy thinks when none is critical.
    std::vector<std::string> needs;
    std::string thought = "happy";

    // A timed activity runs that a skip can end.
    bool skippable = false;

    // One-shot flags the popup queue answers.
    bool ran_away = false;
    bool pad_hit_pending = false;
    bool walk_hit_pending = false;
    bool growth_popup_pending = false;
    bool skip_welcome_bonus_pending = false;
    bool monthly_report_pending = false;
    bool final_report_pending = false;
    FinalOutcome final_outcome = FinalOutcome::none;  // the verdict the final report shows

    // Whether a timed activity runs, by its flag above (ACTIVITY_FLAGS).
    bool is_running(ActivityId a) const;
    // Any of the seven timed activities runs: the care buttons lock.
    bool busy() const { return busy_besides({}); }
    // Any of them runs but those named.
    bool busy_besides(std::initializer_list<ActivityId> allowed) const;
    bool is_toilet_mess() const { return has_mess && mess_type != MessKind::none; }
    // The vet row matters: a visit is needed or under way (illness or vaccination).
    bool vet_matters() const { return needs_vet || at_vet || needs_vaccination || at_vaccination_visit; }
};

// The snapshot's flag of each timed activity, in the activities' order.
struct ActivityFlag {
    ActivityId id;
    bool PetSnapshot::*running;
};
inline constexpr std::array<ActivityFlag, ACTIVITY_COUNT> ACTIVITY_FLAGS{{
    {ActivityId::rest, &PetSnapshot::resting},
    {ActivityId::walk, &PetSnapshot::walking},
    {ActivityId::time_out, &PetSnapshot::punished},
    {ActivityId::vet_visit, &PetSnapshot::at_vet},
    {ActivityId::routine_visit, &PetSnapshot::at_vaccination_visit},
    {ActivityId::pad_change, &PetSnapshot::changing_pad},
    {ActivityId::room_clean, &PetSnapshot::cleaning_room},
}};
// A row is found by its activity's number.
static_assert([] {
    for (std::size_t i = 0; i < ACTIVITY_FLAGS.size(); ++i) {
        if (static_cast<std::size_t>(ACTIVITY_FLAGS[i].id) != i) return false;
    }
    return true;
}());

inline bool PetSnapshot::is_running(ActivityId a) const {
    return this->*ACTIVITY_FLAGS[static_cast<std::size_t>(a)].running;
}

inline bool PetSnapshot::busy_besides(std::initializer_list<ActivityId> allowed) const {
    for (const ActivityFlag& f : ACTIVITY_FLAGS) {
        if (this->*f.running && std::find(allowed.begin(), allowed.end(), f.id) == allowed.end()) return true;
    }
    return false;
}

// Refills `out` from the simulation.
void take_snapshot(const GameData& game, const Loc& loc, PetSnapshot& out);

}  // namespace velmora
