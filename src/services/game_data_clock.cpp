// The pet's life on the wall clock: continuous decay, the 15-minute, hourly
// and daily cadences, night and the morning energy refill, the start-up
// catch-up with running away and the welcome-back greeting, and what the app
// does when it leaves the screen (a save and the background reminders).
#include <algorithm>
#include <limits>

#include "services/game_data.h"
#include "services/loc.h"
#include "services/notifications.h"

namespace velmora {

namespace {

// a - b, held at the ends of the range: a damaged save may hold any time at
// all, and a debug jump any length.
int64_t sub_saturating(int64_t a, int64_t b) {
    int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Idle bond decay starts once the last caring interaction is this old.
constexpr int64_t BOND_IDLE_AFTER_SEC = 3600;
// Night halves hunger's continuous fall and the 15-minute water step.
constexpr double NIGHT_HUNGER_MULT = 0.5;
constexpr double NIGHT_WATER_MULT = 0.5;

// One background reminder: its kind, its texts and how far away it is
// (0 = not wanted; the facade refuses delays of 0 anyway).
struct Reminder {
    Notifications::Kind kind;
    const char* title_key;
    const char* body_key;
    int64_t (*delay)(const GameData&);
};
int64_t if_condition(bool c) { return c ? GameData::REMINDER_DELAY_SEC : 0; }
// Tested in this order; a timed one fires when its activity ends (an
// activity that is not running has no time left).
constexpr Reminder REMINDERS[] = {
    {Notifications::Kind::TIMER_REST, "notif_timer_rest_title", "notif_timer_rest_body",
     [](const GameData& g) { return g.rest_seconds_remaining(); }},
    {Notifications::Kind::TIMER_WALK, "notif_timer_walk_title", "notif_timer_walk_body",
     [](const GameData& g) { return g.walk_seconds_remaining(); }},
    {Notifications::Kind::TIMER_PUNISH, "notif_timer_punish_title", "notif_timer_punish_body",
     [](const GameData& g) { return g.punish_seconds_remaining(); }},
    {Notifications::Kind::TIMER_VET_VISIT, "notif_timer_vet_visit_title", "notif_timer_vet_visit_body",
     [](const GameData& g) { return g.vet_visit_seconds_remaining(); }},
    {Notifications::Kind::TIMER_PAD_CHANGE, "notif_timer_pad_change_title", "notif_timer_pad_change_body",
     [](const GameData& g) { return g.pad_change_seconds_remaining(); }},
    {Notifications::Kind::TOILET_NEED, "notif_toilet_need_title", "notif_toilet_need_body",
     [](const GameData& g) { return if_condition(g.pet().needs_toilet); }},
    {Notifications::Kind::CRITICAL_STAT, "notif_critical_stat_title", "notif_critical_stat_body",
     [](const GameData& g) { return if_condition(g.is_distressed()); }},
    {Notifications::Kind::ILLNESS, "notif_illness_title", "notif_illness_body",
     [](const GameData& g) { return if_condition(g.pet().is_sick); }},
    {Notifications::Kind::VACCINATION_DUE, "notif_vaccination_due_title", "notif_vaccination_due_body",
     [](const GameData& g) { return if_condition(g.pet().needs_vaccination && !g.is_at_vaccination_visit()); }},
};

}  // namespace

double GameData::_age_decay_mult() const { return age_data().decay; }

// ---- night and the morning refill -------------------------------------------

bool GameData::is_night() const {
    const int hour = clock_.to_local(_now()).hour;
    return hour >= NIGHT_START_HOUR || hour < NIGHT_END_HOUR;
}

namespace {
// 08:00:00 local on the calendar day of `unix`, shifted by `day_offset` days.
int64_t wake_time_on_day(const Clock& clock, int64_t unix, int day_offset) {
    LocalTime t = clock.to_local(unix);
    t.day += day_offset;
    t.hour = GameData::NIGHT_END_HOUR;
    t.minute = 0;
    t.second = 0;
    return clock.from_local(t);
}
}  // namespace

int64_t GameData::_last_wake_boundary_unix() const {
    const int64_t now = _now();
    const int64_t today = wake_time_on_day(clock_, now, 0);
    return today > now ? wake_time_on_day(clock_, now, -1) : today;
}

int64_t GameData::night_sleep_wake_unix() const {
    const int64_t now = _now();
    const int64_t today = wake_time_on_day(clock_, now, 0);
    return today > now ? today : wake_time_on_day(clock_, now, 1);
}

int64_t GameData::night_sleep_seconds_remaining() const {
    return std::max<int64_t>(0, night_sleep_wake_unix() - _now());
}

void GameData::_check_night_sleep_wake() {
    const int64_t boundary = _last_wake_boundary_unix();
    if (boundary <= last_wake_energy_reset_unix) return;
    last_wake_energy_reset_unix = boundary;
    if (energy < 100.0) {
        energy = 100.0;
        fire_bars_changed();
    }
}

// ---- continuous decay -----------------------------------------------------------

void GameData::_apply_continuous_decay(double seconds) {
    const double m = _age_decay_mult();
    const bool night = is_night();

    _change_bar(hunger, -(HUNGER_DECAY * m * seconds * (night ? NIGHT_HUNGER_MULT : 1.0)));

    if (resting_started_unix <= 0 && !night) {
        const double pad_mult = uses_pad() ? YOUNG_PUPPY_ENERGY_MULT : 1.0;
        _change_bar(energy, -(ENERGY_DECAY * m * seconds * pad_mult));
    }

    // Only a toilet mess drains hygiene, saddens and finally sickens; the
    // puppy sleeps through it at night.
    double mood_mult = 1.0;
    if (!night && has_mess && mess_type != MessKind::none && mess_started_unix > 0) {
        _change_bar(hygiene, -(MESS_HYGIENE_DRAIN_PER_SEC * seconds));
        const int64_t mess_age = _now() - mess_started_unix;
        if (mess_age >= MESS_SAD_AFTER_SEC) mood_mult = MESS_SAD_MOOD_MULT;
        if (mess_age >= MESS_SICK_AFTER_SEC && !is_sick) _get_sick();
    }

    if (!night) _change_bar(mood, -(MOOD_DECAY * m * seconds * mood_mult));

    if (walk_started_unix > 0) _change_bar(water, -(WATER_DECAY_PER_SEC_WALKING * seconds));
}

// ---- cadences ----------------------------------------------------------------------

void GameData::_run_cadences() {
    // The three cadences, run in this order, each to its own cap.
    struct Cadence {
        int64_t PetRecord::*anchor;
        int64_t period_sec;
        int max_steps;
        void (GameData::*step)();
    };
    static constexpr Cadence CADENCES[] = {
        {&PetRecord::last_15min_unix, CADENCE_15MIN_SEC, CADENCE_15MIN_MAX_STEPS, &GameData::_cadence_15min},
        {&PetRecord::last_hour_unix, CADENCE_HOUR_SEC, CADENCE_HOUR_MAX_STEPS, &GameData::_cadence_hour},
        {&PetRecord::last_day_unix, CADENCE_DAY_SEC, CADENCE_DAY_MAX_STEPS, &GameData::_cadence_day},
    };
    const int64_t now = _now();
    // A missing anchor starts counting now rather than catching up on the
    // unknown past.
    for (const Cadence& c : CADENCES) {
        if (this->*c.anchor <= 0) this->*c.anchor = now;
    }
    for (const Cadence& c : CADENCES) {
        int64_t& anchor = this->*c.anchor;
        int steps = 0;
        while (now - anchor >= c.period_sec && steps < c.max_steps) {
            anchor += c.period_sec;
            ++steps;
            (this->*c.step)();
        }
        // Time beyond the cap is dropped, not deferred to the next call.
        if (now - anchor >= c.period_sec) anchor = now;
    }
}

void GameData::_cadence_15min() {
    _change_bar(water, -(WATER_DECAY_PER_15MIN * _age_decay_mult() * (is_night() ? NIGHT_WATER_MULT : 1.0)));
    if (next_vaccination_due_unix > 0 && !needs_vaccination && _now() >= next_vaccination_due_unix) {
        needs_vaccination = true;
        fire_bars_changed();
    }
}

void GameData::_cadence_hour() {
    // The report's mood average samples every hour, asleep or awake.
    _period_mood_sum += mood;
    ++_period_mood_samples;
    if (is_night()) return;

    _change_bar(hygiene, -(HYGIENE_DECAY_PER_HOUR * _age_decay_mult()));
    _hourly_illness_step();
    if (sub_saturating(_now(), last_interaction_unix) >= BOND_IDLE_AFTER_SEC) _change_bar(bond, -(BOND_IDLE_DECAY_PER_HOUR));
    const double bars[] = {hunger, energy, mood, hygiene, water, health};
    if (std::any_of(std::begin(bars), std::end(bars), [](double v) { return v <= 0.0; })) {
        _change_bar(bond, -(BOND_NEGLECT_PENALTY));
    }
    _maybe_neglect_mischief();
}

void GameData::_cadence_day() {
    _tally_daily_neglect();
    recompute_calendar();
    walks_today = 0;
    toilet_triggers_today = 0;
}

// ---- the two drivers -----------------------------------------------------------------

void GameData::_after_time_advanced() {
    _apply_rest_energy_regen();
    _check_timed_activities();
    _check_toilet_timer();
    fire_bars_changed();
}

void GameData::tick(double) {
    if (!exists) return;
    _check_night_sleep_wake();
    const int64_t now = _now();
    if (_last_continuous_tick_unix <= 0) _last_continuous_tick_unix = now;
    // Whole seconds only: most frames see none pass. A clock that went back
    // just moves the anchor.
    const int64_t elapsed = now - _last_continuous_tick_unix;
    _last_continuous_tick_unix = now;
    if (elapsed > 0) _apply_continuous_decay(static_cast<double>(elapsed));
    _run_cadences();
    _after_time_advanced();
}

void GameData::apply_offline_decay() {
    if (!exists) return;
    _check_night_sleep_wake();
    const int64_t now = _now();
    const int64_t absence = std::max<int64_t>(0, sub_saturating(now, last_seen_unix));
    last_seen_unix = now;
    _last_continuous_tick_unix = now;
    if (absence == 0) return;

    // One piece for the whole absence, judged by the hour the game opens at.
    _apply_continuous_decay(static_cast<double>(absence));

    if (absence >= PET_RUNAWAY_THRESHOLD_SEC) {
        pet_ran_away = true;
    } else if (absence > WELCOME_LONG_AFTER_SEC) {
        pending_welcome = "long";
    } else if (absence > WELCOME_SHORT_AFTER_SEC) {
        pending_welcome = "short";
    }

    _run_cadences();
    _after_time_advanced();
}

// ---- leaving and returning ---------------------------------------------------------

void GameData::handle_app_lifecycle(AppLifecycle event) {
    switch (event) {
        case AppLifecycle::background:
        case AppLifecycle::close_requested:
            if (!exists) return;
            // The save is complete before anything is scheduled.
            save_game();
            _schedule_background_reminders();
            return;
        case AppLifecycle::foreground:
            if (notifications_) notifications_->cancel_all();
            return;
    }
}

void GameData::_schedule_background_reminders() {
    if (!exists || !notifications_) return;
    for (const Reminder& r : REMINDERS) {
        const int64_t delay = r.delay(*this);
        if (delay <= 0) continue;
        // Texts in the language of the moment the game leaves the screen.
        notifications_->schedule(r.kind, delay, loc_.t(r.title_key), loc_.t(r.body_key));
    }
}

// ---- the debug panel's time jump ---------------------------------------------------

void GameData::debug_time_jump(int64_t seconds) {
    // Only forward: a jump back would put adoption in the future.
    if (!exists || seconds < 0) return;
    for (int64_t* t : {&created_unix, &last_seen_unix, &last_15min_unix, &last_hour_unix, &last_day_unix}) {
        *t = sub_saturating(*t, seconds);
    }
    if (has_mess && mess_started_unix > 0) mess_started_unix = sub_saturating(mess_started_unix, seconds);
    if (next_vaccination_due_unix > 0) next_vaccination_due_unix = sub_saturating(next_vaccination_due_unix, seconds);
    apply_offline_decay();
    debug_finish_all_timers();
}

}  // namespace velmora
