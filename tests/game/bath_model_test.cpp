// The bath's rules (when it may close) and the night layer's countdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/pet/overlays/bath_model.h"
#include "screens/pet/overlays/night_text.h"

namespace velmora {
namespace {

TEST(BathModel, ClosesOnlyAfterSoapAndRinseInEitherOrder) {
    struct Case {
        std::string presses;
        bool can_close;
    };
    for (const Case& c : {Case{"", false}, Case{"s", false}, Case{"ss", false}, Case{"rr", false}, Case{"sr", true},
                          Case{"rs", true}, Case{"srsr", true}}) {
        BathModel b;
        b.open();
        for (char p : c.presses) p == 's' ? b.soap() : b.rinse();
        EXPECT_EQ(b.can_close(), c.can_close) << c.presses;
        EXPECT_EQ(b.close(), c.can_close) << c.presses;
        EXPECT_EQ(b.is_open(), !c.can_close) << c.presses;
    }
}

TEST(BathModel, ReopeningForgetsWhatTheLastBathDid) {
    BathModel b;
    b.open();
    b.soap();
    b.rinse();
    ASSERT_TRUE(b.close());
    b.open();
    EXPECT_FALSE(b.can_close());
    EXPECT_EQ(b.segment(), BathSegment::idle);
    b.rinse();
    EXPECT_EQ(b.segment(), BathSegment::rinse);
    EXPECT_FALSE(b.close());
}

TEST(BathModel, EachSegmentLoopsAtTwentyFourFramesASecondFromItsFirstFrame) {
    BathModel b;
    b.open();
    EXPECT_EQ(b.frame_index(), -1);
    EXPECT_TRUE(b.frame_step(0, 48)) << "opening shows the first frame";
    EXPECT_EQ(b.frame_index(), 0);
    EXPECT_FALSE(b.frame_step(0.02, 48)) << "still the first frame (1/24 s each)";

    // Sixty frames of 1/60 s are one second: 24 frames on, no drift.
    for (int i = 0; i < 59; ++i) b.frame_step(1.0 / 60, 48);
    b.frame_step(1.0 / 60 - 0.02, 48);
    EXPECT_EQ(b.frame_index(), 24);
    // Past the end (48 frames = 2 s) the loop wraps: 2.5 s shows frame 12.
    b.frame_step(1.5, 48);
    EXPECT_EQ(b.frame_index(), 12);
    // A frame as long as several loops still lands within the frames:
    // 0.5 + 7 s is 1.5 s into the loop.
    b.frame_step(7.0, 48);
    EXPECT_EQ(b.frame_index(), 36);

    // Soap starts its own loop again from its first frame.
    b.soap();
    EXPECT_EQ(b.frame_index(), -1);
    EXPECT_TRUE(b.frame_step(0, 48));
    EXPECT_EQ(b.frame_index(), 0);
    // A segment without frames shows nothing.
    b.rinse();
    EXPECT_FALSE(b.frame_step(1.0, 0));
    EXPECT_EQ(b.frame_index(), -1);
}

TEST(NightText, HoursAndMinutesLeftCutToWholeNumbers) {
    EXPECT_EQ(night_time_left_text(9 * 3600), "9:00");
    EXPECT_EQ(night_time_left_text(1800), "0:30");
    EXPECT_EQ(night_time_left_text(3600 + 59 * 60 + 59), "1:59");
    EXPECT_EQ(night_time_left_text(-5), "0:00");
}

}  // namespace
}  // namespace velmora
