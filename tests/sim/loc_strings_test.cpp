// The string table's content: exactly the game's keys, both languages in
// every row, matching placeholders, clean spelling, and the texts the screens
// quote.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "loc_text_checks.h"
#include "services/loc.h"

namespace velmora {
namespace {

using loc_test::mixed_script_words;
using loc_test::placeholders;

// Every key of the table, grouped by theme as the game uses them.
const std::vector<std::vector<const char*>> EXPECTED_KEY_GROUPS = {
    // general
    {"lang_ru", "lang_en", "start_training", "restart_breed", "restart_confirm", "yes", "no", "back", "continue",
     "close", "intro_skip"},
    // monthly report and progress history
    {"monthly_report_title", "monthly_report_commands", "monthly_report_skips", "monthly_report_skips_detail",
     "monthly_report_vaccines", "monthly_report_vaccines_detail", "monthly_report_illness",
     "monthly_report_illness_detail", "monthly_report_illness_untreated", "monthly_report_satisfaction",
     "monthly_report_satisfaction_detail", "monthly_report_toilet", "monthly_report_toilet_detail",
     "monthly_report_medicine", "monthly_report_medicine_detail", "monthly_report_vet_missed",
     "monthly_report_vet_missed_detail", "progress_great", "progress_bad", "progress_good", "progress_history_title",
     "progress_history_empty", "progress_history_month"},
    // final report
    {"final_report_title_bad", "final_report_title_mid", "final_report_title_good", "final_report_restart_btn",
     "final_report_new_breed_btn", "final_report_train_again_btn"},
    // help popup
    {"help_popup_title", "help_view_roadmap", "help_report_bug", "help_contact_dev"},
    // onboarding
    {"choose_breed", "more_breeds_soon", "commands_coming_soon", "choose_age", "choose_name", "trainability",
     "name_placeholder", "next", "age_puppy", "age_puppy_sub", "age_teen", "age_teen_sub", "age_adult",
     "age_adult_sub", "age_puppy_desc", "age_teen_desc", "age_adult_desc"},
    // needs bars and care actions
    {"hunger", "energy", "mood", "hygiene", "health", "bond", "water", "feed", "play", "rest", "give_water", "bathe",
     "bath_soap", "bath_rinse", "pet_me", "walk", "change_pad", "give_medicine", "go_to_vet", "at_vet",
     "go_to_vaccination", "resting_label", "walking_label", "treats", "commands_learned"},
    // reactions, alerts and the vet
    {"react_feed", "react_play", "react_rest", "react_rest_done", "react_water", "react_bathe", "react_pet_me",
     "react_walk_start", "react_walk_resolved", "react_walk", "react_pad_start", "react_pad", "react_pad_hit",
     "react_medicine", "sick_alert", "react_go_vet", "vet_alert", "vaccination_alert", "walk_puddle_message",
     "react_vaccination_start", "react_vaccination", "react_vaccination_final", "react_vet_checkup",
     "vet_checkup_alert", "vet_weight_message", "vet_temp_normal_message", "vet_temp_bad_message", "vet_shot_message",
     "vet_vaccine_message", "vet_checkup_done_message", "ok_button"},
    // thoughts
    {"thought_hungry", "thought_tired", "thought_lonely", "thought_happy", "thought_want_out", "thought_thirsty",
     "thought_want_pet"},
    // night
    {"night_sleeping", "night_locked_message"},
    // reminder notifications
    {"notif_channel_name", "notif_channel_description", "notif_timer_rest_title", "notif_timer_rest_body",
     "notif_timer_walk_title", "notif_timer_walk_body", "notif_timer_punish_title", "notif_timer_punish_body",
     "notif_timer_vet_visit_title", "notif_timer_vet_visit_body", "notif_timer_pad_change_title",
     "notif_timer_pad_change_body", "notif_toilet_need_title", "notif_toilet_need_body", "notif_critical_stat_title",
     "notif_critical_stat_body", "notif_illness_title", "notif_illness_body", "notif_vaccination_due_title",
     "notif_vaccination_due_body"},
    // timer skips
    {"skip_none_title", "skip_none_body", "skip_confirm_title", "skip_confirm_body", "skip_welcome_title",
     "skip_welcome_body"},
    // update check
    {"update_available_title", "update_available_body", "update_download_btn", "update_later_btn"},
    // stages and age
    {"stage_0", "stage_1", "stage_2", "stage_3", "grew_up_title", "age_full", "age_day", "grew_up_body"},
    // personality
    {"personality_reveal_title", "personality_reveal_body"},
    // command track, house-training and discipline
    {"training_track", "learn_command", "reinforce_training", "mess_found", "mess_found_toilet", "pad_hit_title",
     "pad_hit_message", "mess_found_walk_incident", "walk_hit_title", "walk_hit_message", "walk_poop_message",
     "walk_pee_message", "growth_scale_message", "clean_up", "punish", "punish_too_late", "react_punish_start",
     "react_punish_done", "locked", "done_mark", "train_verb", "blocked_hungry", "blocked_tired", "blocked_night"},
    // training mini-game
    {"reps_progress", "tip_label", "begin_reps", "pick_action", "good", "miss", "session_win_title",
     "session_win_body", "impulse_calm", "impulse_bolt", "impulse_toy", "impulse_snatch", "action_command",
     "action_leash", "action_toy", "action_treat"},
    // welcome back and running away
    {"missed_you", "missed_you_long", "pet_ran_away_message"},
    // main menu
    {"subtitle"},
    // care book
    {"book_toc_title", "book_series_title", "book_placeholder", "book_page_indicator"},
};

// Compares the keys in both directions, so adding or removing a row means editing
// EXPECTED_KEY_GROUPS as well. Each mismatch is reported by its own key instead of as two large
// sets that differ.
TEST(LocStrings, TableHoldsExactlyTheGamesKeysOnceEach) {
    std::set<std::string> expected;
    for (const auto& group : EXPECTED_KEY_GROUPS) {
        // insert() returns false in second when the key is already in the set, which catches a key
        // listed in two theme groups as well as twice in one.
        for (const char* key : group) EXPECT_TRUE(expected.insert(key).second) << "listed twice: " << key;
    }
    std::set<std::string> actual;
    // Walks the raw rows, because a repeated key can still be seen there; a table looked up by key
    // has room for one entry per key.
    for (const auto& row : string_rows()) {
        EXPECT_TRUE(actual.insert(row.key).second) << "row written twice: " << row.key;
    }
    // A key the game asks for but the table lacks.
    for (const auto& key : expected) EXPECT_TRUE(actual.contains(key)) << "missing row: " << key;
    // The opposite direction: a row left behind after its key was dropped from the list above.
    for (const auto& key : actual) EXPECT_TRUE(expected.contains(key)) << "row the game does not use: " << key;
    // Ties the lookup table to the raw rows: it must have as many entries as there are distinct
    // row keys, so no row is lost when the table is built.
    EXPECT_EQ(Loc::STRINGS().size(), actual.size());
}

// Some keys are a fixed prefix plus an id, so a search for the full key may not find where it is
// used. Renaming an id or a prefix breaks such a lookup, and this test names the members each
// family must have.
TEST(LocStrings, KeyFamiliesComposeFromTheirIds) {
    const auto& table = Loc::STRINGS();
    // Takes a std::string because the keys are put together at run time, such as "thought_" +
    // "want_out".
    auto has = [&](const std::string& key) { return table.contains(key); };
    // The range 0 to 3 matches the four stages that stage_name clamps to, so a clamped stage has a
    // row to land on.
    for (int stage = 0; stage <= 3; ++stage) EXPECT_TRUE(has("stage_" + std::to_string(stage)));
    for (const char* id : {"hungry", "tired", "lonely", "happy", "want_out", "thirsty", "want_pet"})
        EXPECT_TRUE(has(std::string("thought_") + id)) << id;
    for (const char* id : {"hungry", "tired", "night"}) EXPECT_TRUE(has(std::string("blocked_") + id)) << id;
    // "toy" belongs to this family and to the next one; the prefix keeps impulse_toy and
    // action_toy apart.
    for (const char* id : {"calm", "bolt", "toy", "snatch"}) EXPECT_TRUE(has(std::string("impulse_") + id)) << id;
    for (const char* id : {"command", "leash", "toy", "treat"}) EXPECT_TRUE(has(std::string("action_") + id)) << id;
    for (const char* id : {"bad", "mid", "good"}) EXPECT_TRUE(has(std::string("final_report_title_") + id)) << id;
    // Only the plain age names are composed here; their _sub and _desc companions are covered by
    // the full key list.
    for (const char* id : {"puppy", "teen", "adult"}) EXPECT_TRUE(has(std::string("age_") + id)) << id;
}

TEST(LocStrings, EveryRowHasBothLanguagesWithTheSamePlaceholders) {
    for (const auto& row : string_rows()) {
        SCOPED_TRACE(row.key);
        // Both pointers are asserted, not just expected, because building a std::string from a
        // null pointer is undefined behaviour. A failure here ends the whole test, so later rows
        // are not checked in that run.
        ASSERT_NE(row.text.ru, nullptr);
        ASSERT_NE(row.text.en, nullptr);
        const std::string ru = row.text.ru;
        const std::string en = row.text.en;
        EXPECT_FALSE(ru.empty());
        EXPECT_FALSE(en.empty());
        // Decoding gives no value for a bad lead byte, a sequence cut short or a bad continuation
        // byte, so text saved in a one-byte Cyrillic encoding is caught here.
        EXPECT_TRUE(loc_test::decode_utf8(ru).has_value()) << "not UTF-8: " << ru;
        EXPECT_TRUE(loc_test::decode_utf8(en).has_value()) << "not UTF-8: " << en;
        // Compares the order as well as the count, since callers pass one argument list for both
        // languages. If one text had "%s: %d" and the other "%d: %s", the name and the number
        // would swap places in one of them.
        EXPECT_EQ(placeholders(ru), placeholders(en)) << ru << " | " << en;
        // Looking at the Russian list is enough, because the check above already requires the
        // English list to be equal. A literal percent sign therefore has to be written "%%" in a
        // row.
        for (const auto& p : placeholders(ru)) EXPECT_NE(p, "%?") << "stray % in " << ru;
        EXPECT_NE(ru, row.key) << "a text that repeats its key looks like a missing row";
    }
}

// Look-alike letters such as Latin "e" and Cyrillic "е" are the same on screen but break
// searching, spell checking and line-by-line comparison of texts.
TEST(LocStrings, NoWordMixesLatinAndCyrillicLetters) {
    for (const auto& row : string_rows()) {
        for (const char* text : {row.text.ru, row.text.en}) {
            // Comparing with an empty list, instead of asking whether the result is empty, makes a
            // failure print the offending words.
            EXPECT_EQ(mixed_script_words(text), std::vector<std::string>{}) << row.key << ": " << text;
        }
    }
}

// Tests the check itself, since one that found nothing would let the test above pass for any
// table. In the first sample "ene" is Latin and the bytes d1 80 decode to U+0440, a Cyrillic
// letter, so the run holds both alphabets and is returned whole.
TEST(LocStrings, MixedScriptCheckCatchesLookAlikeLetters) {
    // "энергия" with a Latin e and n, as an earlier draft of the rest reminder had it.
    EXPECT_EQ(mixed_script_words("Загляните в игру — ene\xd1\x80гия полна."),
              (std::vector<std::string>{"ene\xd1\x80гия"}));
    // A Latin name inside a Russian sentence is allowed: the space and the quotation mark end the
    // Cyrillic run before the Latin one starts.
    EXPECT_EQ(mixed_script_words("Уведомления о щенке из «Velmora»"), std::vector<std::string>{});
    // Digits, the degree sign and spaces are not letters here, so "C" and "до" are two separate
    // words of one alphabet each.
    EXPECT_EQ(mixed_script_words("38.3°C до 39.2°C"), std::vector<std::string>{});
}

// Quotes finished texts word for word, after the arguments are filled in. Arguments are pasted in
// as given and not translated, which is why the English session_win_body still shows the Russian
// name and command it was handed.
TEST(LocStrings, QuotedTextsAndTheirFormattingInBothLanguages) {
    struct Case {
        const char* key;
        // Given in the order of the placeholders: age_full takes 3, 0 and 1 as months, weeks and
        // days. A weight range such as "3–5" is passed as text because it is not a single number.
        std::vector<FormatArg> args;
        const char* ru;
        const char* en;
    };
    const Case cases[] = {
        {"notif_timer_rest_body", {}, "Загляните в игру — энергия полна.", "Come check the game — energy is full."},
        {"notif_channel_description", {}, "Уведомления о щенке из «Velmora»", "Reminders about your puppy from Velmora"},
        {"session_win_body",
         {std::string("Рекс"), std::string("Сидеть"), int64_t{6}},
         "Рекс теперь знает «Сидеть». +6 лакомств, настроение подросло.",
         "Рекс now knows \"Сидеть\". +6 treats, mood improved."},
        {"age_full", {int64_t{3}, int64_t{0}, int64_t{1}}, "Возраст щенка: 3 мес. 0 нед. 1 д.", "Puppy's age: 3 mo 0 wk 1 d"},
        {"monthly_report_satisfaction_detail", {int64_t{75}}, "В среднем: 75%", "Average: 75%"},
        {"vet_weight_message",
         {std::string("Rex"), std::string("3–5")},
         "Rex весит примерно столько, сколько положено щенку бигля в этом возрасте: 3–5 кг.",
         "Rex weighs about right for a beagle puppy this age: 3–5 kg."},
        {"blocked_night", {std::string("Rex")}, "Rex спит. Подождите до утра!", "Rex is asleep. Please wait until morning!"},
        {"book_page_indicator", {int64_t{1}, int64_t{12}}, "Стр. 1 / 12", "Page 1 / 12"},
        {"skip_none_body", {},
         "Бесплатные пропуски начисляются:\n1. Когда щенок становится на месяц старше (виртуальный месяц, не "
         "настоящий).\n2. За изучение новых команд.",
         "Free skips are granted:\n1. Whenever your puppy turns a virtual month older (not a real-world month).\n2. "
         "For learning new commands."},
        {"impulse_bolt", {}, "порывается убежать", "tries to bolt away"},
        {"action_command", {}, "Скомандовать и наградить", "Command & reward"},
        {"good", {}, "Молодец!", "Good job!"},
        {"miss", {}, "Не в этот раз…", "Not this time…"},
        {"change_pad", {}, "Уборка", "Cleanup"},
        {"at_vet", {}, "На приёме у ветеринара...", "At the vet..."},
        {"vet_temp_normal_message", {}, "Температура в норме — от 38.3°C до 39.2°C, всё хорошо.",
         "Temperature is normal — between 38.3°C and 39.2°C, all good."},
    };
    // One object serves both passes, so the second pass also shows that the texts follow a switch
    // of language.
    Loc loc;
    for (const char* lang : {"ru", "en"}) {
        loc.set_lang(lang);
        for (const auto& c : cases) {
            // The language is part of the trace because each key is checked twice and the key
            // alone would not tell which pass failed.
            SCOPED_TRACE(std::string(c.key) + " " + lang);
            // Rows without arguments go through the same formatting call, so their texts must come
            // out unchanged with an empty list.
            EXPECT_EQ(loc.t(c.key, c.args), loc.lang == "ru" ? c.ru : c.en);
        }
    }
}

}  // namespace
}  // namespace velmora
