// GameData: the one pet's whole simulation. The record it holds (PetRecord),
// the save file, and every rule that moves the record over real time. Its
// operations are spread over files by concern (record and save, clock and
// cadences, care, toilet, health, calendar, reports); this header is the one
// place that lists them.
//
// How the screens, the avatar and the overlays use it:
//   - Reading: `pet()` is the whole record, read-only (`pet().hunger`,
//     `pet().needs_toilet`, ...); the public queries (`is_*`, `has_*`,
//     `*_seconds_remaining`, `age_months_weeks()`, `dominant_thought()`, ...)
//     answer what is derived from it. Nothing here hands out a writable field.
//   - Changing: only the public operations (`feed()`, `start_walk()`,
//     `use_skip()`, `commit_pending_monthly_report()`, the `debug_*` ones, ...).
//     Each fires `bars_changed` (or its own event) and saves when it changes
//     anything; a screen refreshes on the event rather than after the call.
//   - Tools and tests that need a particular state write one field at a time
//     with `set_field()`, through the record's field table (the same one the
//     save file and velmora-sim's `set` use).
//   - The steps every tick runs (`_check_*`, `_finish_*`, `_cadence_*`, ...)
//     are private: only the operation table (script/ops_*.cpp) reaches them,
//     by name, so that scenario files can drive them one at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "core/random.h"
#include "core/signal.h"
#include "services/monthly_report.h"
#include "services/pet_kinds.h"
#include "services/pet_record.h"
#include "services/pet_tables.h"
#include "services/save_file.h"

namespace velmora {

class Loc;
class Notifications;
class GameData;
struct OpRegistry;

// The services GameData reads through; owned by whoever builds the set
// (main, velmora-sim, a test fixture).
struct GameDataDeps {
    Loc& loc;
    const Clock& clock;
    Random& random;
    std::filesystem::path data_dir;
    Notifications* notifications = nullptr;  // absent in plain tests
    // Called with the new service just before its start-up load, so that a
    // tool can listen to what loading fires (state_loaded, bars_changed).
    std::function<void(GameData&)> before_load{};
};

// The record is a private base: the rules below read and write its fields by
// name, and no one outside does.
class GameData : private PetRecord {
public:
    explicit GameData(const GameDataDeps& deps);
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // ---- events ---------------------------------------------------------
    Signal<> bars_changed;
    Signal<> state_loaded;
    Signal<> debug_state_changed;
    Signal<Personality> personality_assigned;
    Signal<bool> walk_finished;
    Signal<bool> pad_change_finished;
    Signal<std::string> vaccination_visit_finished;
    // Every event above as (name, argument or null), in firing order; tools
    // and tests listen here instead of to each signal.
    Signal<std::string, nlohmann::json> any_event;
    // Saving began to fail (true) or works again (false): the screens tell
    // the player, whose progress is not on disk meanwhile. Not one of the
    // simulation's events (any_event does not carry it).
    Signal<bool> save_failing_changed;

    // The debug panel tells the world screen that it replaced or erased the
    // pet; every other event is fired by the simulation itself.
    void fire_debug_state_changed();

    // ---- one-shot flags the screens consume (game_data_pending.cpp) ------
    enum class PendingFlag { pad_hit, walk_hit, growth_popup, skip_welcome_bonus, monthly_report, final_report, welcome };
    // Clears the flag (the welcome: empties `pending_welcome`) when the screen
    // shows its popup; true when it was set.
    bool consume_pending(PendingFlag flag);

    // ---- record and save file (game_data_record.cpp) --------------------
    static constexpr const char* SAVE_FILE_NAME = "save_velmora.json";
    // A save file that is not a JSON object is kept here before anything
    // can overwrite it (later ones as .bad.2, .bad.3, ...).
    static constexpr const char* DAMAGED_SAVE_FILE_NAME = "save_velmora.json.bad";
    // Deeper JSON than this is taken as damage, not as a save.
    static constexpr int SAVE_MAX_NESTING = 64;
    // The deepest a stored report may nest (the game's own are two deep).
    static constexpr int REPORT_MAX_NESTING = 8;
    // The longest name the name field takes; a longer one read from a save
    // is cut to it.
    static constexpr std::size_t PET_NAME_MAX_CHARS = 16;

