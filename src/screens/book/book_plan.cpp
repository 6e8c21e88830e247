/*
 * Decides what each page of the book shows, from constant tables keyed by chapter. BookPlan first
 * drops the absorbed chapters, then gives every chapter, absorbed or not, a contents entry that
 * leads to the spread carrying it. page_content joins a page's chapter with its override record,
 * the texts and the pictures that exist. The tables live as long as the program, so the views,
 * references and pointers handed out from them stay valid.
 */
#include "screens/book/book_plan.h"

#include <algorithm>

#include "services/loc.h"

namespace velmora {

namespace {

using K = BookConst;

// Chapters without a page of their own; each appears on the right half of another chapter's
// spread. Each also needs a row in REDIRECTS, or its contents entry would open page 1.
constexpr std::string_view ABSORBED[] = {"book_ch_forbidden",     "book_ch_potty",    "book_ch_home_safety",
                                         "book_ch_socialization", "book_ch_teething", "book_ch_checklists"};

// A box in the left half kept exactly as given.
ChapterOverride fixed_left(BookBox box) {
    // Both flags are needed: left_fixed() is true only when the two are set together, and only
    // then is the box not widened to the picture's aspect.
    ChapterOverride o;
    o.image_left_only = true;
    o.stable_image_size = true;
    o.image_box = box;
    return o;
}

// Leaves both flags unset, so the box gives the height and the left edge, while a wide picture may
// stretch it to the right.
ChapterOverride proportional(BookBox box) {
    ChapterOverride o;
    o.image_box = box;
    return o;
}

// The right half of the feeding, biting and games spreads holds a small
// picture in this box.
constexpr BookBox RIGHT_SMALL{0.52, 0.21, 0.387934, 0.551925};

std::vector<ChapterOverrideRow> make_overrides() {
    std::vector<ChapterOverrideRow> rows;
    rows.push_back({"book_ch_first_days", proportional({0.15622932, 0.16163434, 0.70754136, 0.68673132})});
    {
        ChapterOverride o = fixed_left({0.026263, 0.21, 0.536107, 0.579852});
        o.hide_title = true;  // the picture carries its own title
        // The feeding text sits here, one spread before feeding's own, which is why REDIRECTS
        // sends the feeding entry to shopping.
        o.right_content_chapter = "book_ch_feeding";
        rows.push_back({"book_ch_shopping", o});
    }
    {
        ChapterOverride o;
        o.hide_title = true;
        // The spread's own body is already on the shopping spread, so the second part stands in
        // when the picture is missing.
        o.left_body_chapter = "book_ch_feeding_part2";
        o.right_image_chapter = "book_ch_forbidden";
        o.right_stable_image_size = true;
        o.right_image_box = RIGHT_SMALL;
        rows.push_back({"book_ch_feeding", o});
    }
    {
        ChapterOverride o = fixed_left({0.023827, 0.21, 0.563018, 0.608959});
        o.right_image_chapter = "book_ch_potty";
        o.right_stable_image_size = true;
        o.right_image_box = {0.504515, 0.202196, 0.411639, 0.585651};
        rows.push_back({"book_ch_long_sleep", o});
    }
    {
        ChapterOverride o = fixed_left({0.0, 0.107780, 0.652914, 0.706190});
        o.hide_title = true;
        o.right_image_chapter = "book_ch_home_safety";
        o.right_stable_image_size = true;
        o.right_image_box = RIGHT_SMALL;
        rows.push_back({"book_ch_biting", o});
    }
    rows.push_back({"book_ch_mischief", proportional({0.1698, 0.1651, 0.7004, 0.6798})});
    {
        ChapterOverride o = fixed_left({0.067785, 0.202196, 0.492244, 0.532410});
        o.right_content_chapter = "book_ch_socialization";
        rows.push_back({"book_ch_walks", o});
    }
    rows.push_back({"book_ch_first_commands", proportional({0.1888, 0.1173, 0.6324, 0.7254})});
    {
        ChapterOverride o;
        o.left_body_chapter = "book_ch_games";
        o.right_image_chapter = "book_ch_teething";
        o.right_stable_image_size = true;
        o.right_image_box = RIGHT_SMALL;
        rows.push_back({"book_ch_games", o});
    }
    {
        ChapterOverride o;
        o.left_body_chapter = "book_ch_grooming";
        o.right_content_chapter = "book_ch_checklists";
        rows.push_back({"book_ch_grooming", o});
    }
    rows.push_back({"book_ch_vet", proportional({0.1888, 0.1173, 0.6324, 0.7254})});
    {
        ChapterOverride o;
        o.title_left_fx = 0.15;
        o.left_body_chapter = "book_ch_dev_calendar";
        o.right_content_chapter = "book_ch_dev_calendar_part2";
        // The right half carries on the same chapter; without this, page_content would put a title
        // for the part2 key above it.
        o.hide_right_title = true;
        rows.push_back({"book_ch_dev_calendar", o});
    }
    return rows;
}

// Where a contents entry leads when its chapter's text or picture sits on another chapter's
// spread. Each target must be a visible chapter. Feeding is listed although it has a page of its
// own.
constexpr RedirectRow REDIRECTS[] = {
    {"book_ch_feeding", "book_ch_shopping"},    {"book_ch_forbidden", "book_ch_feeding"},
    {"book_ch_potty", "book_ch_long_sleep"},    {"book_ch_home_safety", "book_ch_biting"},
    {"book_ch_socialization", "book_ch_walks"}, {"book_ch_teething", "book_ch_games"},
    {"book_ch_checklists", "book_ch_grooming"},
};

// Phrases are matched byte for byte, case and dashes included, so a reworded translation loses its
// colour until its row is changed too. The key is that of the body being shown, such as
// book_ch_feeding_part2, not that of the spread.
constexpr HighlightRow HIGHLIGHTS[] = {
    {"book_ch_feeding", "en", "3-5 meals"},
    {"book_ch_feeding", "en", "pet its back or head"},
    {"book_ch_feeding", "en", "prevent future aggression"},
    {"book_ch_feeding", "ru", "3-5 приёмов пищи"},
    {"book_ch_feeding", "ru", "гладьте по спине или голове"},
    {"book_ch_feeding", "ru", "избежим будущей агрессии"},
    {"book_ch_feeding_part2", "en", "Once a day"},
    {"book_ch_feeding_part2", "ru", "Один раз в день"},
    {"book_ch_games", "en", "Puppies need:"},
    {"book_ch_games", "en", "Not recommended:"},
    {"book_ch_games", "ru", "Щенку нужны:"},
    {"book_ch_games", "ru", "Не рекомендуется:"},
    {"book_ch_checklists", "en", "[ ]"},
    {"book_ch_checklists", "ru", "[ ]"},
    {"book_ch_dev_calendar", "en", "2 months:"},
    {"book_ch_dev_calendar", "en", "3 months:"},
    {"book_ch_dev_calendar", "en", "4 months:"},
    {"book_ch_dev_calendar", "ru", "2 месяца:"},
    {"book_ch_dev_calendar", "ru", "3 месяца:"},
    {"book_ch_dev_calendar", "ru", "4 месяца:"},
    {"book_ch_dev_calendar_part2", "en", "5 months:"},
    {"book_ch_dev_calendar_part2", "en", "6 months:"},
    {"book_ch_dev_calendar_part2", "en", "7–8 months:"},
    {"book_ch_dev_calendar_part2", "ru", "5 месяцев:"},
    {"book_ch_dev_calendar_part2", "ru", "6 месяцев:"},
    {"book_ch_dev_calendar_part2", "ru", "7–8 месяцев:"},
};

constexpr std::string_view CONTINUES[] = {"book_ch_feeding"};

constexpr const char* CONTINUATION_ARROW = "->";

bool contains(std::span<const std::string_view> list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Follows one step only: forbidden leads to feeding and stays there, though feeding itself leads
// to shopping. Chaining the rows would open the wrong spread.
std::string_view redirect_of(std::string_view chapter) {
    for (const RedirectRow& r : REDIRECTS)
        if (r.from == chapter) return r.to;
    return chapter;
}

}  // namespace

// An explicit box wins over both defaults; image_left_only then matters only for left_fixed().
BookBox ChapterOverride::left_box() const {
    if (image_box) return *image_box;
    return image_left_only ? K::LEFT_PAGE_BOX : K::WIDE_BOX;
}

std::span<const std::string_view> ABSORBED_CHAPTERS() { return ABSORBED; }

std::span<const ChapterOverrideRow> CHAPTER_OVERRIDES() {
    // Built on the first call and never changed after, since chapter_override hands out references
    // into it and PageContent keeps a pointer to one.
    static const std::vector<ChapterOverrideRow> rows = make_overrides();
    return rows;
}

std::span<const RedirectRow> TOC_REDIRECT() { return REDIRECTS; }
std::span<const HighlightRow> HIGHLIGHT_PHRASES() { return HIGHLIGHTS; }
std::span<const std::string_view> CONTINUES_ON_NEXT_PAGE() { return CONTINUES; }

const ChapterOverride& chapter_override(std::string_view chapter) {
    // Static, so the reference returned for a chapter without a row outlives the call.
    static const ChapterOverride none;
    for (const ChapterOverrideRow& r : CHAPTER_OVERRIDES())
        if (r.chapter == chapter) return r.o;
    return none;
}

std::vector<TextSpan> rich_body(const Loc& loc, std::string_view chapter) {
    const std::string body = loc.book_chapter_body(chapter);
    // Mark every byte that lies inside an occurrence of a phrase, then cut
    // the body into runs of marked and unmarked text.
    std::vector<bool> lit(body.size(), false);
    for (const HighlightRow& h : HIGHLIGHTS) {
        // The test for an empty phrase also guards the loop below: find would match it at the same
        // place each time and never move on.
        if (h.chapter != chapter || h.lang != loc.lang || h.phrase.empty()) continue;
        // The search resumes after the whole match. Different phrases may overlap or touch; their
        // marks merge into one run.
        for (std::size_t at = body.find(h.phrase); at != std::string::npos; at = body.find(h.phrase, at + h.phrase.size()))
            std::fill(lit.begin() + static_cast<std::ptrdiff_t>(at),
                      lit.begin() + static_cast<std::ptrdiff_t>(at + h.phrase.size()), true);
    }
    std::vector<TextSpan> spans;
    // In "Eat 3-5 meals now" bytes 4 to 12 are marked, which gives three spans: "Eat ", "3-5
    // meals" and " now". The inner loop moves j by at least one, so the loop ends; an empty body
    // gives no spans.
    for (std::size_t i = 0; i < body.size();) {
        std::size_t j = i;
        while (j < body.size() && lit[j] == lit[i]) ++j;
        TextSpan s;
        s.text = body.substr(i, j - i);
        if (lit[i]) {
            s.color = K::HIGHLIGHT_COLOR;
            s.has_color = true;
        }
        spans.push_back(std::move(s));
        i = j;
    }
    // Appended after the cutting, so the arrow takes its colour directly and needs no highlight
    // row.
    if (contains(CONTINUES, chapter)) {
        spans.push_back(TextSpan{"  ", {}, false});
        spans.push_back(TextSpan{CONTINUATION_ARROW, K::HIGHLIGHT_COLOR, true});
    }
    return spans;
}

// Takes two passes because a redirect may point to a chapter later in the list: visible_ must be
// complete before a position in it can become a page number.
BookPlan::BookPlan(const std::vector<std::string>& chapters) {
    for (const std::string& c : chapters)
        if (!contains(ABSORBED, c)) visible_.push_back(c);
    // Counts absorbed chapters too, so the contents numbers run on without gaps and differ from
    // the page numbers.
    int number = 1;
    for (const std::string& c : chapters) {
        const std::string_view target = redirect_of(c);
        const auto it = std::find(visible_.begin(), visible_.end(), target);
        // A chapter that leads nowhere visible opens the contents page.
        const int page = it == visible_.end() ? 1 : static_cast<int>(it - visible_.begin()) + 2;
        // With first_days, shopping and feeding as the list, feeding is entry 3, but its target
        // shopping has index 1 and so opens page 3, not page 4.
        toc_.push_back({number++, c, page});
    }
}

std::string BookPlan::chapter_of_page(int page) const {
    // The check must come before the subtraction: page 1 would give -1, which turns into a huge
    // index when cast.
    if (page < 2 || page > total_pages()) return {};
    return visible_[static_cast<std::size_t>(page - 2)];
}

std::string chapter_image_path(const Loc& loc, std::string_view chapter) {
    const char* dir = loc.uses_lightweight_assets() ? K::CHAPTER_IMAGE_DIR_WEB : K::CHAPTER_IMAGE_DIR;
    // The directory is joined without a separator, so it must end in one. The name ends in the
    // language, as in book_ch_vet_en.png, so a picture can exist in one language and be missing in
    // another.
    return std::string(dir) + std::string(chapter) + "_" + loc.lang + ".png";
}

PageContent page_content(const BookPlan& plan, int page, const Loc& loc,
                         const std::function<bool(std::string_view)>& exists) {
    PageContent c;
    c.chapter = plan.chapter_of_page(page);
    // The contents page and pages out of range return here with a null override_record, so a
    // caller must test it before use.
    if (c.chapter.empty()) return c;
    const ChapterOverride& o = chapter_override(c.chapter);
    c.override_record = &o;
    c.left_title_shown = !o.hide_title;
    if (c.left_title_shown) c.left_title = loc.book_chapter_title(c.chapter);
    c.title_left_fx = o.title_left_fx;
    // Chapter pages start at 2, so page 2 is shown as 1 of the number of visible chapters.
    c.indicator = loc.t("book_page_indicator", {int64_t{page - 1}, static_cast<int64_t>(plan.visible_chapters().size())});

    const std::string left = chapter_image_path(loc, c.chapter);
    // The left half has one of three things: the picture, else the override's body, else the
    // placeholder. Left text is filled only when the picture is missing.
    if (exists(left)) c.left_image = left;
    else if (!o.left_body_chapter.empty()) c.left_text = rich_body(loc, o.left_body_chapter);
    else c.left_text = {TextSpan{loc.t("book_placeholder"), {}, false}};

    // Right text does not depend on the left half: it shows whether or not the left picture
    // exists.
    if (!o.right_content_chapter.empty()) {
        c.has_right_content = true;
        c.right_text = rich_body(loc, o.right_content_chapter);
    }
    if (!o.right_image_chapter.empty()) {
        const std::string right = chapter_image_path(loc, o.right_image_chapter);
        if (exists(right)) c.right_image = right;
    }
    // The right title shows even when the right picture file is missing.
    const std::string_view titled = !o.right_content_chapter.empty() ? o.right_content_chapter : o.right_image_chapter;
    // The title comes from the chapter on the right half, with text taking precedence over a
    // picture. A spread with neither has no right title.
    if (!titled.empty() && !o.hide_right_title) {
        c.right_title_shown = true;
        c.right_title = loc.book_chapter_title(titled);
    }
    return c;
}

}  // namespace velmora
