// Health: the illness risk and the hourly illness step, falling ill and
// getting well (untreated, by medicine or at the vet), the routine vet visits
// with their vaccine schedule, the weight text and the daily neglect tally.
#include <algorithm>
#include <array>
#include <utility>

#include "services/game_data.h"

namespace velmora {

namespace {

// Expected weight of a beagle puppy by whole age in months (en dash).
constexpr std::array<std::pair<int64_t, std::string_view>, 6> BEAGLE_WEIGHT_KG_BY_MONTH{{
    {2, "1.4\u20132.3"},
    {3, "3\u20135"},
    {4, "4.5\u20137"},
    {6, "6.5\u201310.5"},
    {9, "9\u201313"},
    {12, "10\u201313.5"},
}};

}  // namespace

// ---- illness -----------------------------------------------------------

double GameData::_illness_risk() const {
    double risk = SICK_BASE_RISK_PER_HOUR;
    // A dirty, hungry or thirsty puppy is more likely to fall ill: each bar
    // under the threshold adds up to SICK_RISK_FACTOR_MAX, at 0.
    for (double bar : {hygiene, hunger, water}) {
        if (bar < SICK_RISK_FACTOR_THRESHOLD) {
            risk += (SICK_RISK_FACTOR_THRESHOLD - bar) / SICK_RISK_FACTOR_THRESHOLD * SICK_RISK_FACTOR_MAX;
        }
    }
    if (needs_toilet) risk += SICK_RISK_TOILET_PENDING;
    return std::clamp(risk, 0.0, SICK_RISK_MAX);
}

void GameData::_hourly_illness_step() {
    if (is_sick) {
        _change_bar(health, -(SICK_HEALTH_DRAIN_PER_HOUR));
        const bool cared_for = hygiene >= SICK_RECOVERY_CARE_THRESHOLD && hunger >= SICK_RECOVERY_CARE_THRESHOLD &&
                               water >= SICK_RECOVERY_CARE_THRESHOLD;
        if (!cared_for) {
            _sick_recovery_hours = 0;
            return;
        }
        ++_sick_recovery_hours;
        if (_sick_recovery_hours >= SICK_RECOVERY_HOURS_NEEDED) _recover_from_illness();
        return;
    }
    if (random().uniform() < _illness_risk()) _get_sick();
}

void GameData::_get_sick() {
    is_sick = true;
    sickness_started_unix = _now();
    _sick_recovery_hours = 0;
    ++period_illness_count;
    _apply_care(Care::falling_ill);
    fire_bars_changed();
    save_game();
}

void GameData::_get_well() {
    is_sick = false;
    _sick_recovery_hours = 0;
}

void GameData::_recover_from_illness() {
    _get_well();
    ++period_untreated_illness;
    _apply_care(Care::self_recovery);
    fire_bars_changed();
    save_game();
}

void GameData::_cure(Care care) {
    _get_well();
    ++period_medicine_uses;
    _apply_care(care);
}

void GameData::give_medicine() {
    if (!is_sick || needs_vet()) return;
    _cure(Care::medicine);
    fire_bars_changed();
    save_game();
}

bool GameData::needs_vet() const { return is_sick && !at_vet() && health <= 0.0; }

// ---- the illness vet visit ---------------------------------------------

bool GameData::at_vet() const { return _running(Activity::vet_visit); }

int64_t GameData::vet_visit_seconds_remaining() const { return _seconds_remaining(Activity::vet_visit); }

void GameData::go_to_vet() {
    if (!needs_vet() || _has_other_timed_action_running() || !_start(Activity::vet_visit)) return;
    fire_bars_changed();
    save_game();
}

void GameData::_finish_vet_visit() {
    vet_visit_started_unix = 0;
    _cure(Care::vet_cure);
    fire_bars_changed();
    save_game();
}

// ---- routine vet visits ------------------------------------------------

bool GameData::is_at_vaccination_visit() const { return _running(Activity::routine_visit); }

int64_t GameData::vaccination_visit_seconds_remaining() const {
    return _seconds_remaining(Activity::routine_visit);
}

bool GameData::routine_visit_includes_vaccine() const {
    // Judged on the calendar age itself. The displayed whole months roll a
    // fifth week over into the next month, which would make the puppy "3
    // months" 238619.6 s after adoption, a breath before the fourth dose falls
    // due at 238620 s, and no puppy could ever get its four doses.
    return _age_in_months() < static_cast<double>(ROUTINE_VET_AGE_MONTHS_THRESHOLD);
}

bool GameData::go_to_vaccination() {
    if (!needs_vaccination || _has_other_timed_action_running() || !_start(Activity::routine_visit)) return false;
    fire_bars_changed();
    save_game();
    return true;
}

void GameData::_finish_vaccination_visit() {
    vaccination_visit_started_unix = 0;
    needs_vaccination = false;
    // Whether this visit gives a dose is judged at its end, by the age then.
    const bool with_vaccine = routine_visit_includes_vaccine();
    const bool was_vaccinated = vaccinated;
    _apply_care(Care::vaccination_visit);
    if (with_vaccine) {
        ++vaccinations_done;
    } else {
        vaccinated = true;
        ++period_vet_visits;
    }
    // The schedule steps from the previous due time, not from the visit, so
    // a late visit does not push the later ones back.
    next_vaccination_due_unix += with_vaccine ? ROUTINE_VET_INTERVAL_YOUNG_SEC : ROUTINE_VET_INTERVAL_ADULT_SEC;
    fire_bars_changed();
    save_game();
    fire_vaccination_visit_finished(with_vaccine ? "vaccine" : (was_vaccinated ? "checkup" : "final"));
}

std::string GameData::vet_visit_weight_range_text() const {
    const int64_t months = _whole_age_months();
    std::string_view text = BEAGLE_WEIGHT_KG_BY_MONTH.front().second;
    for (const auto& [month, range] : BEAGLE_WEIGHT_KG_BY_MONTH) {
        if (month <= months) text = range;
    }
    return std::string(text);
}

// ---- neglect -----------------------------------------------------------

void GameData::_tally_daily_neglect() {
    // Judges the game day that is ending: the daily step resets walks_today
    // only after this.
    if (!uses_pad() && walks_today < REQUIRED_WALKS_PER_DAY) {
        neglect_score += (REQUIRED_WALKS_PER_DAY - walks_today) * NEGLECT_PT_MISSED_WALK;
    }
    if (hunger < CRITICAL) neglect_score += NEGLECT_PT_HUNGER_CRITICAL;
    if (water < CRITICAL) neglect_score += NEGLECT_PT_NO_WATER;
    if (is_sick) neglect_score += NEGLECT_PT_UNTREATED_ILLNESS;
    if (needs_vaccination) neglect_score += NEGLECT_PT_MISSED_VACCINATION;
}

// ---- debug -------------------------------------------------------------

void GameData::debug_force_sick() {
    if (!is_sick) _get_sick();
}

void GameData::debug_force_vaccination_due() {
    if (needs_vaccination) return;
    needs_vaccination = true;
    fire_bars_changed();
    save_game();
}

}  // namespace velmora