    // The whole record, read-only.
    const PetRecord& pet() const { return *this; }
    // Sets the record field `name` (as PetRecord names it) from a JSON value
    // of its kind, through the record's field table; false, and nothing
    // changed, for an unknown name or a value of another kind. For tools and
    // tests only: no rule runs, no event fires, nothing is saved.
    bool set_field(std::string_view name, const nlohmann::json& value);

    bool has_save() const { return exists; }
    void create_pet(std::string_view breed_id, std::string_view name_str);
    void reset_all();
    // The breed's and the age bucket's rows of the tables.
    const BreedRow& breed_data() const { return breed_row(breed); }
    const AgeRow& age_data() const { return age_row(age); }
    // False when the save could not be written (the reason is logged); the
    // game goes on and the next save tries again.
    bool save_game();
    // The last save failed; what the player did since is not on disk.
    bool is_save_failing() const { return save_file_.failing(); }
    void load_game();
    std::string pet_name() const;
    void set_pet_name(std::string_view name);
    // The JSON object save_game writes, without writing it.
    nlohmann::json to_save_json() const;
    std::filesystem::path save_path() const;

    Loc& loc() const { return loc_; }
    const Clock& clock() const { return clock_; }
    Random& random() const { return random_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    Notifications* notifications() const { return notifications_; }
    void set_notifications(Notifications* n) { notifications_ = n; }

    // ---- clock, decay and cadences (game_data_clock.cpp) ----------------
    // Continuous decay, per second of real time; those marked so are scaled
    // by the age bucket's `decay`.
    static constexpr double HUNGER_DECAY = 0.0175;  // age-scaled
    static constexpr double ENERGY_DECAY = 0.0125;  // age-scaled
    static constexpr double MOOD_DECAY = 0.0095;    // age-scaled
    static constexpr double YOUNG_PUPPY_ENERGY_MULT = 1.5;
    static constexpr double WATER_DECAY_PER_SEC_WALKING = 100.0 / 600.0;  // a walk's 600 s empty the bowl
    static constexpr int64_t MESS_HYGIENE_ZERO_SEC = 600;
    static constexpr double MESS_HYGIENE_DRAIN_PER_SEC = 100.0 / MESS_HYGIENE_ZERO_SEC;
    static constexpr int64_t MESS_SAD_AFTER_SEC = 900;
    static constexpr double MESS_SAD_MOOD_MULT = 2.0;
    static constexpr int64_t MESS_SICK_AFTER_SEC = 1800;
    // Cadence steps.
    static constexpr double WATER_DECAY_PER_15MIN = 25.0;   // age-scaled
    static constexpr double HYGIENE_DECAY_PER_HOUR = 20.0;  // age-scaled
    static constexpr double BOND_IDLE_DECAY_PER_HOUR = 1.0;
    static constexpr double BOND_NEGLECT_PENALTY = 3.0;
    static constexpr int64_t CADENCE_15MIN_SEC = 900;
    static constexpr int64_t CADENCE_HOUR_SEC = 3600;
    static constexpr int64_t CADENCE_DAY_SEC = 86400;
    static constexpr int CADENCE_15MIN_MAX_STEPS = 500;
    static constexpr int CADENCE_HOUR_MAX_STEPS = 200;
    static constexpr int CADENCE_DAY_MAX_STEPS = 60;
    // Absences.
    static constexpr int64_t PET_RUNAWAY_THRESHOLD_SEC = 3 * 86400;
    static constexpr int64_t WELCOME_SHORT_AFTER_SEC = 120;
    static constexpr int64_t WELCOME_LONG_AFTER_SEC = 1800;
    // Night, local time.
    static constexpr int NIGHT_START_HOUR = 23;
    static constexpr int NIGHT_END_HOUR = 8;
    // Condition reminders fire this long after the game leaves the screen.
    static constexpr int64_t REMINDER_DELAY_SEC = 3 * 60;

    enum class AppLifecycle { background, close_requested, foreground };

    // The frame tick; `delta` is ignored, time comes from the clock.
    void tick(double delta = 0.0);
    // The start-up catch-up over the time since the last save.
    void apply_offline_decay();
    bool is_night() const;
    // The next 08:00 local (today's if still ahead, else tomorrow's).
    int64_t night_sleep_wake_unix() const;
    int64_t night_sleep_seconds_remaining() const;
    // Background and close save and schedule reminders; foreground cancels them.
    void handle_app_lifecycle(AppLifecycle event);
    // The debug panel's jump: moves the clock fields `seconds` into the past,
    // catches up and ends every timed activity.
    void debug_time_jump(int64_t seconds);

    // ---- care actions and timed activities (game_data_care.cpp) ---------
    static constexpr int64_t REST_DURATION_SEC = 300;
    static constexpr int64_t WALK_DURATION_SEC = 600;
    static constexpr int64_t PUNISH_DURATION_SEC = 300;
    static constexpr int64_t PAD_CHANGE_DURATION_SEC = 180;
    static constexpr int64_t ROOM_CLEAN_DURATION_SEC = 180;
    static constexpr double WATER_GAIN = 40.0;
    static constexpr double PAD_CHANGE_HYGIENE_GAIN = 15.0;
    static constexpr double HYGIENE_ACCIDENT_COST = 20.0;
    static constexpr int64_t CARE_BONUS_CAP = 30;
    static constexpr double WALK_DISCIPLINE_STEP = 0.15;

    // Instant care actions.
    void feed();
    void do_play();
    void give_water();
    void bathe();
    void pet_me();
    // Timed activities; each returns false when it is already running.
    bool do_rest();
    bool start_walk();
    bool change_pad();
    bool start_room_clean();  // also false when no mess lies
    // Ends the first running activity (rest, walk, time-out, vet, routine
    // visit, pad change, room cleaning) by one skip; false if none or no skips.
    bool use_skip();
    bool has_skippable_timer() const;
    bool has_active_timer() const;

    // The timer scheme: running and seconds left of each timed activity
    // (the two vet visits' queries are with health).
    bool is_resting() const;
    bool is_walking() const;
    bool is_punished() const;
    bool is_changing_pad() const;
    bool is_cleaning_room() const;
    int64_t rest_seconds_remaining() const;
    int64_t walk_seconds_remaining() const;
    int64_t punish_seconds_remaining() const;
    int64_t pad_change_seconds_remaining() const;
    int64_t room_clean_seconds_remaining() const;

    void debug_finish_rest_and_walk();
    void debug_finish_all_timers();

    // ---- house-training (game_data_toilet.cpp) --------------------------
    static constexpr int64_t TOILET_WINDOW_MIN_SEC = 600;
    static constexpr int64_t TOILET_WINDOW_MAX_SEC = 600;
    static constexpr int64_t TIMELY_PUNISH_WINDOW_SEC = 600;
    static constexpr double DISCIPLINE_STEP = 0.04;

    bool uses_pad() const;
    void clean_up();
    void punish();
    bool mess_punish_still_available() const;
    void debug_force_mess();
    void debug_force_toilet_miss();

    // ---- health (game_data_health.cpp) ----------------------------------
    static constexpr double SICK_BASE_RISK_PER_HOUR = 0.01;
    static constexpr double SICK_RISK_FACTOR_THRESHOLD = 40.0;
    static constexpr double SICK_RISK_FACTOR_MAX = 0.15;
    static constexpr double SICK_RISK_TOILET_PENDING = 0.05;
    static constexpr double SICK_RISK_MAX = 0.85;
    static constexpr double SICK_HEALTH_DRAIN_PER_HOUR = 3.0;
    static constexpr double SICK_RECOVERY_CARE_THRESHOLD = 60.0;
    static constexpr int64_t SICK_RECOVERY_HOURS_NEEDED = 6;
    static constexpr double MEDICINE_HEALTH_GAIN = 25.0;
    static constexpr int64_t VET_VISIT_DURATION_SEC = 300;
    static constexpr double VET_HEALTH_GAIN = 50.0;
    static constexpr int64_t VACCINATION_VISIT_DURATION_SEC = 300;
    static constexpr int64_t ROUTINE_VET_AGE_MONTHS_THRESHOLD = 3;
    static constexpr int64_t ROUTINE_VET_INTERVAL_YOUNG_SEC = 59655;
    static constexpr int64_t ROUTINE_VET_INTERVAL_ADULT_SEC = 2 * ROUTINE_VET_INTERVAL_YOUNG_SEC;
    static constexpr int64_t EXPECTED_VACCINE_DOSES = 4;
    static constexpr int64_t REQUIRED_WALKS_PER_DAY = 3;
    static constexpr int64_t NEGLECT_PT_TOILET_ACCIDENT = 1;
    static constexpr int64_t NEGLECT_PT_MISSED_WALK = 2;
    static constexpr int64_t NEGLECT_PT_HUNGER_CRITICAL = 2;
    static constexpr int64_t NEGLECT_PT_NO_WATER = 1;
    static constexpr int64_t NEGLECT_PT_UNTREATED_ILLNESS = 3;
    static constexpr int64_t NEGLECT_PT_MISSED_VACCINATION = 2;

    void give_medicine();
    bool needs_vet() const;
    bool at_vet() const;
    void go_to_vet();
    bool go_to_vaccination();
    bool is_at_vaccination_visit() const;
    int64_t vet_visit_seconds_remaining() const;
    int64_t vaccination_visit_seconds_remaining() const;
    bool routine_visit_includes_vaccine() const;
    std::string vet_visit_weight_range_text() const;
    void debug_force_sick();
    void debug_force_vaccination_due();

    // ---- training progression, calendar, growth (game_data_calendar.cpp) -
    // One row of the day calendar: from game day `day` on, the age is
    // `months` (whole), the bucket `bucket` and the training stage `stage`.
    struct CalendarEntry {
        int64_t day;
        int64_t months;
        AgeBucket bucket;
        int64_t stage;
    };
    static const std::array<std::string_view, 8> COMMAND_ORDER;
    static const std::array<CalendarEntry, 11> DAY_CALENDAR;
    static constexpr int64_t REINFORCEMENT_MIN_COMMANDS = 3;
    static constexpr int64_t GROWTH_SCALE_START_MONTH = 4;
    static constexpr int64_t GROWTH_SCALE_STOP_MONTH = 7;
    static constexpr double GROWTH_SCALE_STEP = 1.1;
    static constexpr int64_t GROWTH_SCALE_MAX_STEPS = GROWTH_SCALE_STOP_MONTH - GROWTH_SCALE_START_MONTH + 1;

    bool is_command_unlocked(std::string_view cmd) const;
    bool is_command_done(std::string_view cmd) const;
    std::string next_command() const;
    std::string can_train() const;
    // What a lesson or a practice paid.
    struct TrainingReward {
        int64_t treats_gained = 0;
        bool operator==(const TrainingReward&) const = default;
    };
    // Learns the command (nothing for one already learned).
    TrainingReward complete_command(std::string_view cmd);
    bool reinforcement_available() const;
    std::string random_learned_command() const;
    // Practises a learned command (nothing for one not learned).
    TrainingReward reinforce_command(std::string_view cmd);
    int64_t reps_needed() const;
    int64_t treat_reward() const;
    double calm_chance() const;
    double reaction_window() const;
    int64_t growth_points() const;
    // The age as the header shows it: whole months, then the weeks and days
    // of the month begun.
    struct AgeParts {
        int64_t months = 0;
        int64_t weeks = 0;
        int64_t days = 0;
        bool operator==(const AgeParts&) const = default;
    };
    AgeParts age_months_weeks() const;
    void recompute_calendar();
    double stage_progress() const;
    double growth_scale_mult() const;
    void commit_pending_growth_scale();
    void debug_learn_next_command();

    // ---- reports, skips, personality, thoughts (game_data_reports.cpp) --
    static constexpr int64_t FINAL_REPORT_BAD_MONTHS = 4;
    static constexpr int64_t FINAL_REPORT_MID_MONTHS = 1;
    static constexpr int64_t FREE_SKIPS_PER_MONTH = 3;
    static constexpr int64_t SKIP_WELCOME_BONUS = 5;
    static constexpr int64_t PERSONALITY_NEGLECT_THRESHOLD = 40;
    static constexpr double PERSONALITY_BOND_HIGH = 70.0;
    static constexpr int64_t PERSONALITY_TRAINED_MIN = 5;
    static constexpr int64_t PERSONALITY_ACTIVITY_HIGH = 40;
    static constexpr double PERSONALITY_BOND_LOW = 40.0;
    static constexpr double CRITICAL = 20.0;
    static constexpr double THOUGHT_HAPPY_THRESHOLD = 55.0;
    static constexpr double THOUGHT_WANT_PET_BOND = 50.0;

    // The report waiting to be shown (all zero when none waits).
    MonthlyReport pending_monthly_report() const;
    void commit_pending_monthly_report();
    void debug_show_final_report(FinalOutcome outcome);
    void debug_reset_personality();
    static bool is_bar_critical(double value) { return value <= CRITICAL; }
    int64_t critical_bar_count() const;
    bool is_distressed() const;
    std::vector<std::string> active_needs() const;
    // The same list written into `out`, whose storage is reused.
    void fill_active_needs(std::vector<std::string>& out) const;
    std::string dominant_thought() const;

private:
    // Only the operation table calls the private steps from outside.
    friend void register_record_ops(OpRegistry& r);
    friend void register_clock_ops(OpRegistry& r);
    friend void register_care_ops(OpRegistry& r);
    friend void register_toilet_ops(OpRegistry& r);
    friend void register_health_ops(OpRegistry& r);
    friend void register_calendar_ops(OpRegistry& r);
    friend void register_reports_ops(OpRegistry& r);

    // Fire an event: the typed signal and any_event together.
    void fire_bars_changed();
    void fire_state_loaded();
    void fire_personality_assigned(Personality personality);
    void fire_walk_finished(bool resolved_toilet);
    void fire_pad_change_finished(bool resolved_toilet);
    void fire_vaccination_visit_finished(const std::string& kind);

    // ---- record and save file (game_data_record.cpp) --------------------
    int64_t _now() const;

    // ---- clock, decay and cadences (game_data_clock.cpp) ----------------
    // The latest 08:00 local that has been reached.
    int64_t _last_wake_boundary_unix() const;
    void _check_night_sleep_wake();
    void _apply_continuous_decay(double seconds);
    void _run_cadences();
    void _cadence_15min();
    void _cadence_hour();
    void _cadence_day();
    void _schedule_background_reminders();
    // The age bucket's `decay` factor.
    double _age_decay_mult() const;
    // What both drivers run once time has moved: rest regeneration, the
    // completion checks, the toilet timer, then `bars_changed`.
    void _after_time_advanced();

    // ---- care actions and timed activities (game_data_care.cpp) ---------
    // The seven timed activities (pet_record.h).
    using Activity = ActivityId;
    // How the debug panel's "finish every timer" ends an activity: by its
    // finish step, by just clearing its start time, or after all the others
    // (the routine visit, which also flags a visit that has fallen due).
    enum class DebugEnd { finish, clear, after_others };
    // One timed activity: running while its start time is above 0, due once
    // its duration has passed, then ended by its finish step.
    struct TimedActivity {
        Activity id;
        int64_t PetRecord::*start;
        int64_t duration;
        void (GameData::*finish)();
        bool blocks_vet;  // counts as another activity for the two vet visits
        DebugEnd debug_end;
    };
    static const std::array<TimedActivity, ACTIVITY_COUNT>& _timed_activities();
    bool _running(Activity a) const;
    bool _due(Activity a) const;
    // Starts the activity now; false, and nothing changed, while it runs.
    bool _start(Activity a);
    int64_t _seconds_remaining(Activity a) const;
    // A rest, walk, time-out, pad change or room cleaning runs (the vet
    // visits refuse to start then).
    bool _has_other_timed_action_running() const;
    // Run by every tick and catch-up, in this order.
    void _apply_rest_energy_regen();
    void _check_timed_activities();
    // Finish steps, run by the completion checks (and the debug panel).
    void _finish_rest();
    void _finish_walk();
    void _finish_punish();
    void _finish_pad_change();
    void _finish_room_clean();
    void _bump_bond(double amount);
    void _grant_care_bonus();
    // What each piece of care gives, one row each in CARE_EFFECTS
    // (game_data_care.cpp); the operations decide when it may happen.
    enum class Care { feed, play, water, bath, petting, rest_done, walk_done, pad_change_done, medicine, vet_cure,
                      vaccination_visit, falling_ill, self_recovery };
    struct CareEffect {
        double hunger = 0, energy = 0, mood = 0, water = 0, hygiene = 0, health = 0;
        // Built through a bond bump, which also marks the owner's last interaction.
        double bond = 0;
    };
    static const CareEffect& _care_effect(Care care);
    void _apply_care(Care care);
    // A needs bar's value held to 0..100, and a change of a bar by delta.
    static double _clamp_bar(double v) { return std::clamp(v, 0.0, 100.0); }
    static void _change_bar(double& bar, double delta) { bar = _clamp_bar(bar + delta); }
    // A discipline score held to 0..1, and a step of one.
    static double _clamp_score(double v) { return std::clamp(v, 0.0, 1.0); }
    static void _raise_score(double& score, double step) { score = _clamp_score(score + step); }
    // What starting a walk or a pad change does to the toilet: the need and
    // a timer not yet due are settled. Returns whether the need was raised.
    bool _settle_toilet_need();

    // ---- house-training (game_data_toilet.cpp) --------------------------
    // Run by every tick and catch-up.
    void _check_toilet_timer();
    // The last item of every daytime hourly step.
    void _maybe_neglect_mischief();
    // Started by feed(): a toilet timer due 600 s later, within the day's allowance.
    void _maybe_start_toilet_timer();
    bool _is_young() const;
    int64_t _toilet_triggers_allowed_today() const;
    double _pad_miss_chance() const;
    int64_t _effective_toilet_grace_sec() const;
    int64_t _walk_incident_window_sec() const;
    double _walk_incident_chance() const;
    double _neglect_mischief_chance() const;
    void _toilet_accident();
    void _lay_mischief_mess();
    // Clears a mess of any kind and gives its hygiene back.
    void _clear_mess();

    // ---- health (game_data_health.cpp) ----------------------------------
    double _illness_risk() const;
    void _hourly_illness_step();
    void _get_sick();
    void _recover_from_illness();
    // No longer ill, with no recovery hours counted.
    void _get_well();
    // Medicine and the vet visit: well again, with the care's gains.
    void _cure(Care care);
    void _finish_vet_visit();
    void _finish_vaccination_visit();
    void _tally_daily_neglect();

    // ---- training progression, calendar, growth (game_data_calendar.cpp) -
    // The age in months with its fraction, straight from the calendar (no
    // week rollover).
    double _age_in_months() const;
    // The "months" entry of age_months_weeks(): the whole age in months.
    int64_t _whole_age_months() const;
    void _check_growth_scale();
    // A lesson's or a practice's reward: treats, mood and bond.
    TrainingReward _reward_training(int64_t gain, double mood_gain, double bond_gain);

    // ---- reports, skips, personality, thoughts (game_data_reports.cpp) --
    // Returns the skips awarded for new months (the welcome bonus not counted).
    int64_t _check_monthly_skip_award();
    void _check_monthly_report(int64_t skips_awarded);
    FinalOutcome _compute_final_report_outcome() const;
    void _evaluate_personality();

    Loc& loc_;
    const Clock& clock_;
    Random& random_;
    std::filesystem::path data_dir_;
    Notifications* notifications_;
    SaveFile save_file_;
};

}  // namespace velmora
