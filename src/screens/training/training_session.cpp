/*
 * Builds the training overlay and turns each step reported by the model into sound, text and pet
 * movement. setup() has to come first: it creates the model, then the widgets, whose handlers and
 * first progress display depend on it. From then on the begin and answer buttons and the frame
 * call all ask the model what happened and hand the returned step to one dispatcher, which starts
 * a repetition's display, shows its result or ends the session. Closing skips the dispatcher but
 * meets the same ending, where a flag lets the outcome out a single time. The session's rules stay
 * in the model; the code here keeps only display state, such as the running pet tween.
 */
#include "screens/training/training_session.h"

#include <algorithm>

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/button.h"
#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture.h"
#include "engine/progress_bar.h"
#include "engine/tween.h"
#include "kit/audio_manager.h"
#include "kit/ui_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

namespace {

using K = UIHelpers;

constexpr const char* CLICK = asset::audio::sfx::ui::ui_correct_click_mp3;
constexpr const char* HAPPY_BARK = asset::audio::sfx::player::player_happy_bark_mp3;
constexpr double BEGIN_DB = -6.0, RIGHT_CLICK_DB = -4.0, BARK_DB = -8.0;

constexpr Vec2 PANEL_MIN{760, 560};
constexpr Vec2 STAGE_SIZE{300, 210};
constexpr Vec2 PET_SIZE{220, 200};
constexpr float ICON_SIZE = 64;
constexpr float PIP_SIZE = 20;
constexpr Vec2 ACTION_SIZE{168, 72};
constexpr float ACTION_FONT = 15;
constexpr float DISABLED_OPACITY = 0.6f;
const Color MISS_COLOR = K::RED.darkened(0.15f);

}  // namespace

// Holds `game` and `loc` by reference and `audio` as a bare pointer, so they must outlive this
// node. No widgets exist until setup().
TrainingSession::TrainingSession(const GameData& game, const Loc& loc, AudioManager* audio)
    : Node("training_session"), game_(game), loc_(loc), audio_(audio) {
    place(Anchor::full_rect);
    // Nothing beneath the overlay can be pressed.
    pointer_filter = PointerFilter::stop;
}

// Meant for one call per node: a further call would add another set of widgets on top of the
// first.
void TrainingSession::setup(std::string cmd) {
    cmd_ = std::move(cmd);
    // These callbacks read `game_` at the time they are called, so changes to the pet during a
    // session can affect later repetitions. They capture `this`, which is sound because the node
    // owns the model that holds them.
    TrainingInputs in{[this] { return game_.calm_chance(); }, [this] { return game_.reaction_window(); },
                      &game_.random()};
    // The number of repetitions is read once, here, unlike the two callbacks above. The model must
    // exist before _build(), which ends by drawing one pip per needed repetition.
    model_ = std::make_unique<TrainingModel>(static_cast<int>(game_.reps_needed()), std::move(in));
    _build();
}

