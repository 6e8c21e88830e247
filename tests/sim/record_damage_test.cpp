// Damaged save files and failed writes: the game never crashes, hangs or
// loses the player's bytes.
#include <gtest/gtest.h>

#include "support/file_guard.h"
#include "support/sim_world.h"
#include "services/save_file.h"

namespace velmora::sim_test {
namespace {

using nlohmann::json;

// Puts all the opening parts before all the closing ones, so nested(2, "[", "]") gives "[[]]". The
// result is balanced, which leaves depth as the only unusual thing about it.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Files that are not a JSON object: no pet, and a copy of the exact bytes
// beside the save before anything could overwrite it.
TEST(DamagedSave, ANonObjectFileIsKeptAsBadAndLoadsNoPet) {
    // Sound as it stands, so the row that takes its first half is spoilt by the cut alone.
    const std::string valid = R"({"exists": true, "breed": "beagle", "lang": "en", "hunger": 40})";
    struct Case {
        const char* what;
        // A std::string, not a C string, so that a row can hold NUL bytes; that row passes its
        // length because construction from a plain literal would stop at the first NUL.
        std::string bytes;
    };
    // Not every row is broken syntax: "42" and the array parse well but are not objects, and the
    // deep object is balanced yet nested 100000 levels, which must also count as damage.
    const Case cases[] = {
        {"empty", ""},
        {"white space", " \n\t "},
        {"cut off", valid.substr(0, valid.size() / 2)},
        {"cut off in a string", R"({"exists": true, "pet_name": "Re)"},
        {"garbage", "\x01\x02 not json at all \x7f"},
        {"an array", R"([{"exists": true}])"},
        {"a number", "42"},
        {"a string", R"("exists")"},
        {"null", "null"},
        {"NaN as a value", R"({"exists": true, "hunger": NaN})"},
        {"a number past double", R"({"exists": true, "treats": 1e999})"},
        {"invalid UTF-8 in a string", "{\"exists\": true, \"pet_name\": \"\xff\xfe\xc3\"}"},
        {"nul bytes", std::string("{\"exists\": true\0\0\0}", 18)},
        {"deep arrays", nested(200000, "[", "]")},
        {"deep object values", "{\"exists\": true, \"pending_monthly_report\": {\"a\": " + nested(100000, "[", "]") + "}}"},
        {"only opening brackets", std::string(500000, '{')},
        {"two objects", R"({"exists": true} {"exists": false})"},
    };
    for (const Case& c : cases) {
        SimWorld w;
        // The file has to be in place before start(), which is where it gets loaded.
        w.write_save(c.bytes);
        GameData* g = &w.start();
        EXPECT_FALSE(g->pet().exists) << c.what;
        EXPECT_EQ(w.read(w.save_path()), c.bytes) << c.what << ": the file itself is not touched by loading";
        // Asserted because the next line reads this file.
        ASSERT_TRUE(std::filesystem::exists(w.bad_path())) << c.what;
        EXPECT_EQ(w.read(w.bad_path()), c.bytes) << c.what;

        // The next save replaces the damaged file; the copy stays.
        g->save_game();
        EXPECT_TRUE(w.read_save().is_object()) << c.what;
        EXPECT_EQ(w.read(w.bad_path()), c.bytes) << c.what;
    }
}

// Objects with odd contents are saves: they load, odd values take defaults.
TEST(DamagedSave, AnObjectWithOddValuesLoadsWithoutACopy) {
    struct Case {
        const char* what;
        std::string bytes;
        // The expected pet().exists after loading. In the duplicate keys row the later value wins,
        // so false followed by true means there is a pet.
        bool pet;
    };
    const Case cases[] = {
        {"empty object", "{}", false},
        {"byte order mark", "\xEF\xBB\xBF{\"exists\": true}", true},
        {"huge numbers", R"({"exists": true, "treats": 1e308, "hunger": -1.7e308, "created_unix": 1e300, "last_seen_unix": -1e300})", true},
        {"unsigned overflow", R"({"exists": true, "last_seen_unix": 18446744073709551615, "created_unix": -9223372036854775808})", true},
        {"text where numbers belong", R"({"exists": true, "hunger": "x", "treats": "9", "created_unix": "now"})", true},
        {"numbers where text belongs", R"({"exists": true, "breed": 5, "pet_name": 7, "age": 1.5, "lang": 3})", true},
        {"nested but shallow", R"({"exists": true, "pending_monthly_report": {"a": [[[1]]]}, "monthly_reports_history": [{"b": {"c": {}}}]})", true},
        {"duplicate keys", R"({"exists": false, "exists": true})", true},
        {"escaped unicode", R"({"exists": true, "pet_name": "\u0420\u0435\u043a\u0441 \ud83d\udc36"})", true},
    };
    for (const Case& c : cases) {
        SimWorld w;
        w.write_save(c.bytes);
        GameData* g = &w.start();
        EXPECT_EQ(g->pet().exists, c.pet) << c.what;
        // Odd values inside an object are not damage, so no copy may appear beside the save.
        EXPECT_FALSE(std::filesystem::exists(w.bad_path())) << c.what;
        // Values that loaded must also be writable: huge numbers or wrong types must not make the
        // next save fail.
        g->save_game();
        EXPECT_TRUE(w.read_save().is_object()) << c.what;
    }
}

TEST(DamagedSave, ANameWithBrokenUtf8IsSavedAndDumpedWithoutThrowing) {
    SimWorld w;
    GameData* g = &w.start();
    // The two bad bytes are ff and fe; the escape ends before the last letter because x is not a
    // hex digit. No save_game call follows, so the read below relies on create_pet saving by
    // itself.
    g->create_pet("beagle", "Re\xff\xfex");
    const json saved = w.read_save();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["exists"], true);
    EXPECT_EQ(saved["pet_name"], "Re\xEF\xBF\xBD\xEF\xBF\xBDx");  // U+FFFD for each bad byte
    // The replace handler matters here: by default dump() throws on a string that is not valid
    // UTF-8.
    EXPECT_NO_THROW((void)g->to_save_json().dump(-1, ' ', false, json::error_handler_t::replace));

