#include "screens/pet/pet_screen.h"

#include <ctime>

#include "engine/app.h"
#include "engine/containers.h"
#include "engine/layers.h"
#include "engine/ui.h"
#include "kit/services.h"
#include "kit/ui_helpers.h"
#include "screens/pet/alerts.h"
#include "screens/pet/care_toolbar.h"
#include "screens/book/pet_book.h"
#include "screens/pet/corner_buttons.h"
#include "screens/pet/overlays/bath_overlay.h"
#include "screens/pet/overlays/walk_screen.h"
#include "screens/avatar/pet_avatar.h"
#include "screens/pet/header.h"
#include "screens/pet/mess_props.h"
#include "screens/pet/thought_bubble.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

float window_width() {
    if (App* app = services().app) return app->output_size().x;
    return DESIGN_WIDTH;
}

}  // namespace

PetScreen::PetScreen()
    : Node("pet_screen"),
      game_(services().game_data),
      ctx_{*services().loc, services().audio},
      ui_random_(static_cast<uint64_t>(std::time(nullptr))) {
    place(Anchor::full_rect);
    ctx_.mobile_web = ctx_.loc.is_mobile_web;
    ctx_.lightweight = ctx_.loc.uses_lightweight_assets();
    // The simulation outlives every screen and every copy of the context.
    ctx_.pet_name = [g = game_] { return g ? g->pet_name() : std::string(); };
    // Copies of the context (the overlays') may outlive the screen by a frame.
    ctx_.open_popup = [me = ref_as<PetScreen>()](Vec2 min_size, std::string name, bool holds_time) {
        PetScreen* s = me.get();
        return s ? s->_open_popup(min_size, std::move(name), holds_time) : OverlayPopup{};
    };
    // Built once in the tree, where its popups have a layer stack. A phone's
    // browser settles its viewport over a few frames: build only once it has.
    entered_tree.connect_forever([this] {
        if (header_) return;
        if (ctx_.mobile_web) _wait_for_stable_viewport();
        else _build();
    });
}

PetScreen::~PetScreen() {
    connections_.clear();
    // The screen's popups live in the layer stack; they go with it.
    for (Layer& l : layers_) close_popup(l.node.get());
}

NeedsBars& PetScreen::bars() { return header_->bars(); }

void PetScreen::_wait_for_stable_viewport() {
    auto last = std::make_shared<float>(-1);
    auto frames = std::make_shared<int>(0);
    auto check = std::make_shared<std::function<void()>>();
    *check = [this, last, frames, check] {
        const float now = window_width();
        if (now == *last || ++*frames >= STABLE_VIEWPORT_MAX_FRAMES) {
            if (!header_) _build();
            // Ends the self-reference; this closure is gone after it, so
            // nothing of it is touched again.
            std::shared_ptr<std::function<void()>> self = check;  // NOLINT(performance-unnecessary-copy-initialization): keeps the closure alive while it clears itself
            *self = nullptr;
            return;
        }
        *last = now;
        after_frames(1, [check] {
            if (*check) (*check)();
        });
    };
    (*check)();
}

void PetScreen::_take_snapshot() {
    if (game_) take_snapshot(*game_, ctx_.loc, *snap_);
}