void TrainingSession::_build() {
    auto* dim = add<ColorRect>(Color{0, 0, 0, static_cast<float>(DIM_ALPHA)}, "training_dim");
    dim->place(Anchor::full_rect);
    dim->pointer_filter = PointerFilter::stop;

    auto* centre = add<Centre>("training_centre");
    centre->place(Anchor::full_rect);
    auto* panel = centre->add<Panel>("DialogPanel", "training_panel");
    panel->set_min_size(PANEL_MIN);
    auto* col = panel->add<VBox>(6, "training_column");

    // The heading row: «name» at the left, the close button at the right.
    auto* head = col->add<HBox>(12, "training_head");
    const std::string name = loc_.command_name(cmd_);
    heading_ = head->add_child(UIHelpers::heading("«" + name + "»", 30));
    heading_->set_name("training_heading");
    heading_->h_align = Align::begin;
    heading_->h_flags.expand = true;
    auto* close = head->add_child(UIHelpers::flat_button("X", {48, 44}, K::RED));
    close->set_name("training_close");
    close->v_flags.fill = false;
    close->pressed.connect_forever([this] { _on_close(); });

    pips_ = col->add<HBox>(8, "training_pips");
    pips_->alignment = Align::centre;
    progress_ = col->add<Label>("", 18, K::INK, "training_progress");
    progress_->h_align = Align::centre;

    // The stage: the pet in the middle, the impulse's icon at its upper right.
    auto* stage = col->add<Node>("training_stage");
    stage->set_min_size(STAGE_SIZE);
    // Without filling, the stage keeps its own width instead of stretching with the column, so the
    // fixed offsets computed below stay centred.
    stage->h_flags.fill = false;
    stage->h_flags.align = Align::centre;
    pet_ = stage->add<Picture>(assets().image(UIHelpers::breed_age_sprite_path(game_.pet().breed, id_of(game_.pet().age))), Fit::contain,
                               "training_pet");
    // Centres the pet in the stage: (300 - 220) / 2 = 40 and (210 - 200) / 2 = 5. Every position
    // tween starts from or returns to this point.
    pet_home_ = {(STAGE_SIZE.x - PET_SIZE.x) / 2, (STAGE_SIZE.y - PET_SIZE.y) / 2};
    pet_->set_rect({pet_home_.x, pet_home_.y, PET_SIZE.x, PET_SIZE.y});
    // With the pivot at the middle, (110, 100), the scale and rotation tweens work around the
    // pet's centre and not its corner.
    pet_->set_pivot(PET_SIZE / 2);
    icon_ = stage->add<Picture>(ImagePtr{}, Fit::contain, "training_icon");
    // Works out to x = 40 + 220 - 48 = 212 and y = 1, so three quarters of the icon's width
    // overlaps the pet's box and its right edge, 276, stays inside the 300-wide stage.
    icon_->set_rect({pet_home_.x + PET_SIZE.x - ICON_SIZE * 0.75f, pet_home_.y - 4, ICON_SIZE, ICON_SIZE});
    icon_->hide();

    impulse_ = col->add_child(UIHelpers::heading("", 22));
    impulse_->set_name("training_impulse");
    // The reserved height keeps the rows below from jumping when the text goes from empty to
    // filled; the feedback line does the same.
    impulse_->set_min_size({0, 30});
    // The bar's slot keeps its height while the bar hides, so the panel stays still.
    auto* timer_slot = col->add<Node>("training_timer_slot");
    timer_slot->set_min_size({0, 16});
    timer_ = timer_slot->add<ProgressBar>("training_timer");
    timer_->place(Anchor::full_rect);
    // The range matches time_fraction(), which process() feeds in unscaled.
    timer_->min_value = 0;
    timer_->max_value = 1;
    timer_->set_value(1);
    timer_->track = StyleBox::flat(K::INK.with_alpha(0.12f), 8);
    timer_->fill = StyleBox::flat(K::HONEY, 8);
    timer_->hide();
    feedback_ = col->add_child(UIHelpers::heading("", 20));
    feedback_->set_name("training_feedback");
    feedback_->set_min_size({0, 28});

    tip_panel_ = col->add<Panel>("InventoryPanel", "training_tip_panel");
    auto* tip_col = tip_panel_->add<Margins>(14, 8, 14, 8)->add<VBox>(4);
    auto* tip_title = tip_col->add_child(UIHelpers::heading(loc_.t("tip_label"), 18, K::TEAL_DARK));
    tip_title->set_name("training_tip_label");
    tip_ = tip_col->add_child(UIHelpers::body(loc_.command_tip(cmd_), 17));
    tip_->set_name("training_tip");
    tip_->h_align = Align::centre;

    action_row_ = col->add<HBox>(10, "training_actions");
    action_row_->alignment = Align::centre;
    for (std::size_t i = 0; i < ACTIONS.size(); ++i) {
        // The label wraps onto two lines: the Russian texts are long.
        auto* b = action_row_->add_child(UIHelpers::flat_button("", ACTION_SIZE, K::TEAL));
        b->set_name("training_action_" + std::string(ACTIONS[i].id));
        b->h_flags.fill = false;
        auto* text = b->add<Label>(loc_.t("action_" + std::string(ACTIONS[i].id)), ACTION_FONT, Color::white(),
                                   "training_action_text_" + std::string(ACTIONS[i].id));
        text->set_font(FontStyle{ACTION_FONT, true, false});
        text->set_wrap(true);
        text->h_align = Align::centre;
        text->v_align = Align::centre;
        text->place(Anchor::full_rect, {}, {10, 6});
        // A copy for the handler to capture by value, since the loop index is gone by the time a
        // button is pressed.
        const TrainingAction a = ACTIONS[i].action;
        b->pressed.connect_forever([this, a] { _on_action(a); });
        actions_[i] = b;
    }
    // Answers stay hidden until _on_begin() swaps the tip and the begin button for them.
    action_row_->hide();

    begin_ = col->add_child(UIHelpers::kit_button(loc_.t("begin_reps"), {260, 68}));
    begin_->set_name("training_begin");
    begin_->pressed.connect_forever([this] { _on_begin(); });

    _refresh_progress();
}

