// The care book without a screen: pages and contents with their redirects,
// page content and indicators, highlight phrases in every body, the turns
// and the layout maths.
#include <gtest/gtest.h>

#include <set>

#include "screens/book/book_layout.h"
#include "screens/book/book_plan.h"
#include "screens/book/book_turns.h"
#include "services/loc.h"

namespace velmora {
namespace {

// Joins the spans' text in order and drops their colours, so a page's coloured pieces can be
// compared with the whole body text from Loc.
std::string joined(const std::vector<TextSpan>& spans) {
    std::string s;
    for (const auto& sp : spans) s += sp.text;
    return s;
}

// Counts matches that do not overlap, because each search resumes just past the end of the last
// match. The phrase must not be empty: an empty one would match at the same position forever and
// the loop would not end.
std::size_t occurrences(const std::string& body, std::string_view phrase) {
    std::size_t n = 0;
    for (auto at = body.find(phrase); at != std::string::npos; at = body.find(phrase, at + phrase.size())) ++n;
    return n;
}

TEST(BookPlan, ThirteenPagesAndContentsEntriesLeadingWhereTheirMaterialBegins) {
    const BookPlan plan(Loc::BOOK_CHAPTERS());
    // Page 1 is the contents, so 12 chapters with a page of their own make 13 pages. The contents
    // list still has all 18 chapters, since six of them begin on a page they share with another.
    EXPECT_EQ(plan.visible_chapters().size(), 12u);
    EXPECT_EQ(plan.total_pages(), 13);
    ASSERT_EQ(plan.toc().size(), 18u);
    EXPECT_EQ(plan.left_column_count(), 9u);
    // The contents page and a page number past the end both answer with an empty chapter, not an
    // error.
    EXPECT_EQ(plan.chapter_of_page(1), "");
    EXPECT_EQ(plan.chapter_of_page(2), "book_ch_first_days");
    EXPECT_EQ(plan.chapter_of_page(13), "book_ch_dev_calendar");
    EXPECT_EQ(plan.chapter_of_page(14), "");

    // Two entries with the same number share a spread. Feeding leads to page 3, where its text
    // begins on the right of the shopping spread, and not to page 4, which is the feeding
    // chapter's own page.
    const std::map<std::string, int> expected = {
        {"book_ch_first_days", 2},  {"book_ch_shopping", 3},     {"book_ch_feeding", 3},
        {"book_ch_forbidden", 4},   {"book_ch_long_sleep", 5},   {"book_ch_potty", 5},
        {"book_ch_biting", 6},      {"book_ch_home_safety", 6},  {"book_ch_mischief", 7},
        {"book_ch_walks", 8},       {"book_ch_socialization", 8}, {"book_ch_first_commands", 9},
        {"book_ch_games", 10},      {"book_ch_teething", 10},    {"book_ch_grooming", 11},
        {"book_ch_checklists", 11}, {"book_ch_vet", 12},         {"book_ch_dev_calendar", 13},
    };
    for (std::size_t i = 0; i < plan.toc().size(); ++i) {
        const TocEntry& e = plan.toc()[i];
        EXPECT_EQ(e.number, static_cast<int>(i) + 1);
        EXPECT_EQ(e.chapter, Loc::BOOK_CHAPTERS()[i]);
        // The lookup with at() throws for a chapter that is not in the table, so a chapter added
        // to Loc fails here until its target page is written down.
        EXPECT_EQ(e.target_page, expected.at(e.chapter)) << e.chapter;
    }
}

TEST(BookPlan, PageContentFollowsThePlanInBothLanguages) {
    Loc loc;
    const BookPlan plan(Loc::BOOK_CHAPTERS());
    // The pictures the plan expects: every chapter but the written ones.
    const std::set<std::string> written = {"book_ch_feeding", "book_ch_games", "book_ch_grooming",
                                           "book_ch_dev_calendar"};
    // Stands in for the file check, so the test needs no pictures on disk. The underscore after
    // the key ties the match to the whole key: "book_ch_games_" is found in
    // "book_ch_games_en.png", which is then reported as missing.
    auto exists = [&](std::string_view path) {
        for (const auto& w : written)
            if (path.find(w + "_") != std::string_view::npos) return false;
        return true;
    };
    for (const char* lang : {"en", "ru"}) {
        loc.set_lang(lang);
        SCOPED_TRACE(lang);
        // Starts at 2 because page 1 is the contents. The indicator leaves the contents out, so
        // page 2 reads as 1 of 12 and page 13 as 12 of 12.
        for (int p = 2; p <= 13; ++p) {
            const PageContent c = page_content(plan, p, loc, exists);
            EXPECT_EQ(c.indicator, loc.t("book_page_indicator", {int64_t{p - 1}, int64_t{12}})) << p;
            // Compares two truth values, so it fails both ways: when a written chapter gets a
            // picture and when a picture chapter has none.
            EXPECT_EQ(c.left_image.empty(), written.contains(c.chapter)) << c.chapter;
            if (!c.left_image.empty()) {
                EXPECT_EQ(c.left_image, "assets/sprites/book/chapters/" + c.chapter + "_" + lang + ".png");
            }
        }
    }
    // The loop above ends in Russian, and the literal texts below are English.
    loc.set_lang("en");
    EXPECT_EQ(page_content(plan, 2, loc, exists).indicator, "Page 1 / 12");
    EXPECT_EQ(page_content(plan, 13, loc, exists).indicator, "Page 12 / 12");

    // The shopping spread: no left title, the feeding text on the right ending with the arrow.
    const PageContent shop = page_content(plan, 3, loc, exists);
    EXPECT_FALSE(shop.left_title_shown);
    EXPECT_TRUE(shop.has_right_content);
    EXPECT_EQ(shop.right_title, "Feeding");
    // Stops the test here if the arrow has no span of its own, before back() is used on what might
    // be an empty list.
    ASSERT_GE(shop.right_text.size(), 2u);
    EXPECT_EQ(shop.right_text.back().text, "->");
    EXPECT_EQ(shop.right_text.back().color, BookConst::HIGHLIGHT_COLOR);
    // The arrow's span holds only "->", so the two spaces before it belong to the text in front of
    // it.
    EXPECT_EQ(joined(shop.right_text), loc.book_chapter_body("book_ch_feeding") + "  ->");

    // The feeding spread: its second half on the left, the forbidden picture and title on the right.
    const PageContent feed = page_content(plan, 4, loc, exists);
    EXPECT_EQ(joined(feed.left_text), loc.book_chapter_body("book_ch_feeding_part2"));
    EXPECT_EQ(feed.right_image, "assets/sprites/book/chapters/book_ch_forbidden_en.png");
    EXPECT_EQ(feed.right_title, "Not Allowed!");
    // The right title stays when the right picture is missing.
    const PageContent bare = page_content(plan, 4, loc, [](std::string_view) { return false; });
    EXPECT_TRUE(bare.right_image.empty());
    EXPECT_TRUE(bare.right_title_shown);
    // The calendar: its second half on the right without a title, the left title moved left.
    const PageContent cal = page_content(plan, 13, loc, exists);
    EXPECT_FALSE(cal.right_title_shown);
    EXPECT_DOUBLE_EQ(cal.title_left_fx, 0.15);
    EXPECT_EQ(joined(cal.right_text), loc.book_chapter_body("book_ch_dev_calendar_part2"));
    // A picture chapter whose picture is missing and that names no left text.
    const PageContent vet = page_content(plan, 12, loc, [](std::string_view) { return false; });
    EXPECT_EQ(joined(vet.left_text), "Content for this chapter is coming soon.");
    EXPECT_EQ(vet.left_title, "To the Vet!");
}

// Works in two passes. The first checks the phrase table against the bodies and gathers the
// chapters that have phrases; the second builds the spans of those chapters in both languages and
// checks that colouring keeps the text whole and misses no phrase.
TEST(BookPlan, EveryHighlightPhraseOccursInItsBodyAndEveryOccurrenceIsColoured) {
    Loc loc;
    std::set<std::string> chapters;
    for (const HighlightRow& h : HIGHLIGHT_PHRASES()) {
        chapters.insert(std::string(h.chapter));
        const BilingualText& body = Loc::BOOK_CHAPTER_BODIES().at(std::string(h.chapter));
        // Any language tag other than "ru" is checked against the English body.
        const std::string text = h.lang == "ru" ? body.ru : body.en;
        EXPECT_GE(occurrences(text, h.phrase), 1u) << h.chapter << " (" << h.lang << ") lacks \"" << h.phrase << "\"";
    }
    for (const char* lang : {"ru", "en"}) {
        loc.set_lang(lang);
        for (const std::string& ch : chapters) {
            SCOPED_TRACE(ch + " " + lang);
            const std::string body = loc.book_chapter_body(ch);
            const auto spans = rich_body(loc, ch);
            const bool arrow = ch == "book_ch_feeding";
            EXPECT_EQ(joined(spans), arrow ? body + "  ->" : body) << "nothing lost or added";
            for (const HighlightRow& h : HIGHLIGHT_PHRASES()) {
                if (h.chapter != ch || h.lang != lang) continue;
                std::size_t coloured = 0;
                // The condition covers the whole of "has_color and the highlight colour", and
                // other spans add 0. Matches are counted inside one span, so a phrase cut in two
                // by a span border would be missing from the sum and fail the comparison.
                for (const auto& s : spans) coloured += s.has_color && s.color == BookConst::HIGHLIGHT_COLOR ? occurrences(s.text, h.phrase) : 0;
                EXPECT_EQ(coloured, occurrences(body, h.phrase)) << h.phrase;
            }
            for (const auto& s : spans)
                if (!s.has_color) {
                    // The same rule from the other side: text left plain must not contain a phrase
                    // of this chapter and language.
                    for (const HighlightRow& h : HIGHLIGHT_PHRASES())
                        if (h.chapter == ch && h.lang == lang) {
                            EXPECT_EQ(s.text.find(h.phrase), std::string::npos);
                        }
                }
        }
    }
    loc.set_lang("en");
    std::size_t boxes = 0;
    // Each comparison adds 0 or 1. Only a span that is exactly "[ ]" counts, so a box merged with
    // the words beside it would lower the sum.
    for (const auto& s : rich_body(loc, "book_ch_checklists")) boxes += s.has_color && s.text == "[ ]";
    EXPECT_EQ(boxes, 9u) << "each checklist box, typed as it stands";
}

// Runs frames of 1/60 s until the turn ends; the flip frames seen in order and the time taken.
std::pair<std::vector<int>, double> run_turn(BookTurns& t) {
    // Begins with the frame already showing, so the frame set by the request itself is recorded
    // and back() has something to read.
    std::vector<int> seen{t.frame()};
    double time = 0;
    while (t.busy()) {
        t.advance(1.0 / 60);
        time += 1.0 / 60;
        // A frame that stays for several steps is recorded once. The check comes after the step,
        // so the frame left showing when the turn ends is included too.
        if (t.frame() != seen.back()) seen.push_back(t.frame());
    }
    return {seen, time};
}

TEST(BookTurns, OneTurnOfFourFramesWhateverTheDistance) {
    BookTurns t(13);
    EXPECT_FALSE(t.previous()) << "nothing before the contents";
    // A new book stands on page 1, so asking for page 1 is refused as no move at all.
    EXPECT_FALSE(t.go_to(1));
    ASSERT_TRUE(t.go_to(13));
    EXPECT_EQ(t.current_page(), 13) << "the page changes at the start";
    EXPECT_FALSE(t.next());
    EXPECT_FALSE(t.go_to(5)) << "requests during a turn are ignored";
    auto [forward, f_time] = run_turn(t);
    EXPECT_EQ(forward, (std::vector<int>{4, 6, 9, 12}));
    // The time can run over by up to one step. 0.52 s is 31.2 steps of 1/60 s, so the turn ends on
    // step 32, at about 0.533 s.
    EXPECT_NEAR(f_time, 0.52, 1.0 / 60 + 1e-9);
    EXPECT_DOUBLE_EQ(BookTurns::turn_seconds(), 0.52);
    // The same call was refused above while the turn was running. Now the book is at rest, so only
    // the page limit can refuse it.
    EXPECT_FALSE(t.next()) << "nothing after the last page";

    ASSERT_TRUE(t.go_to(1));
    auto [backward, b_time] = run_turn(t);
    EXPECT_EQ(backward, (std::vector<int>{9, 6, 4, 1}));
    EXPECT_NEAR(b_time, 0.52, 1.0 / 60 + 1e-9);
    EXPECT_EQ(t.frame(), 1);

    ASSERT_TRUE(t.next());
    // 0.51 s leaves the turn running and 0.01 s more completes the 0.52 s. The result of advance()
    // is true for the step that ends the turn.
    EXPECT_FALSE(t.advance(0.51));
    EXPECT_TRUE(t.busy());
    EXPECT_TRUE(t.advance(0.01));
    EXPECT_FALSE(t.busy());
    EXPECT_EQ(t.current_page(), 2);
}

TEST(BookLayout, CroppingMapsThroughTheVisiblePartOfTheDrawing) {
    // Exactly 16:9: nothing is cut.
    const BookView same = book_view(1280, 720);
    EXPECT_DOUBLE_EQ(same.x0, 0);
    EXPECT_DOUBLE_EQ(same.y1, 1);

    // Wider: cut at the top and bottom; y is remapped, x is not.
    const BookView wide = book_view(1600, 600);
    // The share cut from each end. 1600 × 600 has an aspect of about 2.667 against the drawing's
    // 16:9, so a third of the height is lost and m is 1/6: the part from 1/6 to 5/6 shows.
    const double m = (1 - BookConst::SRC_ASPECT / (1600.0 / 600.0)) / 2;
    EXPECT_DOUBLE_EQ(wide.x0, 0);
    EXPECT_DOUBLE_EQ(wide.x1, 1);
    EXPECT_DOUBLE_EQ(wide.y0, m);
    EXPECT_DOUBLE_EQ(wide.y1, 1 - m);
    EXPECT_NEAR(wide.point(0.5, 0.5).y, 300, 1e-3);
    EXPECT_NEAR(wide.point(0.18, m).x, 0.18 * 1600, 1e-3);
    EXPECT_NEAR(wide.point(0.18, m).y, 0, 1e-3);
    // Points are not clamped to the box: 0.9 lies in the cut strip and maps to 660, below the 600
    // high box.
    EXPECT_NEAR(wide.point(0.2, 0.9).y, 600 * (0.9 - m) / (1 - 2 * m), 1e-3);
    // A length is only stretched, with no offset taken off, so 0.66 of the drawing becomes 594.
    EXPECT_NEAR(wide.size(0.32, 0.66).y, 600 * 0.66 / (1 - 2 * m), 1e-3);

    // Narrower: cut at the sides; x is remapped, y is not.
    const BookView narrow = book_view(800, 720);
    // Here 1.111 against 16:9 gives 0.625 of the width visible, so n is 0.1875 on each side.
    const double n = (1 - (800.0 / 720.0) / BookConst::SRC_ASPECT) / 2;
    EXPECT_DOUBLE_EQ(narrow.x0, n);
    EXPECT_DOUBLE_EQ(narrow.y0, 0);
    // 0.145 is left of the visible part and so maps to a negative x, -54.4.
    EXPECT_NEAR(narrow.point(0.145, 0.9).x, 800 * (0.145 - n) / (1 - 2 * n), 1e-3);
    EXPECT_NEAR(narrow.point(0.145, 0.9).y, 648, 1e-3);
    EXPECT_NEAR(narrow.size(0.32, 0.5).x, 800 * 0.32 / (1 - 2 * n), 1e-3);
    EXPECT_NEAR(narrow.point(n, 0).x, 0, 1e-3);
}

TEST(BookLayout, ControlScaleIsOneAtTheReferenceBoxAndClamped) {
    EXPECT_EQ(book_control_scale(936, 526.5, false), 1.0);
    EXPECT_EQ(book_control_scale(936, 526.5, true), 1.0);
    // 1400 is about 1.496 times the reference width. With false the scale stops at 1.3; with true
    // the limit is 1.65, so the same box keeps its full value.
    EXPECT_DOUBLE_EQ(book_control_scale(1400, 600, false), 1.3);
    EXPECT_DOUBLE_EQ(book_control_scale(1400, 600, true), 1400 / 1280.0 / BookConst::REF_RENDER_SCALE);
    EXPECT_DOUBLE_EQ(book_control_scale(4000, 2000, true), 1.65);
    EXPECT_DOUBLE_EQ(book_control_scale(200, 100, false), 0.5);
    // The taller side decides.
    EXPECT_EQ(book_control_scale(468, 526.5, false), 1.0);
}

TEST(BookLayout, FixedPicturesKeepTheirBoxProportionalOnesWidenToTheRight) {
    const BookView v = book_view(1280, 720);
    const BookBox box{0.2, 0.2, 0.2, 0.5};  // 256 × 360 on the box
    // With true the picture's own 2:1 shape has no effect on the rectangle.
    const Rect fixed = book_picture_node_rect(v, box, true, {1000, 500});
    EXPECT_NEAR(fixed.w, 256, 1e-3);
    EXPECT_NEAR(fixed.h, 360, 1e-3);
    const Rect wide = book_picture_node_rect(v, box, false, {1000, 500});
    EXPECT_NEAR(wide.x, 256, 1e-3);
    EXPECT_NEAR(wide.h, 360, 1e-3);
    // A 1000 × 500 picture brought to the box's height of 360 is 720 wide, and its left edge stays
    // at 256.
    EXPECT_NEAR(wide.w, 720, 1e-3);
    const Rect tall = book_picture_node_rect(v, box, false, {100, 500});
    // By its own shape this picture would be 72 wide at a height of 360, so the box's 256 applies.
    EXPECT_NEAR(tall.w, 256, 1e-3) << "never narrower than given";
}

TEST(BookLayout, DiagnosticsLineNamesTheBoxPageChapterAndBothPictures) {
    // The whole line is compared, so order, spacing and number format all count: 526.5 keeps its
    // fraction while whole numbers print without one.
    EXPECT_EQ(book_debug_line({936, 526.5f}, 4, "book_ch_feeding", {10, 20}, {300, 200}, false, {500, 100}, {250, 300}, true),
              "[BOOK-DEBUG] winsize=(936, 526.5) page=4 key=book_ch_feeding left_pos=(10, 20) left_size=(300, 200) "
              "left_visible=false right_pos=(500, 100) right_size=(250, 300) right_visible=true");
}

}  // namespace
}  // namespace velmora
