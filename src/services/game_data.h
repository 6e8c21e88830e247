// GameData: the one pet's whole simulation. The record it holds (PetRecord),
// the save file, and every rule that moves the record over real time. Its
// operations are spread over files by concern (record and save, clock and
// cadences, care, toilet, health, calendar, reports); this header is the one
// place that lists them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "core/random.h"
#include "core/signal.h"
#include "services/pet_record.h"

namespace velmora {

class Loc;
class Notifications;
class GameData;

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
    std::function<void(GameData&)> before_load;
};

class GameData : public PetRecord {
public:
    explicit GameData(const GameDataDeps& deps);
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // ---- events ---------------------------------------------------------
    Signal<> bars_changed;
    Signal<> state_loaded;
    Signal<> debug_state_changed;
    Signal<std::string> personality_assigned;
    Signal<bool> walk_finished;
    Signal<bool> pad_change_finished;
    Signal<std::string> vaccination_visit_finished;
    // Every event above as (name, argument or null), in firing order; tools
    // and tests listen here instead of to each signal.
    Signal<std::string, nlohmann::json> any_event;

    // Fire an event: the typed signal and any_event together.
    void fire_bars_changed();
    void fire_state_loaded();
    void fire_debug_state_changed();
    void fire_personality_assigned(const std::string& personality_id);
    void fire_walk_finished(bool resolved_toilet);
    void fire_pad_change_finished(bool resolved_toilet);
    void fire_vaccination_visit_finished(const std::string& kind);

    // ---- record and save file (game_data_record.cpp) --------------------
    static constexpr const char* SAVE_FILE_NAME = "save_velmora.json";
    // A save file that is not a JSON object is kept here before anything
    // can overwrite it.
    static constexpr const char* DAMAGED_SAVE_FILE_NAME = "save_velmora.json.bad";
    // Deeper JSON than this is taken as damage, not as a save.
    static constexpr int SAVE_MAX_NESTING = 64;

    bool has_save() const { return exists; }
    void create_pet(std::string_view breed_id, std::string_view name_str);
    void reset_all();
    nlohmann::json breed_data() const;
    nlohmann::json age_data() const;
    void save_game();
    void load_game();
    int64_t _now() const;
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
    void tick(double delta = 0.0);
    void apply_offline_decay();
    bool is_night() const;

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
    // A rest, walk, time-out, pad change or room cleaning runs (the vet
    // visits refuse to start then).
    bool _has_other_timed_action_running() const;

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

    // Run by every tick and catch-up.
    void _apply_rest_energy_regen();
    void _check_rest_complete();
    void _check_walk_complete();
    void _check_punish_complete();
    void _check_pad_change_complete();
    void _check_room_clean_complete();
    // Finish steps, run by the checks above (and the debug panel).
    void _finish_rest();
    void _finish_walk();
    void _finish_pad_change();
    void _finish_room_clean();
    void _bump_bond(double amount);
    void _grant_care_bonus();
    // Adds delta to a needs bar and clamps it to 0..100.
    static void _change_bar(double& bar, double delta);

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
    void _check_vet_visit_complete();
    void _check_vaccination_visit_complete();
    void _hourly_illness_step();
    void _tally_daily_neglect();
    void _get_sick();
    static constexpr int64_t VET_VISIT_DURATION_SEC = 300;
    static constexpr int64_t VACCINATION_VISIT_DURATION_SEC = 300;
    bool at_vet() const;
    bool is_at_vaccination_visit() const;
    int64_t vet_visit_seconds_remaining() const;
    int64_t vaccination_visit_seconds_remaining() const;
    void _finish_vet_visit();
    void _finish_vaccination_visit();

    // ---- training progression, calendar, growth (game_data_calendar.cpp) -
    void recompute_calendar();
    // {"months", "weeks", "days"}: the pet's age from the day calendar.
    nlohmann::json age_months_weeks() const;

    // ---- reports, skips, personality, thoughts (game_data_reports.cpp) --

private:
    Loc& loc_;
    const Clock& clock_;
    Random& random_;
    std::filesystem::path data_dir_;
    Notifications* notifications_;
};

}  // namespace velmora
