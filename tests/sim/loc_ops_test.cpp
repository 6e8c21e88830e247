// Loc's entries in the operation table, as velmora-sim and the debug panel
// call them by name.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/random.h"
#include "script/ops.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

// Calls Loc's operations and queries by name through the standard registry, against a GameData
// built on a fake clock and a seeded Random. The call and query helpers look a name up, fail the
// test if it is absent, and otherwise run the entry on this fixture's data and loc. GoogleTest
// builds a new fixture for each test, so a language switched in one does not carry into the next.
struct LocOps : ::testing::Test {
    Loc loc{PlatformInfo{PlatformKind::web, "en", "Mozilla (iPad)"}};
    FakeClock clock{1'700'000'000.0};
    Random random{1};
    // Must stay below loc, clock and random: members are built in declaration order and this one
    // is given all three.
    GameData data{GameDataDeps{loc, clock, random, ::testing::TempDir()}};
    const OpRegistry& reg = OpRegistry::standard();

    std::optional<nlohmann::json> call(const std::string& name, std::vector<nlohmann::json> args = {}) {
        const auto it = reg.ops.find(name);
        if (it == reg.ops.end()) {
            // ADD_FAILURE is used since ASSERT macros cannot return a value. An operation without
            // a result also gives nullopt, but only a missing name fails the test here.
            ADD_FAILURE() << "no op " << name;
            return std::nullopt;
        }
        return it->second.fn(data, loc, args);
    }
    nlohmann::json query(const std::string& name) {
        const auto it = reg.queries.find(name);
        if (it == reg.queries.end()) {
            ADD_FAILURE() << "no query " << name;
            return nullptr;
        }
        return it->second(data, loc);
    }
};

// Unknown ids are covered as well: a name or a text key comes back as itself, while a description,
// tip or body comes back empty.
TEST_F(LocOps, LookupsAnswerInTheCurrentLanguage) {
    struct Case {
        const char* op;
        nlohmann::json arg;
        const char* en;
        const char* ru;
    };
    const Case cases[] = {
        {"Loc.stage_name", 7, "Graduate Dog", "Дипломированный пёс"},
        {"Loc.stage_name", -1, "Newbie Pup", "Щенок-новичок"},
        {"Loc.breed_name", "pitbull", "Pit Bull Terrier", "Питбуль"},
        {"Loc.breed_name", "wolf", "wolf", "wolf"},
        {"Loc.breed_desc", "wolf", "", ""},
        {"Loc.personality_name", "friendly", "Friendly", "Дружелюбная"},
        {"Loc.command_name", "paw", "Shake", "Дай лапу"},
        {"Loc.command_tip", "roll", "", ""},
        {"Loc.book_chapter_title", "book_ch_dev_calendar_part2", "Monthly Development Calendar",
         "Календарь развития по месяцам"},
        {"Loc.book_chapter_body", "book_ch_first_days", "", ""},
        {"Loc.t", "ok_button", "Got it", "Хорошо"},
        {"Loc.t", "no_such_key", "no_such_key", "no_such_key"},
    };
    for (const char* lang : {"en", "ru"}) {
        call("Loc.set_lang", {lang});
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.op) + " " + c.arg.dump() + " " + lang);
            // An operation that returned nothing would fail here, as an empty optional never
            // equals a JSON value.
            EXPECT_EQ(call(c.op, {c.arg}), nlohmann::json(loc.lang == "en" ? c.en : c.ru));
        }
    }
}

TEST_F(LocOps, LanguageOpsAndQueries) {
    EXPECT_EQ(query("Loc.lang"), "en");
    EXPECT_EQ(query("Loc.url_lang_override"), "en");
    EXPECT_EQ(query("Loc.is_mobile_web"), true);
    EXPECT_EQ(query("Loc.uses_lightweight_assets"), true);
    // An unsupported language leaves the current one in place.
    EXPECT_EQ(call("Loc.set_lang", {"fr"}), std::nullopt);
    EXPECT_EQ(query("Loc.lang"), "en");
    call("Loc.toggle_lang");
    EXPECT_EQ(query("Loc.lang"), "ru");
    // Toggling changes the current language, not the override taken from the platform info.
    EXPECT_EQ(query("Loc.url_lang_override"), "en");
    EXPECT_EQ(query("Loc.BOOK_CHAPTERS").size(), Loc::BOOK_CHAPTERS().size());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(query("Loc.BREED_NAMES")["beagle"], (nlohmann::json{{"ru", "Бигль"}, {"en", "Beagle"}}));
}

}  // namespace
}  // namespace velmora
