// The pet record and its save file: adoption, giving up, the save file's
// keys and types, loading with defaults, and the breed and age tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/sim_world.h"
#include "services/pet_tables.h"
#include "services/record_fields.h"

namespace velmora::sim_test {
namespace {

using nlohmann::json;


// Every key of the save file and the JSON kind it holds: b bool, i whole
// number, f number, s text, a array of texts, p [x, y], o object, h array of
// objects.
const std::pair<const char*, char> SAVE_KEYS[] = {
    {"exists", 'b'}, {"breed", 's'}, {"pet_name", 's'}, {"age", 's'}, {"stage", 'i'}, {"game_day", 'i'},
    {"created_unix", 'i'}, {"pet_ran_away", 'b'},
    {"last_seen_unix", 'i'}, {"last_15min_unix", 'i'}, {"last_hour_unix", 'i'}, {"last_day_unix", 'i'},
    {"last_wake_energy_reset_unix", 'i'}, {"last_interaction_unix", 'i'},
    {"hunger", 'f'}, {"energy", 'f'}, {"mood", 'f'}, {"hygiene", 'f'}, {"health", 'f'}, {"bond", 'f'}, {"water", 'f'},
    {"treats", 'i'}, {"commands_done", 'a'}, {"care_bonus", 'i'}, {"lifetime_plays", 'i'}, {"lifetime_walks", 'i'},
    {"available_skips", 'i'}, {"skip_last_awarded_month", 'i'}, {"skip_welcome_bonus_given", 'b'},
    {"skip_welcome_bonus_pending", 'b'},
    {"needs_toilet", 'b'}, {"toilet_timer_started_unix", 'i'}, {"toilet_accidents_lifetime", 'i'},
    {"toilet_triggers_today", 'i'}, {"walks_today", 'i'}, {"last_walk_unix", 'i'}, {"has_mess", 'b'},
    {"mess_started_unix", 'i'}, {"mess_type", 's'}, {"mess_source", 's'}, {"walk_incident_rolled", 'b'},
    {"mess_poop_pos", 'p'}, {"mess_pee_pos", 'p'}, {"pad_hit_pending", 'b'}, {"walk_hit_pending", 'b'},
    {"mess_display_index", 'i'}, {"discipline_score", 'f'}, {"walk_discipline_score", 'f'},
    {"resting_started_unix", 'i'}, {"rest_start_energy", 'f'}, {"walk_started_unix", 'i'},
    {"walk_pending_resolved_toilet", 'b'}, {"pad_change_started_unix", 'i'}, {"room_clean_started_unix", 'i'},
    {"punish_started_unix", 'i'}, {"vet_visit_started_unix", 'i'}, {"vaccination_visit_started_unix", 'i'},
    {"is_sick", 'b'}, {"sickness_started_unix", 'i'}, {"sick_recovery_hours", 'i'}, {"next_vaccination_due_unix", 'i'},
    {"needs_vaccination", 'b'}, {"vaccinations_done", 'i'}, {"vaccinated", 'b'}, {"neglect_score", 'i'},
    {"growth_scale_steps", 'i'}, {"growth_popup_pending", 'b'}, {"growth_scale_pending_target", 'i'},
    {"period_illness_count", 'i'}, {"period_medicine_uses", 'i'}, {"period_toilet_accidents", 'i'},
    {"period_vet_visits", 'i'}, {"period_untreated_illness", 'i'}, {"period_mood_sum", 'f'},
    {"period_mood_samples", 'i'}, {"last_report_month", 'i'}, {"monthly_report_pending", 'b'},
    {"pending_monthly_report", 'o'}, {"monthly_reports_history", 'h'}, {"final_report_pending", 'b'},
    {"final_report_outcome", 's'}, {"personality", 's'},
};

// Returns true when the value's JSON type fits the kind letter from SAVE_KEYS. 'i' insists on a
// whole-number type, so 5.0 fails it, while 'f' takes 5 as well as 5.0.
bool has_kind(const json& v, char kind) {
    switch (kind) {
        case 'b': return v.is_boolean();
        case 'i': return v.is_number_integer();
        case 'f': return v.is_number();
        case 's': return v.is_string();
        // An empty array passes, because all_of over nothing is true. The save test therefore puts
        // entries into both list fields, so that the element types are really looked at.
        case 'a': return v.is_array() && std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_string(); });
        case 'p': return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
        case 'o': return v.is_object();
        case 'h': return v.is_array() && std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_object(); });
    }
    // A letter without a case ends here, so a mistyped kind in SAVE_KEYS fails the test instead of
    // passing unnoticed.
    return false;
}

