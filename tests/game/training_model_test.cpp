// The training mini-game's rules without a screen: impulse frequencies, the
// window read anew, answers, timeouts, the pause, the win and the close.
#include <gtest/gtest.h>

#include <map>

#include "core/random.h"
#include "screens/training/training_model.h"

namespace velmora {
namespace {

// The answer comes from the game's own table, so the tests stay valid if the pairing of impulses
// and actions changes.
TrainingAction right_answer(Impulse i) { return impulse_row(i).match; }
// Picks command unless that is the right answer, and then leash, so the result is wrong for every
// impulse.
TrainingAction wrong_answer(Impulse i) {
    return right_answer(i) == TrainingAction::command ? TrainingAction::leash : TrainingAction::command;
}

TEST(TrainingModel, ImpulseFrequenciesFollowTheCalmChance) {
    // 60 000 repetitions with a fixed seed: the standard error of a share
    // is at most 0.002, so 0.01 leaves five of them for the seed's luck and
    // still catches a wrong split (a calm share of 0.12 against 0.25).
    constexpr int N = 60000;
    constexpr double TOLERANCE = 0.01;
    for (const double calm : {0.12, 0.85}) {
        SCOPED_TRACE(calm);
        Random random(20261230);
        // The goal of N + 1 is out of reach, and wrong answers add nothing to progress, so the
        // session can't end before all the draws are made.
        TrainingModel m(N + 1, {[calm] { return calm; }, [] { return 3.0; }, &random});
        std::map<Impulse, int> seen;
        ASSERT_EQ(m.begin(), TrainingStep::repetition_started);
        for (int i = 0; i < N; ++i) {
            ++seen[m.impulse()];
            // A wrong answer followed by the whole pause is the shortest way to the next
            // repetition, which draws a new impulse.
            ASSERT_EQ(m.answer(wrong_answer(m.impulse())), TrainingStep::answered_wrong);
            ASSERT_EQ(m.advance(TrainingModel::PAUSE_SEC), TrainingStep::repetition_started);
        }
        // The three other impulses share the rest equally: about 0.293 each at a calm chance of
        // 0.12, and 0.05 each at 0.85.
        const double other = (1 - calm) / 3;
        EXPECT_NEAR(seen[Impulse::calm] / double(N), calm, TOLERANCE);
        EXPECT_NEAR(seen[Impulse::bolt] / double(N), other, TOLERANCE);
        EXPECT_NEAR(seen[Impulse::toy] / double(N), other, TOLERANCE);
        EXPECT_NEAR(seen[Impulse::snatch] / double(N), other, TOLERANCE);
    }
}

// A draw below the calm chance is calm, and one equal to it already belongs to bolt. The rest is
// cut into thirds: at 0.12 each is about 0.2933 wide, so bolt ends near 0.4133 and toy near
// 0.7067. At 0.85 the cuts lie at 0.90 and 0.95, so 0.96 is snatch.
TEST(TrainingModel, RollSplitsTheDrawAtTheCalmChanceAndInThirds) {
    struct Case { double r, calm; Impulse expected; };
    const Case cases[] = {
        {0.0, 0.12, Impulse::calm},   {0.1199, 0.12, Impulse::calm}, {0.12, 0.12, Impulse::bolt},
        {0.41, 0.12, Impulse::bolt},  {0.42, 0.12, Impulse::toy},    {0.70, 0.12, Impulse::toy},
        {0.71, 0.12, Impulse::snatch}, {0.9999, 0.12, Impulse::snatch}, {0.8499, 0.85, Impulse::calm},
        {0.86, 0.85, Impulse::bolt},  {0.96, 0.85, Impulse::snatch},
    };
    for (const auto& c : cases) EXPECT_EQ(TrainingModel::roll(c.r, c.calm), c.expected) << c.r << " at " << c.calm;
}

// A session of six repetitions with a fixed seed. The window comes from a callback that counts its
// calls and returns window_, so a test can change the window midway and see when the model reads
// it. The model is declared last because it uses the members above it.
class TrainingRun : public ::testing::Test {
protected:
    Random random_{7};
    int windows_read_ = 0;
    double window_ = 2.0;
    TrainingModel m_{6, {[] { return 0.5; }, [this] { ++windows_read_; return window_; }, &random_}};
};

TEST_F(TrainingRun, AWrongAnswerAndATimeoutLeaveProgressAndPauseBeforeTheNext) {
    EXPECT_EQ(m_.phase(), TrainingPhase::intro);
    EXPECT_EQ(m_.advance(10), TrainingStep::nothing) << "no timer in the intro";
    EXPECT_EQ(m_.answer(TrainingAction::command), TrainingStep::nothing);
    ASSERT_EQ(m_.begin(), TrainingStep::repetition_started);
    EXPECT_EQ(m_.begin(), TrainingStep::nothing);

    EXPECT_EQ(m_.answer(wrong_answer(m_.impulse())), TrainingStep::answered_wrong);
    EXPECT_EQ(m_.reps_done(), 0);
    EXPECT_EQ(m_.phase(), TrainingPhase::resolved);
    // After 0.84 s the pause still holds, and the further 0.01 s completes it. Time adds up over
    // several calls.
    EXPECT_EQ(m_.advance(0.84), TrainingStep::nothing);
    EXPECT_EQ(m_.advance(0.01), TrainingStep::repetition_started);

    // The countdown: the bar's fraction falls, and at zero the repetition is a miss.
    EXPECT_DOUBLE_EQ(m_.time_fraction(), 1.0);
    // The window is 2.0 s, so one second leaves half of it. The next second brings it to exactly
    // zero, which already counts as a timeout.
    EXPECT_EQ(m_.advance(1.0), TrainingStep::nothing);
    EXPECT_DOUBLE_EQ(m_.time_fraction(), 0.5);
    EXPECT_EQ(m_.advance(1.0), TrainingStep::timed_out);
    EXPECT_DOUBLE_EQ(m_.time_fraction(), 0.0);
    EXPECT_FALSE(m_.last_correct());
    EXPECT_EQ(m_.reps_done(), 0);
    EXPECT_EQ(m_.advance(TrainingModel::PAUSE_SEC), TrainingStep::repetition_started);
    EXPECT_EQ(m_.reps_done(), 0);
}

TEST_F(TrainingRun, ASecondPressDuringThePauseDoesNothing) {
    m_.begin();
    const Impulse first = m_.impulse();
    EXPECT_EQ(m_.answer(right_answer(first)), TrainingStep::answered_right);
    EXPECT_EQ(m_.reps_done(), 1);
    // Every action is tried, the right one included, so one repetition can't be counted twice by
    // pressing again during the pause.
    for (const ActionRow& a : ACTIONS) EXPECT_EQ(m_.answer(a.action), TrainingStep::nothing);
    m_.advance(0.4);
    EXPECT_EQ(m_.answer(right_answer(first)), TrainingStep::nothing);
    EXPECT_EQ(m_.reps_done(), 1);
    EXPECT_FALSE(m_.accepting());
}

TEST_F(TrainingRun, TheWindowIsReadAnewForEveryRepetition) {
    m_.begin();
    EXPECT_EQ(windows_read_, 1);
    // The new value is set while the first repetition is still open, and only the next one takes
    // it up. The 3.9 s below would have timed out under the old window of 2.0 s.
    window_ = 4.0;
    m_.answer(right_answer(m_.impulse()));
    m_.advance(TrainingModel::PAUSE_SEC);
    EXPECT_EQ(windows_read_, 2);
    EXPECT_DOUBLE_EQ(m_.window(), 4.0);
    EXPECT_EQ(m_.advance(3.9), TrainingStep::nothing);
    EXPECT_EQ(m_.advance(0.2), TrainingStep::timed_out);
}

TEST_F(TrainingRun, SixRightAnswersWinAfterTheLastPause) {
    m_.begin();
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(m_.answer(right_answer(m_.impulse())), TrainingStep::answered_right);
        // The win is reported by the advance that ends the sixth pause, not by the sixth answer,
        // so the last answer gets its pause like the others.
        const TrainingStep after = m_.advance(TrainingModel::PAUSE_SEC);
        EXPECT_EQ(after, i < 5 ? TrainingStep::repetition_started : TrainingStep::won);
    }
    EXPECT_TRUE(m_.finished());
    EXPECT_TRUE(m_.success());
    EXPECT_EQ(m_.reps_done(), 6);
    EXPECT_EQ(m_.close(), TrainingStep::nothing) << "a finished session ends once";
    EXPECT_EQ(m_.advance(1), TrainingStep::nothing);
}

// One right answer of six isn't a success, so closing here ends the session as unsuccessful. The
// window count of 1 at the end shows that the interrupted pause never led to a second repetition.
TEST_F(TrainingRun, ClosingDuringThePauseEndsAtOnceAndNothingFollows) {
    m_.begin();
    m_.answer(right_answer(m_.impulse()));
    m_.advance(0.3);
    EXPECT_EQ(m_.close(), TrainingStep::closed);
    EXPECT_TRUE(m_.finished());
    EXPECT_FALSE(m_.success());
    EXPECT_EQ(m_.advance(TrainingModel::PAUSE_SEC), TrainingStep::nothing);
    EXPECT_EQ(m_.answer(TrainingAction::command), TrainingStep::nothing);
    EXPECT_EQ(m_.close(), TrainingStep::nothing);
    EXPECT_EQ(windows_read_, 1);
}

// The model gets no callbacks and no random source here, so closing in the intro, and the begin
// after it, must work without using any of them.
TEST(TrainingModel, TheCloseWorksInTheIntroToo) {
    TrainingModel m(6, {});
    EXPECT_EQ(m.close(), TrainingStep::closed);
    EXPECT_EQ(m.begin(), TrainingStep::nothing);
}

}  // namespace
}  // namespace velmora
