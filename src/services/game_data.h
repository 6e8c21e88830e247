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
    // Run by every tick and catch-up.
    void _apply_rest_energy_regen();
    void _check_rest_complete();
    void _check_walk_complete();
    void _check_punish_complete();
    void _check_pad_change_complete();
    void _check_room_clean_complete();
    void _bump_bond(double amount);
    void _grant_care_bonus();

    // ---- house-training (game_data_toilet.cpp) --------------------------
    bool uses_pad() const;
    void _check_toilet_timer();
    void _maybe_neglect_mischief();

    // ---- health (game_data_health.cpp) ----------------------------------
    void _check_vet_visit_complete();
    void _check_vaccination_visit_complete();
    void _hourly_illness_step();
    void _tally_daily_neglect();
    void _get_sick();

    // ---- training progression, calendar, growth (game_data_calendar.cpp) -
    void recompute_calendar();

    // ---- reports, skips, personality, thoughts (game_data_reports.cpp) --

private:
    Loc& loc_;
    const Clock& clock_;
    Random& random_;
    std::filesystem::path data_dir_;
    Notifications* notifications_;
};

}  // namespace velmora