    // Starts again from the file just written, so the name that comes back already holds the
    // replacement characters.
    GameData* again = &w.start();
    EXPECT_TRUE(again->pet().exists);
    EXPECT_EQ(again->pet()._pet_name_raw, "Re\xEF\xBF\xBD\xEF\xBF\xBDx");
}

TEST(AtomicSave, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    // Changes the record directly, so the new value reaches the file only through the save on the
    // next line.
    w.set(&PetRecord::hunger, 77.0);
    g->save_game();
    EXPECT_EQ(w.read_save()["hunger"], 77.0);
    for (const auto& entry : std::filesystem::directory_iterator(w.data_dir())) {
        // Expects the save to be the only entry in the folder, which catches a leftover temporary
        // file whatever its name.
        EXPECT_EQ(entry.path().filename(), GameData::SAVE_FILE_NAME);
    }
}

TEST(AtomicSave, AFailedWriteLeavesTheOldFileAndIsSilent) {
    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    const std::string before = w.read(w.save_path());
    {
        // The disk is full: the write cannot be finished.
        test_support::FileSizeLimit full(64);
        // Makes the pending save differ from the one on disk; without a change, equal bytes
        // afterwards would prove nothing.
        w.set(&PetRecord::hunger, 5.0);
        g->save_game();
    }
    EXPECT_EQ(w.read(w.save_path()), before);
    for (const auto& entry : std::filesystem::directory_iterator(w.data_dir())) {
        EXPECT_EQ(entry.path().filename(), GameData::SAVE_FILE_NAME) << "a temporary file is left";
    }

    // A data folder that does not exist: nothing is written, nothing breaks.
    SimWorld other;
    // Built by hand so that the data folder can point at a path that was not created.
    GameData lost(GameDataDeps{other.loc(), other.clock, other.rng, other.data_dir() / "missing", nullptr, {}});
    lost.create_pet("beagle", "Rex");
    EXPECT_FALSE(std::filesystem::exists(other.data_dir() / "missing"));
    // has_save() stays true although nothing reached the disk, so it does not depend on the file
    // being there.
    EXPECT_TRUE(lost.has_save());
}

TEST(AtomicSave, ASaveThatCannotBeReadChangesNothing) {
    SimWorld w;
    // A folder where the file should be: it exists but cannot be read.
    std::filesystem::create_directory(w.save_path());
    GameData* g = &w.start();
    EXPECT_FALSE(g->pet().exists);
    EXPECT_EQ(w.loc().lang, "ru");
    // A save that cannot be read is treated apart from a damaged one: there are no bytes to keep,
    // so no copy is made.
    EXPECT_FALSE(std::filesystem::exists(w.bad_path()));
}

// Braces and brackets both count as a level, so {"a":[1]} has depth 2. The limit is inclusive:
// depth 64 passes with a maximum of 64 and depth 65 does not.
TEST(SaveFileHelpers, NestingIsCountedOutsideStrings) {
    struct Case {
        std::string text;
        int max;
        bool within;
    };
    const Case cases[] = {
        {"{}", 1, true},
        {"{\"a\":[1]}", 1, false},
        {"{\"a\":[1]}", 2, true},
        {"{\"a\":\"[[[[[[\"}", 1, true},
        {"{\"a\":\"\\\"[[[[\"}", 1, true},  // an escaped quote does not end the string
        {nested(65, "[", "]"), 64, false},
        {nested(64, "[", "]"), 64, true},
    };
    for (const Case& c : cases) EXPECT_EQ(json_nesting_within(c.text, c.max), c.within) << c.text;
}

}  // namespace
}  // namespace velmora::sim_test

