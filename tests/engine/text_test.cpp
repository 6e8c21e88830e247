// Text: UTF-8 counting, word wrapping (words kept whole unless a word alone
// is too long), Cyrillic, colour spans, and the text input's length cap in
// characters rather than bytes, an input method's composition and pasted
// text.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/text.h"
#include "engine/text_input.h"
#include "engine/utf8.h"

namespace velmora {
namespace {

std::string joined(const TextLine& l) {
    std::string s;
    for (const TextRun& r : l.runs) s += r.text;
    return s;
}

std::vector<std::string> lines_of(const TextLayout& t) {
    std::vector<std::string> out;
    for (const TextLine& l : t.lines) out.push_back(joined(l));
    return out;
}

TEST(Utf8, CountsAndCutsByCharacters) {
    const std::string word = "Щенок";  // 5 characters, 10 bytes
    EXPECT_EQ(word.size(), 10u);
    EXPECT_EQ(utf8_length(word), 5u);
    EXPECT_EQ(utf8_prefix(word, 2), "Ще");
    EXPECT_EQ(utf8_offset(word, 3), 6u);
    EXPECT_EQ(utf8_offset(word, 99), 10u);
    EXPECT_EQ(utf8_length("a🐶b"), 3u);
    EXPECT_EQ(utf8_length(""), 0u);
}

TEST(TextLayout, WrapsAtWordsAndKeepsEveryLineWithinTheWidth) {
    const FontStyle font{18};
    const std::string text = "A puppy needs food, water, walks and lots of love";
    const float width = fonts().measure("A puppy needs food,", font).x + 1;
    const TextLayout t = layout_text(text, font, width);
    const auto lines = lines_of(t);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "A puppy needs food,");
    std::string rebuilt;
    for (const TextLine& l : t.lines) {
        EXPECT_LE(l.width, width + 0.01f);
        const std::string s = joined(l);
        EXPECT_NE(s.front(), ' ') << "a line starts with the space that broke it";
        rebuilt += (rebuilt.empty() ? "" : " ") + s;
    }
    EXPECT_EQ(rebuilt, text);
    EXPECT_NEAR(t.size.y, t.line_height * static_cast<float>(t.lines.size()), 0.01);
}

TEST(TextLayout, BreaksAWordOnlyWhenItCannotFitALine) {
    const FontStyle font{18};
    const float width = fonts().measure("Щенок", font).x + 1;
    // "Ветеринарная" is wider than the line: it is split between letters,
    // never inside a letter's bytes; "Щенок" fits and stays whole.
    const TextLayout t = layout_text("Щенок Ветеринарная", font, width);
    const auto lines = lines_of(t);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Щенок");
    std::string rest;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(utf8_length(lines[i]) * 2, lines[i].size()) << "whole Cyrillic letters only";
        EXPECT_LE(t.lines[i].width, width + 0.01f);
        rest += lines[i];
    }
    EXPECT_EQ(rest, "Ветеринарная");
}

TEST(TextLayout, NewlinesBreakAndNoWidthMeansNoWrapping) {
    const FontStyle font{18};
    EXPECT_EQ(lines_of(layout_text("one two\nthree", font, 0)), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(lines_of(layout_text("a\n\nb", font, 0)).size(), 3u);
    const TextLayout cyr = layout_text("Привет, мир", font, 0);
    EXPECT_GT(cyr.size.x, 0);
    EXPECT_GT(cyr.size.x, fonts().measure("Привет", font).x);
}

TEST(ColorSpans, MarkupBecomesSpansAndSurvivesWrapping) {
    const auto spans = parse_color_markup("Cold [color=#5B8C7B]teal words[/color] then [color=#zz]odd[/color]");
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, "Cold ");
    EXPECT_FALSE(spans[0].has_color);
    EXPECT_EQ(spans[1].text, "teal words");
    EXPECT_TRUE(spans[1].has_color);
    EXPECT_EQ(spans[1].color, Color::hex(0x5B8C7B));
    // A tag with a bad colour stays as text; the stray closing tag too.
    EXPECT_EQ(spans[2].text, " then [color=#zz]odd[/color]");

    const FontStyle font{18};
    const float width = fonts().measure("Cold teal", font).x + 1;
    const TextLayout t = layout_text(spans, font, width);
    ASSERT_GE(t.lines.size(), 2u);
    // "words" moved to the next line and kept its colour.
    const TextRun& first_of_second = t.lines[1].runs.front();
    EXPECT_EQ(first_of_second.text.substr(0, 5), "words");
    EXPECT_TRUE(first_of_second.has_color);
    EXPECT_EQ(t.lines[0].runs.size(), 2u);
    EXPECT_NEAR(t.lines[0].runs[1].x, t.lines[0].runs[0].width, 0.01);
}

