// The corner buttons: the skip button only on lightweight builds, its blink
// and count, the three skip popups and the welcome gift once per pet; the
// help links; the book opened beside the puppy and closed again.
#include "overlay_fixture.h"

#include "engine/layers.h"
#include "engine/ui.h"
#include "screens/book/pet_book.h"
#include "screens/pet/corner_buttons.h"

namespace velmora {
namespace {

// Drives the corner buttons on a bare node tree, with a PetHost whose callbacks record into the
// fixture, so a test can check what reaches the host as well as what shows. build() comes first in
// each test, since step() and the presses need the mounted buttons. The book's layer goes onto the
// real layer stack, where the hold on the pet's time can be read. step() hands time to the buttons
// explicitly, which lets the blink be checked at exact moments.
class CornerButtonsTest : public OverlayFixture {
protected:
    CornerButtons* build(bool lightweight) {
        OverlayContext ctx = context();
        ctx.lightweight = lightweight;
        PetHost h;
        // The book goes on the layer stack, holding the pet's time, as the
        // screen lays it.
        h.lay_over = [this](std::unique_ptr<Node> layer) {
            return ui_.layers().push(std::move(layer), LayerOptions{"book", LayerBand::scene, true, true});
        };
        h.refresh = [this] { ++refreshes_; };
        h.book_opened = [this] { changes_.push_back("opened"); };
        h.book_closed = [this] { changes_.push_back("closed"); };
        // Returning true reports the address as opened; no browser is involved.
        h.open_url = [this](std::string_view u) { urls_.emplace_back(u); return true; };
        h.help_roadmap_url = "https://example.org/v#roadmap";
        h.help_report_bug_url = "https://example.org/v#report-bug";
        h.help_contact_url = "https://example.org/contact";
        h.data_dir = dir_;
        // The root owns the buttons from here on; corner_ merely points at them and is valid as
        // long as the root keeps the node.
        corner_ = ui_.root().add_child(std::make_unique<CornerButtons>(ctx, h, false));
        frame();
        return corner_;
    }
    // The snapshot comes before the step so that the buttons work from the pet's present state,
    // and the frame after it brings the tree up to date for the checks.
    void step(double dt = 1.0 / 60) {
        snap();  // as the pet screen's frame does before the corner's step
        corner_->step(dt);
        frame();
    }

