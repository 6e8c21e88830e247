// The command track's rows by command state, the blocked popup for each
// reason with the pet's name, and the training and practice flows through
// the mini-game to the simulation and the command win popup.
#include "overlay_fixture.h"

#include "engine/assets.h"
#include "engine/cursor.h"
#include "engine/layers.h"
#include "engine/ui.h"
#include "engine/picture.h"
#include "screens/pet/command_track.h"
#include "screens/training/training_session.h"

namespace velmora {
namespace {

// Runs the track and the training flows against the real simulation. host() supplies the callbacks
// a flow needs, the two counters record how often it calls back, and win() plays a session through
// its buttons as a player would.
class CommandTrackTest : public OverlayFixture {
protected:
    // The host's callbacks point at this fixture's members: what the test
    // laid over goes before they do, not with the base fixture's tree.
    ~CommandTrackTest() override {
        while (!ui_.root().children().empty()) (void)ui_.root().children().back()->detach();
    }
    // The mini-game goes on the layer stack, holding the pet's time, as the
    // screen lays it.
    PetHost host() {
        // The callbacks capture this fixture, so nothing that holds them may be used after it is
        // gone.
        PetHost h;
        h.lay_over = [this](std::unique_ptr<Node> layer) {
            return ui_.layers().push(std::move(layer), LayerOptions{"training", LayerBand::scene, true, true});
        };
        h.refresh = [this] { ++refreshes_; };
        h.rows_changed = [this] { ++rows_changed_; };
        // Asks the simulation at the moment of the call, so a test can move the clock after the
        // host is built.
        h.night_lock = [this] { return game_->is_night(); };
        h.new_session = [this] { return std::make_unique<TrainingSession>(*game_, *loc_, nullptr); };
        return h;
    }
    // Answers every impulse of the open session with its right action.
    void win(TrainingSession* s) {
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_NE(s, nullptr);
        press("training_begin");
        for (int i = 0; i < 6; ++i) {
            // The impulse is read anew in each of the six rounds, because it changes as the
            // session goes on. Its row is fetched once before the press, so the scan below keeps
            // looking for the same answer even if the press changes the model.
            const ImpulseRow& r = impulse_row(s->model().impulse());
            for (const ActionRow& a : ACTIONS)
                if (a.action == r.match) press("training_action_" + std::string(a.id));
            // Gives the session time to move on after the answer before the next impulse is read.
            for (int f = 0; f < 54; ++f) frame();
        }
    }