TEST(SaveFile, HoldsEveryStoredKeyWithItsKindAndTheLanguage) {
    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    // These fields are empty or zero on a new pet. With real contents, the kind check has elements
    // to look at and the comparisons further down can tell a stored value from a default.
    w.set(&PetRecord::commands_done, {"sit", "down"});
    w.set(&PetRecord::monthly_reports_history, {json{{"month", 3}}});
    w.set(&PetRecord::_pending_monthly_report, json{{"month", 4}});
    w.set(&PetRecord::mess_poop_pos, {0.25, 0.5});
    g->save_game();

    const json saved = w.read_save();
    ASSERT_TRUE(saved.is_object());
    // The size check and the loop below work together: the loop proves that each listed key is
    // there, and the count of 82 + 1 = 83 then leaves no room for an unlisted one. A new stored
    // field needs a row in SAVE_KEYS.
    EXPECT_EQ(saved.size(), std::size(SAVE_KEYS) + 1);  // the record plus "lang"
    // Pins the length of the list itself, so adding or dropping a row means changing this number
    // on purpose.
    EXPECT_EQ(std::size(SAVE_KEYS), 82u);
    for (const auto& [key, kind] : SAVE_KEYS) {
        // This has to be an ASSERT: reading a missing key from a const json object with [] is
        // undefined, so the test must stop before the next line runs.
        ASSERT_TRUE(saved.contains(key)) << key;
        EXPECT_TRUE(has_kind(saved[key], kind)) << key << " = " << saved[key].dump();
    }
    // Nothing in this test chose a language, so this is the one a fresh world starts with.
    EXPECT_EQ(saved["lang"], "ru");
    EXPECT_EQ(saved["pet_name"], "Rex");
    EXPECT_EQ(saved["commands_done"], json({"sit", "down"}));
    EXPECT_EQ(saved["mess_poop_pos"], json({0.25, 0.5}));
    EXPECT_EQ(saved["monthly_reports_history"][0]["month"], 3);
    // The in-memory fields stay out of the file.
    for (const char* key : {"pending_welcome", "last_continuous_tick_unix", "pad_change_pending_resolved_toilet", "_pet_name_raw"}) {
        // The first three are fields that are not stored at all. The value of _pet_name_raw is
        // stored, but under the key "pet_name", so its field name must not show up as a key.
        EXPECT_FALSE(saved.contains(key)) << key;
    }
}

TEST(SaveFile, IsWrittenWithoutAPetAndStampsTheSaveTime) {
    SimWorld w;
    GameData* g = &w.start();
    // Starting the service writes nothing by itself when there is no save yet; the file first
    // appears with save_game below.
    EXPECT_FALSE(std::filesystem::exists(w.save_path()));
    w.loc().set_lang("en");
    // The fraction shows the truncation: a clock at T0 + 42.7 must be stamped as T0 + 42, not
    // rounded to T0 + 43.
    w.clock.advance(42.7);
    g->save_game();
    const json saved = w.read_save();
    EXPECT_EQ(saved["exists"], false);
    EXPECT_EQ(saved["lang"], "en");
    EXPECT_EQ(saved["last_seen_unix"], T0 + 42);
    // The stamp goes into the live record as well as the file, so the two agree after a save.
    EXPECT_EQ(g->pet().last_seen_unix, T0 + 42);
}

TEST(Adoption, GivesANewPetItsStartingValues) {
    SimWorld w;
    GameData* g = &w.start();
    w.clock.set(static_cast<double>(T0) + 0.75);  // _now truncates
    g->create_pet("beagle", "Rex");
    EXPECT_TRUE(g->pet().exists);
    EXPECT_TRUE(g->has_save());
    EXPECT_EQ(g->pet().breed, "beagle");
    // A new pet's bars are set by adoption and are not the record's defaults: hunger, energy, mood
    // and water start low here, while a save without those keys loads each of them as 100.
    EXPECT_EQ(g->pet().hunger, 25.0);
    EXPECT_EQ(g->pet().energy, 30.0);
    EXPECT_EQ(g->pet().mood, 20.0);
    EXPECT_EQ(g->pet().hygiene, 100.0);
    EXPECT_EQ(g->pet().health, 100.0);
    EXPECT_EQ(g->pet().bond, 0.0);
    EXPECT_EQ(g->pet().water, 25.0);
    // Adoption has to clear this flag explicitly, because the field's own default is true, which
    // is what a save without the key loads.
    EXPECT_FALSE(g->pet().vaccinated);
    EXPECT_EQ(g->pet().neglect_score, 0);
    EXPECT_EQ(g->pet().game_day, 1);
    EXPECT_EQ(g->pet().age, AgeBucket::puppy);
    EXPECT_EQ(g->pet().stage, 0);
    // Seven times must all hold the same truncated second. With the clock at T0 + 0.75, a rounded
    // time would read T0 + 1 and fail.
    for (int64_t t : {g->pet().last_seen_unix, g->pet()._last_continuous_tick_unix, g->pet().created_unix, g->pet().last_15min_unix,
                      g->pet().last_hour_unix, g->pet().last_day_unix, g->pet().last_interaction_unix}) {
        EXPECT_EQ(t, T0);
    }
    // A new pet's first vaccination lies in the future. A save without this key loads 0 instead,
    // which means no routine visit falls due.
    EXPECT_EQ(g->pet().next_vaccination_due_unix, T0 + 59655);
    // The calendar step: the one-time welcome bonus and the first month.
    EXPECT_EQ(g->pet().available_skips, 5);
    EXPECT_TRUE(g->pet().skip_welcome_bonus_pending);
    EXPECT_TRUE(g->pet().skip_welcome_bonus_given);
    EXPECT_EQ(g->pet().skip_last_awarded_month, 2);
    EXPECT_EQ(g->pet().last_report_month, 2);
    // Adoption saves.
    const json saved = w.read_save();
    // The test never calls save_game, so the file read here can only have been written by
    // create_pet.
    EXPECT_EQ(saved["exists"], true);
    EXPECT_EQ(saved["created_unix"], T0);
    EXPECT_EQ(saved["available_skips"], 5);
}

