// The care book overlay: the contents page and its entries, turns to a
// redirected spread and back, the controls' visibility, the language
// switch without a turn, the control scale and the diagnostics file.
#include "screen_fixture.h"

#include <fstream>
#include <sstream>

#include "engine/cursor.h"
#include "engine/widgets.h"
#include "screens/book/book_entry.h"
#include "screens/book/pet_book.h"

namespace velmora {
namespace {

class PetBookTest : public ScreenFixture {
protected:
    PetBook* open(Vec2 box = {936, 526.5f}) {
        auto b = std::make_unique<PetBook>(PetBookDeps{*loc_, nullptr, dir_, false});
        book_ = ui_.root().add_child(std::move(b));
        book_->set_rect({10, 10, box.x, box.y});
        conn_ = book_->closed.connect([this] { ++closed_; });
        frame();
        return book_;
    }
    void press(const std::string& name) {
        auto* b = node<BaseButton>(name);
        ASSERT_NE(b, nullptr) << name;
        b->press();
        frame();
    }
    void finish_turn() {
        for (int i = 0; i < 40 && book_->busy(); ++i) frame();
    }

    PetBook* book_ = nullptr;
    Connection conn_;
    int closed_ = 0;
};

TEST_F(PetBookTest, OpensOnTheContentsWithNineEntriesInEachColumn) {
    open();
    EXPECT_EQ(book_->current_page(), 1);
    EXPECT_EQ(book_->total_pages(), 13);
    EXPECT_EQ(book_->control_scale(), 1.0);
    EXPECT_EQ(text_of("book_contents_title"), "Щенок от 2 до 8 месяцев");
    EXPECT_EQ(node("book_contents_left")->children().size(), 9u);
    EXPECT_EQ(node("book_contents_right")->children().size(), 9u);
    EXPECT_EQ(text_of("book_toc_1"), "1. Первые дни дома");
    EXPECT_EQ(text_of("book_toc_18"), "18. Календарь развития по месяцам");
    EXPECT_TRUE(shown("book_next"));
    EXPECT_FALSE(shown("book_prev"));
    EXPECT_FALSE(shown("book_contents"));
    EXPECT_FALSE(shown("book_page_indicator"));
    EXPECT_TRUE(shown("book_close"));
    // The entries show the pointing hand.
    ui_.pointer_move(node("book_toc_12")->global_rect().centre());
    EXPECT_EQ(ui_.hovered(), node("book_toc_12"));
    EXPECT_EQ(cursor_for(ui_.hovered()), CursorShape::hand);
    ui_.pointer_move(node("book_next")->global_rect().centre());
    EXPECT_EQ(cursor_for(ui_.hovered()), CursorShape::arrow);
}

TEST_F(PetBookTest, TheLastEntryTurnsOnceToTheLastPageAndTheContentsButtonTurnsBack) {
    open();
    press("book_toc_18");
    EXPECT_TRUE(book_->busy());
    EXPECT_EQ(book_->current_page(), 13);
    EXPECT_FALSE(shown("book_contents_left")) << "only the flip and the close button during a turn";
    EXPECT_FALSE(shown("book_next"));
    EXPECT_TRUE(shown("book_close"));
    press("book_toc_1");  // hidden now: a press does nothing
    for (int i = 0; i < 29; ++i) frame();  // 31 frames of 1/60 s: still turning
    EXPECT_TRUE(book_->busy());
    frame();  // 0.533 s: the turn of 0.52 s is over
    EXPECT_FALSE(book_->busy());
    EXPECT_EQ(book_->current_page(), 13);
    EXPECT_EQ(text_of("book_page_indicator"), "Стр. 12 / 12");
    EXPECT_FALSE(shown("book_next"));
    EXPECT_TRUE(shown("book_prev"));
    EXPECT_TRUE(shown("book_left_text"));
    EXPECT_TRUE(shown("book_right_text"));
    EXPECT_FALSE(shown("book_right_title"));

    press("book_contents");
    EXPECT_TRUE(book_->busy());
    finish_turn();
    EXPECT_EQ(book_->current_page(), 1);
    EXPECT_TRUE(shown("book_contents_left"));
}

TEST_F(PetBookTest, TheFeedingEntryOpensTheShoppingSpreadAndTheLanguageSwitchNeedsNoTurn) {
    open();
    press("book_toc_3");
    finish_turn();
    EXPECT_EQ(book_->current_page(), 3);
    EXPECT_FALSE(shown("book_left_title"));
    EXPECT_EQ(text_of("book_right_title"), "Питание");
    EXPECT_EQ(text_of("book_page_indicator"), "Стр. 2 / 12");
    const auto& spans = node<Label>("book_right_text")->spans();
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.back().text, "->");

    loc_->set_lang("en");
    frame();
    EXPECT_FALSE(book_->busy());
    EXPECT_EQ(text_of("book_right_title"), "Feeding");
    EXPECT_EQ(text_of("book_page_indicator"), "Page 2 / 12");
    EXPECT_EQ(text_of("book_contents"), "Contents");
    EXPECT_EQ(text_of("book_toc_3"), "3. Feeding");
}

TEST_F(PetBookTest, TheCloseButtonWorksDuringATurnAndTheLayoutIsLogged) {
    open();
    press("book_next");
    press("book_close");
    EXPECT_EQ(closed_, 1);
    finish_turn();
    std::ifstream log(dir_ / PetBook::DEBUG_LOG_NAME);
    std::stringstream all;
    all << log.rdbuf();
    EXPECT_NE(all.str().find("[BOOK-DEBUG] winsize=(936, 526.5) page=2 key=book_ch_first_days"), std::string::npos)
        << all.str();
}

TEST_F(PetBookTest, ControlsFollowTheBoxAndTheCroppedDrawing) {
    open({1872, 1053});
    EXPECT_DOUBLE_EQ(book_->control_scale(), 1.3);
    // The close button's centre sits at (0.82, 0.12) of the drawing, uncropped at 16:9.
    const Rect close = node("book_close")->rect();
    EXPECT_NEAR(close.x + close.w / 2, 0.82 * 1872, 0.5);
    EXPECT_NEAR(close.y + close.h / 2, 0.12 * 1053, 0.5);
    EXPECT_NEAR(close.w, 36 * 1.3, 0.5);
    // A wider box cuts the top and bottom: the next button moves down towards the edge.
    book_->set_rect({10, 10, 1600, 600});
    frame();
    const Rect next = node("book_next")->rect();
    const BookView v = book_view(1600, 600);
    EXPECT_NEAR(next.y + next.h / 2, v.point(0.855, 0.9).y, 0.5);
    EXPECT_GT(next.y + next.h / 2, 0.9 * 600);
    // Narrower than 4:3 the drawing would lose its text columns at the
    // sides: the book keeps a 4:3 band, centred in its box.
    book_->set_rect({10, 10, 900, 900});
    frame();
    const Rect page = node("book_page")->rect();
    EXPECT_NEAR(page.h, 675, 0.5);
    EXPECT_NEAR(page.y, 112.5, 0.5);
    EXPECT_GE(node("book_contents_left")->rect().x, 0);
}

}  // namespace
}  // namespace velmora
