// Care actions and timed activities: the instant actions (feed, play, water,
// bathe, pet), the timed ones (rest, walk, pad change, room cleaning, the
// time-out's end), their shared timer scheme, skips and the debug shortcuts.
#include <algorithm>
#include <array>

#include "services/game_data.h"

namespace velmora {

namespace {

// Care bonus points are granted only while these three bars are all above it.
constexpr double CARE_BONUS_BAR_MIN = 50.0;

}  // namespace

const GameData::CareEffect& GameData::_care_effect(Care care) {
    // In the order of `Care`.
    static constexpr std::array<CareEffect, 13> CARE_EFFECTS{{
        // feed: a full bowl, and a puppy a little happier for it
        {.hunger = 34.0, .mood = 4.0, .bond = 1.0},
        // play: the best mood lift there is, paid for in energy and appetite
        {.hunger = -4.0, .energy = -10.0, .mood = 30.0, .bond = 2.5},
        // water: a fresh bowl
        {.water = WATER_GAIN, .bond = 1.5},
        // bath: clean again
        {.hygiene = 60.0, .bond = 1.5},
        // petting: a small comfort, and a small bond
        {.mood = 5.0, .bond = 0.5},
        // a rest that ran its course (its energy is set whole by the rest itself)
        {.mood = 3.0, .bond = 1.0},
        // a walk that ran its course: happy and tired (the mud is the walk's own rule)
        {.energy = -12.0, .mood = 20.0, .bond = 3.0},
        // a pad change that ran its course: a cleaner corner and a calmer puppy
        {.mood = 8.0, .hygiene = PAD_CHANGE_HYGIENE_GAIN, .bond = 1.5},
        // medicine: well again, some health back
        {.mood = 5.0, .health = MEDICINE_HEALTH_GAIN, .bond = 2.5},
        // the vet's cure: well again, much health back
        {.mood = 10.0, .health = VET_HEALTH_GAIN, .bond = 2.5},
        // a routine vet visit: the owner went along
        {.bond = 2.5},
        // falling ill spoils the mood
        {.mood = -15.0},
        // getting better alone gives a little health back, and no bond
        {.health = 10.0},
    }};
    return CARE_EFFECTS[static_cast<std::size_t>(care)];
}

void GameData::_apply_care(Care care) {
    const CareEffect& e = _care_effect(care);
    // A bar the care leaves alone is not touched at all.
    const auto move = [](double& bar, double delta) {
        if (delta != 0.0) _change_bar(bar, delta);
    };
    move(hunger, e.hunger);
    move(energy, e.energy);
    move(mood, e.mood);
    move(water, e.water);
    move(hygiene, e.hygiene);
    move(health, e.health);
    if (e.bond != 0.0) _bump_bond(e.bond);
}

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
    _apply_care(Care::feed);
    _grant_care_bonus();
    _maybe_start_toilet_timer();
    fire_bars_changed();
    save_game();
}

void GameData::do_play() {
    _apply_care(Care::play);
    ++lifetime_plays;
    _grant_care_bonus();
    fire_bars_changed();
    save_game();
}

void GameData::give_water() {
    _apply_care(Care::water);
    _grant_care_bonus();
    fire_bars_changed();
    save_game();
}

void GameData::bathe() {
    _apply_care(Care::bath);
    _grant_care_bonus();
    fire_bars_changed();
    save_game();
}

void GameData::pet_me() {
    _apply_care(Care::petting);
    fire_bars_changed();
    save_game();
}

// ---- the timed activities ---------------------------------------------------

const std::array<GameData::TimedActivity, ACTIVITY_COUNT>& GameData::_timed_activities() {
    // The order here is the order of the completion checks and of the skip.
    static constexpr std::array<TimedActivity, ACTIVITY_COUNT> TABLE{{
        {Activity::rest, &PetRecord::resting_started_unix, REST_DURATION_SEC, &GameData::_finish_rest, true,
         DebugEnd::finish},
        {Activity::walk, &PetRecord::walk_started_unix, WALK_DURATION_SEC, &GameData::_finish_walk, true,
         DebugEnd::finish},
        {Activity::time_out, &PetRecord::punish_started_unix, PUNISH_DURATION_SEC, &GameData::_finish_punish, true,
         DebugEnd::clear},
        {Activity::vet_visit, &PetRecord::vet_visit_started_unix, VET_VISIT_DURATION_SEC, &GameData::_finish_vet_visit,
         false, DebugEnd::finish},
        {Activity::routine_visit, &PetRecord::vaccination_visit_started_unix, VACCINATION_VISIT_DURATION_SEC,
         &GameData::_finish_vaccination_visit, false, DebugEnd::after_others},
        {Activity::pad_change, &PetRecord::pad_change_started_unix, PAD_CHANGE_DURATION_SEC,
         &GameData::_finish_pad_change, true, DebugEnd::finish},
        {Activity::room_clean, &PetRecord::room_clean_started_unix, ROOM_CLEAN_DURATION_SEC,
         &GameData::_finish_room_clean, true, DebugEnd::finish},
    }};
    // A row is found by its activity's number.
    static_assert([] {
        for (std::size_t i = 0; i < TABLE.size(); ++i) {
            if (static_cast<std::size_t>(TABLE[i].id) != i) return false;
        }
        return true;
    }());
    return TABLE;
}

bool GameData::_running(Activity a) const { return this->*_timed_activities()[static_cast<std::size_t>(a)].start > 0; }

bool GameData::_due(Activity a) const {
    const TimedActivity& row = _timed_activities()[static_cast<std::size_t>(a)];
    return _running(a) && _now() - this->*row.start >= row.duration;
}

bool GameData::_start(Activity a) {
    if (_running(a)) return false;
    this->*_timed_activities()[static_cast<std::size_t>(a)].start = _now();
    return true;
}