TEST(Adoption, OverwritesAnOldPetButKeepsTheFourCarriedFields) {
    SimWorld w;
    GameData* g = &w.start();
    // Every field gets a value a new pet must not have.
    PetRecord old;
    // Walking the field table instead of naming members brings a newly added field into this test
    // by itself. Each field is filled in a scratch record first and then copied into the running
    // service.
    for (const FieldInfo& f : record_fields()) {
        // The visit picks a filler by the member's type. The final static_assert depends on T, so
        // it fires only when a field has a type that no branch handles, and the build then fails
        // until a filler is added.
        std::visit(
            [&](auto p) {
                using T = std::remove_cvref_t<decltype(old.*p)>;
                // A bool has no spare marker value such as 777 or "old", so the filler is the
                // opposite of whatever a default record holds.
                if constexpr (std::is_same_v<T, bool>) old.*p = !(PetRecord{}.*p);
                else if constexpr (std::is_same_v<T, int64_t>) old.*p = 777;
                else if constexpr (std::is_same_v<T, double>) old.*p = 7.5;
                else if constexpr (std::is_same_v<T, std::string>) old.*p = "old";
                else if constexpr (std::is_same_v<T, std::vector<std::string>>) old.*p = {"sit"};
                else if constexpr (std::is_same_v<T, Point2>) old.*p = {0.5, 0.5};
                else if constexpr (std::is_same_v<T, json>) old.*p = json{{"old", 1}};
                else if constexpr (PetKind<T>) old.*p = all_of<T>().back();
                else if constexpr (std::is_same_v<T, std::vector<json>>) old.*p = {json{{"old", 1}}};
                else static_assert(sizeof(T) == 0, "a field kind this test does not fill");
            },
            f.ptr);
        // Setting by field name and JSON value lets one line serve every member type, using the
        // same conversion as the save code.
        w.set(f.name, field_to_json(old, f));
    }
    // The carried flags are read back from the service just before adoption, so the checks below
    // compare before with after and do not depend on which value the filler gave them.
    const bool incident = g->pet()._walk_incident_rolled, pad_resolved = g->pet()._pad_change_pending_resolved_toilet;
    g->create_pet("beagle", "");
    // 777 and 7.5 are the filler values from above. Finding them after create_pet proves that
    // adoption left these two fields alone.
    EXPECT_EQ(g->pet().last_wake_energy_reset_unix, 777);
    EXPECT_EQ(g->pet()._rest_start_energy, 7.5);
    EXPECT_EQ(g->pet()._walk_incident_rolled, incident);
    EXPECT_EQ(g->pet()._pad_change_pending_resolved_toilet, pad_resolved);

    // Everything else is back to zero, false or empty (bars and times aside).
    EXPECT_TRUE(g->pet().commands_done.empty());
    EXPECT_TRUE(g->pet().monthly_reports_history.empty());
    EXPECT_TRUE(g->pet()._pending_monthly_report.empty());
    EXPECT_EQ(g->pet().mess_poop_pos, (Point2{0, 0}));
    EXPECT_EQ(g->pet().mess_pee_pos, (Point2{0, 0}));
    EXPECT_EQ(g->pet().pending_welcome, "");
    EXPECT_EQ(g->pet().personality, Personality::none);
    EXPECT_EQ(g->pet().mess_type, MessKind::none);
    EXPECT_EQ(g->pet().final_report_outcome, FinalOutcome::none);
    // These are field names, not save keys: "_walk_pending_resolved_toilet" keeps its underscore
    // here although the file's key has none. The lookup result is dereferenced at once, so each
    // name must exist in the field table.
    for (const char* name : {"pet_ran_away", "needs_toilet", "has_mess", "pad_hit_pending", "walk_hit_pending",
                             "_walk_pending_resolved_toilet", "is_sick", "needs_vaccination", "vaccinated",
                             "growth_popup_pending", "monthly_report_pending", "final_report_pending"}) {
        EXPECT_EQ(field_to_json(g->pet(), *find_record_field(name)), false) << name;
    }
    // The same lookup for whole-number fields. Any of them that adoption forgot to reset would
    // still show the filler 777.
    for (const char* name : {"treats", "care_bonus", "lifetime_plays", "lifetime_walks", "toilet_timer_started_unix",
                             "toilet_accidents_lifetime", "toilet_triggers_today", "walks_today", "last_walk_unix",
                             "mess_started_unix", "mess_display_index", "resting_started_unix", "walk_started_unix",
                             "pad_change_started_unix", "room_clean_started_unix", "punish_started_unix",
                             "vet_visit_started_unix", "vaccination_visit_started_unix", "sickness_started_unix",
                             "_sick_recovery_hours", "vaccinations_done", "neglect_score", "growth_scale_steps",
                             "_growth_scale_pending_target", "period_illness_count", "period_medicine_uses",
                             "period_toilet_accidents", "period_vet_visits", "period_untreated_illness",
                             "_period_mood_samples"}) {
        EXPECT_EQ(field_to_json(g->pet(), *find_record_field(name)), 0) << name;
    }
    EXPECT_EQ(g->pet().discipline_score, 0.0);
    EXPECT_EQ(g->pet().walk_discipline_score, 0.0);
    EXPECT_EQ(g->pet()._period_mood_sum, 0.0);
}

