// The pet screen's layers and milestones: the command track and the corner
// buttons, the walk screen, the bath, the night, and the popups of the
// puppy's milestones, each built by its own part and wired to the frame here.
#include <ctime>

#include "engine/layers.h"
#include "engine/picture_button.h"
#include "engine/ui.h"
#include "kit/app_settings.h"
#include "kit/services.h"
#include "platform/open_url.h"
#include "screens/book/pet_book.h"
#include "screens/avatar/pet_avatar.h"
#include "screens/pet/alerts.h"
#include "screens/pet/care_toolbar.h"
#include "screens/pet/command_track.h"
#include "screens/pet/corner_buttons.h"
#include "screens/pet/header.h"
#include "screens/pet/overlays/bath_overlay.h"
#include "screens/pet/overlays/celebrations.h"
#include "screens/pet/overlays/night_layer.h"
#include "screens/pet/overlays/report_card.h"
#include "screens/pet/overlays/report_popups.h"
#include "screens/pet/overlays/walk_screen.h"
#include "screens/pet/pet_screen.h"
#include "screens/pet/thought_bubble.h"
#include "screens/training/training_session.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr float NIGHT_LABEL_GAP = 10;

}  // namespace

OverlayContext& PetScreen::_overlay_context() {
    if (!overlay_ctx_) overlay_ctx_ = std::make_unique<OverlayContext>(OverlayContext{ctx_, snap_, PetActions{game_}, ui_random_});
    return *overlay_ctx_;
}

// The one host of the parts. Its callbacks hold the screen weakly: a popup
// may be removed a frame after the screen that opened it.
PetHost PetScreen::_make_host() {
    PetHost h;
    const NodeRef<PetScreen> me = ref_as<PetScreen>();
    // The layer holds the pet's time for as long as it shows.
    h.lay_over = [me](std::unique_ptr<Node> layer) -> Node* {
        PetScreen* s = me.get();
        return s ? s->_add_layer(std::move(layer), true) : nullptr;
    };
    h.refresh = [me] {
        if (PetScreen* s = me.get()) s->_refresh_all();
    };
    h.night_lock = [me] {
        PetScreen* s = me.get();
        return s && s->_is_night_locked();
    };

    h.new_session = [me]() -> std::unique_ptr<TrainingSession> {
        PetScreen* s = me.get();
        if (!s || !s->game_) return nullptr;
        return std::make_unique<TrainingSession>(*s->game_, s->ctx_.loc, s->ctx_.audio);
    };
    h.rows_changed = [me] {
        if (PetScreen* s = me.get(); s && s->track_) s->track_->rebuild_rows();
    };

    h.book_opened = [me] {
        if (PetScreen* s = me.get()) s->_on_book_opened();
    };
    h.book_closed = [me] {
        if (PetScreen* s = me.get()) s->_on_book_closed();
    };
    h.android = ctx_.loc.platform() == PlatformKind::android;
    h.data_dir = services().data_dir;

    h.open_url = [](std::string_view url) { return open_url(url); };
    if (const AppSettings* s = services().settings) {
        h.help_roadmap_url = s->help_roadmap_url;
        h.help_report_bug_url = s->help_report_bug_url;
        h.help_contact_url = s->help_contact_url;
    }

    h.start_history_blink = [me] {
        if (PetScreen* s = me.get()) s->header_->start_history_blink();
    };
    h.stop_history_blink = [me] {
        if (PetScreen* s = me.get()) s->header_->stop_history_blink();
    };
    h.skip_award_closed = [me] {
        PetScreen* s = me.get();
        if (!s) return;
        if (s->corners_) s->corners_->start_skip_blink();
        s->_refresh_all();
    };
    h.open_history = [me] {
        if (PetScreen* s = me.get()) s->_show_progress_history();
    };
    h.request_reset = [me] {
        if (PetScreen* s = me.get()) s->request_reset.emit();
    };
    return h;
}

// ---- command track and corner buttons ------------------------------------------------

void PetScreen::_build_command_track() {
    if (!game_) return;
    auto track = std::make_unique<CommandTrack>(_overlay_context());
    track_ = add_child(std::move(track));
    track_->set_visible(false);
    track_->train_pressed.connect_forever([this](const std::string& cmd) {
        if (!game_) return;
        _take_snapshot();
        train_command(_overlay_context(), host_, cmd);
    });
    track_->restart_pressed.connect_forever(
        [this] { alerts_->show_restart_confirm([this] { request_reset.emit(); }); });
}

void PetScreen::_build_corner_buttons() {
    if (!game_) return;
    corners_ = add<CornerButtons>(_overlay_context(), host_, ctx_.mobile_scaling);
}

bool PetScreen::_show_skip_welcome() {
    if (!game_) return false;
    const bool shown = offer_skip_welcome(_overlay_context(), [me = ref_as<PetScreen>()] {
        // "Got it" starts the skip button's blink, so it shows for a moment.
        if (PetScreen* s = me.get()) {
            if (s->corners_) s->corners_->start_skip_blink();
            s->_refresh_all();
        }
    });
    // Its one-shot flag is gone from the pet; the snapshot says so too.
    if (shown) _take_snapshot();
    return shown;
}

void PetScreen::_on_reinforce_pressed() {
    if (!game_) return;
    _take_snapshot();
    practise_command(_overlay_context(), host_);
}

void PetScreen::_toggle_commands() {
    if (track_) track_->toggle();
}

