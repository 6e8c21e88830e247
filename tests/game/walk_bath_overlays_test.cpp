// The walk screen and the bath on their own, driven by frame steps: toilet
// events by screen time, closing and reopening, the action clips and their
// busy rule, the buttons' states; Soap and Rinse and closing the bath.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/picture.h"
#include "overlay_fixture.h"
#include "screens/pet/overlays/bath_overlay.h"
#include "screens/pet/overlays/night_layer.h"
#include "screens/pet/overlays/popup_parts.h"
#include "screens/pet/overlays/walk_screen.h"
#include "services/game_data.h"

namespace velmora {
namespace {

// Both overlays hang under one root and get the same context, whose open_popup is wrapped so that
// popups_ records each name in the order of opening. Tests move time in two ways: run() steps the
// walk directly with the wall clock, while frame() and press() go through the fixture's frames.
class OverlayTest : public OverlayFixture {
protected:
    void SetUp() override {
        OverlayFixture::SetUp();
        auto ctx = context();
        // Count the popups the walk opens, in order.
        auto make = ctx.open_popup;
        // Calls the original through the copy in make; calling ctx.open_popup from here would lead
        // back into this wrapper. The name is recorded before it is moved on.
        ctx.open_popup = [this, make](Vec2 min, std::string name, bool holds) {
            popups_.push_back(name);
            return make(min, std::move(name), holds);
        };
        // Maps a clip's name to its folder: play_rope becomes
        // assets/sprites/character_clips/beagle_puppy_play_rope/.
        walk_ = ui_.root().add<WalkScreen>(ctx, [](std::string_view clip) {
            return "assets/sprites/character_clips/beagle_puppy_" + std::string(clip) + "/";
        });
        bath_ = ui_.root().add<BathOverlay>(ctx);
        frame();
    }
    // The asset tree, for the tests that need the clips' frames.
    static void use_built_assets() { use_built_asset_tree(); }
    // Runs after every test, including those that never switched to the built asset tree, so no
    // test leaves that tree in use for the next.
    void TearDown() override {
        leave_built_asset_tree();
        OverlayFixture::TearDown();
    }
    // Seconds of walk-screen frames, the wall clock moving with them.
    void run(double seconds, double step = 0.25) {
        // The 1e-9 guards against rounding: repeated steps of 0.1 can add up to a hair under the
        // target, which would otherwise cost one step too many. A time that is no multiple of the
        // step is rounded up to the next one.
        for (double t = 0; t + 1e-9 < seconds; t += step) {
            clock_.advance(step);
            snap();  // as the pet screen's frame does before the walk's step
            walk_->frame_step(step);
        }
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& p : popups_) n += p == name;
        return n;
    }