TEST(Adoption, TrimsTheNameAndAnEmptyNameFollowsTheLanguage) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Trimming works on whole characters at both ends only. The last row is the start of a
    // three-byte UTF-8 character with its final byte cut off, sharing its first two bytes with the
    // zero-width space. It must be kept as typed and not be taken for a blank.
    const Case cases[] = {
        {"  Rex  ", "Rex"},
        {"\tБелка \n", "Белка"},
        {"Big Rex", "Big Rex"},
        {"   ", ""},
        {"", ""},
        // Characters that show nothing count as spaces: zero-width spaces, a
        // joiner, a direction mark, the byte-order mark, no-break spaces.
        {"\u200b\u200b\u200b", ""},
        {"\u200b \u2060\ufeff\u200f", ""},
        {"\u00a0\u3000", ""},
        {"\u200bRex\u200d ", "Rex"},
        // Inside a name they stay, as does a character that is not blank.
        {"Big\u200bRex", "Big\u200bRex"},
        {"\u00e9\U0001f436", "\u00e9\U0001f436"},
        {"\xe2\x80", "\xe2\x80"},
    };
    for (const Case& c : cases) {
        // Each row gets its own world, so no name or save file carries over from the row before.
        SimWorld w;
        GameData* g = &w.start();
        g->create_pet("beagle", c.typed);
        EXPECT_EQ(g->pet()._pet_name_raw, c.stored) << c.typed;
    }

    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("beagle", "");
    // The stored name is empty, so pet_name works out the breed's display name on each call. That
    // is why the language switch below changes the answer without touching the record.
    EXPECT_EQ(g->pet_name(), "Бигль");
    w.loc().set_lang("en");
    EXPECT_EQ(g->pet_name(), "Beagle");
    // Once a name is stored it wins over the breed name, whatever the language.
    g->set_pet_name("Rex");
    EXPECT_EQ(g->pet_name(), "Rex");
    EXPECT_EQ(g->pet()._pet_name_raw, "Rex");
}

TEST(GivingUp, ClearsIdentityAndKeepsTheRestInTheFile) {
    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    // Values that differ from both the adoption values and the defaults, so the checks can tell a
    // cleared field from a kept one.
    w.set(&PetRecord::hunger, 61.5);
    w.set(&PetRecord::treats, 9);
    w.set(&PetRecord::care_bonus, 4);
    w.set(&PetRecord::commands_done, {"sit"});
    w.set(&PetRecord::walk_started_unix, T0 + 10);
    w.set(&PetRecord::pending_welcome, "long");
    // Clears the fields that identify the pet, along with treats, care bonus and commands, and
    // saves by itself. Other fields, such as hunger and the walk start, stay as they were.
    g->reset_all();

    EXPECT_FALSE(g->pet().exists);
    EXPECT_EQ(g->pet().breed, "");
    EXPECT_EQ(g->pet().age, AgeBucket::none);
    EXPECT_EQ(g->pet()._pet_name_raw, "");
    EXPECT_TRUE(g->pet().commands_done.empty());
    EXPECT_EQ(g->pet().treats, 0);
    EXPECT_EQ(g->pet().care_bonus, 0);
    EXPECT_EQ(g->pet().stage, 0);
    EXPECT_EQ(g->pet().pending_welcome, "");
    const json saved = w.read_save();
    // The file stays on disk after giving up; "exists" being false is what marks it as holding no
    // pet, even though old values such as hunger 61.5 are still in it.
    EXPECT_EQ(saved["exists"], false);
    EXPECT_EQ(saved["hunger"], 61.5);
    EXPECT_EQ(saved["walk_started_unix"], T0 + 10);
    EXPECT_EQ(saved["created_unix"], T0);

    // The next start finds no pet.
    GameData* again = &w.start();
    EXPECT_FALSE(again->has_save());
}

