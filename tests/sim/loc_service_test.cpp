// Loc's behaviour: start-up language and platform flags, switching the
// language, lookup fallbacks, stage names and the formatter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/loc.h"

namespace velmora {
namespace {

// Pins down Loc through its public members, with each Loc built inside the test that uses it so
// that no language choice carries over. Construction reads the platform record, then set_lang or
// toggle_lang moves the language and raises language_changed, and lookups answer in whichever
// language is current at the call. Tests that compare both languages therefore either hold two
// objects or switch one midway. Expected texts are written out literally, so a change of wording
// in the tables has to be made here too. The formatter is also driven directly through
// format_text, without a Loc.
struct StartCase {
    const char* what;
    PlatformInfo platform;
    // English is expected just in the two web rows whose address code is exactly "en"; the desktop
    // and Android rows that carry "en" still start in Russian.
    const char* lang;
    const char* override_lang;
    // Compared with is_mobile_web, which despite its name is also expected to be true for the
    // native Android row.
    bool mobile;
    // Does not follow the mobile flag: a desktop browser has mobile false but lightweight true,
    // and only the desktop platform expects false.
    bool lightweight;
};

TEST(LocStart, LanguageAndPlatformFlagsFollowThePlatform) {
    const StartCase cases[] = {
        {"desktop default", {PlatformKind::desktop, "", ""}, "ru", "", false, false},
        {"desktop never reads an address", {PlatformKind::desktop, "en", "Android"}, "ru", "", false, false},
        {"web address forces en", {PlatformKind::web, "en", "Mozilla/5.0 (X11; Linux)"}, "en", "en", false, true},
        {"web address forces ru", {PlatformKind::web, "ru", ""}, "ru", "ru", false, true},
        {"web upper-case code ignored", {PlatformKind::web, "EN", ""}, "ru", "", false, true},
        {"web other code ignored", {PlatformKind::web, "de", ""}, "ru", "", false, true},
        {"web code with spaces ignored", {PlatformKind::web, " en", ""}, "ru", "", false, true},
        {"web iPhone", {PlatformKind::web, "", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)"}, "ru", "", true, true},
        {"web iPad any case", {PlatformKind::web, "", "mozilla (IPAD; cpu os)"}, "ru", "", true, true},
        {"web iPod", {PlatformKind::web, "", "Mozilla (iPod touch)"}, "ru", "", true, true},
        {"web Android browser", {PlatformKind::web, "en", "Mozilla/5.0 (Linux; android 14)"}, "en", "en", true, true},
        {"android phone", {PlatformKind::android, "en", ""}, "ru", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No setter runs before the checks, so they see what the constructor alone decided.
        Loc loc(c.platform);
        EXPECT_EQ(loc.lang, c.lang);
        EXPECT_EQ(loc.url_lang_override, c.override_lang);
        EXPECT_EQ(loc.is_mobile_web, c.mobile);
        EXPECT_EQ(loc.uses_lightweight_assets(), c.lightweight);
    }
}

// Codes are matched exactly, with no case folding or trimming, and a rejected code leaves the
// current language alone. Of the seven calls only the first "en" and the last "ru" change
// anything, so two events are expected.
TEST(LocLanguage, SetLangTakesOnlyRuAndEnAndRaisesOncePerChange) {
    Loc loc;
    // Declared before the connection and so destroyed after it; the listener holds a reference to
    // this vector.
    std::vector<std::string> seen;
    Connection c = loc.language_changed.connect([&](const std::string& code) {
        // The new language is already in place when listeners hear of it.
        EXPECT_EQ(loc.lang, code);
        seen.push_back(code);
    });
    loc.set_lang("en");
    // Setting the language that is already current must stay silent, or listeners would redo their
    // work for nothing.
    loc.set_lang("en");
    loc.set_lang("de");
    loc.set_lang("EN");
    loc.set_lang("");
    loc.set_lang("ru ");
    // Still English after four rejected codes: an unknown code does not reset the language to the
    // Russian default.
    EXPECT_EQ(loc.lang, "en");
    loc.set_lang("ru");
    EXPECT_EQ(seen, (std::vector<std::string>{"en", "ru"}));
}

// Toggling must raise the same signal as set_lang. From the Russian start, two toggles pass
// through English and return, which gives the events "en", "ru".
TEST(LocLanguage, ToggleSwitchesBetweenTheTwoLanguages) {
    Loc loc;
    std::vector<std::string> seen;
    Connection c = loc.language_changed.connect([&](const std::string& code) { seen.push_back(code); });
    loc.toggle_lang();
    EXPECT_EQ(loc.lang, "en");
    loc.toggle_lang();
    EXPECT_EQ(loc.lang, "ru");
    EXPECT_EQ(seen, (std::vector<std::string>{"en", "ru"}));
}

TEST(LocLanguage, AddressOverrideStillLetsThePlayerSwitch) {
    Loc loc({PlatformKind::web, "en", ""});
    int events = 0;
    Connection c = loc.language_changed.connect([&](const std::string&) { ++events; });
    // An explicit choice beats the address for this session, while url_lang_override keeps what
    // the address said.
    loc.set_lang("ru");
    EXPECT_EQ(loc.lang, "ru");
    EXPECT_EQ(loc.url_lang_override, "en");  // the address still forces en at the next start
    EXPECT_EQ(events, 1);
}

TEST(LocLookup, TextsFollowTheCurrentLanguageAtOnce) {
    Loc loc;
    EXPECT_EQ(loc.t("yes"), "Да");
    EXPECT_EQ(loc.breed_name("beagle"), "Бигль");
    EXPECT_EQ(loc.command_name("paw"), "Дай лапу");
    EXPECT_EQ(loc.personality_name("calm"), "Спокойная");
    // The same object answers in English from here on, so lookups must not hold on to texts from
    // the earlier language.
    loc.set_lang("en");
    EXPECT_EQ(loc.t("yes"), "Yes");
    EXPECT_EQ(loc.breed_name("beagle"), "Beagle");
    EXPECT_EQ(loc.command_name("paw"), "Shake");
    EXPECT_EQ(loc.personality_name("calm"), "Calm");
    EXPECT_EQ(loc.book_chapter_title("book_ch_vet"), "To the Vet!");
}

// An unknown name shows its id, which keeps a gap in the tables visible on screen, while an
// unknown description stays blank so that no raw id appears as prose.
TEST(LocLookup, MissingIdsFallBackToTheIdForNamesAndToNothingForTexts) {
    for (const char* lang : {"ru", "en"}) {
        SCOPED_TRACE(lang);
        Loc loc;
        // On the first pass this changes nothing, since a new Loc already starts in Russian.
        loc.set_lang(lang);
        EXPECT_EQ(loc.t("no_such_key"), "no_such_key");
        EXPECT_EQ(loc.t(""), "");
        EXPECT_EQ(loc.breed_name("wolf"), "wolf");
        EXPECT_EQ(loc.breed_desc("wolf"), "");
        EXPECT_EQ(loc.personality_name("grumpy"), "grumpy");
        EXPECT_EQ(loc.personality_desc("grumpy"), "");
        EXPECT_EQ(loc.command_name("roll"), "roll");
        EXPECT_EQ(loc.command_tip("roll"), "");
        EXPECT_EQ(loc.book_chapter_title("book_ch_nothing"), "book_ch_nothing");
        EXPECT_EQ(loc.book_chapter_body("book_ch_nothing"), "");
        // Lookups never cross tables: a string key is not a breed.
        EXPECT_EQ(loc.breed_name("yes"), "yes");
    }
}

TEST(LocLookup, BreedNamesCoverEveryCataloguedBreedInBothLanguages) {
    struct Case {
        const char* id;
        const char* ru;
        const char* en;
    };
    const Case cases[] = {
        {"labrador_puppy", "Лабрадор-ретривер", "Labrador Retriever"},
        {"german_shepherd", "Немецкая овчарка", "German Shepherd"},
        {"border_collie", "Бордер-колли", "Border Collie"},
        {"poodle", "Пудель", "Poodle"},
        {"pitbull", "Питбуль", "Pit Bull Terrier"},
        {"jack_russell", "Джек-рассел-терьер", "Jack Russell Terrier"},
        {"chihuahua", "Чихуахуа", "Chihuahua"},
        {"beagle", "Бигль", "Beagle"},
        {"husky", "Хаски", "Husky"},
        {"basset_hound", "Бассет-хаунд", "Basset Hound"},
    };
    Loc ru;
    Loc en;
    // The language belongs to the object, so this leaves the other Loc in Russian and both can be
    // compared row by row.
    en.set_lang("en");
    const auto& table = Loc::BREED_NAMES();
    // The size check together with the contains check below proves that the table holds these ten
    // breeds and no others.
    EXPECT_EQ(table.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ru.breed_name(c.id), c.ru);
        EXPECT_EQ(en.breed_name(c.id), c.en);
        // Must stop the test on failure, because the next lines dereference the result of find().
        ASSERT_TRUE(table.contains(c.id));
        // Compares characters; the fields are C strings, and EXPECT_EQ would compare their
        // addresses.
        EXPECT_STREQ(table.find(c.id)->second.ru, c.ru);
        EXPECT_STREQ(table.find(c.id)->second.en, c.en);
    }
}

TEST(LocStage, StageNamesAreClampedToTheFourStages) {
    struct Case {
        // Kept at 64 bits so that the extreme rows reach stage_name whole. If INT64_MAX were cut
        // to 32 bits before clamping it would become -1 and give the first stage instead of the
        // last.
        int64_t stage;
        const char* ru;
        const char* en;
    };
    const Case cases[] = {
        {-1, "Щенок-новичок", "Newbie Pup"},
        {INT64_MIN, "Щенок-новичок", "Newbie Pup"},
        {0, "Щенок-новичок", "Newbie Pup"},
        {1, "Подросток", "Adolescent"},
        {2, "Обученная собака", "Trained Dog"},
        {3, "Дипломированный пёс", "Graduate Dog"},
        {7, "Дипломированный пёс", "Graduate Dog"},
        {INT64_MAX, "Дипломированный пёс", "Graduate Dog"},
    };
    Loc ru;
    Loc en;
    en.set_lang("en");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(ru.stage_name(c.stage), c.ru);
        EXPECT_EQ(en.stage_name(c.stage), c.en);
    }
}

TEST(LocFormat, PlaceholdersAndMismatchedArguments) {
    struct Case {
        const char* what;
        const char* text;
        // Rows spell out std::string or int64_t so that the kind of each argument is explicit; the
        // value's own kind decides how it prints, as "Hi %s" with 5 gives "Hi 5".
        std::vector<FormatArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"plain text", "Привет", {}, "Привет"},
        {"text and number", "%s: %d", {std::string("Рекс"), int64_t{3}}, "Рекс: 3"},
        {"negative number", "%d", {int64_t{-12}}, "-12"},
        {"literal percent", "%d%%", {int64_t{75}}, "75%"},
        {"percent alone", "100%%", {}, "100%"},
        {"missing arguments stay", "%s got %d", {std::string("Rex")}, "Rex got %d"},
        {"no arguments at all", "%s / %d", {}, "%s / %d"},
        {"number for %s", "Hi %s", {int64_t{5}}, "Hi 5"},
        {"text for %d", "Month %d", {std::string("two")}, "Month two"},
        {"extra arguments ignored", "%d", {int64_t{1}, int64_t{2}}, "1"},
        {"trailing percent kept", "50%", {int64_t{1}}, "50%"},
        {"unknown directive kept", "%x and %d", {int64_t{4}}, "%x and 4"},
        {"width flags are not placeholders", "%5d", {int64_t{4}}, "%5d"},
        {"argument text is not re-read", "%s %s", {std::string("%d"), std::string("ok")}, "%d ok"},
        {"empty text", "", {int64_t{1}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Inserted text must not be scanned again: "%s %s" with "%d" and "ok" gives "%d ok",
        // whereas a second scan would feed "ok" to the inserted "%d" and leave "ok %s". An unknown
        // directive uses up no argument, so "%x and %d" with 4 gives "%x and 4".
        EXPECT_EQ(format_text(c.text, c.args), c.expected);
    }
}

TEST(LocFormat, SatisfactionShowsOnePercentSignInBothLanguages) {
    Loc loc;
    EXPECT_EQ(loc.t("monthly_report_satisfaction_detail", {int64_t{75}}), "В среднем: 75%");
    loc.set_lang("en");
    EXPECT_EQ(loc.t("monthly_report_satisfaction_detail", {int64_t{75}}), "Average: 75%");
    // A missing key formats as the key itself.
    EXPECT_EQ(loc.t("missing_%d", {int64_t{1}}), "missing_1");
}

}  // namespace
}  // namespace velmora