    WalkScreen* walk_ = nullptr;
    BathOverlay* bath_ = nullptr;
    std::vector<std::string> popups_;
};

TEST_F(OverlayTest, AWholeWalkWithTheScreenOpenBringsTwentyEvents) {
    ASSERT_TRUE(game_->start_walk());
    walk_->_open_walk_screen(true);
    // Events come at 5 s and then every 30 s, so the twentieth is at 5 + 19 * 30 = 575 and the
    // next would be at 605, after the walk's 600 s.
    run(600);
    EXPECT_EQ(count("walk_poop_popup"), 5);
    EXPECT_EQ(count("walk_pee_popup"), 15);
    ASSERT_EQ(popups_.size(), 20u);
    // Poops at 0 and 4 with a pee at 5 agree with one poop in every four events, which is 5 of the
    // 20.
    EXPECT_EQ(popups_[0], "walk_poop_popup");
    EXPECT_EQ(popups_[4], "walk_poop_popup");
    EXPECT_EQ(popups_[5], "walk_pee_popup");
    // Both props lie on the floor until their popups are answered.
    EXPECT_TRUE(shown("walk_poop_prop"));
    EXPECT_TRUE(shown("walk_pee_prop"));
    // The props need a laid-out frame before their rectangles can be read.
    frame();
    const Rect poop = node("walk_poop_prop")->global_rect();
    EXPECT_GE(poop.y, 360);
    // The right edge may reach 1280 - 16 - 99 - 20 = 1145, plus half a pixel for rounding.
    EXPECT_LE(poop.x + poop.w, 1280 - 16 - 99 - 20 + 0.5f);
}

TEST_F(OverlayTest, ClosedAt40AndReopened60LaterTheNextEventComes25SecondsAfter) {
    ASSERT_TRUE(game_->start_walk());
    walk_->_open_walk_screen(true);
    run(40);
    ASSERT_EQ(popups_.size(), 2u);  // 5 and 35 s
    press("walk_close");
    EXPECT_FALSE(walk_->visible());
    clock_.advance(60);  // the walk goes on without its screen
    // A second of frames with the screen hidden: neither these nor the 60 s on the wall clock may
    // count as screen time.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(popups_.size(), 2u) << "screen time stands still while hidden";
    walk_->_open_walk_screen(false);
    // The screen time stood at 40, so this brings it to 64.75, one step short of the third event
    // at 65. The next 0.25 s lands on it exactly.
    run(24.75);
    EXPECT_EQ(popups_.size(), 2u);
    run(0.25);
    ASSERT_EQ(popups_.size(), 3u);
    EXPECT_EQ(popups_[2], "walk_pee_popup");
    EXPECT_NEAR(walk_->schedule().screen_elapsed(), 65.0, 1e-6);
}

TEST_F(OverlayTest, PlayThreeTimesShowsRopeShakeRopeAndAPlayingClipIgnoresPresses) {
    use_built_assets();
    ASSERT_TRUE(game_->start_walk());
    walk_->_open_walk_screen(true);
    // Low water keeps the water button usable; were it disabled for being full, the ignored press
    // below would prove nothing.
    game_->set_field("water", 10);
    std::vector<std::string> clips;
    for (int i = 0; i < 3; ++i) {
        press("walk_play");
        clips.push_back(walk_->last_clip);
        ASSERT_TRUE(walk_->_walk_action_busy) << "the clip's frames are in the asset tree";
        // Presses while it plays: no simulation call, no sound.
        const int64_t plays = game_->pet().lifetime_plays;
        const double water = game_->pet().water, mood = game_->pet().mood;
        const std::size_t sounds = sounds_.size();
        press("walk_play");
        press("walk_water");
        press("walk_pet");
        EXPECT_EQ(game_->pet().lifetime_plays, plays);
        EXPECT_EQ(game_->pet().water, water);
        EXPECT_EQ(game_->pet().mood, mood);
        EXPECT_EQ(sounds_.size(), sounds);
        EXPECT_EQ(walk_->last_clip, clips.back());
        // Up to 12 s of frames, and the flag is checked again afterwards: a clip that never ends
        // fails the test and does not hang it.
        for (int f = 0; f < 60 * 12 && walk_->_walk_action_busy; ++f) frame();
        EXPECT_FALSE(walk_->_walk_action_busy);
        EXPECT_FALSE(shown("walk_action"));
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"play_rope", "play_shake", "play_rope"}));
    // Play was pressed six times, but the three presses made during a clip did not count.
    EXPECT_EQ(game_->pet().lifetime_plays, 3);
}