// The book lies beside the puppy: the header, the track, the bubble and the
// columns make way, and the room narrows to the figure.
void PetScreen::_on_book_opened() {
    header_->panel()->set_visible(false);
    track_was_open_ = track_ && track_->visible();
    if (track_) track_->set_visible(false);
    bubble_->set_hidden(true);
    toolbar_->set_hidden(true);
    const float edge = ctx_.loc.platform() == PlatformKind::android ? 108.0f : 8.0f;
    avatar_area_->set_anchors(CornerButtons::BOOK_RIGHT_EDGE, 0, 1, 1);
    avatar_area_->set_offsets(edge, AVATAR_TOP, -AVATAR_SIDE, -AVATAR_BOTTOM);
    figure_->enter_book_pose();
}

void PetScreen::_on_book_closed() {
    toolbar_->set_hidden(false);
    figure_->exit_book_pose();
    avatar_area_->set_anchors(0, 0, 1, 1);
    avatar_area_->set_offsets(AVATAR_SIDE, AVATAR_TOP, -AVATAR_SIDE, -AVATAR_BOTTOM);
    const PetSnapshot& pet = *snap_;
    if (pet.punished) figure_->set_punished(true);
    else if (pet.resting || pet.night) figure_->set_resting(true);
    header_->panel()->set_visible(true);
    if (track_) track_->set_visible(track_was_open_);
    bubble_->set_hidden(false);
    // The bubble shows the current need or thought at once.
    bubble_->_last_thought_state.clear();
    bubble_->_critical_cycle_timer = 0;
    bubble_->frame(0, pet.needs, pet.thought);
}

// ---- walk, bath, night ----------------------------------------------------------------

void PetScreen::_build_bath_overlay() {
    if (!game_ || !ui()) return;
    auto bath = std::make_unique<BathOverlay>(_overlay_context());
    bath->set_visible(false);
    // Shown, it holds the pet's time; hidden, it holds nothing.
    bath_ = static_cast<BathOverlay*>(_add_layer(std::move(bath), true));
    bath_->opened.connect_forever([this] {
        if (ui()) ui()->layers().raise(bath_);
    });
    bath_->closed.connect_forever([this] {
        _react("react_bathe");
        _refresh_all();
    });
}

void PetScreen::_build_walk_overlay() {
    if (!game_ || !ui()) return;
    auto walk = std::make_unique<WalkScreen>(_overlay_context(),
                                             [this](std::string_view clip) { return figure_->_clip_dir(clip); });
    walk->on_practice = [this] { _on_reinforce_pressed(); };
    walk_ = static_cast<WalkScreen*>(_add_layer(std::move(walk), false));
    walk_->set_visible(false);
}

void PetScreen::_build_night_overlay() {
    night_ = add<NightLayer>(ctx_.loc);
    night_->set_figure(NightLayer::Figure{[this](bool r) { figure_->set_resting(r); },
                                          [this] { return figure_->is_hard_locked(); }});
    // The puppy and the four buttons that work at night stay lit.
    std::vector<Node*> raised{avatar_area_, caption_->node()};
    for (CareId id : {CareId::feed, CareId::water, CareId::pad_change, CareId::room_clean}) {
        raised.push_back(toolbar_->holder(id));
    }
    night_->set_exempt(raised, {});
    // The label says how long the puppy sleeps just under the header, where
    // it covers none of the header's texts (the phone layout's larger age
    // line reaches the top centre).
    const auto place_label = [this] { night_->set_label_top(header_->panel()->rect().bottom() + NIGHT_LABEL_GAP); };
    place_label();
    header_->panel()->resized.connect_forever(place_label);
}

void PetScreen::_update_night_overlay(const PetSnapshot& s) {
    if (night_) night_->_update_night_overlay(s.night, s.night_left);
    // The walk screen lies over the room, night layer and all: it carries
    // a night layer of its own.
    if (walk_) walk_->set_night(s.night, s.night_left);
}

void PetScreen::_on_walk_finished(bool resolved_toilet) {
    if (walk_) walk_->_on_walk_finished();
    _react(resolved_toilet ? "react_walk_resolved" : "react_walk");
    toolbar_->set_bathe_blink(true);
    // After every walk the puppy comes home muddy.
    alerts_->show_alert(PetAlerts::Kind::puddle);
}

// ---- milestones -------------------------------------------------------------------------

bool PetScreen::_show_growth_popup() {
    if (!game_) return false;
    _growth_popup_open = true;
    figure_->settle_for_growth_popup();
    show_growth_popup(_overlay_context(), [me = ref_as<PetScreen>()] {
        PetScreen* s = me.get();
        if (!s) return;
        // The monthly report waits for the growth animation, not the popup.
        std::shared_ptr<Tween> growth = s->figure_->play_growth_animation();
        if (!growth || !growth->is_running()) {
            s->_growth_popup_open = false;
            return;
        }
        growth->finished.connect_forever([me] {
            if (PetScreen* p = me.get()) p->_growth_popup_open = false;
        });
    });
    return true;
}

bool PetScreen::_show_monthly_report() {
    if (!game_) return false;
    show_monthly_report_popup(_overlay_context(), host_, game_->pending_monthly_report());
    return true;
}

bool PetScreen::_show_final_report(FinalOutcome outcome) {
    if (!game_) return false;
    show_final_report_popup(_overlay_context(), host_, outcome);
    return true;
}

bool PetScreen::_show_personality_reveal(Personality personality) {
    if (!game_) return false;
    // The reveal holds the pet's time until "Continue".
    show_personality_reveal(_overlay_context(), personality, [me = ref_as<PetScreen>()] {
        if (PetScreen* s = me.get()) s->_refresh_all();
    });
    return true;
}

void PetScreen::_show_progress_history() {
    if (!game_) return;
    open_progress_history(_overlay_context(), host_, game_->pet().monthly_reports_history);
}

}  // namespace velmora
