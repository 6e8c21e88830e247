// The care book overlay: the contents page and its entries, turns to a
// redirected spread and back, the controls' visibility, the language
// switch without a turn, the control scale and the diagnostics file, and
// what the book draws: pictures made once, copied by turns and still pages.
#include "screen_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <SDL.h>

#include "engine/assets.h"
#include "engine/base_button.h"
#include "engine/cursor.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/sdl_handles.h"
#include "engine/text.h"
#include "screens/book/book_entry.h"
#include "screens/book/book_sheet.h"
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

    // A node's rectangle on the book's page (the box the drawing covers).
    Rect on_page(const std::string& name) {
        const Rect g = node(name)->global_rect(), p = node("book_page")->global_rect();
        return {g.x - p.x, g.y - p.y, g.w, g.h};
    }

    PetBook* book_ = nullptr;
    Connection conn_;
    int closed_ = 0;
};

// The book drawn by the software renderer, with the built asset tree.
class PetBookDrawnTest : public PetBookTest {
protected:
    void SetUp() override {
        PetBookTest::SetUp();
        if (!use_built_asset_tree()) GTEST_SKIP() << "needs the built asset tree";
        renderer_.set_direct_surface(surface_.get());
    }
    void TearDown() override {
        leave_built_asset_tree();
        PetBookTest::TearDown();
    }
    // A frame, drawn; returns a digest of the book's pixels.
    uint64_t drawn_frame() {
        frame();
        renderer_.begin_frame(1, Color::hex(0xF7E7C4));
        ui_.draw(renderer_, Affine{});
        renderer_.end_frame();
        uint64_t h = 1469598103934665603ull;
        for (int y = 10; y < 10 + 696; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
            for (int x = 10; x < 10 + 936; ++x) h = (h ^ row[x]) * 1099511628211ull;
        }
        return h;
    }
    // Draws the rest of a turn; the digest of the page it rests on.
    uint64_t rest_after_turn() {
        for (int i = 0; i < 40 && book_->busy(); ++i) drawn_frame();
        return drawn_frame();
    }
    SurfacePtr surface_{SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888)};
    RendererPtr sdl_{SDL_CreateSoftwareRenderer(surface_.get())};
    Renderer renderer_{sdl_.get()};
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
    const Rect next = on_page("book_next");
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

TEST_F(PetBookDrawnTest, TurnsCopyPicturesMadeOnceAndAPageSeenAgainIsNotDrawnAgain) {
    open({936, 696});
    auto* flip = node<BookSheet>("book_flip");
    auto* sheet = node<BookSheet>("book_sheet");
    ASSERT_NE(flip, nullptr);
    ASSERT_NE(sheet, nullptr);
    uint64_t contents = 0;
    for (int i = 0; i < 6; ++i) contents = drawn_frame();
    // Resting on the contents, the book has made its page and, one per
    // frame, the five frames a turn shows.
    EXPECT_EQ(sheet->renders(), 1u);
    EXPECT_EQ(flip->renders(), 5u);

    press("book_next");
    std::vector<uint64_t> turn;
    while (book_->busy()) {
        turn.push_back(drawn_frame());
        if (book_->busy()) {
            EXPECT_EQ(flip->renders(), 5u) << "a turn only copies its frames";
            EXPECT_EQ(sheet->renders(), 1u) << "and draws no page";
        }
    }
    std::sort(turn.begin(), turn.end());
    turn.erase(std::unique(turn.begin(), turn.end()), turn.end());
    EXPECT_GE(turn.size(), 4u) << "the four flip frames show";
    const uint64_t first = drawn_frame();
    EXPECT_EQ(sheet->renders(), 2u) << "the new page, once";
    EXPECT_NE(first, contents);
    // At rest nothing is drawn anew: the controls' pictures are kept too.
    std::vector<uint64_t> controls;
    for (const char* n : {"book_prev_frame", "book_next_frame", "book_contents_frame", "book_close"})
        controls.push_back(node(n)->image_renders());
    EXPECT_EQ(drawn_frame(), first);
    EXPECT_EQ(drawn_frame(), first);
    EXPECT_EQ(sheet->renders(), 2u);
    for (const char* n : {"book_prev_frame", "book_next_frame", "book_contents_frame", "book_close"}) {
        EXPECT_EQ(node(n)->image_renders(), controls.front()) << n;
        controls.erase(controls.begin());
    }

    // Back to the contents and forward again: both pictures are kept.
    press("book_prev");
    EXPECT_EQ(rest_after_turn(), contents);
    press("book_next");
    EXPECT_EQ(rest_after_turn(), first);
    EXPECT_EQ(sheet->renders(), 2u);
    EXPECT_EQ(flip->renders(), 5u);

    // Another language is another picture; coming back shows the first again.
    loc_->set_lang("en");
    const uint64_t english = drawn_frame();
    EXPECT_NE(english, first);
    EXPECT_EQ(sheet->renders(), 3u);
    loc_->set_lang("ru");
    EXPECT_EQ(drawn_frame(), first);

    // A new box makes everything again at its size.
    book_->set_rect({10, 10, 900, 690});
    drawn_frame();
    EXPECT_EQ(sheet->renders(), 4u);
    for (int i = 0; i < 6; ++i) drawn_frame();
    EXPECT_EQ(flip->renders(), 10u);
}

}  // namespace
}  // namespace velmora