// What a drawn frame shows: the loop's frame for its time (scene1, then
// scene2), the action background while a clip plays, and the loop again
// where it stood once the clip is over.
TEST_F(OverlayTest, TheScenePictureIsTheLoopsFrameAndTheActionBackgroundDuringAClip) {
    use_built_assets();
    ASSERT_TRUE(game_->start_walk());
    walk_->_open_walk_screen(true);
    auto shown_path = [this] {
        const ImagePtr& img = node<Picture>("walk_scene")->image();
        // The scene may have no image yet; the placeholder gives a readable failure where a null
        // pointer would crash.
        return img ? img->path() : std::string("(none)");
    };
    // Counted from the asset tree, not written down, so the test follows a change in the clip's
    // length. It must be above 12 for the first half second to stay inside scene1.
    const int n1 = static_cast<int>(assets().list_files("assets/sprites/walk/scene1", ".png").size());
    ASSERT_GT(n1, 12);
    run(0.5);  // 12 frames of 1/24 s
    EXPECT_EQ(walk_->_walk_current_scene, "scene1");
    EXPECT_EQ(walk_->_walk_frame_index, 12);
    // The index counts from 0 and the files from 1, so index 12 is f_013.
    EXPECT_EQ(shown_path(), "assets/sprites/walk/scene1/f_013.png");
    // The total becomes n1 / 24 + 0.25 s, and 0.25 s is 6 frames, so scene2 shows index 6, or
    // f_007. run() moves in steps of 6 frames, so this comes out exactly only while n1 is a
    // multiple of 6; another length would overshoot.
    run(n1 / 24.0 - 0.5 + 0.25);  // 6 frames into scene2
    EXPECT_EQ(walk_->_walk_current_scene, "scene2");
    EXPECT_EQ(shown_path(), "assets/sprites/walk/scene2/f_007.png");

    game_->set_field("water", 30);
    press("walk_water");
    ASSERT_TRUE(walk_->_walk_action_busy);
    EXPECT_EQ(shown_path(), "assets/sprites/walk/action_bg.png");
    for (int f = 0; f < 60 * 12 && walk_->_walk_action_busy; ++f) frame();
    ASSERT_FALSE(walk_->_walk_action_busy);
    // Six more frames from index 6 give index 12, or f_013. Had the loop run on beneath the clip,
    // it would be further along.
    run(0.25);
    EXPECT_EQ(shown_path(), "assets/sprites/walk/scene2/f_013.png") << "the loop's time stood still during the clip";
}

// A hovered button of the walk's or the bath's column shows its caption
// beside it, clear of the buttons above and below it; so does the disabled
// Practice button (no commands learned), whose caption says what it is for.
TEST_F(OverlayTest, AHoveredColumnButtonShowsItsCaptionBesideItClearOfTheColumn) {
    ASSERT_TRUE(game_->start_walk());
    walk_->_open_walk_screen(true);
    frame();
    struct Case {
        const char* button;
        const char* caption;
        std::vector<const char*> others;
    };
    // The others are the column neighbours that the caption must not cover.
    for (const Case& c : {Case{"walk_pet", "Pet Me", {"walk_train"}}, Case{"walk_train", "Practice", {"walk_pet", "walk_play"}},
                          Case{"walk_play", "Play", {"walk_train", "walk_water"}}}) {
        auto* b = node<SideCaptionButton>(c.button);
        ASSERT_NE(b, nullptr) << c.button;
        EXPECT_EQ(b->caption(), c.caption);
        ui_.pointer_move(b->global_rect().centre());
        frame();
        const Rect pill = b->caption_rect();
        ASSERT_GT(pill.w, 0) << c.button << " shows its caption while hovered";
        const Rect at = b->global_rect();
        // caption_rect() is relative to the button, so it is moved by the button's position before
        // it is compared with anything on screen.
        const Rect shown{at.x + pill.x, at.y + pill.y, pill.w, pill.h};
        EXPECT_LE(shown.right(), at.x) << c.button;
        EXPECT_NEAR(shown.y + shown.h / 2, at.y + at.h / 2, 0.5f) << c.button;
        for (const char* o : c.others) {
            const Rect overlap = shown.intersect(node(o)->global_rect());
            // Both sides must be positive to count as an overlap; rectangles that only touch at an
            // edge are fine.
            EXPECT_FALSE(overlap.w > 0 && overlap.h > 0) << c.button << " over " << o;
        }
    }
    ui_.pointer_leave();
    frame();
    EXPECT_EQ(node<SideCaptionButton>("walk_play")->caption_rect().w, 0) << "no caption without the pointer";
}

