// PetBook: the care book overlay. A drawn open book covering its box, with
// the contents page and one spread per visible chapter (BookPlan), turned
// with a short page-flip (BookTurns) and laid out by the cropping maths of
// book_layout. It raises `closed` when its close button is pressed; its
// owner removes it.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/image.h"
#include "engine/node.h"
#include "screens/book/book_layout.h"
#include "screens/book/book_plan.h"
#include "screens/book/book_sheet.h"
#include "screens/book/book_turns.h"

namespace velmora {

class AudioManager;
class BookEntry;
class Button;
class Label;
class Loc;
class Picture;
class VBox;

struct PetBookDeps {
    Loc& loc;
    AudioManager* audio = nullptr;
    // Where book_debug.log goes (empty: no file).
    std::filesystem::path data_dir;
    bool android = false;
};

// The page the book lays out by hand: it leaves its children where the
// book's layout put them.
class BookPage : public Node {
public:
    using Node::Node;
    void arrange() override {}
};

class PetBook : public Node {
public:
    explicit PetBook(const PetBookDeps& deps);
    ~PetBook() override;
    std::string_view kind() const override { return "PetBook"; }

    Signal<> closed;

    int current_page() const { return turns_.current_page(); }
    int total_pages() const { return plan_.total_pages(); }
    bool busy() const { return turns_.busy(); }
    const BookPlan& plan() const { return plan_; }
    // The scale the controls were last laid out at.
    double control_scale() const { return scale_; }

    // Page requests (ignored during a turn, off the book or to the current page).
    void next_page();
    void previous_page();
    void go_to_page(int page);

    void process(double dt) override;
    void arrange() override;
    void draw(const Painter& p) const override;

    static constexpr double CLICK_DB = -8.0;
    static constexpr const char* DEBUG_LOG_NAME = "book_debug.log";
    // Pages whose pictures are kept (the one shown and the last ones left).
    static constexpr std::size_t KEPT_PAGES = 3;

private:
    void _build();
    void _start_turn();
    void _end_turn();
    void _update_page_content();
    void _update_nav_state();
    void _layout_controls();
    void _write_debug_line();
    void _show_frame(int frame);
    ImagePtr _frame_image(int frame) const;

    Loc& loc_;
    AudioManager* audio_;
    std::filesystem::path data_dir_;
    bool android_;
    BookPlan plan_;
    BookTurns turns_;
    PageContent content_;
    double scale_ = 1;
    bool laid_out_once_ = false;
    Vec2 laid_out_size_;

    BookPage* page_ = nullptr;
    Picture* backdrop_ = nullptr;
    // The flip frame shown, drawn at the screen's pixels from its source:
    // the decoded frame cropped to the box (not in the tree).
    BookSheet* flip_ = nullptr;
    std::array<ImagePtr, 13> frames_{};
    std::array<std::unique_ptr<Picture>, 13> frame_sources_{};
    // The page at rest: its frame, titles, texts, pictures and page
    // indicator are laid out in `sheet_source_`, which is never drawn to
    // the screen itself, only into the sheet's picture of the page.
    BookSheet* sheet_ = nullptr;
    Picture* rest_frame_ = nullptr;  // in the sheet's source, under the page
    int shown_frame_ = BookConst::PAGE1_FRAME;
    BookPage* sheet_source_ = nullptr;
    std::string content_key_;  // the page and language `sheet_source_` holds
    // The chapter pictures of the last pages shown, so a page seen again
    // is not decoded again.
    std::deque<ImagePtr> recent_pictures_;
    Label* left_title_ = nullptr;
    Label* left_text_ = nullptr;
    Picture* left_picture_ = nullptr;
    Label* right_title_ = nullptr;
    Label* right_text_ = nullptr;
    Picture* right_picture_ = nullptr;
    Label* indicator_ = nullptr;
    Label* contents_title_ = nullptr;
    std::array<VBox*, 2> columns_{};
    std::vector<BookEntry*> entries_;
    Button* prev_ = nullptr;
    Button* next_ = nullptr;
    Button* contents_ = nullptr;
    Button* close_ = nullptr;
};

}  // namespace velmora
