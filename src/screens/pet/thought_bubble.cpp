/*
 * Builds the bubble's nodes over the avatar area and decides frame by frame what it says. A
 * reaction or the night message starts _bubble_timer, and while that runs frame() shows nothing
 * else. After it, critical needs take turns on their own timer, and with no needs the dominant
 * thought gets its chance. All texts go through _show_text, which swaps the icon and makes the
 * bubble visible; _show adds the key so that relabel() can translate the text again. reposition()
 * then moves the bubble towards the head.
 */
#include "screens/pet/thought_bubble.h"

#include <cmath>

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture.h"
#include "kit/ui_helpers.h"
#include "screens/avatar/pet_avatar.h"
#include "screens/pet/pet_context.h"
#include "services/loc.h"

namespace velmora {
namespace {

struct ThoughtRow {
    const char* state;
    const char* icon;
};

constexpr ThoughtRow MOOD_ICONS[] = {
    {"hungry", asset::sprites::items::mood_hungry},
    {"tired", asset::sprites::items::mood_tired},
    {"lonely", asset::sprites::items::mood_lonely},
    {"happy", asset::sprites::items::mood_happy},
    {"want_out", asset::sprites::items::mood_want_out},
    {"thirsty", asset::sprites::items::mood_thirsty},
    {"want_pet", asset::sprites::items::mood_want_pet},
};

}  // namespace

const char* thought_icon(std::string_view state) {
    for (const ThoughtRow& r : MOOD_ICONS) {
        if (state == r.state) return r.icon;
    }
    // Row 3 is "happy". The fallback goes by position, so reordering the table means changing this
    // index.
    return MOOD_ICONS[3].icon;
}

ThoughtBubble::ThoughtBubble(const PetContext& ctx, Node& avatar_area, const PetAvatar& figure)
    : ctx_(ctx), area_(avatar_area), figure_(figure) {
    // Two nested nodes keep two kinds of hiding apart: set_hidden() switches the outer one, the
    // timers the inner one. The bubble can therefore run on behind an open book, and visible()
    // reports the inner node alone.
    shelter_ = avatar_area.add<Node>("thought_shelter");
    shelter_->place(Anchor::full_rect);
    shelter_->pointer_filter = PointerFilter::ignore;
    root_ = shelter_->add<Node>("thought_bubble");
    root_->set_size({THOUGHT_BUBBLE_WIDTH, THOUGHT_BUBBLE_HEIGHT});
    root_->pointer_filter = PointerFilter::ignore;
    root_->set_visible(false);
    auto* row = root_->add<HBox>(0, "thought_row");
    row->place(Anchor::full_rect);
    row->pointer_filter = PointerFilter::ignore;
    icon_ = row->add<Picture>(ImagePtr{}, Fit::contain, "thought_icon");
    icon_->set_min_size({ICON, ICON});
    icon_->v_flags.fill = false;
    box_ = row->add<Panel>(StyleBox::flat({1, 1, 1, 0.92f}, 18).with_margins(14, 10, 14, 10).with_shadow({0, 0, 0, 0.14f}, 6, {0, 3}),
                           "thought_box");
    box_->pointer_filter = PointerFilter::ignore;
    box_->v_flags.fill = false;
    box_->set_min_size({TEXT_MIN_WIDTH, 0});
    label_ = box_->add<Label>("", ctx.size(17, 26), UIHelpers::INK, "thought_text");
    label_->set_font(FontStyle{ctx.size(17, 26), true, false});
    label_->set_wrap(true);
    label_->h_align = Align::centre;
    // The width left for the text: 400 for the bubble less 150 for the icon less 28 for the box's
    // side margins of 14 each, which makes 222.
    label_->set_min_size({THOUGHT_BUBBLE_WIDTH - ICON - 28, 0});
}

bool ThoughtBubble::visible() const { return root_->visible(); }
void ThoughtBubble::set_hidden(bool hidden) { shelter_->set_visible(!hidden); }
const std::string& ThoughtBubble::text() const { return label_->text(); }

void ThoughtBubble::_show_text(std::string_view state, std::string_view text) {
    const char* path = thought_icon(state);
    // A missing picture leaves the one shown before.
    if (icon_path_ != path && assets().exists(path)) {
        icon_path_ = path;
        icon_->set_image(assets().image(path));
    }
    // Cleared for every text, so a literal reaction is not replaced by an older key's text when
    // the language changes.
    key_.clear();
    if (label_->text() != text) label_->set_text(std::string(text));
    root_->set_visible(true);
}

void ThoughtBubble::_show(std::string_view state, std::string_view key) {
    _show_text(state, ctx_.loc.t(key));
    // Has to follow _show_text, which empties key_. The copy also matters because callers pass a
    // view of a temporary string.
    key_ = key;
}

void ThoughtBubble::relabel() {
    if (!key_.empty()) label_->set_text(ctx_.loc.t(key_));
}

void ThoughtBubble::show_reaction(std::string_view text) {
    _show_text("happy", text);
    _bubble_timer = REACTION_SEC;
    reposition();
}

void ThoughtBubble::react(std::string_view key) {
    _show("happy", key);
    _bubble_timer = REACTION_SEC;
    reposition();
}

void ThoughtBubble::show_night_message() {
    _show("tired", "night_locked_message");
    _bubble_timer = NIGHT_SEC;
    reposition();
}

void ThoughtBubble::reposition() {
    // The head's global point is brought into the area's own coordinates, where the bubble is
    // placed.
    const Vec2 p = area_.to_local(figure_.head_anchor_global());
    const Vec2 d = p - _thought_bubble_pos;
    // The first call jumps, as there is no earlier position to glide from. Later a move of 200
    // jumps as well, while one of 100 covers 15 in this call and leaves 85 for the next ones.
    if (!_thought_bubble_pos_set || std::hypot(d.x, d.y) > JUMP_DISTANCE) {
        _thought_bubble_pos = p;
        _thought_bubble_pos_set = true;
    } else {
        _thought_bubble_pos = _thought_bubble_pos + d * FOLLOW;
    }
    // The bubble rests on the point above the head rather than centring on
    // it, so the thought never hides the puppy's face.
    root_->set_position({_thought_bubble_pos.x - 20, _thought_bubble_pos.y - THOUGHT_BUBBLE_HEIGHT});
    root_->set_size({THOUGHT_BUBBLE_WIDTH, THOUGHT_BUBBLE_HEIGHT});
}

void ThoughtBubble::_thought_step(std::string_view state) {
    if (_bubble_timer > 0) return;
    // A thought that has been shown and has timed out waits for a new one.
    if (state == _last_thought_state) return;
    // Remembered beyond the timeout, so an unchanged dominant thought does not pop up again every
    // 6 seconds.
    _last_thought_state = state;
    _show(state, "thought_" + std::string(state));
    reposition();
    _bubble_timer = THOUGHT_SEC;
}

void ThoughtBubble::frame(double dt, const std::vector<std::string>& needs, std::string_view dominant) {
    if (_bubble_timer > 0) {
        _bubble_timer -= dt;
        if (_bubble_timer <= 0) root_->set_visible(false);
        else if (root_->visible()) reposition();
        // The frame in which a timed text runs out just hides it; needs and thoughts are looked at
        // from the next frame on.
        return;
    }
    if (needs.empty()) {
        // With the timer at zero, the next critical need shows at once instead of waiting out an
        // old interval.
        _critical_cycle_timer = 0;
        _thought_step(dominant);
        return;
    }
    if (_critical_cycle_timer <= 0) {
        // The list can shrink or grow between turns, so the stored index is wrapped on use. With
        // three needs the turns are 0, 1, 2, and then 3 % 3 = 0.
        const int i = _critical_cycle_index % static_cast<int>(needs.size());
        const std::string& state = needs[static_cast<std::size_t>(i)];
        _show(state, "thought_" + state);
        reposition();
        _critical_cycle_index = i + 1;
        _critical_cycle_timer = CRITICAL_SEC;
        // Forgetting the last thought lets the same dominant thought show again once no need is
        // critical.
        _last_thought_state.clear();
        return;
    }
    _critical_cycle_timer -= dt;
    if (root_->visible()) reposition();
}

}  // namespace velmora