TEST_F(OverlayTest, AClipWithoutFramesStillFeedsTheAction) {
    // The fixture's walk is removed, with a frame to let that happen, before another is added;
    // otherwise two walks would answer to the same node names. The new one uses a plain context,
    // so its popups are not recorded.
    walk_->queue_free();
    frame();
    walk_ = ui_.root().add<WalkScreen>(context(), [](std::string_view) { return std::string("assets/none/"); });
    ASSERT_TRUE(game_->start_walk());
    walk_->_open_walk_screen(true);
    game_->set_field("water", 30);
    frame();
    press("walk_water");
    // 30 + 40 = 70: the drink takes effect at once and does not wait for a clip that cannot play.
    EXPECT_DOUBLE_EQ(game_->pet().water, 70);
    EXPECT_FALSE(walk_->_walk_action_busy);
    EXPECT_FALSE(shown("walk_action"));
}

TEST_F(OverlayTest, ButtonsFollowWaterLearnedCommandsAndThePetReminder) {
    ASSERT_TRUE(game_->start_walk());
    walk_->_open_walk_screen(true);
    // 99 already counts as full, and 98.9 below does not, which pins the limit from both sides.
    game_->set_field("water", 99);
    run(0.25);
    EXPECT_EQ(text_of("walk_time"), "10:00");
    EXPECT_TRUE(node("walk_water")->is_disabled());
    EXPECT_FLOAT_EQ(node("walk_water")->opacity(), 0.5f);
    EXPECT_TRUE(node("walk_train")->is_disabled()) << "fewer than three commands learned";
    game_->set_field("water", 98.9);
    game_->set_field("commands_done", {"sit", "down", "come"});
    run(0.25);
    EXPECT_FALSE(node("walk_water")->is_disabled());
    EXPECT_FALSE(node("walk_train")->is_disabled());

    // With the two quarter seconds before it, this reaches 5.5 s of screen time, just past the
    // first event at 5.
    run(5);  // the first poop
    ASSERT_TRUE(shown("walk_clean_up"));
    EXPECT_FALSE(walk_->_walk_pet_reminder_active);
    press("walk_clean_up");
    EXPECT_FALSE(shown("walk_poop_prop"));
    EXPECT_TRUE(walk_->_walk_pet_reminder_active);
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        // Finer steps than usual, so that 1.2 s gives 12 samples. The search below compares
        // exactly, so the blink has to show the very values 0.35 and 1 and not merely pass between
        // them.
        run(0.1, 0.1);
        seen.push_back(node("walk_pet")->opacity());
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.35f), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 1.0f), seen.end());
    press("walk_pet");
    EXPECT_FALSE(walk_->_walk_pet_reminder_active);
    // Once the reminder is answered, the button must settle at full opacity and not stay caught in
    // the dim half of a blink.
    run(0.4, 0.1);
    EXPECT_FLOAT_EQ(node("walk_pet")->opacity(), 1.0f);
}

TEST_F(OverlayTest, TheWalkEndingWithAPoopPopupOpenLeavesThePopup) {
    ASSERT_TRUE(game_->start_walk());
    walk_->_open_walk_screen(true);
    run(6);
    ASSERT_TRUE(shown("walk_poop_popup"));
    // Ends the walk directly instead of running out its 600 s. The popup is not part of the walk
    // screen, so it stays open and its button still has to work once that screen is hidden.
    walk_->_on_walk_finished();
    frame();
    EXPECT_FALSE(walk_->visible());
    EXPECT_TRUE(shown("walk_poop_popup"));
    press("walk_clean_up");
    EXPECT_FALSE(shown("walk_poop_popup"));
}

