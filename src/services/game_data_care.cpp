// Care actions and timed activities: the instant actions (feed, play, water,
// bathe, pet), the timed ones (rest, walk, pad change, room cleaning, the
// time-out's end), their shared timer scheme, skips and the debug shortcuts.
#include <algorithm>
#include <array>

#include "services/game_data.h"

namespace velmora {

namespace {

// One timed activity of the shared scheme: running while its start time is
// above 0, finished once its duration has passed.
struct TimedActivity {
    int64_t PetRecord::*start;
    int64_t duration;
};

// The order here is the order of the completion checks and of the skip.
constexpr std::array<TimedActivity, 7> TIMED_ACTIVITIES{{
    {&PetRecord::resting_started_unix, GameData::REST_DURATION_SEC},
    {&PetRecord::walk_started_unix, GameData::WALK_DURATION_SEC},
    {&PetRecord::punish_started_unix, GameData::PUNISH_DURATION_SEC},
    {&PetRecord::vet_visit_started_unix, GameData::VET_VISIT_DURATION_SEC},
    {&PetRecord::vaccination_visit_started_unix, GameData::VACCINATION_VISIT_DURATION_SEC},
    {&PetRecord::pad_change_started_unix, GameData::PAD_CHANGE_DURATION_SEC},
    {&PetRecord::room_clean_started_unix, GameData::ROOM_CLEAN_DURATION_SEC},
}};

bool running(int64_t start) { return start > 0; }

int64_t remaining(int64_t start, int64_t duration, int64_t now) {
    if (!running(start)) return 0;
    return std::max<int64_t>(0, duration - (now - start));
}

bool due(int64_t start, int64_t duration, int64_t now) {
    return running(start) && now - start >= duration;
}

// Care bonus points are granted only while these three bars are all above it.
constexpr double CARE_BONUS_BAR_MIN = 50.0;

}  // namespace

void GameData::_change_bar(double& bar, double delta) { bar = std::clamp(bar + delta, 0.0, 100.0); }

void GameData::_bump_bond(double amount) {
    _change_bar(bond, amount);
    last_interaction_unix = _now();
}

void GameData::_grant_care_bonus() {
    if (care_bonus < CARE_BONUS_CAP && hunger > CARE_BONUS_BAR_MIN && energy > CARE_BONUS_BAR_MIN &&
        mood > CARE_BONUS_BAR_MIN) {
        ++care_bonus;
    }
}

// ---- instant actions ------------------------------------------------------

void GameData::feed() {
    _change_bar(hunger, 34.0);
    _change_bar(mood, 4.0);
    _bump_bond(1.0);
    _grant_care_bonus();
    _maybe_start_toilet_timer();
    fire_bars_changed();
    save_game();
}

void GameData::do_play() {
    _change_bar(mood, 30.0);
    _change_bar(energy, -10.0);
    _change_bar(hunger, -4.0);
    _bump_bond(2.5);
    ++lifetime_plays;
    _grant_care_bonus();
    fire_bars_changed();
    save_game();
}

void GameData::give_water() {
    _change_bar(water, WATER_GAIN);
    _bump_bond(1.5);
    _grant_care_bonus();
    fire_bars_changed();
    save_game();
}

void GameData::bathe() {
    _change_bar(hygiene, 60.0);
    _bump_bond(1.5);
    _grant_care_bonus();
    fire_bars_changed();
    save_game();
}

void GameData::pet_me() {
    _change_bar(mood, 5.0);
    _bump_bond(0.5);
    fire_bars_changed();
    save_game();
}

// ---- the timer scheme -------------------------------------------------------

bool GameData::is_resting() const { return running(resting_started_unix); }
bool GameData::is_walking() const { return running(walk_started_unix); }
bool GameData::is_punished() const { return running(punish_started_unix); }
bool GameData::is_changing_pad() const { return running(pad_change_started_unix); }
bool GameData::is_cleaning_room() const { return running(room_clean_started_unix); }

int64_t GameData::rest_seconds_remaining() const {
    return remaining(resting_started_unix, REST_DURATION_SEC, _now());
}
int64_t GameData::walk_seconds_remaining() const { return remaining(walk_started_unix, WALK_DURATION_SEC, _now()); }
int64_t GameData::punish_seconds_remaining() const {
    return remaining(punish_started_unix, PUNISH_DURATION_SEC, _now());
}
int64_t GameData::pad_change_seconds_remaining() const {
    return remaining(pad_change_started_unix, PAD_CHANGE_DURATION_SEC, _now());
}
int64_t GameData::room_clean_seconds_remaining() const {
    return remaining(room_clean_started_unix, ROOM_CLEAN_DURATION_SEC, _now());
}

bool GameData::has_active_timer() const {
    return std::any_of(TIMED_ACTIVITIES.begin(), TIMED_ACTIVITIES.end(),
                       [this](const TimedActivity& a) { return running(this->*a.start); });
}

bool GameData::has_skippable_timer() const { return has_active_timer(); }

bool GameData::_has_other_timed_action_running() const {
    return is_resting() || is_walking() || is_punished() || is_changing_pad() || is_cleaning_room();
}

bool GameData::use_skip() {
    if (available_skips <= 0) return false;
    const int64_t now = _now();
    for (const TimedActivity& a : TIMED_ACTIVITIES) {
        int64_t& start = this->*a.start;
        // An activity whose time is already up only waits for the next check;
        // a skip spent on it would end nothing.
        if (remaining(start, a.duration, now) <= 0) continue;
        // Moving the start back by the whole duration lets the next completion
        // check finish the activity with all its normal effects.
        start = now - a.duration;
        --available_skips;
        save_game();
        return true;
    }
    return false;
}

// ---- rest -----------------------------------------------------------------

bool GameData::do_rest() {
    if (is_resting()) return false;
    resting_started_unix = _now();
    _rest_start_energy = energy;
    fire_bars_changed();
    save_game();
    return true;
}

void GameData::_apply_rest_energy_regen() {
    if (!is_resting()) return;
    // Energy climbs in a straight line from where the rest began to 100 at
    // its end, overriding whatever else touched it meanwhile.
    const double f =
        std::clamp(static_cast<double>(_now() - resting_started_unix) / static_cast<double>(REST_DURATION_SEC), 0.0, 1.0);
    energy = std::clamp(_rest_start_energy + (100.0 - _rest_start_energy) * f, 0.0, 100.0);
}

void GameData::_check_rest_complete() {
    if (due(resting_started_unix, REST_DURATION_SEC, _now())) _finish_rest();
}

void GameData::_finish_rest() {
    resting_started_unix = 0;
    energy = 100.0;
    _change_bar(mood, 3.0);
    _bump_bond(1.0);
    _grant_care_bonus();
    fire_bars_changed();
    save_game();
}

// ---- walk -----------------------------------------------------------------

bool GameData::start_walk() {
    if (is_walking()) return false;
    walk_started_unix = _now();
    if (needs_toilet) walk_discipline_score = std::clamp(walk_discipline_score + WALK_DISCIPLINE_STEP, 0.0, 1.0);
    _walk_pending_resolved_toilet = needs_toilet;
    // The walk settles the toilet, including a timer that has not come due yet.
    needs_toilet = false;
    toilet_timer_started_unix = 0;
    fire_bars_changed();
    save_game();
    return true;
}

void GameData::_check_walk_complete() {
    if (due(walk_started_unix, WALK_DURATION_SEC, _now())) _finish_walk();
}

void GameData::_finish_walk() {
    walk_started_unix = 0;
    // The puppy comes home muddy.
    hygiene = hygiene < 50.0 ? 0.0 : std::clamp(hygiene / 2.0, 0.0, 100.0);
    _change_bar(mood, 20.0);
    _change_bar(energy, -12.0);
    _bump_bond(3.0);
    ++walks_today;
    ++lifetime_walks;
    last_walk_unix = _now();
    _grant_care_bonus();
    if (_walk_pending_resolved_toilet) walk_hit_pending = true;
    fire_bars_changed();
    save_game();
    fire_walk_finished(_walk_pending_resolved_toilet);
}

// ---- time-out -------------------------------------------------------------

void GameData::_check_punish_complete() {
    if (!due(punish_started_unix, PUNISH_DURATION_SEC, _now())) return;
    punish_started_unix = 0;
    fire_bars_changed();
    save_game();
}

// ---- pad change -------------------------------------------------------------

bool GameData::change_pad() {
    if (is_changing_pad()) return false;
    pad_change_started_unix = _now();
    _pad_change_pending_resolved_toilet = needs_toilet;
    needs_toilet = false;
    toilet_timer_started_unix = 0;
    fire_bars_changed();
    save_game();
    return true;
}

void GameData::_check_pad_change_complete() {
    if (due(pad_change_started_unix, PAD_CHANGE_DURATION_SEC, _now())) _finish_pad_change();
}

void GameData::_finish_pad_change() {
    pad_change_started_unix = 0;
    _change_bar(hygiene, PAD_CHANGE_HYGIENE_GAIN);
    _change_bar(mood, 8.0);
    _bump_bond(1.5);
    _grant_care_bonus();
    // A fresh pad takes a toilet mess with it, never a mischief mess.
    if (has_mess && mess_type == "both") _clear_mess();
    fire_bars_changed();
    save_game();
    fire_pad_change_finished(_pad_change_pending_resolved_toilet);
}

// ---- room cleaning ----------------------------------------------------------

bool GameData::start_room_clean() {
    if (is_cleaning_room() || !has_mess) return false;
    room_clean_started_unix = _now();
    fire_bars_changed();
    save_game();
    return true;
}

void GameData::_check_room_clean_complete() {
    if (due(room_clean_started_unix, ROOM_CLEAN_DURATION_SEC, _now())) _finish_room_clean();
}

void GameData::_finish_room_clean() {
    room_clean_started_unix = 0;
    _clear_mess();
    fire_bars_changed();
    save_game();
}

// ---- debug shortcuts ------------------------------------------------------

void GameData::debug_finish_rest_and_walk() {
    if (is_resting()) _finish_rest();
    if (is_walking()) _finish_walk();
}

void GameData::debug_finish_all_timers() {
    debug_finish_rest_and_walk();
    punish_started_unix = 0;
    if (running(vet_visit_started_unix)) _finish_vet_visit();
    if (is_changing_pad()) _finish_pad_change();
    if (is_cleaning_room()) _finish_room_clean();
    const int64_t now = _now();
    if (running(vaccination_visit_started_unix)) {
        _finish_vaccination_visit();
    } else if (next_vaccination_due_unix > 0 && !needs_vaccination && now >= next_vaccination_due_unix) {
        needs_vaccination = true;
        fire_bars_changed();
    }
    if (toilet_timer_started_unix > now) toilet_timer_started_unix = now;
    _check_toilet_timer();
    fire_bars_changed();
    save_game();
}

}  // namespace velmora