int64_t GameData::_seconds_remaining(Activity a) const {
    if (!_running(a)) return 0;
    const TimedActivity& row = _timed_activities()[static_cast<std::size_t>(a)];
    return std::max<int64_t>(0, row.duration - (_now() - this->*row.start));
}

bool GameData::is_resting() const { return _running(Activity::rest); }
bool GameData::is_walking() const { return _running(Activity::walk); }
bool GameData::is_punished() const { return _running(Activity::time_out); }
bool GameData::is_changing_pad() const { return _running(Activity::pad_change); }
bool GameData::is_cleaning_room() const { return _running(Activity::room_clean); }

int64_t GameData::rest_seconds_remaining() const { return _seconds_remaining(Activity::rest); }
int64_t GameData::walk_seconds_remaining() const { return _seconds_remaining(Activity::walk); }
int64_t GameData::punish_seconds_remaining() const { return _seconds_remaining(Activity::time_out); }
int64_t GameData::pad_change_seconds_remaining() const { return _seconds_remaining(Activity::pad_change); }
int64_t GameData::room_clean_seconds_remaining() const { return _seconds_remaining(Activity::room_clean); }

bool GameData::has_active_timer() const {
    const auto& table = _timed_activities();
    return std::any_of(table.begin(), table.end(), [this](const TimedActivity& a) { return _running(a.id); });
}

// Only an activity with time left can be skipped: one whose time is up just
// waits for the next completion check, and a skip spent on it would end
// nothing. This is what use_skip() ends, so a skip button shown on this
// answer always has something to do.
bool GameData::has_skippable_timer() const {
    const auto& table = _timed_activities();
    return std::any_of(table.begin(), table.end(),
                       [this](const TimedActivity& a) { return _seconds_remaining(a.id) > 0; });
}

bool GameData::_has_other_timed_action_running() const {
    const auto& table = _timed_activities();
    return std::any_of(table.begin(), table.end(),
                       [this](const TimedActivity& a) { return a.blocks_vet && _running(a.id); });
}

bool GameData::use_skip() {
    if (available_skips <= 0) return false;
    for (const TimedActivity& a : _timed_activities()) {
        if (_seconds_remaining(a.id) <= 0) continue;
        // Moving the start back by the whole duration lets the next completion
        // check finish the activity with all its normal effects.
        this->*a.start = _now() - a.duration;
        --available_skips;
        save_game();
        return true;
    }
    return false;
}

void GameData::_check_timed_activities() {
    for (const TimedActivity& a : _timed_activities()) {
        if (_due(a.id)) (this->*a.finish)();
    }
}

// ---- rest -----------------------------------------------------------------

bool GameData::do_rest() {
    if (!_start(Activity::rest)) return false;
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
    energy = _clamp_bar(_rest_start_energy + (100.0 - _rest_start_energy) * f);
}

void GameData::_finish_rest() {
    resting_started_unix = 0;
    energy = 100.0;
    _apply_care(Care::rest_done);
    _grant_care_bonus();
    fire_bars_changed();
    save_game();
}

// ---- walk -----------------------------------------------------------------

bool GameData::start_walk() {
    if (!_start(Activity::walk)) return false;
    if (needs_toilet) _raise_score(walk_discipline_score, WALK_DISCIPLINE_STEP);
    // The walk settles the toilet, including a timer that has not come due yet.
    _walk_pending_resolved_toilet = _settle_toilet_need();
    fire_bars_changed();
    save_game();
    return true;
}

void GameData::_finish_walk() {
    walk_started_unix = 0;
    // The puppy comes home muddy.
    hygiene = hygiene < 50.0 ? 0.0 : _clamp_bar(hygiene / 2.0);
    _apply_care(Care::walk_done);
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

void GameData::_finish_punish() {
    punish_started_unix = 0;
    fire_bars_changed();
    save_game();
}

bool GameData::_settle_toilet_need() {
    const bool needed = needs_toilet;
    needs_toilet = false;
    toilet_timer_started_unix = 0;
    return needed;
}

// ---- pad change -------------------------------------------------------------

bool GameData::change_pad() {
    if (!_start(Activity::pad_change)) return false;
    _pad_change_pending_resolved_toilet = _settle_toilet_need();
    fire_bars_changed();
    save_game();
    return true;
}

void GameData::_finish_pad_change() {
    pad_change_started_unix = 0;
    _apply_care(Care::pad_change_done);
    _grant_care_bonus();
    // A fresh pad takes a toilet mess with it, never a mischief mess.
    if (has_mess && mess_type == MessKind::both) _clear_mess();
    fire_bars_changed();
    save_game();
    fire_pad_change_finished(_pad_change_pending_resolved_toilet);
}

// ---- room cleaning ----------------------------------------------------------

bool GameData::start_room_clean() {
    if (!has_mess || !_start(Activity::room_clean)) return false;
    fire_bars_changed();
    save_game();
    return true;
}

void GameData::_finish_room_clean() {
    room_clean_started_unix = 0;
    _clear_mess();
    fire_bars_changed();
    save_game();
}

// ---- debug shortcuts ------------------------------------------------------

void GameData::debug_finish_rest_and_walk() {
    for (Activity a : {Activity::rest, Activity::walk}) {
        if (_running(a)) (this->*_timed_activities()[static_cast<std::size_t>(a)].finish)();
    }
}

void GameData::debug_finish_all_timers() {
    for (const TimedActivity& a : _timed_activities()) {
        if (a.debug_end == DebugEnd::clear) {
            this->*a.start = 0;
        } else if (a.debug_end == DebugEnd::finish && _running(a.id)) {
            (this->*a.finish)();
        }
    }
    const int64_t now = _now();
    if (_running(Activity::routine_visit)) {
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