TEST(Loading, ARecordSurvivesASaveAndAStart) {
    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("husky", "Luna");
    // Fields of many kinds get values that are not their defaults, so a field that is dropped on
    // save or skipped on load shows up as a difference at the end.
    w.set(&PetRecord::commands_done, {"sit", "paw"});
    w.set(&PetRecord::mess_pee_pos, {0.125, 0.875});
    w.set(&PetRecord::discipline_score, 0.375);
    w.set(&PetRecord::monthly_reports_history, {json{{"month", 3}, {"grade", "A"}}});
    w.set(&PetRecord::_pending_monthly_report, json{{"month", 4}});
    w.set(&PetRecord::_sick_recovery_hours, 3);
    w.set(&PetRecord::toilet_timer_started_unix, T0 + 600);
    w.set(&PetRecord::has_mess, true);
    w.set(&PetRecord::mess_started_unix, T0);
    w.set(&PetRecord::mess_type, MessKind::both);
    w.set(&PetRecord::mess_source, MessSource::walk);
    w.set(&PetRecord::personality, Personality::sporty);
    w.set(&PetRecord::final_report_outcome, FinalOutcome::mid);
    // This morning's energy refill is used up, so the start-up catch-up
    // leaves the record as saved.
    w.set(&PetRecord::last_wake_energy_reset_unix, w.query("_last_wake_boundary_unix").get<int64_t>());
    w.loc().set_lang("en");
    g->save_game();
    // A copy, not a reference: the record must still be there for comparison after the next start
    // has set up its own.
    const PetRecord before = g->pet();

    SimWorld& same = w;
    // The language was switched to "en" in this world, so the localisation object is replaced
    // before the start. The "en" checked below then has to come from the file.
    same.new_loc();
    GameData* loaded = &same.start();
    EXPECT_EQ(same.loc().lang, "en");
    // Also a copy, because three fields that are not stored are overwritten next. After that the
    // loop can compare the whole field table without a list of exceptions.
    PetRecord after = loaded->pet();
    // Not stored: they keep a fresh service's values.
    after.pending_welcome = before.pending_welcome;
    after._last_continuous_tick_unix = before._last_continuous_tick_unix;
    after._pad_change_pending_resolved_toilet = before._pad_change_pending_resolved_toilet;
    for (const FieldInfo& f : record_fields()) {
        EXPECT_EQ(field_to_json(after, f), field_to_json(before, f)) << f.name;
    }
}

// A save holding only "exists": true takes every other field's default.
TEST(Loading, MissingKeysTakeTheirDefaults) {
    SimWorld w;
    w.write_save(json{{"exists", true}, {"breed", "beagle"}});
    GameData* g = &w.start();
    ASSERT_TRUE(g->pet().exists);
    // The default age also steers the adoption time: with no created_unix in the file, a teen is
    // taken to have been adopted 14 days before last_seen_unix, here T0 - 14 * DAY.
    EXPECT_EQ(g->pet().age, AgeBucket::teen);
    EXPECT_EQ(g->pet().hunger, 100.0);
    EXPECT_EQ(g->pet().energy, 100.0);
    EXPECT_EQ(g->pet().mood, 100.0);
    EXPECT_EQ(g->pet().water, 100.0);
    EXPECT_EQ(g->pet().bond, 0.0);
    EXPECT_TRUE(g->pet().vaccinated);                    // walk phase
    EXPECT_EQ(g->pet().next_vaccination_due_unix, 0);    // no routine visit ever falls due
    // A missing last_seen_unix means now, and last_interaction_unix in turn defaults to
    // last_seen_unix, so both come out as T0.
    EXPECT_EQ(g->pet().last_seen_unix, T0);
    EXPECT_EQ(g->pet().last_interaction_unix, T0);
    EXPECT_EQ(g->pet()._rest_start_energy, 100.0);
    EXPECT_EQ(g->pet().created_unix, T0 - 14 * DAY);      // a teen by default
    EXPECT_EQ(g->pet().last_15min_unix, 0);
    EXPECT_EQ(g->pet()._pending_monthly_report, json::object());
    // "lang" missing: Russian.
    EXPECT_EQ(w.loc().lang, "ru");
}

TEST(Loading, DefaultsThatReferToOtherFieldsUseTheLoadedValues) {
    SimWorld w;
    // Three defaults copy another field: the rest energy takes energy, the growth target takes the
    // growth steps, and the last interaction takes last_seen_unix. The source has to be loaded
    // first; otherwise these would read 100, 0 and T0 in place of 40.5, 3 and T0 - 5000.
    w.write_save(json{{"exists", true}, {"energy", 40.5}, {"growth_scale_steps", 3}, {"last_seen_unix", T0 - 5000}});
    GameData* g = &w.start();
    EXPECT_EQ(g->pet()._rest_start_energy, 40.5);
    EXPECT_EQ(g->pet()._growth_scale_pending_target, 3);
    EXPECT_EQ(g->pet().last_interaction_unix, T0 - 5000);
}