// With no audio manager the session runs silently, so callers need no check of their own.
void TrainingSession::_play(const char* path, double db) {
    if (audio_) audio_->play_sfx_path(path, db);
}

// The phase check comes before the sound and the widget changes, so a second press cannot replay
// them once the model has left the intro.
void TrainingSession::_on_begin() {
    if (!model_ || model_->phase() != TrainingPhase::intro) return;
    _play(CLICK, BEGIN_DB);
    begin_->hide();
    tip_panel_->hide();
    action_row_->show();
    timer_->show();
    _apply(model_->begin());
}

// No phase check is needed here: the model ignores a press it is not accepting, and the resulting
// `nothing` step leaves the screen alone.
void TrainingSession::_on_action(TrainingAction a) {
    if (model_) _apply(model_->answer(a));
}

void TrainingSession::_on_close() {
    if (model_ && model_->close() == TrainingStep::closed) _finish(false);
}

// The finished check comes before advance(), so the frame that wins still delivers its step, and
// later frames do nothing while the node waits for removal.
void TrainingSession::process(double dt) {
    if (!model_ || model_->finished()) return;
    const TrainingStep step = model_->advance(dt);
    if (model_->phase() == TrainingPhase::reacting) {
        const double f = model_->time_fraction();
        timer_->set_value(f);
        // Honey when full, red when empty.
        const float t = static_cast<float>(1 - f);
        // Blends each channel linearly by the time used up: with a quarter of the window left, f =
        // 0.25 and t = 0.75, so the colour is three quarters of the way to red.
        const Color c{K::HONEY.r + (K::RED.r - K::HONEY.r) * t, K::HONEY.g + (K::RED.g - K::HONEY.g) * t,
                      K::HONEY.b + (K::RED.b - K::HONEY.b) * t, 1};
        timer_->fill.bg = c;
    }
    // Applied last, so a repetition that starts in this frame ends up with the full honey bar set
    // by _show_repetition().
    _apply(step);
}

// A timeout looks the same as a wrong answer; the model keeps them apart, the display does not.
void TrainingSession::_apply(TrainingStep step) {
    switch (step) {
        case TrainingStep::repetition_started: _show_repetition(); break;
        case TrainingStep::answered_right: _show_resolved(true); break;
        case TrainingStep::answered_wrong:
        case TrainingStep::timed_out: _show_resolved(false); break;
        case TrainingStep::won: _finish(true); break;
        case TrainingStep::closed: _finish(false); break;
        case TrainingStep::nothing: break;
    }
}

void TrainingSession::_show_repetition() {
    const ImpulseRow& row = impulse_row(model_->impulse());
    feedback_->set_text("");
    timer_->show();
    timer_->set_value(1);
    timer_->fill.bg = K::HONEY;
    impulse_->set_text(game_.pet_name() + " " + loc_.t("impulse_" + std::string(row.id)));
    // A missing icon leaves the previous one; the icon shows either way.
    if (assets().exists(row.icon)) icon_->set_image(assets().image(row.icon));
    icon_->show();

    // The old tween has to stop before the pose is reset, or it would go on moving the pet against
    // the new gesture. Each gesture below ends at the rest pose set here.
    if (pet_tween_) pet_tween_->kill();
    pet_->set_position(pet_home_);
    pet_->set_scale({1, 1});
    pet_->set_rotation(0);
    pet_tween_ = pet_->create_tween();
    auto& t = *pet_tween_;
    switch (model_->impulse()) {
        case Impulse::calm:
            t.prop(pet_, TweenProp::scale, Vec2{1.03f, 0.98f}, 0.4, Ease::sine_in_out);
            t.prop(pet_, TweenProp::scale, Vec2{1, 1}, 0.4, Ease::sine_in_out);
            break;
        case Impulse::bolt:
            t.prop(pet_, TweenProp::position, pet_home_ + Vec2{24, 0}, 0.18, Ease::sine_in_out);
            t.prop(pet_, TweenProp::position, pet_home_, 0.18, Ease::sine_in_out);
            break;
        case Impulse::toy:
            t.prop(pet_, TweenProp::rotation, 0.12f, 0.15);
            // Swings through twice the angle of the first move, 0.12 to -0.12, in twice the time,
            // so the wiggle keeps an even pace.
            t.prop(pet_, TweenProp::rotation, -0.12f, 0.3);
            t.prop(pet_, TweenProp::rotation, 0.f, 0.15);
            break;
        case Impulse::snatch:
            t.prop(pet_, TweenProp::scale, Vec2{1.1f, 0.92f}, 0.15, Ease::back_out);
            t.prop(pet_, TweenProp::scale, Vec2{1, 1}, 0.2, Ease::sine_in_out);
            break;
    }
    _set_actions_enabled(true);
}