    CornerButtons* corner_ = nullptr;
    int refreshes_ = 0;
    std::vector<std::string> changes_;
    std::vector<std::string> urls_;
};

TEST_F(CornerButtonsTest, NoSkipButtonOnDesktopYetTheWelcomeGiftShowsOnce) {
    build(false);
    EXPECT_EQ(node("skip_button"), nullptr);
    EXPECT_TRUE(shown("book_button"));
    EXPECT_TRUE(shown("help_button"));
    ASSERT_TRUE(game_->pet().skip_welcome_bonus_pending);
    EXPECT_TRUE(offer_skip_welcome(context(), [this] { corner_->start_skip_blink(); }));
    frame();
    EXPECT_EQ(text_of("skip_welcome_popup_title"), "A gift!");
    EXPECT_EQ(text_of("skip_welcome_popup_body"), "You got +5 skips! Use them wisely.");
    EXPECT_FALSE(game_->pet().skip_welcome_bonus_pending);
    // The first offer cleared the pending flag, so this one returns false. The empty callback does
    // no harm, as no popup opens that could call it.
    EXPECT_FALSE(offer_skip_welcome(context(), {}));
    press("skip_welcome_ok");
    EXPECT_EQ(count_named("skip_welcome_popup"), 0);
    // Closing the popup runs the callback, which sets the blink to its full length. No step() has
    // run since, so nothing has been taken off it.
    EXPECT_DOUBLE_EQ(corner_->_skip_blink_timer, CornerButtons::SKIP_BLINK_DURATION_SEC);
}

TEST_F(CornerButtonsTest, ARestShowsTheBlinkingSkipAndYesEndsItAndLowersTheCount) {
    build(true);
    corner_->refresh();
    step();
    EXPECT_FALSE(shown("skip_wrap")) << "no running timer";
    // The rest supplies the running timer that the skip button needs in order to show; the blink
    // starts with it at 2 s.
    ASSERT_TRUE(game_->do_rest());
    step(0.1);
    EXPECT_TRUE(shown("skip_wrap"));
    // The phase is counted from the time left, and 1.6 s is a whole number of periods: 1.9 − 1.6 =
    // 0.3 here, and 1.75 − 1.6 = 0.15 after the next step.
    EXPECT_FLOAT_EQ(node("skip_wrap")->opacity(), 0.3f) << "1.9 s left: 0.3 into the period, faint";
    step(0.15);
    EXPECT_FLOAT_EQ(node("skip_wrap")->opacity(), 1.f) << "1.75 s left: 0.15 into the period, full";
    // Longer than the 1.75 s left, so the timer must stop at exactly zero instead of going
    // negative, and the button must end fully opaque, not in a faint phase.
    step(2.0);
    EXPECT_DOUBLE_EQ(corner_->_skip_blink_timer, 0.0);
    EXPECT_FLOAT_EQ(node("skip_wrap")->opacity(), 1.f);

    const int64_t skips = game_->pet().available_skips;
    ASSERT_GT(skips, 0);
    corner_->refresh();
    frame();
    EXPECT_EQ(text_of("skip_count"), std::to_string(skips));
    press("skip_button");
    EXPECT_EQ(text_of("skip_confirm_popup_title"), "Use a skip?");
    press("skip_confirm_yes");
    game_->tick();  // the screen's next tick finishes what the skip ended
    EXPECT_FALSE(game_->is_resting());
    EXPECT_EQ(game_->pet().available_skips, skips - 1);
    EXPECT_EQ(count_named("skip_confirm_popup"), 0);
    EXPECT_GE(refreshes_, 1);
    step();
    EXPECT_FALSE(shown("skip_wrap"));
}

TEST_F(CornerButtonsTest, WithoutSkipsTheNoSkipsPopupAndWithoutATimerNothing) {
    build(true);
    // No timer runs in either half of this test. With zero skips the popup still comes, so the
    // skip count is looked at before the timer.
    game_->set_field("available_skips", 0);
    snap();  // the frame's look at the pet before the press
    // The handler is called directly because the skip button does not show without a timer.
    corner_->on_skip_pressed();
    frame();
    EXPECT_EQ(text_of("skip_none_popup_title"), "No skips yet");
    press("skip_none_ok");
    game_->set_field("available_skips", 3);
    snap();
    corner_->on_skip_pressed();
    frame();
    EXPECT_EQ(count_named("skip_confirm_popup"), 0) << "no timer runs at the press";
    EXPECT_EQ(count_named("skip_none_popup"), 0);
}

TEST_F(CornerButtonsTest, HelpLinksOpenTheirAddressesAndLeaveThePopupOpen) {
    build(false);
    press("help_button");
    EXPECT_EQ(text_of("help_title"), "Need help?");
    press("help_roadmap");
    press("help_report_bug");
    press("help_contact");
    EXPECT_EQ(urls_, (std::vector<std::string>{"https://example.org/v#roadmap", "https://example.org/v#report-bug",
                                                "https://example.org/contact"}));
    EXPECT_EQ(count_named("help_popup"), 1);
    press("help_close");
    EXPECT_EQ(count_named("help_popup"), 0);
}

TEST_F(CornerButtonsTest, TheBookOpensOnceBesideThePuppyAndClosesBack) {
    build(false);
    press("book_button");
    EXPECT_TRUE(corner_->book_open());
    EXPECT_TRUE(ui_.layers().holds_pet_time()) << "the book holds the time while it shows";
    EXPECT_EQ(changes_, std::vector<std::string>{"opened"});
    // Calls the method instead of pressing the button, so the guard against a second book is shown
    // to sit in open_book() itself.
    corner_->open_book();
    EXPECT_EQ(changes_.size(), 1u) << "nothing if a book is open already";
    const Rect r = node("pet_book")->global_rect();
    EXPECT_NEAR(r.x, 28, 0.5);
    // The right edge falls at 0.75 × 1280 + 4 = 964, which leaves 316 units of the width free
    // beside the book.
    EXPECT_NEAR(r.x + r.w, 0.75 * 1280 + 4, 0.5);
    EXPECT_NEAR(r.y, -43, 0.5);
    EXPECT_NEAR(r.y + r.h, 720 - 67, 0.5);
    press("book_close");
    EXPECT_FALSE(corner_->book_open());
    EXPECT_EQ(node("pet_book"), nullptr);
    EXPECT_EQ(changes_, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(ui_.layers().holds_pet_time());
}

}  // namespace
}  // namespace velmora