namespace velmora::sim_test {
namespace {

using nlohmann::json;

// Every cut-off copy of a real save, and copies with single bytes changed,
// either load as a save or are kept as .bad; none crashes.
TEST(DamagedSave, CutOffAndFlippedCopiesOfARealSaveNeverCrash) {
    SimWorld source;
    {
        GameData* g = &source.start();
        g->create_pet("beagle", "Рекс");
        // Fills a list and a history entry so that the cuts and changed bytes also fall inside
        // nested values.
        source.set(&PetRecord::commands_done, {"sit", "down"});
        source.set(&PetRecord::monthly_reports_history, {json{{"month", 3}, {"grade", "B"}}});
        g->save_game();
    }
    const std::string good = source.read(source.save_path());
    // Guards the sampling below: a save of 1001 bytes gives 28 cuts, at 0, 37 and so on up to 999,
    // while a tiny one would give few.
    ASSERT_GT(good.size(), 1000u);

    // The fixed seed gives the same variants on each run, so a failure can be repeated.
    Random pick(7);
    std::vector<std::string> variants;
    // Cut 0 is the empty file, and the bound keeps at least two bytes off the end, so the whole
    // save is not among the cuts.
    for (size_t cut = 0; cut + 1 < good.size(); cut += 37) variants.push_back(good.substr(0, cut));
    // Mostly characters with a meaning in JSON, plus a NUL and a byte that is invalid in UTF-8.
    const char replacements[] = {'\0', '"', '{', ']', ',', '9', '\xff', '\\', '-', 'e'};
    for (int i = 0; i < 150; ++i) {
        std::string v = good;
        v[static_cast<size_t>(pick.range(0, static_cast<int64_t>(v.size()) - 1))] =
            replacements[pick.range(0, std::size(replacements) - 1)];
        variants.push_back(std::move(v));
    }
    for (const std::string& bytes : variants) {
        // A new world for each variant, so a copy kept for one cannot be mistaken for the next
        // one's.
        SimWorld w;
        w.write_save(bytes);
        GameData* g = &w.start();
        const bool kept = std::filesystem::exists(w.bad_path());
        // With exceptions turned off, a failed parse returns a discarded value, which is not an
        // object. The parser thus decides what to expect, since a changed byte inside a string may
        // still leave a valid save.
        const json parsed = json::parse(bytes, nullptr, false);
        EXPECT_EQ(kept, !parsed.is_object()) << bytes;
        if (kept) {
            EXPECT_FALSE(g->pet().exists);
            EXPECT_EQ(w.read(w.bad_path()), bytes);
        }
        // Holds for both outcomes: loading alone must not rewrite the file.
        EXPECT_EQ(w.read(w.save_path()), bytes);
    }
}

TEST(Loading, StateLoadedFiresOnceAndOnlyWhenAPetWasLoaded) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        int expected;
    };
    const Case cases[] = {
        {"no file", "", 0},
        {"no pet", R"({"exists": false, "lang": "en"})", 0},
        {"damaged", R"({"exists": tr)", 0},
        {"a pet", R"({"exists": true, "breed": "beagle"})", 1},
    };
    for (const Case& c : cases) {
        SimWorld w;
        // An empty string here means that no file is written, unlike the empty file among the
        // damaged saves.
        if (!c.bytes.empty()) w.write_save(c.bytes);
        int loaded = 0;
        std::vector<std::string> names;
        GameDataDeps deps{w.loc(), w.clock, w.rng, w.data_dir(), nullptr, {}};
        // The listeners must be attached through this hook because loading happens inside the
        // constructor; connecting afterwards would miss state_loaded.
        deps.before_load = [&](GameData& g) {
            g.state_loaded.connect_forever([&] { ++loaded; });
            g.any_event.connect_forever([&](std::string n, json) { names.push_back(n); });
        };
        GameData g(deps);
        EXPECT_EQ(loaded, c.expected) << c.what;
        if (c.expected) {
            // Asserted because back() on an empty vector is undefined behaviour.
            ASSERT_FALSE(names.empty()) << c.what;
            // Listeners of state_loaded can rely on a record that is already up to date, because
            // the events of the time spent away come before it.
            EXPECT_EQ(names.back(), "state_loaded") << c.what << ": it comes after the catch-up";
        }
    }
}

}  // namespace
}  // namespace velmora::sim_test
