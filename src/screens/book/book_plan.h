// The care book's page plan, without a screen: which chapters get a spread
// of their own, what each spread shows on its two halves (the override
// records and their picture boxes), where each contents entry leads, and the
// coloured phrases of the written chapters.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asset_paths.h"
#include "engine/math.h"
#include "engine/text.h"

namespace velmora {

class Loc;

// A rectangle in fractions of the book drawing (x and widths of its width,
// y and heights of its height).
struct BookBox {
    double fx = 0, fy = 0, w = 0, h = 0;
    bool operator==(const BookBox&) const = default;
};

struct BookConst {
    static constexpr double SRC_ASPECT = 1280.0 / 720.0;
    static constexpr double REF_RENDER_SCALE = 936.0 / 1280.0;
    static constexpr double LEFT_FX = 0.18;
    static constexpr double RIGHT_FX = 0.54;
    static constexpr double PAGE_COL_WIDTH = 0.32;
    static constexpr double TITLE_FY = 0.13;
    static constexpr double TITLE_HEIGHT = 32.0;
    static constexpr double BODY_FY = 0.2;
    static constexpr double BODY_HEIGHT_FRAC = 0.66;
    static constexpr double IMAGE_SMALL_LEFT_FX = 0.085;
    static constexpr double IMAGE_SMALL_TOP_FY = 0.21;
    static constexpr double IMAGE_SMALL_WIDTH = 0.36 * 0.75;
    static constexpr double IMAGE_SMALL_HEIGHT = 0.669 * 0.75;
    static constexpr double IMAGE_SMALL_RIGHT_FX = 0.52;
    static constexpr int PAGE1_FRAME = 1;
    static constexpr int FORWARD_KEYFRAMES[5] = {1, 4, 6, 9, 12};
    static constexpr double KEYFRAME_TIME = 0.13;
    static constexpr Color BOOK_TEXT_COLOR = Color::hex(0x13151D);
    static constexpr Color HIGHLIGHT_COLOR = Color::hex(0x2E6FE0);
    static constexpr const char* FRAME_DIR = asset::sprites::book::book_open::dir;
    static constexpr const char* FRAME_DIR_WEB = asset::sprites::book_web::book_open::dir;
    static constexpr const char* CHAPTER_IMAGE_DIR = asset::sprites::book::chapters::dir;
    static constexpr const char* CHAPTER_IMAGE_DIR_WEB = asset::sprites::book_web::chapters::dir;
    static constexpr const char* FONT_PATH = asset::fonts::fredoka_ttf;

    // The two default picture boxes: across both pages, and on the left page.
    static constexpr BookBox WIDE_BOX{LEFT_FX, BODY_FY, RIGHT_FX + PAGE_COL_WIDTH - LEFT_FX, BODY_HEIGHT_FRAC};
    static constexpr BookBox LEFT_PAGE_BOX{IMAGE_SMALL_LEFT_FX, IMAGE_SMALL_TOP_FY, IMAGE_SMALL_WIDTH, IMAGE_SMALL_HEIGHT};
    static constexpr BookBox RIGHT_DEFAULT_BOX{IMAGE_SMALL_RIGHT_FX, IMAGE_SMALL_TOP_FY, IMAGE_SMALL_WIDTH,
                                               IMAGE_SMALL_HEIGHT};
};

// How a chapter's spread differs from the plain one (its chapter's title and
// picture on the left, nothing on the right).
struct ChapterOverride {
    bool hide_title = false;
    double title_left_fx = BookConst::LEFT_FX;
    // Its text fills the left half when the page's chapter has no picture.
    std::string_view left_body_chapter;
    bool image_left_only = false;
    bool stable_image_size = false;
    std::optional<BookBox> image_box;
    std::string_view right_content_chapter;
    std::string_view right_image_chapter;
    bool right_stable_image_size = false;
    BookBox right_image_box = BookConst::RIGHT_DEFAULT_BOX;
    bool hide_right_title = false;

    // Where the left picture goes, and whether it keeps that box exactly.
    BookBox left_box() const;
    bool left_fixed() const { return image_left_only && stable_image_size; }
};

struct ChapterOverrideRow {
    std::string_view chapter;
    ChapterOverride o;
};

struct HighlightRow {
    std::string_view chapter;
    std::string_view lang;
    std::string_view phrase;
};

struct RedirectRow {
    std::string_view from, to;
};

std::span<const std::string_view> ABSORBED_CHAPTERS();
std::span<const ChapterOverrideRow> CHAPTER_OVERRIDES();
std::span<const RedirectRow> TOC_REDIRECT();
std::span<const HighlightRow> HIGHLIGHT_PHRASES();
std::span<const std::string_view> CONTINUES_ON_NEXT_PAGE();

// The override of a chapter (an empty record when it has none).
const ChapterOverride& chapter_override(std::string_view chapter);

// A chapter's body in the current language with every occurrence of its
// highlight phrases in the highlight colour, and the continuation arrow
// for a chapter whose text goes on over the page.
std::vector<TextSpan> rich_body(const Loc& loc, std::string_view chapter);

// One contents entry: its number, chapter and the page it opens.
struct TocEntry {
    int number = 0;
    std::string chapter;
    int target_page = 1;
};

// The pages: 1 is the contents, page p from 2 shows visible chapter p − 2.
class BookPlan {
public:
    explicit BookPlan(const std::vector<std::string>& chapters);
    const std::vector<std::string>& visible_chapters() const { return visible_; }
    int total_pages() const { return static_cast<int>(visible_.size()) + 1; }
    // The chapter a page shows ("" for the contents page or a page out of range).
    std::string chapter_of_page(int page) const;
    const std::vector<TocEntry>& toc() const { return toc_; }
    // Entries of the left column (the first half, rounded up); the rest go right.
    std::size_t left_column_count() const { return (toc_.size() + 1) / 2; }

private:
    std::vector<std::string> visible_;
    std::vector<TocEntry> toc_;
};

// What a chapter page shows, worked out from the plan, the texts and which
// pictures exist.
struct PageContent {
    std::string chapter;
    std::string left_title;  // empty when hidden
    bool left_title_shown = false;
    double title_left_fx = BookConst::LEFT_FX;
    std::string left_image;  // asset path, empty when the picture is missing
    std::vector<TextSpan> left_text;
    std::string right_title;
    bool right_title_shown = false;
    std::vector<TextSpan> right_text;
    bool has_right_content = false;
    std::string right_image;  // asset path, empty when none or missing
    std::string indicator;
    const ChapterOverride* override_record = nullptr;
};

// The asset path of a chapter's picture in the current language.
std::string chapter_image_path(const Loc& loc, std::string_view chapter);

// Page content of a chapter page (page ≥ 2); `exists` tells which assets exist.
PageContent page_content(const BookPlan& plan, int page, const Loc& loc,
                         const std::function<bool(std::string_view)>& exists);

}  // namespace velmora
