// The training overlay over its model: the face before the first
// repetition, the run of a won session, a miss and its feedback, the timer
// bar's colour, and `closed` raised exactly once.
#include "screen_fixture.h"

#include <vector>

#include "engine/base_button.h"
#include "engine/button.h"
#include "engine/color_rect.h"
#include "engine/label.h"
#include "engine/progress_bar.h"
#include "kit/ui_helpers.h"
#include "screens/training/training_session.h"

namespace velmora {
namespace {

// Each test calls open() with a command and then drives the session with press() and run(). The
// session belongs to the tree under ui_, so session_ is only a view of it and must not be used
// once the session has closed. results_ belongs to the fixture and can still be read then.
class TrainingSessionTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game_->create_pet("beagle", "Рекс");
    }
    // The handler is connected after setup(), so results_ would miss a `closed` raised inside
    // setup(). The last frame() lets the tree settle before a test reads it.
    TrainingSession* open(const std::string& cmd) {
        auto s = std::make_unique<TrainingSession>(*game_, *loc_, nullptr);
        s->setup(cmd);
        session_ = ui_.root().add_child(std::move(s));
        conn_ = session_->closed.connect([this](bool ok, std::string cmd) { results_.push_back({ok, cmd}); });
        frame();
        return session_;
    }
    // Presses the button directly instead of through the pointer, so its place on screen does not
    // matter. A failed ASSERT leaves only this helper; the test itself goes on.
    void press(const std::string& name) {
        auto* b = node<BaseButton>(name);
        ASSERT_NE(b, nullptr) << name;
        b->press();
        frame();
    }
    void run(double seconds) {
        // Sixty frames to the second, rounded to the nearest: 0.9 gives 54. Without the 0.5, a
        // product a hair under a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
    }
    // Reads the model's impulse at the moment of the call, so it has to be called again for each
    // repetition; a name kept from the last one may be the wrong answer.
    std::string right_button() const {
        const ImpulseRow& r = impulse_row(session_->model().impulse());
        for (const ActionRow& a : ACTIONS)
            if (a.action == r.match) return "training_action_" + std::string(a.id);
        return {};
    }

    TrainingSession* session_ = nullptr;
    Connection conn_;
    std::vector<std::pair<bool, std::string>> results_;
};

TEST_F(TrainingSessionTest, TheIntroShowsTheCommandTipAndSixEmptyPips) {
    open("sit");
    EXPECT_EQ(text_of("training_heading"), "«Сидеть»");
    EXPECT_EQ(text_of("training_progress"), "Успешных повторов: 0 / 6");
    // The winning test below expects a filled pip to be TEAL_DARK, so any other colour counts as
    // empty here.
    for (int i = 1; i <= 6; ++i) EXPECT_NE(node<ColorRect>("training_pip_" + std::to_string(i))->color, UIHelpers::TEAL_DARK);
    EXPECT_EQ(node("training_pip_7"), nullptr);
    EXPECT_TRUE(shown("training_tip_panel"));
    EXPECT_EQ(text_of("training_tip"), loc_->command_tip("sit"));
    EXPECT_TRUE(shown("training_begin"));
    EXPECT_FALSE(shown("training_actions"));
    EXPECT_FALSE(shown("training_timer"));
    EXPECT_EQ(text_of("training_impulse"), "");
}

TEST_F(TrainingSessionTest, AnsweringEveryImpulseInItsWindowWinsAndClosesOnce) {
    open("sit");
    press("training_begin");
    EXPECT_FALSE(shown("training_begin"));
    EXPECT_FALSE(shown("training_tip_panel"));
    EXPECT_TRUE(shown("training_actions"));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const std::string impulse(impulse_row(session_->model().impulse()).id);
        EXPECT_EQ(text_of("training_impulse"), "Рекс " + loc_->t("impulse_" + impulse));
        EXPECT_TRUE(shown("training_icon"));
        press(right_button());
        EXPECT_EQ(text_of("training_feedback"), "Молодец!");
        EXPECT_TRUE(node<Button>("training_action_command")->is_disabled());
        EXPECT_FLOAT_EQ(node("training_action_command")->opacity(), 0.6f);
        EXPECT_FALSE(shown("training_timer"));
        EXPECT_EQ(text_of("training_progress"), "Успешных повторов: " + std::to_string(i + 1) + " / 6");
        EXPECT_EQ(node<ColorRect>("training_pip_" + std::to_string(i + 1))->color, UIHelpers::TEAL_DARK);
        // Holds on the sixth success too: the win is reported only after the feedback pause that
        // the next line runs through.
        EXPECT_TRUE(results_.empty());
        run(0.9);
    }
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_TRUE(results_[0].first);
    EXPECT_EQ(results_[0].second, "sit");
    EXPECT_EQ(node("training_session"), nullptr) << "removed at the end of the frame";
}

TEST_F(TrainingSessionTest, AMissShowsItsFeedbackAndTheTimerBarTurnsFromHoneyToRed) {
    open("down");
    press("training_begin");
    auto* bar = node<ProgressBar>("training_timer");
    // How far the fill has moved from honey toward red, read on the green channel.
    auto toward_red = [&] {
        // 0 at honey, 1 at red. The palette's green is 184 for honey and 140 for red, so a green
        // of 162 gives 22 / 44 = 0.5.
        return (UIHelpers::HONEY.g - bar->fill.bg.g) / (UIHelpers::HONEY.g - UIHelpers::RED.g);
    };
    // Not exactly 0, because press() has already run one frame of the window.
    EXPECT_LT(toward_red(), 0.02f);
    const double window = session_->model().window();
    // A tenth of the window is left, so the ratio should be near 0.1 and the colour near 0.9 of
    // the way; both limits leave 0.02 of slack.
    run(window * 0.9);
    EXPECT_LT(bar->ratio(), 0.12);
    EXPECT_GT(toward_red(), 0.88f);
    // 0.9 + 0.2 makes 1.1 windows: past the end, with the small excess falling inside the feedback
    // pause, where the text can still be read.
    run(window * 0.2);
    EXPECT_EQ(text_of("training_feedback"), "Не в этот раз…");
    EXPECT_EQ(node<Label>("training_feedback")->color(), UIHelpers::RED.darkened(0.15f));
    EXPECT_EQ(text_of("training_progress"), "Успешных повторов: 0 / 6");
    run(0.9);
    EXPECT_EQ(text_of("training_feedback"), "") << "the next repetition clears it";
    EXPECT_TRUE(shown("training_timer"));
}

TEST_F(TrainingSessionTest, TheCloseButtonDuringThePauseEndsTheSessionAsAFailure) {
    open("sit");
    press("training_begin");
    press(right_button());
    press("training_close");
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_FALSE(results_[0].first);
    // Longer than the 0.9 s that ends the pause in the winning test, so a pause still running
    // after the close would show up as a second result.
    run(1.0);
    EXPECT_EQ(results_.size(), 1u);
    EXPECT_EQ(node("training_session"), nullptr);
}

TEST_F(TrainingSessionTest, ACommandWithoutNameOrTipShowsItsIdAndStillRuns) {
    open("roll_over");
    EXPECT_EQ(text_of("training_heading"), "«roll_over»");
    EXPECT_EQ(text_of("training_tip"), "");
    press("training_begin");
    EXPECT_EQ(session_->model().phase(), TrainingPhase::reacting);
}

}  // namespace
}  // namespace velmora
