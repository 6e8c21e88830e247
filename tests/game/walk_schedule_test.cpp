// The walk's timeline without a window: toilet events by screen time, the
// looping scene and its bark, the floor spots and the Play clip order.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "screens/pet/overlays/walk_schedule.h"

namespace velmora {
namespace {

// Runs the schedule in 1/60 s frames and records each event's screen time.
struct Timed {
    double at;
    WalkEvent event;
};
std::vector<Timed> run_frames(WalkSchedule& s, double seconds) {
    std::vector<Timed> got;
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        std::vector<WalkEvent> due;
        s.advance_screen(1.0 / 60, due);
        for (const auto& e : due) got.push_back({s.screen_elapsed(), e});
    }
    return got;
}

TEST(WalkSchedule, WholeWalkBringsTwentyEventsWithPoopsEveryFourth) {
    WalkSchedule s;
    s.start_fresh();
    const auto got = run_frames(s, 600);
    ASSERT_EQ(got.size(), 20u);
    std::vector<double> poops;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].event.number, static_cast<int>(i) + 1);
        EXPECT_NEAR(got[i].at, 5.0 + 30.0 * static_cast<double>(i), 1.0 / 60 + 1e-9);
        if (got[i].event.kind == WalkEventKind::poop) poops.push_back(WalkSchedule::event_due_sec(got[i].event.number));
    }
    EXPECT_EQ(poops, (std::vector<double>{5, 125, 245, 365, 485}));
}

TEST(WalkSchedule, OneLongFrameBringsEveryEventDueInIt) {
    WalkSchedule s;
    s.start_fresh();
    std::vector<WalkEvent> due;
    s.advance_screen(70.0, due);  // 5, 35 and 65 s
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].kind, WalkEventKind::poop);
    EXPECT_EQ(due[1].kind, WalkEventKind::pee);
    EXPECT_EQ(due[2].number, 3);
    due.clear();
    s.advance_screen(0.0, due);
    EXPECT_TRUE(due.empty());
}

TEST(WalkSchedule, FreshStartBeginsTheTimelineAgain) {
    WalkSchedule s;
    std::vector<WalkEvent> due;
    s.advance_screen(40, due);
    s.advance_scene(3.0, 96, 72);
    EXPECT_TRUE(s.bark_played());
    s.start_fresh();
    EXPECT_EQ(s.screen_elapsed(), 0);
    EXPECT_EQ(s.next_event_number(), 1);
    EXPECT_FALSE(s.bark_played());
    due.clear();
    s.advance_screen(5, due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].number, 1);
}

TEST(WalkSchedule, SceneLoopsOverBothSegmentsAndBarksOncePerPass) {
    WalkSchedule s;
    s.start_fresh();
    // 96 + 72 frames: 4 s then 3 s.
    int barks = 0;
    std::vector<int> segments;
    for (int i = 0; i < 60 * 13.9; ++i) {  // two passes
        const WalkSceneStep st = s.advance_scene(1.0 / 60, 96, 72);
        if (st.bark) {
            ++barks;
            EXPECT_EQ(st.segment, 0);
        }
        if (segments.empty() || segments.back() != st.segment) segments.push_back(st.segment);
        ASSERT_GE(st.frame, 0);
        ASSERT_LT(st.frame, st.segment == 0 ? 96 : 72);
    }
    EXPECT_EQ(barks, 2);
    EXPECT_EQ(segments, (std::vector<int>{0, 1, 0, 1}));

    WalkSchedule t;
    const WalkSceneStep at = t.advance_scene(4.5, 96, 72);  // 0.5 s into scene2
    EXPECT_EQ(at.segment, 1);
    EXPECT_EQ(at.frame, 12);
    EXPECT_FALSE(at.bark);  // scene2 never barks
}

TEST(WalkSchedule, SceneWithoutFramesShowsNothing) {
    WalkSchedule s;
    EXPECT_EQ(s.advance_scene(1.0, 0, 0).segment, -1);
    const WalkSceneStep only2 = s.advance_scene(0.5, 0, 24);  // scene1 empty: the loop is scene2 alone
    EXPECT_EQ(only2.segment, 1);
    EXPECT_EQ(only2.frame, 12);
}

