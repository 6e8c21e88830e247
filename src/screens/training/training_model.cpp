/*
 * Runs a training session as a small state machine without any drawing. begin() leaves the intro
 * and starts a repetition: an impulse is rolled and a reaction window opens. answer() or a timeout
 * in advance() resolves it, and after a pause advance() starts the next one or declares the win.
 * The TrainingStep returned by each call tells the caller what just happened. close() ends the
 * session early as not won.
 */
#include "screens/training/training_model.h"

#include <algorithm>

#include "asset_paths.h"
#include "core/random.h"

namespace velmora {

// impulse_row() indexes this table with the enum's value, so the rows must stay in the order of
// Impulse.
const std::array<ImpulseRow, 4> IMPULSES = {{
    {Impulse::calm, "calm", asset::sprites::items::mood_happy, TrainingAction::command},
    {Impulse::bolt, "bolt", asset::sprites::items::leather_leash, TrainingAction::leash},
    {Impulse::toy, "toy", asset::sprites::items::rope_toy, TrainingAction::toy},
    {Impulse::snatch, "snatch", asset::sprites::items::dog_treat, TrainingAction::treat},
}};

const std::array<ActionRow, 4> ACTIONS = {{
    {TrainingAction::command, "command"},
    {TrainingAction::leash, "leash"},
    {TrainingAction::toy, "toy"},
    {TrainingAction::treat, "treat"},
}};

const ImpulseRow& impulse_row(Impulse i) { return IMPULSES[static_cast<std::size_t>(i)]; }

TrainingModel::TrainingModel(int reps_needed, TrainingInputs inputs)
    : reps_needed_(std::max(1, reps_needed)), in_(std::move(inputs)) {}

double TrainingModel::time_fraction() const {
    if (window_ <= 0) return 0;
    // The clamp matters after a timeout, when time_left_ can be slightly below zero.
    return std::clamp(time_left_ / window_, 0.0, 1.0);
}

Impulse TrainingModel::roll(double r, double calm_chance) {
    if (r < calm_chance) return Impulse::calm;
    const double rest = 1.0 - calm_chance;
    // Stretches what lies above the calm chance over 0 to 3, giving the three temptations equal
    // shares. With a calm chance of 0.4 and r = 0.7 this is 0.3 / 0.6 * 3 = 1.5, a toy.
    const double third = rest > 0 ? (r - calm_chance) / rest * 3.0 : 0.0;
    if (third < 1.0) return Impulse::bolt;
    if (third < 2.0) return Impulse::toy;
    return Impulse::snatch;
}

TrainingStep TrainingModel::begin() {
    if (phase_ != TrainingPhase::intro) return TrainingStep::nothing;
    return _next_repetition();
}

TrainingStep TrainingModel::_next_repetition() {
    // Tested here and not in _resolve(), so the last right answer still gets its pause before the
    // win is reported.
    if (reps_done_ >= reps_needed_) {
        phase_ = TrainingPhase::finished;
        success_ = true;
        accepting_ = false;
        return TrainingStep::won;
    }
    phase_ = TrainingPhase::showing;
    const double chance = in_.calm_chance ? in_.calm_chance() : 0.5;
    // Without a random source r is 0, which gives calm for any chance above zero.
    const double r = in_.random ? in_.random->uniform() : 0.0;
    impulse_ = roll(r, chance);
    has_impulse_ = true;
    // Read anew every repetition: mood moves it while the session runs.
    window_ = in_.reaction_window ? in_.reaction_window() : 3.0;
    time_left_ = window_;
    accepting_ = true;
    phase_ = TrainingPhase::reacting;
    return TrainingStep::repetition_started;
}

TrainingStep TrainingModel::answer(TrainingAction a) {
    if (!accepting_ || phase_ != TrainingPhase::reacting) return TrainingStep::nothing;
    return _resolve(impulse_row(impulse_).match == a, false);
}

TrainingStep TrainingModel::_resolve(bool correct, bool timed_out) {
    // Closed at once, so a second press in the same repetition counts for nothing.
    accepting_ = false;
    phase_ = TrainingPhase::resolved;
    last_correct_ = correct;
    // A wrong answer or a timeout takes no progress away; it just costs another repetition.
    if (correct) ++reps_done_;
    pause_left_ = PAUSE_SEC;
    if (correct) return TrainingStep::answered_right;
    return timed_out ? TrainingStep::timed_out : TrainingStep::answered_wrong;
}

TrainingStep TrainingModel::advance(double dt) {
    if (phase_ == TrainingPhase::reacting && accepting_) {
        time_left_ -= dt;
        if (time_left_ <= 0) return _resolve(false, true);
        return TrainingStep::nothing;
    }
    if (phase_ == TrainingPhase::resolved) {
        pause_left_ -= dt;
        // The same allowance as the tweens' frame sums: sixty frames of 1/60
        // make one second, not a hair less.
        if (pause_left_ <= 1e-9) return _next_repetition();
    }
    return TrainingStep::nothing;
}

TrainingStep TrainingModel::close() {
    // A finished session keeps its result, so closing after a win does not turn it into a failure.
    if (phase_ == TrainingPhase::finished) return TrainingStep::nothing;
    phase_ = TrainingPhase::finished;
    success_ = false;
    accepting_ = false;
    return TrainingStep::closed;
}

}  // namespace velmora
