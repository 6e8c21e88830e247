// TrainingSession: the modal overlay of the command-training mini-game. It
// draws the rules of TrainingModel (the impulse, the timer bar, the answers
// and their feedback) over a dimmed screen and reports the outcome once
// through `closed`; what the outcome earns is the opener's business.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/signal.h"
#include "engine/node.h"
#include "screens/training/training_model.h"

namespace velmora {

class AudioManager;
class Button;
class GameData;
class HBox;
class Label;
class Panel;
class Picture;
class ProgressBar;
class Tween;
class Loc;

class TrainingSession : public Node {
public:
    // The session reads the pet and its randomness from `game` and never
    // changes it; `audio` may be null (tests).
    TrainingSession(const GameData& game, const Loc& loc, AudioManager* audio);
    std::string_view kind() const override { return "TrainingSession"; }

    // Before the overlay is shown: the command and the repetitions needed.
    void setup(std::string cmd);
    // (success, cmd): raised exactly once; the overlay then removes itself.
    Signal<bool, std::string> closed;

    const TrainingModel& model() const { return *model_; }
    const std::string& command() const { return cmd_; }
    void process(double dt) override;

    static constexpr double DIM_ALPHA = 0.55;

private:
    void _build();
    void _on_begin();
    void _on_action(TrainingAction a);
    void _on_close();
    void _apply(TrainingStep step);
    void _show_repetition();
    void _show_resolved(bool correct);
    void _refresh_progress();
    void _set_actions_enabled(bool on);
    void _finish(bool success);
    void _play(const char* path, double db);

    const GameData& game_;
    const Loc& loc_;
    AudioManager* audio_;
    std::string cmd_;
    std::unique_ptr<TrainingModel> model_;
    bool closed_sent_ = false;

    Label* heading_ = nullptr;
    HBox* pips_ = nullptr;
    Label* progress_ = nullptr;
    Picture* pet_ = nullptr;
    Picture* icon_ = nullptr;
    Label* impulse_ = nullptr;
    ProgressBar* timer_ = nullptr;
    Label* feedback_ = nullptr;
    Panel* tip_panel_ = nullptr;
    Label* tip_ = nullptr;
    HBox* action_row_ = nullptr;
    std::array<Button*, 4> actions_{};
    Button* begin_ = nullptr;
    Vec2 pet_home_;
    std::shared_ptr<Tween> pet_tween_;
};

}  // namespace velmora