void PetScreen::_build() {
    // The parts built below draw their first state from it, and lean on the host.
    _take_snapshot();
    host_ = _make_host();
    ctx_.mobile_scaling = UIHelpers::uses_mobile_scaling(ctx_.loc, window_width());

    // The header; its right end keeps clear of the toolbar column and the gear.
    const float right_clear = ctx_.edge_margin() + ctx_.toolbar_column_icon_size() * (ctx_.mobile_scaling ? 1.5f : 1.0f) + 8;
    // Its left end leaves the help button in the corner free.
    const float left_clear = ctx_.edge_margin() + ctx_.close_size() + 8;
    header_ = std::make_unique<PetHeader>(ctx_, *this, left_clear, right_clear, [this] { _show_progress_history(); });

    // The avatar area under the header: the mess on the floor, the puppy
    // in a band along the bottom, the bubble above it and the countdown.
    avatar_area_ = add<Node>("avatar_area");
    avatar_area_->set_anchors(0, 0, 1, 1);
    avatar_area_->set_offsets(AVATAR_SIDE, AVATAR_TOP, -AVATAR_SIDE, -AVATAR_BOTTOM);
    mess_props_ = std::make_unique<MessProps>(*avatar_area_);
    figure_ = avatar_area_->add<PetAvatar>(_figure_context());
    figure_->set_anchors(0, 1, 1, 1);
    figure_->set_offsets(FIGURE_BAND_SIDE, -FIGURE_BAND_TOP, -FIGURE_BAND_SIDE, -FIGURE_BAND_BOTTOM);
    bubble_ = std::make_unique<ThoughtBubble>(ctx_, *avatar_area_, *figure_);
    mess_props_->build_countdown(*avatar_area_);
    // A taller header (the phone layout's larger texts) pushes the room down.
    header_->panel()->resized.connect_forever([this] {
        const float bottom = header_->panel()->rect().bottom();
        avatar_area_->set_offsets(AVATAR_SIDE, std::max(AVATAR_TOP, bottom + 12), -AVATAR_SIDE, -AVATAR_BOTTOM);
    });

    caption_ = std::make_unique<HoverCaption>(ctx_, *this);
    toolbar_ = std::make_unique<CareToolbar>(ctx_, *this, *caption_, [this](CareId id) { _press(id); });
    alerts_ = std::make_unique<PetAlerts>(ctx_);

    _build_command_track();
    _build_corner_buttons();
    _build_bath_overlay();
    _build_walk_overlay();
    _build_night_overlay();

    // The caption is drawn over the toolbars and the layers built before it.
    caption_->node()->move_to_front();

    // Laid out before the first refresh and the first picture: the toolbar
    // columns, the room and the puppy (under whose head the bubble opens)
    // take their places from the screen's real size, not from a screen that
    // has none yet, which put the bubble over the header and the columns off
    // the window until a later refresh (none comes while a popup opened by
    // this first one holds the pet's time). Twice, as a frame does, so that
    // wrapped texts learn their height.
    _lay_out_now();

    _subscribe();
    _refresh_all();
    if (game_ && game_->has_save() && !game_->pet().pet_ran_away) _maybe_welcome_back();
    started_ = true;
}

// The figure reads the pet from the snapshot and leaves its growth step to
// the frame, which commits it and looks at the pet again.
AvatarContext PetScreen::_figure_context() {
    AvatarContext c = AvatarContext::from_services();
    const std::shared_ptr<const PetSnapshot> pet = snap_;
    c.age_months = [pet] { return pet->age_months; };
    c.growth = [pet] { return pet->growth_scale; };
    c.growth_steps = [pet] { return pet->growth_steps; };
    c.is_distressed = [pet] { return pet->distressed; };
    c.commit_growth = [me = ref_as<PetScreen>()] {
        PetScreen* s = me.get();
        if (!s || !s->game_) return;
        s->game_->commit_pending_growth_scale();
        s->_take_snapshot();
    };
    return c;
}

void PetScreen::_lay_out_now() {
    if (Ui* u = ui()) {
        u->layout();
        u->layout();
    }
}

void PetScreen::_subscribe() {
    if (game_) {
        connections_.push_back(game_->bars_changed.connect([this] { _refresh_all(); }));
        connections_.push_back(
            game_->personality_assigned.connect([this](Personality p) { _personality_pending = p; }));
        connections_.push_back(game_->walk_finished.connect([this](bool resolved) { _on_walk_finished(resolved); }));
        connections_.push_back(game_->vaccination_visit_finished.connect(
            [this](const std::string& kind) { _on_vaccination_visit_finished(kind); }));
        connections_.push_back(
            game_->pad_change_finished.connect([this](bool resolved) { _on_pad_change_finished(resolved); }));
    }
    connections_.push_back(ctx_.loc.language_changed.connect([this](const std::string&) { _on_lang_changed(); }));
}

// ---- layers ------------------------------------------------------------------

bool PetScreen::_modal_open() const { return ui() && ui()->layers().holds_pet_time(); }

OverlayPopup PetScreen::_open_popup(Vec2 min_size, std::string name, bool holds_time) {
    if (!ui()) return {};
    OverlayPopup p = open_popup(ui()->layers(), min_size, std::move(name), holds_time);
    std::erase_if(layers_, [](const Layer& l) { return l.node.expired(); });
    layers_.push_back(Layer{p.layer->ref()});
    return p;
}