TEST(Loading, TheAdoptionTimeIsBackFilledFromTheStoredAge) {
    struct Case {
        json created;  // null: key missing
        json age;      // null: key missing
        int64_t expected;
    };
    // Kept 1000 seconds away from T0 so that the results show the back-fill counts from
    // last_seen_unix and not from the current time.
    const int64_t seen = T0 - 1000;
    // The age decides how far back to go: 0 days for a puppy, 14 for a teen, 30 for an adult. An
    // unknown or missing age counts as teen. A zero, negative or non-numeric time is treated as
    // missing, while a positive one such as 12345 is kept even if it does not match the age.
    const Case cases[] = {
        {nullptr, "puppy", seen},
        {nullptr, "teen", seen - 14 * DAY},
        {nullptr, "adult", seen - 30 * DAY},
        {nullptr, "elder", seen - 14 * DAY},
        {nullptr, nullptr, seen - 14 * DAY},
        {0, "adult", seen - 30 * DAY},
        {-5, "adult", seen - 30 * DAY},
        {"yesterday", "adult", seen - 30 * DAY},
        {12345, "adult", 12345},
    };
    for (const Case& c : cases) {
        SimWorld w;
        json save{{"exists", true}, {"last_seen_unix", seen}};
        // A null in the table leaves the key out altogether; it is not written to the file as a
        // JSON null.
        if (!c.created.is_null()) save["created_unix"] = c.created;
        if (!c.age.is_null()) save["age"] = c.age;
        w.write_save(save);
        GameData* g = &w.start();
        EXPECT_EQ(g->pet().created_unix, c.expected) << save.dump();
    }
}

TEST(Loading, AStoredNameThatIsTheBreedNameIsCleared) {
    struct Case {
        const char* breed;
        const char* stored;
        const char* after;
    };
    // The stored name is compared with the display names of the pet's own breed in both languages,
    // whichever one is active. Clearing a match lets pet_name follow the language again. Case
    // matters: "beagle" stays while "Beagle" goes.
    const Case cases[] = {
        {"beagle", "Beagle", ""},
        {"beagle", "Бигль", ""},
        {"beagle", "Rex", "Rex"},
        {"beagle", "beagle", "beagle"},  // the id is not a display name
        {"husky", "Beagle", "Beagle"},   // another breed's name is a real name
        {"pitbull", "Beagle", "Beagle"}, // unknown breed: nothing to compare
    };
    for (const Case& c : cases) {
        SimWorld w;
        w.write_save(json{{"exists", true}, {"breed", c.breed}, {"pet_name", c.stored}});
        GameData* g = &w.start();
        EXPECT_EQ(g->pet()._pet_name_raw, c.after) << c.breed << " / " << c.stored;
    }
}

TEST(Loading, WithoutAPetOnlyTheLanguageIsRead) {
    SimWorld w;
    w.write_save(json{{"exists", false}, {"lang", "en"}, {"hunger", 5}, {"breed", "beagle"}, {"treats", 9}});
    GameData* g = &w.start();
    EXPECT_FALSE(g->pet().exists);
    EXPECT_EQ(w.loc().lang, "en");
    // The file says 5, so 100 shows that the record was left at its defaults once "exists" turned
    // out to be false.
    EXPECT_EQ(g->pet().hunger, 100.0);
    EXPECT_EQ(g->pet().breed, "");
    EXPECT_EQ(g->pet().treats, 0);
}

TEST(Loading, StageAndGameDayInTheFileAreNotRead) {
    SimWorld w;
    // Both keys are written on every save, yet loading must not trust them. The values are ones
    // this pet would not reach otherwise, so seeing either would mean it came from the file.
    w.write_save(json{{"exists", true}, {"stage", 3}, {"game_day", 99}});
    GameData* g = &w.start();
    EXPECT_NE(g->pet().stage, 3);
    EXPECT_NE(g->pet().game_day, 99);
}

TEST(Loading, ValuesAreTakenAsStored) {
    SimWorld w;
    // Covers values outside the usual range and fractions in whole-number fields. Truncation goes
    // toward zero, so -2.7 becomes -2 and not -3.
    w.write_save(json{{"exists", true}, {"hunger", 150}, {"bond", -20.5}, {"treats", 3.9}, {"care_bonus", -2.7},
                      {"mess_poop_pos", {0.2, 0.7}}, {"lang", "en"}});
    GameData* g = &w.start();
    EXPECT_EQ(g->pet().hunger, 150.0);  // no range check on load
    EXPECT_EQ(g->pet().bond, -20.5);
    EXPECT_EQ(g->pet().treats, 3);      // whole-number fields truncate
    EXPECT_EQ(g->pet().care_bonus, -2);
    EXPECT_EQ(g->pet().mess_poop_pos, (Point2{0.2, 0.7}));
    EXPECT_EQ(w.loc().lang, "en");
}

