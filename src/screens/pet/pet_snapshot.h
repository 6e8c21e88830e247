// One look at the pet, taken by the pet screen once per refresh and handed
// to every part of it: plain values, so no part needs the simulation. The
// frame keeps one snapshot and refills it, so its texts reuse their storage
// and a refresh allocates nothing once they have grown to size.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "services/pet_record.h"

namespace velmora {

class GameData;
class Loc;

// The seven needs bars, left to right.
enum class NeedBar { hunger, energy, mood, hygiene, health, bond, water };
constexpr std::size_t NEED_BAR_COUNT = 7;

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

    // One-shot flags the popup queue answers.
    bool ran_away = false;
    bool pad_hit_pending = false;
    bool walk_hit_pending = false;
    bool growth_popup_pending = false;
    bool skip_welcome_bonus_pending = false;
    bool monthly_report_pending = false;
    bool final_report_pending = false;

    // Any of the seven timed activities runs: the care buttons lock.
    bool busy() const {
        return resting || walking || punished || at_vet || at_vaccination_visit || changing_pad || cleaning_room;
    }
    bool is_toilet_mess() const { return has_mess && mess_type != MessKind::none; }
    // The vet row matters: a visit is needed or under way (illness or vaccination).
    bool vet_matters() const { return needs_vet || at_vet || needs_vaccination || at_vaccination_visit; }
};

// Refills `out` from the simulation.
void take_snapshot(const GameData& game, const Loc& loc, PetSnapshot& out);

}  // namespace velmora