Node* PetScreen::_add_layer(std::unique_ptr<Node> layer, bool holds_time) {
    if (!ui() || !layer) return nullptr;
    std::string name = layer->name();
    Node* n = ui()->layers().push(std::move(layer), LayerOptions{std::move(name), LayerBand::scene, true, holds_time});
    std::erase_if(layers_, [](const Layer& l) { return l.node.expired(); });
    layers_.push_back(Layer{n->ref()});
    return n;
}

// ---- the frame -------------------------------------------------------------------

bool PetScreen::_frame_before_tick(double dt) {
    if (!started_) return false;
    // The frame's steps read the pet as it is now: its clock moved since
    // the last refresh, which matters most while a layer holds the time.
    _take_snapshot();
    // While the bath runs the frame ends here.
    if (bath_ && bath_->is_open()) return false;
    // The walk screen's step runs also while a blocking layer holds the time.
    if (walk_ && walk_->visible()) walk_->frame_step(dt);
    toolbar_->blink(dt);
    if (corners_) corners_->step(dt);
    // Showing the skip welcome clears its one-shot flag and saves.
    if (snap_->skip_welcome_bonus_pending && !_modal_open()) _show_skip_welcome();
    header_->step(dt);
    // With a blocking layer open the frame ends here: the time is held.
    return !_modal_open();
}

void PetScreen::_frame_after_tick(double dt) {
    if (!started_) return;
    header_->bars().update_tooltip();
    bubble_->frame(dt, snap_->needs, snap_->thought);
}

void PetScreen::_show_reaction(const std::string& text) {
    if (bubble_) bubble_->show_reaction(text);
}

void PetScreen::_react(const char* key) {
    if (bubble_) bubble_->react(key);
}

bool PetScreen::_is_night_locked() {
    if (!game_ || !game_->is_night()) return false;
    bubble_->show_night_message();
    return true;
}

// ---- the refresh pass ------------------------------------------------------------

void PetScreen::_refresh_all() {
    if (!game_ || !game_->has_save() || !header_) return;
    // A popup's handler may raise bars_changed in the middle of a pass: the
    // pass runs once more after this one instead of inside it.
    if (refreshing_) {
        refresh_again_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refresh_again_ = false;
        _take_snapshot();
        const PetSnapshot& s = *snap_;

        queue_.offer_ran_away(s, *this);
        header_->refresh(s);
        if (corners_) corners_->refresh();
        figure_->set_pet(s.breed, id_of(s.age));
        _update_night_overlay(s);
        figure_->set_sick(s.sick);

        toolbar_->apply(s);
        // The vet row's blink and alert follow whether the row matters.
        if (!s.vet_matters()) {
            queue_._vaccination_alert_shown = false;
            if (toolbar_->vet_blink()) toolbar_->set_vet_blink(false);
        } else if (s.at_vet || s.at_vaccination_visit) {
            if (toolbar_->vet_blink()) toolbar_->set_vet_blink(false);
        } else {
            queue_.offer_vet_alert(s, *this);
        }

        if (s.resting && !_was_resting) figure_->set_resting(true);
        else if (_was_resting && !s.resting) {
            figure_->set_resting(false);
            _react("react_rest_done");
        }
        _was_resting = s.resting;
        if (s.punished && !_was_punished) figure_->set_punished(true);
        else if (_was_punished && !s.punished) {
            figure_->set_punished(false);
            _react("react_punish_done");
        }
        _was_punished = s.punished;
        if (figure_->is_hard_locked() && !s.resting && !s.punished && !s.night) figure_->set_resting(false);

        queue_.offer_main(s, *this);
        mess_props_->refresh(s);
        queue_.offer_late(s, *this);
        figure_->set_distressed(s.distressed);
    } while (refresh_again_);
    refreshing_ = false;
}

// ---- language ----------------------------------------------------------------------

void PetScreen::_on_lang_changed() {
    if (!header_) return;
    header_->relabel();
    toolbar_->relabel();
    bubble_->relabel();
    _refresh_all();
}

std::string PetScreen::_pet_picture() const {
    return game_ ? UIHelpers::breed_age_sprite_path(game_->pet().breed, id_of(game_->pet().age)) : std::string();
}

}  // namespace velmora