// A key whose value has the wrong JSON kind takes the field's default.
TEST(Loading, AValueOfTheWrongKindTakesTheDefault) {
    // The key is the name in the file and the field is the name in the record; they differ for
    // some rows, such as "pet_name" and "_pet_name_raw".
    struct Case {
        const char* key;
        json stored;
        const char* field;
        json expected;
    };
    // A number counts as the wrong kind when it does not fit a signed 64-bit integer:
    // 9223372036854775808.0 is one past the largest and gives 0, while 9223372036854775807 itself
    // loads. Lists are all or nothing, so one bad entry in {"sit", 3} empties the whole list. The
    // last row shows that an unknown key does no harm.
    const Case cases[] = {
        {"hunger", "full", "hunger", 100.0},
        {"hunger", true, "hunger", 100.0},
        {"hunger", nullptr, "hunger", 100.0},
        {"vaccinated", 0, "vaccinated", true},
        {"vaccinated", "false", "vaccinated", true},
        {"treats", "5", "treats", 0},
        {"treats", 1e300, "treats", 0},
        {"treats", -1e300, "treats", 0},
        {"treats", 9223372036854775808.0, "treats", 0},
        {"treats", 18446744073709551615ull, "treats", 0},
        {"treats", 9223372036854775807ll, "treats", 9223372036854775807ll},
        {"treats", {1}, "treats", 0},
        {"pet_name", 5, "_pet_name_raw", ""},
        {"age", json::object(), "age", "teen"},
        {"commands_done", "sit", "commands_done", json::array()},
        {"commands_done", {"sit", 3}, "commands_done", json::array()},
        {"mess_poop_pos", {0.5}, "mess_poop_pos", {0.0, 0.0}},
        {"mess_poop_pos", {0.5, 0.5, 0.5}, "mess_poop_pos", {0.0, 0.0}},
        {"mess_poop_pos", {"a", 0.5}, "mess_poop_pos", {0.0, 0.0}},
        {"mess_poop_pos", json{{"x", 1}, {"y", 2}}, "mess_poop_pos", {0.0, 0.0}},
        {"pending_monthly_report", json::array(), "_pending_monthly_report", json::object()},
        {"monthly_reports_history", json::object(), "monthly_reports_history", json::array()},
        {"monthly_reports_history", {1, 2}, "monthly_reports_history", json::array()},
        {"last_seen_unix", "now", "last_seen_unix", T0},
        {"exists_not_a_key", 1, "exists", true},
    };
    for (const Case& c : cases) {
        SimWorld w;
        json save{{"exists", true}, {"breed", "beagle"}};
        save[c.key] = c.stored;
        w.write_save(save);
        GameData* g = &w.start();
        // Comparing as JSON lets one expected column cover numbers, text, points and lists alike.
        EXPECT_EQ(field_to_json(g->pet(), *find_record_field(c.field)), c.expected) << c.key << " = " << c.stored.dump();
    }
}

// The fields with a fixed set of values are stored by their text ids; an id
// the game does not know reads as the field's default, a value that is not
// text is refused.
TEST(Loading, FixedSetFieldsAreStoredByTheirIds) {
    // Runs the same checks for one field, taking the value type from the member pointer. A failing
    // ASSERT leaves only this lambda, so the checks for the other fields still run.
    const auto check = [](std::string_view name, auto PetRecord::*member) {
        using E = std::remove_cvref_t<decltype(PetRecord{}.*member)>;
        SCOPED_TRACE(std::string(name));
        const FieldInfo& f = *find_record_field(name);
        // Each value goes from id to field and back to the same id, so a value missing from either
        // direction is caught.
        for (const E value : all_of<E>()) {
            PetRecord r;
            ASSERT_TRUE(field_from_json(r, f, json(id_of(value))));
            EXPECT_EQ(r.*member, value);
            EXPECT_EQ(field_to_json(r, f), json(std::string(id_of(value))));
        }
        // Ids are matched exactly: a capital letter, a leading space or an extra mark makes them
        // unknown. The field first gets the last value of its set, so finding the default
        // afterwards proves that the read replaced it.
        for (const char* unknown : {"elder", "Both", " calm", "good!"}) {
            PetRecord r;
            r.*member = all_of<E>().back();
            ASSERT_TRUE(field_from_json(r, f, json(unknown))) << unknown;
            EXPECT_EQ(r.*member, PetRecord{}.*member) << unknown;
        }
        // Text that is unknown counts as read and gives the default, but a value that is not text
        // returns false and must leave the field untouched. The caller then decides what to do
        // with it.
        for (const json& other : {json(1), json(nullptr), json::array({"both"}), json(true)}) {
            PetRecord r;
            r.*member = all_of<E>().back();
            EXPECT_FALSE(field_from_json(r, f, other)) << other.dump();
            EXPECT_EQ(r.*member, all_of<E>().back()) << other.dump();
        }
    };
    check("age", &PetRecord::age);
    check("mess_type", &PetRecord::mess_type);
    check("mess_source", &PetRecord::mess_source);
    check("personality", &PetRecord::personality);
    check("final_report_outcome", &PetRecord::final_report_outcome);
    EXPECT_EQ(PetRecord{}.age, AgeBucket::teen);
    // Anywhere a value turns into JSON it is its id, never a number.
    EXPECT_EQ(json(AgeBucket::adult), "adult");
    EXPECT_EQ(json(MessSource::none), "");

    // Through a whole start: unknown ids load as the defaults and are saved so.
    SimWorld w;
    // Each id here is plain text that its field does not know, so the values load as defaults and
    // the pet itself still loads.
    w.write_save(json{{"exists", true}, {"breed", "beagle"}, {"has_mess", true}, {"mess_started_unix", T0},
                      {"mess_type", "poop"}, {"mess_source", "garden"}, {"personality", "grumpy"},
                      {"final_report_outcome", "great"}, {"final_report_pending", true}});
    GameData* g = &w.start();
    EXPECT_EQ(g->pet().mess_type, MessKind::none);
    EXPECT_EQ(g->pet().mess_source, MessSource::none);
    EXPECT_EQ(g->pet().personality, Personality::none);
    EXPECT_EQ(g->pet().final_report_outcome, FinalOutcome::none);
    ASSERT_TRUE(g->save_game());
    const json saved = w.read_save();
    for (const char* key : {"mess_type", "mess_source", "personality", "final_report_outcome"}) {
        // The unknown text is not kept for later: the next save replaces "garden" or "grumpy" with
        // the empty id of the none value.
        EXPECT_EQ(saved[key], "") << key;
    }
}

