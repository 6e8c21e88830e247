/*
 * Follows the clock through `_update_night_overlay`, which acts on two cases: a change between day
 * and night, and a further pass in the same state. A change goes through `_apply`, which shows or
 * hides the layer, lifts the raised nodes over it and tints those that stay dimmed. Further night
 * passes only put the figure back to rest and renew the countdown.
 */
#include "screens/pet/overlays/night_layer.h"

#include "engine/color_rect.h"
#include "engine/label.h"
#include "screens/pet/overlays/night_text.h"
#include "services/loc.h"

namespace velmora {

// Starts hidden, in step with `_night_sleep_active` being false.
NightLayer::NightLayer(const Loc& loc, std::string_view prefix)
    : Node(std::string(prefix) + "night_layer"), loc_(loc) {
    place(Anchor::full_rect);
    pointer_filter = PointerFilter::ignore;
    set_z_index(_NIGHT_OVERLAY_Z);
    dim_ = add<ColorRect>(NIGHT_DIM, std::string(prefix) + "night_dim");
    dim_->place(Anchor::full_rect);
    dim_->pointer_filter = PointerFilter::ignore;
    label_ = add<Label>("", 22, Color::white(), std::string(prefix) + "night_label");
    label_->set_anchors(0.5f, 0, 0.5f, 0);
    set_label_top(LABEL_TOP);
    label_->h_align = Align::centre;
    label_->v_align = Align::begin;
    label_->pointer_filter = PointerFilter::ignore;
    set_visible(false);
}

// Both side anchors sit at the middle, so the offsets run from -200 to 200 around it; a top of 40
// puts the bottom at 100.
void NightLayer::set_label_top(float top) { label_->set_offsets(-LABEL_WIDTH / 2, top, LABEL_WIDTH / 2, top + LABEL_HEIGHT); }

void NightLayer::set_exempt(const std::vector<Node*>& raised, const std::vector<Node*>& dimmed_inside) {
    raised_.clear();
    dimmed_inside_.clear();
    for (Node* n : raised) {
        if (n) raised_.push_back(n->ref());
    }
    for (Node* n : dimmed_inside) {
        if (n) dimmed_inside_.push_back(n->ref());
    }
    // Applied at once, so nodes handed over during the night need not wait for the next change.
    _apply(_night_sleep_active);
}

// By day the z-index becomes 0 and the tint white, whatever they were before, so the listed nodes
// cannot keep values of their own. Nodes destroyed meanwhile are skipped through their references.
void NightLayer::_apply(bool night) {
    set_visible(night);
    for (const auto& r : raised_) {
        if (Node* n = r.get()) n->set_z_index(night ? _NIGHT_EXEMPT_Z : 0);
    }
    for (const auto& r : dimmed_inside_) {
        if (Node* n = r.get()) n->set_tint(night ? NIGHT_DIM_TINT : Color::white());
    }
}

void NightLayer::_update_night_overlay(bool night, int64_t seconds_remaining) {
    // A hard-locked figure is left alone until its lock ends; without an `is_hard_locked` callback
    // it counts as unlocked.
    if (night == _night_sleep_active) {
        // Back to sleep after anything that woke the puppy.
        if (night && figure_.set_resting && !(figure_.is_hard_locked && figure_.is_hard_locked())) {
            figure_.set_resting(true);
        }
    } else {
        _night_sleep_active = night;
        _apply(night);
        if (figure_.set_resting) figure_.set_resting(night);
    }
    if (night) label_->set_text(night_label_text(loc_, seconds_remaining));
}

}  // namespace velmora
