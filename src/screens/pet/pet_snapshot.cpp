/*
 * Copies the pet's stored record, and the states and remaining times GameData works out from it,
 * into a PetSnapshot the caller owns. Simulation and language are only read, so everything lands
 * in that one object. The name step also reads what the previous call left there, so the object
 * carries state from one refresh to the next.
 */
#include "screens/pet/pet_snapshot.h"

#include <tuple>

#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

void take_snapshot(const GameData& g, const Loc& loc, PetSnapshot& s) {
    const PetRecord& r = g.pet();
    s.exists = g.has_save();
    // Without a save only `exists` is updated; the other fields keep their values from the last
    // refresh, so check `exists` before reading them.
    if (!s.exists) return;

    // An unnamed pet is called by its breed in the language shown now: the
    // breed's name is looked up again when the breed or the language changed
    // (or a name the player gave was cleared), not on every refresh.
    if (!r._pet_name_raw.empty()) {
        s.name.assign(r._pet_name_raw);
        // An empty language marks a given name. Once that name is cleared, "" differs from the
        // current language, so the breed's name is looked up even though the breed is unchanged.
        s.name_lang.clear();
    } else if (s.breed != r.breed || s.name_lang != loc.lang) {
        s.name.assign(loc.breed_name(r.breed));
        s.name_lang.assign(loc.lang);
    }
    // Must follow the name step, which compares the old breed with the record's; assigned earlier,
    // a breed change would go unnoticed.
    s.breed.assign(r.breed);
    s.age = r.age;
    s.personality = r.personality;
    s.stage = r.stage;
    s.stage_progress = g.stage_progress();
    s.growth_steps = r.growth_scale_steps;
    s.growth_scale = g.growth_scale_mult();
    s.history_count = static_cast<int64_t>(r.monthly_reports_history.size());
    const GameData::AgeParts age = g.age_months_weeks();
    s.age_months = age.months;
    s.age_weeks = age.weeks;
    s.age_days = age.days;
    s.game_day = r.game_day;
    s.available_skips = r.available_skips;

    // The order must match NeedBar, because bar() indexes by the enum's value: NeedBar::water is 6
    // and reads the seventh entry, r.water.
    s.bars = {r.hunger, r.energy, r.mood, r.hygiene, r.health, r.bond, r.water};

    // ACTIVITY_FLAGS points at seven of these flags, so busy() and is_running() answer from what
    // is copied here.
    s.resting = g.is_resting();
    s.walking = g.is_walking();
    s.punished = g.is_punished();
    s.changing_pad = g.is_changing_pad();
    s.cleaning_room = g.is_cleaning_room();
    s.at_vet = g.at_vet();
    s.at_vaccination_visit = g.is_at_vaccination_visit();
    s.rest_left = g.rest_seconds_remaining();
    s.walk_left = g.walk_seconds_remaining();
    s.punish_left = g.punish_seconds_remaining();
    s.pad_change_left = g.pad_change_seconds_remaining();
    s.room_clean_left = g.room_clean_seconds_remaining();
    s.vet_visit_left = g.vet_visit_seconds_remaining();
    s.vaccination_visit_left = g.vaccination_visit_seconds_remaining();
    s.night = g.is_night();
    s.night_left = g.night_sleep_seconds_remaining();

    s.sick = r.is_sick;
    s.needs_vet = g.needs_vet();
    s.needs_vaccination = r.needs_vaccination;
    s.routine_visit_includes_vaccine = g.routine_visit_includes_vaccine();
    s.distressed = g.is_distressed();

    s.uses_pad = g.uses_pad();
    s.needs_toilet = r.needs_toilet;
    s.has_mess = r.has_mess;
    s.mess_type = r.mess_type;
    s.mess_source = r.mess_source;
    s.mess_started_unix = r.mess_started_unix;
    s.mess_display_index = r.mess_display_index;
    s.mess_poop_pos = r.mess_poop_pos;
    s.mess_pee_pos = r.mess_pee_pos;
    s.mess_punish_available = g.mess_punish_still_available();

    s.reinforcement_available = g.reinforcement_available();
    // The loop below indexes both arrays with one counter, so a command added to only one side
    // stops the build.
    static_assert(std::tuple_size_v<decltype(GameData::COMMAND_ORDER)> == COMMAND_COUNT);
    for (std::size_t i = 0; i < COMMAND_COUNT; ++i) {
        const std::string_view cmd = GameData::COMMAND_ORDER[i];
        // Learned is tested first, so a command that is both done and unlocked shows as learned,
        // not open.
        s.commands[i] = g.is_command_done(cmd)       ? CommandState::learned
                        : g.is_command_unlocked(cmd) ? CommandState::open
                                                     : CommandState::locked;
    }
    s.train_block = g.can_train();

    g.fill_active_needs(s.needs);
    s.thought = g.dominant_thought();
    s.skippable = g.has_skippable_timer();

    // These flags are copied, not consumed: one still set in the record shows up again at the next
    // refresh.
    s.ran_away = r.pet_ran_away;
    s.pad_hit_pending = r.pad_hit_pending;
    s.walk_hit_pending = r.walk_hit_pending;
    s.growth_popup_pending = r.growth_popup_pending;
    s.skip_welcome_bonus_pending = r.skip_welcome_bonus_pending;
    s.monthly_report_pending = r.monthly_report_pending;
    s.final_report_pending = r.final_report_pending;
    s.final_outcome = r.final_report_outcome;
}

}  // namespace velmora