TEST(TextInput, CapCountsCharactersNotBytes) {
    TextInput in;
    in.max_length = 16;
    std::vector<std::string> changes;
    in.text_changed.connect_forever([&](const std::string& s) { changes.push_back(s); });
    in.on_text("Шарик");  // 5 characters, 10 bytes
    in.on_text("Бобик-Тузик-Жучка");  // 17 more: only 11 fit
    EXPECT_EQ(utf8_length(in.text()), 16u);
    EXPECT_EQ(in.text(), "ШарикБобик-Тузик");
    EXPECT_EQ(in.text().size(), 16u * 2 - 1);  // one ASCII hyphen
    EXPECT_FALSE(in.insert("Я"));  // full
    EXPECT_EQ(changes.size(), 2u);

    in.on_key(KeyEvent::parse("backspace"));  // one whole letter
    EXPECT_EQ(in.text(), "ШарикБобик-Тузи");
    in.set_caret(0);
    in.on_text("Я");
    EXPECT_EQ(in.text(), "ЯШарикБобик-Тузи");
    EXPECT_EQ(in.caret(), 1u);
    in.on_key(KeyEvent::parse("delete"));
    EXPECT_EQ(in.text(), "ЯарикБобик-Тузи");

    in.set_text("Ооооооооооооооооооооо");  // 21 letters, cut to 16
    EXPECT_EQ(utf8_length(in.text()), 16u);
}

TEST(TextInput, EnterSubmitsAndControlCharactersAreDropped) {
    TextInput in("Имя");
    std::string submitted = "-";
    in.text_submitted.connect_forever([&](const std::string& s) { submitted = s; });
    in.on_text("Rex\n\t");
    EXPECT_EQ(in.text(), "Rex");
    EXPECT_TRUE(in.on_key(KeyEvent::parse("return")));
    EXPECT_EQ(submitted, "Rex");
    EXPECT_FALSE(in.on_key(KeyEvent::parse("f9")));  // not the input's key
    EXPECT_EQ(in.display_text(), "Rex");
    in.editable = false;
    EXPECT_FALSE(in.insert("x"));
}

TEST(TextInput, ACompositionShowsUntilItsTextIsCommitted) {
    TextInput in;
    in.max_length = 16;
    std::vector<std::string> changes;
    in.text_changed.connect_forever([&](const std::string& s) { changes.push_back(s); });
    in.on_text("Ре");
    in.on_compose("кс");  // being composed: not yet the field's text
    EXPECT_EQ(in.text(), "Ре");
    EXPECT_EQ(in.composing(), "кс");
    EXPECT_EQ(changes.size(), 1u);
    in.on_text("кс");  // committed
    EXPECT_EQ(in.text(), "Рекс");
    EXPECT_EQ(in.composing(), "");
    in.on_compose("Барбос-Младший");
    in.on_focus(false);  // leaving the field drops what was not committed
    EXPECT_EQ(in.composing(), "");
    in.on_text("Барбос-Младший");  // cut to the cap like typing
    EXPECT_EQ(in.text(), "РексБарбос-Младш");
}

TEST(TextInput, PastedTextIsTypedTextOnOneLine) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Case {
        const char* clipboard;
        const char* chord;
        const char* expected;
    };
    for (const Case& c : {Case{"кс\n", "ctrl+v", "Рекс"},
                          Case{"  Барбос\tМладший-Второй \r\n", "shift+insert", "РеБарбос Младший"},
                          Case{"\n \t", "ctrl+v", "Ре"},
                          Case{"кс", "v", "Ре"},           // a plain v is typed text, not a paste
                          Case{"кс", "insert", "Ре"}}) {
        TextInput in;
        in.max_length = 16;
        in.on_text("Ре");
        ASSERT_EQ(SDL_SetClipboardText(c.clipboard), 0) << SDL_GetError();
        const bool taken = in.on_key(KeyEvent::parse(c.chord));
        EXPECT_EQ(in.text(), c.expected) << c.chord << " " << c.clipboard;
        EXPECT_EQ(taken, std::string(c.chord).find('+') != std::string::npos) << c.chord;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(TextInput, TheEntryHostHearsFocusAndAFieldThatGoesAway) {
    std::vector<std::string> heard;
    text_entry_host().began = [&](TextInput& f) { heard.push_back("began " + f.name()); };
    text_entry_host().ended = [&](TextInput& f) { heard.push_back("ended " + f.name()); };
    {
        TextInput a("", "a");
        TextInput b("", "b");
        a.on_focus(true);
        a.on_focus(false);
        b.on_focus(true);
    }  // b goes while it has the focus
    text_entry_host() = {};
    EXPECT_EQ(heard, (std::vector<std::string>{"began a", "ended a", "began b", "ended b"}));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(TextLayoutSpans, AColourRunStartsWhereThePreviousRunReallyEnds) {
    // Words measured one by one add up to a little less than the run drawn
    // as one string; the next colour must not start inside it.
    const FontStyle font{20, false, false};
    const std::vector<TextSpan> spans{{"Sit close by, and ", {}, false}, {"pet its back", Color::hex(0x2E6FE0), true},
                                      {" or head.", {}, false}};
    const TextLayout l = layout_text(spans, font, 0);
    ASSERT_EQ(l.lines.size(), 1u);
    ASSERT_EQ(l.lines[0].runs.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        const TextRun& prev = l.lines[0].runs[i - 1];
        EXPECT_GE(l.lines[0].runs[i].x + 0.01f, prev.x + fonts().measure(prev.text, font).x) << i;
    }
}

}  // namespace
}  // namespace velmora