    int refreshes_ = 0;
    int rows_changed_ = 0;
};

TEST_F(CommandTrackTest, RowsShowLearnedThenOneTrainButtonThenLocked) {
    // The tree owns the track; the pointer is only borrowed and stays good while the track is in
    // the tree.
    auto* track = ui_.root().add_child(std::make_unique<CommandTrack>(context()));
    frame();
    EXPECT_FALSE(track->visible()) << "built hidden";
    EXPECT_EQ(text_of("command_track_title"), "Command Program");
    EXPECT_EQ(text_of("command_name_sit"), "1. Sit");
    EXPECT_NE(node("command_train_sit"), nullptr);
    // With nothing learned only the first command can be trained, so the other seven rows are
    // locked.
    for (const char* cmd : {"down", "place", "come", "heel", "stand", "paw", "no"}) {
        SCOPED_TRACE(cmd);
        EXPECT_EQ(text_of(std::string("command_state_") + cmd), "Locked");
        EXPECT_FLOAT_EQ(node(std::string("command_row_") + cmd)->opacity(), CommandTrack::LOCKED_OPACITY);
    }
    EXPECT_EQ(text_of("command_name_no"), "8. Leave it");

    game_->complete_command("sit");
    // The command was completed directly in the simulation, without a session to report it, so the
    // test asks for the new rows itself.
    track->rebuild_rows();
    frame();
    EXPECT_EQ(text_of("command_state_sit"), "Learned");
    EXPECT_NE(node("check_badge"), nullptr);
    EXPECT_EQ(node("command_train_sit"), nullptr);
    EXPECT_NE(node("command_train_down"), nullptr);

    // No rebuild is called here: after one frame the existing rows must read in the new language.
    loc_->set_lang("ru");
    frame();
    EXPECT_EQ(text_of("command_name_down"), "2. Лежать");
    EXPECT_EQ(text_of("command_state_sit"), "Освоено");

    std::string asked;
    // The signal carries the command's id and not its shown name, so it gives "down" although the
    // row now reads in Russian.
    Connection c = track->train_pressed.connect([&](std::string cmd) { asked = cmd; });
    press("command_train_down");
    EXPECT_EQ(asked, "down");
    track->toggle();
    EXPECT_TRUE(track->visible());
    // The restart button shows the pointing hand; the rows' buttons do not.
    frame();
    // Hovering is tested last, once the track is shown and a frame has run with it visible.
    ui_.pointer_move(node("command_track_restart")->global_rect().centre());
    EXPECT_EQ(cursor_for(ui_.hovered()), CursorShape::hand);
    ui_.pointer_move(node("command_train_down")->global_rect().centre());
    EXPECT_EQ(cursor_for(ui_.hovered()), CursorShape::arrow);
}

TEST_F(CommandTrackTest, BlockedPopupNamesThePetForEachReasonInItsOrder) {
    struct Case {
        double hours_after_ten;  // the fixture's clock reads 10:00 local
        double hunger, energy;
        const char* text;
        const char* picture;
    };
    // Each row leaves the later reasons true as well, which proves the order. At 23:30, 13.5 hours
    // after 10:00, the pet is also hungry and tired, yet sleep is named; in the second row hunger
    // wins over tiredness; the third has only tiredness left.
    const Case cases[] = {
        {13.5, 15, 10, "Rex is asleep. Please wait until morning!", "mood_tired"},
        {0, 15, 10, "Rex is too hungry to train. Feed them first!", "mood_hungry"},
        {0, 80, 10, "Rex is too tired to train. Let them rest!", "mood_tired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Counted from the fixed start and not from the last case, so the second row goes back to
        // morning.
        clock_.set(1780297200.0 + c.hours_after_ten * 3600);
        game_->set_field("hunger", c.hunger);
        game_->set_field("energy", c.energy);
        // A null result means that no session was opened; the popup is shown in its place.
        EXPECT_EQ(train_command(context(), host(), "sit"), nullptr);
        frame();
        EXPECT_EQ(text_of("blocked_text"), c.text);
        auto* pic = node<Picture>("blocked_picture");
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->image(), assets().image(std::string("assets/sprites/items/") + c.picture + ".png"));
        EXPECT_EQ(node("training_session"), nullptr);
        // Closed before the next row, so that row's texts are read from its own popup.
        press("blocked_close");
        EXPECT_EQ(count_named("blocked_popup"), 0);
    }
}

TEST_F(CommandTrackTest, AWonSessionTeachesTheCommandAndShowsTheWinPopup) {
    // Hunger and energy are set high enough that neither can block the training.
    game_->set_field("hunger", 80);
    game_->set_field("energy", 80);
    // Taken before the session, so the checks below measure the gain and do not depend on the
    // fixture's starting values.
    const int64_t treats = game_->pet().treats;
    const double mood = game_->pet().mood;
    TrainingSession* s = train_command(context(), host(), "sit");
    frame();
    EXPECT_TRUE(ui_.layers().holds_pet_time()) << "the mini-game holds the time while it shows";
    win(s);
    frame();
    EXPECT_FALSE(ui_.layers().holds_pet_time());
    EXPECT_TRUE(game_->is_command_done("sit"));
    EXPECT_EQ(game_->pet().treats, treats + 6);
    // The win adds 18 to the mood but stops at 100: from 90 it would give 100, not 108.
    EXPECT_DOUBLE_EQ(game_->pet().mood, std::min(100.0, mood + 18));
    EXPECT_EQ(rows_changed_, 1);
    EXPECT_NE(node("command_win_popup"), nullptr);
    // Searches the whole record for the jingle at -4.0, so other sounds played during the session
    // do not matter.
    EXPECT_NE(std::find_if(sounds_.begin(), sounds_.end(), [](const auto& s) { return s.first == SFX_JINGLE && s.second == -4.0; }),
              sounds_.end());
    press("command_win_continue");
    EXPECT_EQ(count_named("command_win_popup"), 0);
}

TEST_F(CommandTrackTest, ClosingTheSessionTeachesNothingAndPracticeNeedsThreeCommands) {
    game_->set_field("hunger", 80);
    game_->set_field("energy", 80);
    train_command(context(), host(), "sit");
    frame();
    press("training_close");
    frame();
    EXPECT_FALSE(game_->is_command_done("sit"));
    EXPECT_FALSE(ui_.layers().holds_pet_time());
    // At least one refresh is required; the exact number is left open.
    EXPECT_GE(refreshes_, 1);

    game_->complete_command("sit");
    game_->complete_command("down");
    // Two learned commands are refused and the third, added next, opens practice, so both sides of
    // the limit are tested.
    EXPECT_EQ(practise_command(context(), host()), nullptr) << "practice with two commands";
    game_->complete_command("place");
    const int64_t treats = game_->pet().treats;
    TrainingSession* s = practise_command(context(), host());
    ASSERT_NE(s, nullptr);
    frame();
    // The session picks the command itself, so the test does not expect a certain one, only one
    // that is already learned.
    EXPECT_TRUE(game_->is_command_done(s->command()));
    win(s);
    // The same six right answers pay 6 treats in training and 3 here.
    EXPECT_EQ(game_->pet().treats, treats + 3) << "practice pays half";
    EXPECT_NE(node("command_win_popup"), nullptr);
}

}  // namespace
}  // namespace velmora