void TrainingSession::_show_resolved(bool correct) {
    _set_actions_enabled(false);
    timer_->hide();
    if (pet_tween_) pet_tween_->kill();
    // Only the position snaps back. The killed gesture may have left the pet scaled or tilted, and
    // the two closing tween steps shared by both outcomes ease that away.
    pet_->set_position(pet_home_);
    pet_tween_ = pet_->create_tween();
    auto& t = *pet_tween_;
    if (correct) {
        feedback_->set_text(loc_.t("good"));
        feedback_->set_color(K::TEAL_DARK);
        _play(CLICK, RIGHT_CLICK_DB);
        _play(HAPPY_BARK, BARK_DB);
        t.prop(pet_, TweenProp::scale, Vec2{1.12f, 1.12f}, 0.12, Ease::back_out);
    } else {
        feedback_->set_text(loc_.t("miss"));
        feedback_->set_color(MISS_COLOR);
        t.prop(pet_, TweenProp::position, pet_home_ + Vec2{-10, 0}, 0.05);
        t.prop(pet_, TweenProp::position, pet_home_ + Vec2{10, 0}, 0.05);
        t.prop(pet_, TweenProp::position, pet_home_, 0.05);
    }
    t.prop(pet_, TweenProp::scale, Vec2{1, 1}, 0.18, Ease::sine_in_out);
    t.prop(pet_, TweenProp::rotation, 0.f, 0.05);
    _refresh_progress();
    icon_->hide();
}

// Runs once from _build(), which creates the dots, and again after each result, which normally
// just restyles them. With 2 of 5 done, the first two dots are filled.
void TrainingSession::_refresh_progress() {
    const int done = model_ ? model_->reps_done() : 0;
    const int needed = model_ ? model_->reps_needed() : 0;
    if (static_cast<int>(pips_->children().size()) != needed) {
        // Removal is deferred, so old dots can still be in the list afterwards; the loop below
        // skips them and counts only live ones.
        for (const auto& c : pips_->children()) c->queue_free();
        for (int i = 0; i < needed; ++i) {
            auto* dot = pips_->add_child(UIHelpers::make_dot(false, K::TEAL_DARK, PIP_SIZE));
            dot->set_name("training_pip_" + std::to_string(i + 1));
        }
    }
    int i = 0;
    for (const auto& c : pips_->children()) {
        if (c->is_queued_for_removal()) continue;
        auto* dot = dynamic_cast<ColorRect*>(c.get());
        if (!dot) continue;
        // A throwaway dot supplies the look, so make_dot() stays the one place that defines filled
        // and empty, and the existing dots keep their place in the row.
        const auto fresh = UIHelpers::make_dot(i < done, K::TEAL_DARK, PIP_SIZE);
        dot->color = fresh->color;
        dot->box = fresh->box;
        ++i;
    }
    progress_->set_text(loc_.t("reps_progress", {int64_t{done}, int64_t{needed}}));
}

void TrainingSession::_set_actions_enabled(bool on) {
    for (Button* b : actions_) {
        b->set_disabled(!on);
        b->set_opacity(on ? 1.f : DISABLED_OPACITY);
    }
}

// Winning and closing both end here, and the flag drops whichever comes second. The emit stays
// last because a listener may tear down the screen, after which no member may be touched.
void TrainingSession::_finish(bool success) {
    if (closed_sent_) return;
    closed_sent_ = true;
    // Everything after the event runs on the overlay's own members, so the
    // listener may drop its subscription (or the screen) while it is called.
    queue_free();
    closed.emit(success, cmd_);
}

}  // namespace velmora
