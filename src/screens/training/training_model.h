// The rules of the command-training mini-game, without a screen: each
// repetition rolls an impulse, opens a reaction window read anew from the
// simulation, takes one answer or times out, then pauses before the next.
// Enough correct answers win; a miss never takes progress away. It is driven
// by the frame time and the injected randomness only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class Random;

enum class Impulse { calm, bolt, toy, snatch };
enum class TrainingAction { command, leash, toy, treat };
enum class TrainingPhase { intro, showing, reacting, resolved, finished };

// What a call changed, for the overlay to show.
enum class TrainingStep { nothing, repetition_started, answered_right, answered_wrong, timed_out, won, closed };

struct ImpulseRow {
    Impulse impulse;
    std::string_view id;    // impulse_<id> is its text
    std::string_view icon;  // asset path
    TrainingAction match;   // the one action that answers it
};

struct ActionRow {
    TrainingAction action;
    std::string_view id;  // action_<id> is its button text
};

// Impulses and their answers, and the action buttons in their order on screen.
extern const std::array<ImpulseRow, 4> IMPULSES;
extern const std::array<ActionRow, 4> ACTIONS;
const ImpulseRow& impulse_row(Impulse i);

// What the model reads from the simulation each repetition.
struct TrainingInputs {
    std::function<double()> calm_chance;
    std::function<double()> reaction_window;
    Random* random = nullptr;
};

class TrainingModel {
public:
    static constexpr double PAUSE_SEC = 0.85;

    TrainingModel(int reps_needed, TrainingInputs inputs);

    TrainingPhase phase() const { return phase_; }
    int reps_needed() const { return reps_needed_; }
    int reps_done() const { return reps_done_; }
    Impulse impulse() const { return impulse_; }
    bool has_impulse() const { return has_impulse_; }
    double window() const { return window_; }
    double time_left() const { return time_left_; }
    bool accepting() const { return accepting_; }
    // The timer bar's fill: time left over the window, clamped to 0..1.
    double time_fraction() const;
    bool finished() const { return phase_ == TrainingPhase::finished; }
    bool success() const { return success_; }
    // Whether the last answer (or timeout) was right.
    bool last_correct() const { return last_correct_; }

    // Leaves the intro and starts the first repetition.
    TrainingStep begin();
    // An action button: ignored unless an answer is accepted now.
    TrainingStep answer(TrainingAction a);
    // The frame: the countdown while reacting, the pause after an answer.
    TrainingStep advance(double dt);
    // The close button, in any phase: the session ends as a failure.
    TrainingStep close();

    // Picks the impulse from one uniform draw r in [0, 1): calm below the
    // calm chance, else bolt, toy or snatch over equal thirds of the rest.
    static Impulse roll(double r, double calm_chance);

private:
    TrainingStep _next_repetition();
    TrainingStep _resolve(bool correct, bool timed_out);

    int reps_needed_;
    TrainingInputs in_;
    TrainingPhase phase_ = TrainingPhase::intro;
    int reps_done_ = 0;
    Impulse impulse_ = Impulse::calm;
    bool has_impulse_ = false;
    double window_ = 3.0;
    double time_left_ = 0.0;
    bool accepting_ = false;
    double pause_left_ = 0.0;
    bool success_ = false;
    bool last_correct_ = false;
};

}  // namespace velmora
