// House-training: the toilet timer that every feeding starts, the pad and
// walk phases with their rolls, accidents and mischief messes, cleaning and
// scolding, and the two discipline scores.
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "services/game_data.h"

namespace velmora {

namespace {

// A puppy counts as young before this game day: tighter toilet grace, more
// mischief, and an unlimited number of toilet timers a day.
constexpr int64_t YOUNG_UNTIL_GAME_DAY = 14;
constexpr int64_t TOILET_TRIGGERS_YOUNG = 999;
constexpr int64_t TOILET_TRIGGERS_GROWN = 2;

// The pad phase lasts at least until this game day (and until vaccinated).
constexpr int64_t PAD_PHASE_MIN_DAYS = 3;

constexpr double PAD_MISS_BASE_CHANCE = 0.4;
constexpr double PAD_MISS_MIN_CHANCE = 0.05;
// The pad miss chance reaches its floor at this game day.
constexpr double PAD_MISS_AGE_DAYS = 3.0;

constexpr int64_t TOILET_GRACE_BASE_SEC = 900;
constexpr double DEFAULT_MISCHIEF_GRACE_MULT = 1.0;
const std::map<std::string_view, double> YOUNG_MISCHIEF_GRACE_MULT{{"beagle", 0.5}};

constexpr int64_t WALK_INCIDENT_WINDOW_BASE_AGE_MONTHS = 4;
constexpr int64_t WALK_INCIDENT_WINDOW_MIN_SEC = 20 * 60;
constexpr int64_t WALK_INCIDENT_WINDOW_MAX_SEC = 120 * 60;
constexpr double WALK_INCIDENT_CHANCE_FIRST = 1.0;
constexpr double WALK_INCIDENT_CHANCE_MIN = 0.05;

constexpr double NEGLECT_MESS_CHANCE_PER_HOUR = 0.15;
const std::map<std::string_view, double> YOUNG_MISCHIEF_CHANCE_MULT{{"beagle", 1.8}};
// Full discipline cuts the mischief chance to this share.
constexpr double MISCHIEF_DISCIPLINE_FLOOR = 0.3;
constexpr int64_t NEGLECT_PT_SCOLDING = 1;

constexpr double ACCIDENT_MOOD_COST = 8.0;
constexpr double PUNISH_MOOD_COST = 6.0;
constexpr double PUNISH_BOND_COST = 1.0;
constexpr double CLEAN_UP_BOND = 1.5;

// Where accident props may lie, as fractions of the room area (y downward).
constexpr double MESS_X_MIN = 0.08, MESS_X_MAX = 0.92;
constexpr double MESS_Y_MIN = 0.55, MESS_Y_MAX = 0.92;

// a + (b - a) * t, written so that t = 0 and t = 1 give a and b exactly
// (a roll against a floor chance must meet the floor itself).
double lerp(double a, double b, double t) { return (1.0 - t) * a + t * b; }

double breed_factor(const std::map<std::string_view, double>& table, const std::string& breed, double otherwise) {
    const auto it = table.find(breed);
    return it == table.end() ? otherwise : it->second;
}

}  // namespace

bool GameData::uses_pad() const { return game_day < PAD_PHASE_MIN_DAYS || !vaccinated; }

bool GameData::_is_young() const { return game_day < YOUNG_UNTIL_GAME_DAY; }

int64_t GameData::_toilet_triggers_allowed_today() const {
    return _is_young() ? TOILET_TRIGGERS_YOUNG : TOILET_TRIGGERS_GROWN;
}

void GameData::_maybe_start_toilet_timer() {
    if (toilet_timer_started_unix > 0 || toilet_triggers_today >= _toilet_triggers_allowed_today()) return;
    // Both bounds are 600 s, and a range with equal bounds spends no draw:
    // a value queued for the coming toilet roll stays for that roll.
    const int64_t window = random().range(TOILET_WINDOW_MIN_SEC, TOILET_WINDOW_MAX_SEC);
    toilet_timer_started_unix = _now() + window;
    ++toilet_triggers_today;
    _walk_incident_rolled = false;
}

double GameData::_pad_miss_chance() const {
    const double age = std::clamp(static_cast<double>(game_day) / PAD_MISS_AGE_DAYS, 0.0, 1.0);
    const double by_age = lerp(PAD_MISS_BASE_CHANCE, PAD_MISS_MIN_CHANCE, age);
    return lerp(by_age, PAD_MISS_MIN_CHANCE, discipline_score);
}

int64_t GameData::_effective_toilet_grace_sec() const {
    const double base = _is_young() ? breed_factor(YOUNG_MISCHIEF_GRACE_MULT, breed, DEFAULT_MISCHIEF_GRACE_MULT)
                                    : DEFAULT_MISCHIEF_GRACE_MULT;
    const double factor = lerp(base, 1.0, discipline_score);
    return static_cast<int64_t>(static_cast<double>(TOILET_GRACE_BASE_SEC) * factor);
}

int64_t GameData::_walk_incident_window_sec() const {
    const int64_t months = _whole_age_months();
    const double window = static_cast<double>(WALK_INCIDENT_WINDOW_MIN_SEC) *
                          std::exp2(static_cast<double>(months - WALK_INCIDENT_WINDOW_BASE_AGE_MONTHS));
    return static_cast<int64_t>(std::clamp(window, static_cast<double>(WALK_INCIDENT_WINDOW_MIN_SEC),
                                           static_cast<double>(WALK_INCIDENT_WINDOW_MAX_SEC)));
}

double GameData::_walk_incident_chance() const {
    return lerp(WALK_INCIDENT_CHANCE_FIRST, WALK_INCIDENT_CHANCE_MIN, walk_discipline_score);
}

void GameData::_check_toilet_timer() {
    if (toilet_timer_started_unix <= 0) return;
    const int64_t now = _now();
    const int64_t due_at = toilet_timer_started_unix;
    if (!needs_toilet) {
        if (now < due_at) return;
        needs_toilet = true;
        if (uses_pad()) {
            if (random().uniform() < _pad_miss_chance()) {
                _toilet_accident();
            } else {
                pad_hit_pending = true;
            }
        }
        fire_bars_changed();
        save_game();
        return;
    }
    if (uses_pad()) {
        // After a pad visit the soiled pad must be changed within the grace.
        if (now >= due_at + _effective_toilet_grace_sec()) _toilet_accident();
        return;
    }
    if (_walk_incident_rolled || now < due_at + _walk_incident_window_sec()) return;
    // One roll per need: if the puppy holds on, it waits for a walk.
    _walk_incident_rolled = true;
    if (random().uniform() < _walk_incident_chance()) _toilet_accident();
    save_game();
}

void GameData::_toilet_accident() {
    needs_toilet = false;
    toilet_timer_started_unix = 0;
    ++toilet_accidents_lifetime;
    ++period_toilet_accidents;
    has_mess = true;
    mess_started_unix = _now();
    ++mess_display_index;
    mess_type = MessKind::both;
    mess_source = uses_pad() ? MessSource::pad : MessSource::walk;
    // Draw order: poop x, poop y, pee x, pee y.
    mess_poop_pos.x = random().range_f(MESS_X_MIN, MESS_X_MAX);
    mess_poop_pos.y = random().range_f(MESS_Y_MIN, MESS_Y_MAX);
    mess_pee_pos.x = random().range_f(MESS_X_MIN, MESS_X_MAX);
    mess_pee_pos.y = random().range_f(MESS_Y_MIN, MESS_Y_MAX);
    _change_bar(hygiene, -HYGIENE_ACCIDENT_COST);
    _change_bar(mood, -ACCIDENT_MOOD_COST);
    neglect_score += NEGLECT_PT_TOILET_ACCIDENT;
    fire_bars_changed();
    save_game();
}

double GameData::_neglect_mischief_chance() const {
    double chance = NEGLECT_MESS_CHANCE_PER_HOUR;
    if (_is_young()) chance *= breed_factor(YOUNG_MISCHIEF_CHANCE_MULT, breed, 1.0);
    return chance * lerp(1.0, MISCHIEF_DISCIPLINE_FLOOR, discipline_score);
}

void GameData::_maybe_neglect_mischief() {
    if (has_mess) return;
    const double bars[] = {hunger, energy, mood, hygiene, water, health};
    if (std::none_of(std::begin(bars), std::end(bars), [](double v) { return v <= 0.0; })) return;
    if (random().uniform() >= _neglect_mischief_chance()) return;
    ++period_toilet_accidents;
    neglect_score += NEGLECT_PT_TOILET_ACCIDENT;
    _lay_mischief_mess();
}

void GameData::_lay_mischief_mess() {
    has_mess = true;
    mess_started_unix = _now();
    mess_type = MessKind::none;
    mess_source = MessSource::none;
    ++mess_display_index;
    fire_bars_changed();
    save_game();
}

void GameData::_clear_mess() {
    has_mess = false;
    mess_type = MessKind::none;
    mess_source = MessSource::none;
    mess_started_unix = 0;
    _change_bar(hygiene, HYGIENE_ACCIDENT_COST);
}

void GameData::clean_up() {
    if (!has_mess) return;
    _clear_mess();
    _bump_bond(CLEAN_UP_BOND);
    fire_bars_changed();
    save_game();
}

bool GameData::mess_punish_still_available() const {
    return has_mess && mess_started_unix > 0 && _now() - mess_started_unix <= TIMELY_PUNISH_WINDOW_SEC;
}

void GameData::punish() {
    if (!has_mess) return;
    const int64_t now = _now();
    // Only a scolding soon after the mess teaches the puppy anything.
    if (mess_punish_still_available()) _raise_score(discipline_score, DISCIPLINE_STEP);
    _clear_mess();
    _change_bar(mood, -PUNISH_MOOD_COST);
    _change_bar(bond, -PUNISH_BOND_COST);
    punish_started_unix = now;
    last_interaction_unix = now;
    neglect_score += NEGLECT_PT_SCOLDING;
    fire_bars_changed();
    save_game();
}

void GameData::debug_force_mess() {
    if (has_mess) return;
    _lay_mischief_mess();
}

void GameData::debug_force_toilet_miss() {
    if (has_mess) return;
    _toilet_accident();
}

}  // namespace velmora
