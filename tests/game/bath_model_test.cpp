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

TEST(NightText, HoursAndMinutesLeftCutToWholeNumbers) {
    EXPECT_EQ(night_time_left_text(9 * 3600), "9:00");
    EXPECT_EQ(night_time_left_text(1800), "0:30");
    EXPECT_EQ(night_time_left_text(3600 + 59 * 60 + 59), "1:59");
    EXPECT_EQ(night_time_left_text(-5), "0:00");
}

}  // namespace
}  // namespace velmora