TEST(WalkSchedule, PetBlinkIsLitForTheFirstHalfOfEachPeriod) {
    WalkSchedule s;
    std::vector<WalkEvent> due;
    s.advance_screen(0.1, due);
    EXPECT_TRUE(s.pet_blink_lit());
    s.advance_screen(0.3, due);  // 0.4
    EXPECT_FALSE(s.pet_blink_lit());
    s.advance_screen(0.3, due);  // 0.7
    EXPECT_TRUE(s.pet_blink_lit());
}

TEST(WalkClips, PlayAlternatesRopeAndShakeAndTheTableHoldsTheFour) {
    EXPECT_EQ(walk_play_clip(1), "play_rope");
    EXPECT_EQ(walk_play_clip(2), "play_shake");
    EXPECT_EQ(walk_play_clip(3), "play_rope");
    ASSERT_NE(walk_clip_row("drink"), nullptr);
    EXPECT_FALSE(walk_clip_row("drink")->pivot_bottom);
    EXPECT_FLOAT_EQ(walk_clip_row("play_rope")->shift_down, 84.1f);
    EXPECT_EQ(walk_clip_row("sit"), nullptr);
}

// The scaled box never reaches below the screen: at 720 units (360 below
// the centre) the rope's 84.1 shift would put its bottom at 415, so it goes
// down only 29; the drink clip, scaled about its centre, rises further; the
// clips that fit keep their shift; a taller screen leaves the rope's as it is.
TEST(WalkClips, TheClipBoxStaysAboveTheBottomOfTheScreen) {
    struct Case {
        const char* clip;
        float half_height;
        float shift;
    };
    for (const Case& c : {Case{"play_rope", 360, 29.0f}, Case{"play_shake", 360, 0.0f}, Case{"pet", 360, 0.0f},
                          Case{"drink", 360, 360 - (40 + 291 * 1.38f)}, Case{"play_rope", 500, 84.1f}}) {
        const WalkClipRow* row = walk_clip_row(c.clip);
        ASSERT_NE(row, nullptr) << c.clip;
        EXPECT_NEAR(walk_clip_shift(*row, c.half_height), c.shift, 1e-3) << c.clip << " at " << c.half_height;
    }
}

TEST(WalkFloor, SpotsStayOnTheFloorClearOfTheButtonsAndThePopup) {
    Random random(7);
    for (Vec2 size : {WALK_PROP_POOP_SIZE, WALK_PROP_PEE_SIZE}) {
        for (int i = 0; i < 400; ++i) {
            const Vec2 p = walk_random_floor_pos(size, 16, 99, random);
            EXPECT_GE(p.x, WALK_PROP_EDGE_MARGIN);
            EXPECT_LE(p.x + size.x, 1280 - 16 - 99 - WALK_PROP_EDGE_MARGIN + 0.01f);
            EXPECT_GE(p.y, 360);
            EXPECT_LE(p.y + size.y, 720 - WALK_PROP_EDGE_MARGIN + 0.01f);
            const Rect r{p.x, p.y, size.x, size.y};
            const Rect& f = WALK_PROP_POPUP_FORBID;
            const bool overlap = r.x < f.x + f.w && f.x < r.x + r.w && r.y < f.y + f.h && f.y < r.y + r.h;
            EXPECT_FALSE(overlap) << p.x << "," << p.y;
        }
    }
}

TEST(WalkFloor, TwentyOverlappingTriesTakeTheTwentieth) {
    Random random(1);
    // Nineteen spots in the middle of the panel, then the twentieth also there.
    for (int i = 0; i < 19; ++i) {
        random.queue(0.5);
        random.queue(0.1);
    }
    random.queue(0.4);
    random.queue(0.2);
    const Vec2 p = walk_random_floor_pos(WALK_PROP_POOP_SIZE, 16, 99, random);
    const float x_max = 1280 - 16 - 99 - 20 - 120;
    EXPECT_FLOAT_EQ(p.x, 20 + (x_max - 20) * 0.4f);
    EXPECT_FLOAT_EQ(p.y, 360 + (590 - 360) * 0.2f);
    EXPECT_EQ(random.queued(), 0u);
}

}  // namespace
}  // namespace velmora
