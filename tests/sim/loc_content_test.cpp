// The content catalogue: chapter list and titles, the written chapter bodies
// and their page shapes, breed, personality and command texts.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "loc_text_checks.h"
#include "services/loc.h"

namespace velmora {
namespace {

using loc_test::char_count;
using loc_test::mixed_script_words;

// Holds the bilingual content tables in Loc to a fixed contract: which keys exist, how each
// written body is laid out, how long texts are and which words some of them must carry. The tests
// read the tables directly for exact key sets and raw text, and build Loc objects where the answer
// depends on the current language. keys_of turns a table into a set that compares whole, while
// split and shape reduce a body to a short code that both languages must share. Adding or renaming
// a key means changing the expected set here too.
std::set<std::string> keys_of(const BilingualTable& t) {
    std::set<std::string> out;
    for (const auto& [k, v] : t) out.insert(k);
    return out;
}

// Empty pieces are kept: "" gives one empty piece and a trailing separator adds an empty last one,
// so the result has at least one element and shape can read lines[0]. sep must not be empty,
// because an empty one is found at start each time and the loop would not end.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t pos; (pos = s.find(sep, start)) != std::string::npos; start = pos + sep.size())
        out.push_back(s.substr(start, pos - start));
    out.push_back(s.substr(start));
    return out;
}

// With position 0, rfind can match only at the very start, so the rest of a long text is not
// searched. The comparison is by bytes, which also works for the multi-byte "• ".
bool starts_with(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// A body's layout, block by block: "P" a one-line paragraph, "H<n>" a heading
// line ending in a colon followed by n "• " items, "C<n>" n "[ ] " items;
// anything else is reported as "?".
std::string shape(const std::string& body) {
    std::ostringstream out;
    for (const auto& block : split(body, "\n\n")) {
        const auto lines = split(block, "\n");
        if (!out.str().empty()) out << ' ';
        // A lone line ending in a colon is a heading without items and falls through to "?", while
        // a lone "[ ] " line goes on to become C1. An empty body is one block holding one empty
        // line, so it yields "?" as well.
        if (lines.size() == 1 && !lines[0].empty() && !starts_with(lines[0], "• ") && !starts_with(lines[0], "[ ] ") &&
            lines[0].back() != ':') {
            out << 'P';
            continue;
        }
        bool items_ok = true;
        if (starts_with(lines[0], "[ ] ")) {
            // The mark is four bytes long, so a bare "[ ] " with no text after it turns the whole
            // block into "?".
            for (const auto& l : lines) items_ok = items_ok && starts_with(l, "[ ] ") && l.size() > 4;
            out << (items_ok ? "C" + std::to_string(lines.size()) : "?");
            continue;
        }
        if (lines.size() > 1 && lines[0].back() == ':') {
            for (std::size_t i = 1; i < lines.size(); ++i) items_ok = items_ok && starts_with(lines[i], "• ");
            out << (items_ok ? "H" + std::to_string(lines.size() - 1) : "?");
            continue;
        }
        out << '?';
    }
    return out.str();
}

// The chapter list is compared as a vector, so order matters; the title keys are compared as a
// set, so only membership does.
TEST(LocContent, ChapterListIsTheBooksReadingOrderAndEveryChapterHasATitle) {
    const std::vector<std::string> expected = {
        "book_ch_first_days", "book_ch_shopping", "book_ch_feeding", "book_ch_forbidden", "book_ch_long_sleep",
        "book_ch_potty", "book_ch_biting", "book_ch_home_safety", "book_ch_mischief", "book_ch_walks",
        "book_ch_socialization", "book_ch_first_commands", "book_ch_games", "book_ch_teething", "book_ch_grooming",
        "book_ch_checklists", "book_ch_vet", "book_ch_dev_calendar"};
    EXPECT_EQ(Loc::BOOK_CHAPTERS(), expected);

    std::set<std::string> titled(expected.begin(), expected.end());
    // The calendar's second part has a title of its own in the table but is not listed as a
    // chapter, and the loop below requires both titles to be equal in each language.
    titled.insert("book_ch_dev_calendar_part2");
    EXPECT_EQ(keys_of(Loc::BOOK_CHAPTER_TITLES()), titled);

    Loc loc;
    for (const char* lang : {"ru", "en"}) {
        loc.set_lang(lang);
        EXPECT_EQ(loc.book_chapter_title("book_ch_dev_calendar_part2"), loc.book_chapter_title("book_ch_dev_calendar"));
    }
    // The loop ended on "en", so this title is read in English without another set_lang.
    EXPECT_EQ(loc.book_chapter_title("book_ch_dev_calendar"), "Monthly Development Calendar");
    loc.set_lang("ru");
    EXPECT_EQ(loc.book_chapter_title("book_ch_checklists"), "Чек-лист нового владельца");
    EXPECT_EQ(loc.book_chapter_body("book_ch_first_days"), "");  // a picture chapter
}

// The rows are the full list of written bodies, so a body added to or dropped from the catalogue
// needs its row changed too. Both languages must give the same shape, but each has its own target
// length.
TEST(LocContent, WrittenChaptersKeepTheirPageShapeAndLength) {
    struct Case {
        const char* key;
        const char* shape;
        std::size_t ru_chars;
        std::size_t en_chars;
    };
    const Case cases[] = {
        {"book_ch_feeding", "P P P", 471, 472},
        {"book_ch_feeding_part2", "P P", 377, 351},
        {"book_ch_socialization", "P H12 P", 309, 280},
        {"book_ch_games", "H5 H4", 253, 228},
        {"book_ch_grooming", "H5 P", 203, 177},
        {"book_ch_checklists", "C9", 356, 362},
        {"book_ch_dev_calendar", "H3 H3 H3", 244, 246},
        {"book_ch_dev_calendar_part2", "H3 H2 H2", 246, 224},
    };
    std::set<std::string> expected_keys;
    for (const auto& c : cases) expected_keys.insert(c.key);
    EXPECT_EQ(keys_of(Loc::BOOK_CHAPTER_BODIES()), expected_keys);

    // The page is laid out for these lengths: stay within about a fifth.
    auto near = [](std::size_t actual, std::size_t target) {
        // Cross-multiplied to stay in whole numbers: four fifths to six fifths of the target, ends
        // included. For a target of 471, 5 * actual must lie between 1884 and 2826, so 377 to 565
        // characters pass.
        return actual * 5 >= target * 4 && actual * 5 <= target * 6;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto it = Loc::BOOK_CHAPTER_BODIES().find(c.key);
        // The key comparison above records a failure and carries on, so a missing key can still
        // get here; ASSERT leaves the test before the iterator is dereferenced.
        ASSERT_NE(it, Loc::BOOK_CHAPTER_BODIES().end());
        const std::string ru = it->second.ru;
        const std::string en = it->second.en;
        EXPECT_EQ(shape(ru), c.shape) << ru;
        EXPECT_EQ(shape(en), c.shape) << en;
        // Lengths go through char_count because size() counts bytes, and a Cyrillic letter takes
        // two of them in UTF-8.
        EXPECT_TRUE(near(char_count(ru), c.ru_chars)) << char_count(ru) << " characters";
        EXPECT_TRUE(near(char_count(en), c.en_chars)) << char_count(en) << " characters";
        // Plain text: no markup; command words quoted the way each language does it.
        for (const std::string& text : {ru, en}) {
            EXPECT_EQ(text.find_first_of("<>*#_`"), std::string::npos) << text;
            EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
            EXPECT_EQ(text.find(" \n"), std::string::npos) << "trailing space";
        }
        EXPECT_EQ(ru.find('"'), std::string::npos);
        EXPECT_EQ(en.find("«"), std::string::npos);
    }
}

// One sentence: the text ends with its only full stop (or ! or ?).
bool one_sentence(const std::string& s) {
    const auto first_end = s.find_first_of(".!?");
    // The first end mark must also be the last character, so "3.5 kg." or a closing "..." fails.
    // The empty check is needed: size() - 1 would wrap round to npos, which is just what the
    // search returns when it finds nothing.
    return !s.empty() && first_end == s.size() - 1;
}

TEST(LocContent, BreedAndPersonalityDescriptionsAreOneSentenceOfTheRightLength) {
    const std::set<std::string> breeds = {"labrador_puppy", "german_shepherd", "border_collie", "poodle", "pitbull",
                                          "jack_russell", "chihuahua", "beagle", "husky", "basset_hound"};
    EXPECT_EQ(keys_of(Loc::BREED_NAMES()), breeds);
    EXPECT_EQ(keys_of(Loc::BREED_DESCS()), breeds);
    for (const auto& [id, text] : Loc::BREED_DESCS()) {
        for (const char* s : {text.ru, text.en}) {
            SCOPED_TRACE(id + ": " + s);
            EXPECT_GE(char_count(s), 40u);
            EXPECT_LE(char_count(s), 58u);
            EXPECT_TRUE(one_sentence(s));
        }
    }
    const auto& beagle = Loc::BREED_DESCS().find("beagle")->second;
    // Word stems are searched for, so any ending passes, but the match is case-sensitive.
    EXPECT_NE(std::string(beagle.ru).find("упрям"), std::string::npos);
    EXPECT_NE(std::string(beagle.ru).find("запах"), std::string::npos);
    EXPECT_NE(std::string(beagle.en).find("stubborn"), std::string::npos);
    EXPECT_NE(std::string(beagle.en).find("scent"), std::string::npos);

    const std::set<std::string> personalities = {"calm", "sporty", "independent", "anxious", "friendly"};
    EXPECT_EQ(keys_of(Loc::PERSONALITY_NAMES()), personalities);
    EXPECT_EQ(keys_of(Loc::PERSONALITY_DESCS()), personalities);
    for (const auto& [id, text] : Loc::PERSONALITY_NAMES()) {
        // Feminine adjectives, as the Russian header reads "Характер: Спокойная".
        const std::string ru = text.ru;
        // The ending is two Cyrillic letters, four bytes in UTF-8. Requiring more than four bytes
        // keeps substr in range and demands a stem before the ending.
        EXPECT_TRUE(ru.size() > 4 && ru.substr(ru.size() - 4) == "ая") << ru;
    }
    for (const auto& [id, text] : Loc::PERSONALITY_DESCS()) {
        for (const char* s : {text.ru, text.en}) {
            SCOPED_TRACE(id + ": " + s);
            EXPECT_GE(char_count(s), 43u);
            EXPECT_LE(char_count(s), 79u);
            EXPECT_TRUE(one_sentence(s));
        }
    }
    // The calm and anxious dogs were made so by their upbringing.
    EXPECT_NE(std::string(Loc::PERSONALITY_DESCS().find("calm")->second.en).find("bond"), std::string::npos);
    EXPECT_NE(std::string(Loc::PERSONALITY_DESCS().find("anxious")->second.en).find("care"), std::string::npos);
}

TEST(LocContent, CommandTipsQuoteTheCommandWordInEachLanguage) {
    const std::set<std::string> commands = {"sit", "down", "place", "come", "heel", "stand", "paw", "no"};
    EXPECT_EQ(keys_of(Loc::COMMAND_NAMES()), commands);
    EXPECT_EQ(keys_of(Loc::COMMAND_TIPS()), commands);
    // This object never gets a set_lang call, so the test relies on a default Loc starting in
    // Russian.
    Loc ru;
    Loc en;
    en.set_lang("en");
    for (const auto& id : commands) {
        SCOPED_TRACE(id);
        const std::string ru_tip = ru.command_tip(id);
        const std::string en_tip = en.command_tip(id);
        // The tip must quote the command's display name exactly, so renaming a command means
        // editing its tip. The name can differ from the id: "no" is shown as "Leave it" in
        // English.
        EXPECT_NE(ru_tip.find("«" + ru.command_name(id) + "»"), std::string::npos) << ru_tip;
        EXPECT_NE(en_tip.find("\"" + en.command_name(id) + "\""), std::string::npos) << en_tip;
        for (const auto& tip : {ru_tip, en_tip}) {
            EXPECT_GE(char_count(tip), 67u) << tip;
            EXPECT_LE(char_count(tip), 106u) << tip;
        }
        // Only the Russian tip is searched for a tool. "лакомств" is a stem that fits several
        // endings, but "поводок" is a whole form, so a tip saying only "поводка" does not count.
        const bool uses_tool = ru_tip.find("лакомств") != std::string::npos || ru_tip.find("поводок") != std::string::npos;
        EXPECT_TRUE(uses_tool) << ru_tip;
    }
    EXPECT_NE(en.command_tip("no").find("subtlest"), std::string::npos);
    EXPECT_NE(en.command_tip("no").find("bond"), std::string::npos);
    EXPECT_EQ(en.command_name("no"), "Leave it");
    EXPECT_EQ(ru.command_name("come"), "Ко мне");
}

TEST(LocContent, NoCatalogueTextMixesLatinAndCyrillicInAWord) {
    const BilingualTable* tables[] = {&Loc::BOOK_CHAPTER_TITLES(), &Loc::BOOK_CHAPTER_BODIES(), &Loc::BREED_NAMES(),
                                      &Loc::BREED_DESCS(),         &Loc::PERSONALITY_NAMES(),   &Loc::PERSONALITY_DESCS(),
                                      &Loc::COMMAND_NAMES(),       &Loc::COMMAND_TIPS()};
    for (const auto* table : tables) {
        for (const auto& [id, text] : *table) {
            for (const char* s : {text.ru, text.en}) {
                EXPECT_TRUE(loc_test::decode_utf8(s).has_value()) << id;
                // Comparing with an empty vector, rather than testing empty(), makes a failure
                // print the offending words.
                EXPECT_EQ(mixed_script_words(s), std::vector<std::string>{}) << id << ": " << s;
                // Both languages must be filled in for each entry.
                EXPECT_FALSE(std::string(s).empty()) << id;
            }
        }
    }
}

}  // namespace
}  // namespace velmora