TEST(Loading, ExistsAndLangOfTheWrongKind) {
    struct Case {
        json exists;
        json lang;
        bool pet;
        const char* lang_after;
    };
    // Only a real JSON true means there is a pet; 1 and "true" do not. The language is read either
    // way, as the first two rows show, and anything other than a known language gives "ru".
    const Case cases[] = {
        {1, "en", false, "en"},
        {"true", "en", false, "en"},
        {true, 7, true, "ru"},
        {true, "de", true, "ru"},  // only ru and en are languages
        {true, "en", true, "en"},
    };
    for (const Case& c : cases) {
        SimWorld w;
        w.write_save(json{{"exists", c.exists}, {"lang", c.lang}});
        GameData* g = &w.start();
        EXPECT_EQ(g->pet().exists, c.pet) << c.exists.dump();
        EXPECT_EQ(w.loc().lang, c.lang_after) << c.lang.dump();
    }
}

TEST(Tables, BreedAndAgeRowsWithTheirFallbacks) {
    struct BreedCase {
        const char* breed;
        json row;
    };
    // The last two rows are an unknown breed and an empty one, and both get the fallback row. Its
    // calm of 0.48 sets it apart from husky, which otherwise has the same numbers.
    const BreedCase breeds[] = {
        {"beagle", {{"train", 2}, {"reps", 6}, {"calm", 0.32}, {"treat", 6}}},
        {"border_collie", {{"train", 5}, {"reps", 3}, {"calm", 0.55}, {"treat", 3}}},
        {"husky", {{"train", 4}, {"reps", 4}, {"calm", 0.45}, {"treat", 4}}},
        {"chihuahua", {{"train", 3}, {"reps", 5}, {"calm", 0.38}, {"treat", 5}}},
        {"pitbull", {{"train", 4}, {"reps", 4}, {"calm", 0.48}, {"treat", 4}}},
        {"", {{"train", 4}, {"reps", 4}, {"calm", 0.48}, {"treat", 4}}},
    };
    SimWorld w;
    w.start();
    for (const BreedCase& c : breeds) {
        // One world is enough for all rows, because the query looks up the table from the breed
        // the record holds at that moment.
        w.set(&PetRecord::breed, c.breed);
        EXPECT_EQ(w.query("breed_data"), c.row) << c.breed;
    }
    struct AgeCase {
        const char* age;
        json row;
    };
    // An empty or unknown age gets the teen row, in line with teen being the default age of a
    // record.
    const AgeCase ages[] = {
        {"puppy", {{"decay", 1.35}, {"focus", -0.1}, {"distract", 0.12}, {"start_growth", 0}}},
        {"teen", {{"decay", 1.0}, {"focus", 0.05}, {"distract", 0.04}, {"start_growth", 25}}},
        {"adult", {{"decay", 0.75}, {"focus", 0.15}, {"distract", 0.0}, {"start_growth", 55}}},
        {"", {{"decay", 1.0}, {"focus", 0.05}, {"distract", 0.04}, {"start_growth", 25}}},
        {"elder", {{"decay", 1.0}, {"focus", 0.05}, {"distract", 0.04}, {"start_growth", 25}}},
    };
    for (const AgeCase& c : ages) {
        // Set by name, so the text goes through the id conversion. "elder" has no enum value and
        // could not be given through the member pointer.
        w.set("age", c.age);
        EXPECT_EQ(w.query("age_data"), c.row) << c.age;
    }
    // Only four breeds are checked row by row above; this pins the size of the whole table.
    EXPECT_EQ(BREEDS.size(), 8u);
}

TEST(Clock, NowTruncatesToWholeSecondsAndNeverOverflows) {
    struct Case {
        double t;
        int64_t expected;
    };
    // Casting a double that is out of range, or not a number, to int64_t is undefined in C++, so
    // _now has to handle these cases before it converts: too large or infinite gives the maximum,
    // too small the minimum, and NaN gives 0.
    const Case cases[] = {
        {1000.0, 1000},
        {1000.999, 1000},
        {1e30, std::numeric_limits<int64_t>::max()},
        {-1e30, std::numeric_limits<int64_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
        {std::nan(""), 0},
    };
    SimWorld w;
    w.start();
    for (const Case& c : cases) {
        // The clock is moved after the start, so only the _now query meets these extreme times and
        // the start-up catch-up does not.
        w.clock.set(c.t);
        EXPECT_EQ(w.query("_now"), c.expected) << c.t;
    }
}

}  // namespace
}  // namespace velmora::sim_test