TEST_F(OverlayTest, TheBathClosesOnlyAfterSoapAndRinseAndBathesOnce) {
    int opened = 0, closed = 0;
    bath_->opened.connect_forever([&] { ++opened; });
    bath_->closed.connect_forever([&] { ++closed; });
    game_->set_field("hygiene", 20);
    bath_->_open_bath();
    frame();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(shown("bath_overlay"));
    EXPECT_FALSE(shown("bath_close"));
    press("bath_soap");
    press("bath_soap");
    EXPECT_FALSE(shown("bath_close")) << "Soap twice is not a bath";
    // Calls the handler itself, past the hidden button: the rule is kept in the handler too, not
    // only by hiding the close.
    bath_->_on_bath_close_pressed();
    EXPECT_TRUE(bath_->is_open());
    press("bath_rinse");
    EXPECT_TRUE(shown("bath_close"));
    press("bath_soap");
    press("bath_rinse");
    EXPECT_DOUBLE_EQ(game_->pet().hygiene, 20) << "bathe() waits for the close";
    press("bath_close");
    EXPECT_FALSE(shown("bath_overlay"));
    EXPECT_EQ(closed, 1);
    // 20 + 60 = 80: one bath's worth, however often Soap and Rinse were pressed.
    EXPECT_DOUBLE_EQ(game_->pet().hygiene, 80);

    // Rinse first works too, and a new bath starts with the close hidden.
    bath_->_open_bath();
    frame();
    EXPECT_FALSE(shown("bath_close"));
    press("bath_rinse");
    press("bath_soap");
    EXPECT_TRUE(shown("bath_close"));
}

TEST_F(OverlayTest, TheBathLoopsItsSegmentFromTheFirstFrameOfEachPress) {
    use_built_assets();
    bath_->_open_bath();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(bath_->_bath_frame_index(), 0) << "the idle loop runs";
    press("bath_soap");
    // 1 is allowed because press() runs a frame after the press.
    EXPECT_LE(bath_->_bath_frame_index(), 1) << "Soap starts its loop at its beginning";
    EXPECT_EQ(bath_->model().segment(), BathSegment::soap);
    // Five seconds of frames in the soap segment, after which the index must still be a valid one.
    for (int i = 0; i < 60 * 5; ++i) frame();
    EXPECT_GE(bath_->_bath_frame_index(), 0);
}

TEST_F(OverlayTest, TheNightLayerComesWithTheClockAndKeepsThePuppyAsleep) {
    auto* content = ui_.root().add<Node>("room_content");
    auto* column = ui_.root().add<Node>("column");
    auto* rest = column->add<Node>("rest_holder");
    auto* night = ui_.root().add<NightLayer>(*loc_);
    std::vector<bool> resting;
    bool locked = false;
    // The layer knows the puppy only through these two callbacks: one sets whether it rests, the
    // other tells whether it is already held asleep.
    night->set_figure({[&](bool r) { resting.push_back(r); }, [&] { return locked; }});
    night->set_exempt({content, column}, {rest});

    // The time is given in seconds and shown as hours and minutes: 32400 becomes 9:00, and 1800
    // further down becomes 0:30.
    night->_update_night_overlay(true, 9 * 3600);
    EXPECT_TRUE(shown("night_layer"));
    EXPECT_EQ(text_of("night_label"), "Puppy is asleep\n9:00");
    // The exempt nodes are raised to 2 while the night shows and go back to 0 afterwards, whereas
    // the rest holder is tinted and not raised.
    EXPECT_EQ(content->z_index(), 2);
    EXPECT_EQ(column->z_index(), 2);
    EXPECT_EQ(rest->tint().r, NightLayer::NIGHT_DIM_TINT.r);
    locked = true;
    night->_update_night_overlay(true, 1800);
    EXPECT_EQ(text_of("night_label"), "Puppy is asleep\n0:30");
    locked = false;  // something woke it: back to sleep
    night->_update_night_overlay(true, 1790);
    // Three night updates but two calls: the middle one found the puppy locked asleep and left it
    // alone. Calling on each update would add a third entry.
    EXPECT_EQ(resting, (std::vector<bool>{true, true}));
    night->_update_night_overlay(false, 0);
    EXPECT_FALSE(shown("night_layer"));
    EXPECT_EQ(content->z_index(), 0);
    EXPECT_EQ(rest->tint().r, 1.0f);
    EXPECT_EQ(resting.back(), false);
}

}  // namespace
}  // namespace velmora
