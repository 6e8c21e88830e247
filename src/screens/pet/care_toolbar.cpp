/*
 * Builds one button for each table row, then keeps them in step with the pet. On a refresh, apply
 * runs every row's rule and touches only the buttons whose state changed; visibility is settled
 * first and _layout runs once at the end, because it places just the visible buttons. Presses
 * leave through on_press_, and the toolbar itself never changes the pet. One HoverCaption serves
 * all buttons and remembers which of them it belongs to. While a button blinks, its opacity
 * belongs to blink and not to apply.
 */
#include "screens/pet/care_toolbar.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture_button.h"
#include "engine/tween.h"
#include "kit/ui_helpers.h"
#include "screens/pet/pet_context.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr float HOVER_SCALE = 1.06f;
constexpr double HOVER_SEC = 0.1;

// A toolbar picture button: its hover caption opens beside it (the shared
// caption of the screen), not under it, and UI scripts find it by it.
class CareButton : public PictureButton {
public:
    explicit CareButton(ImagePtr img) : PictureButton(std::move(img)) {}
    std::string caption() const override { return care_caption; }
    // A second copy of the caption in the toolbar's Button entry; _set_care_button_text writes
    // both.
    std::string care_caption;
};

// The outer pointer is shared by both handlers, so each can stop the tween the other started.
// Without it, a quick pass of the pointer would leave two tweens pulling the scale to 1.06 and to
// 1 at once.
void hover_bump(Node* node) {
    auto running = std::make_shared<std::shared_ptr<Tween>>();
    auto to = [node, running](float s) {
        if (*running) (*running)->kill();
        // Set again on each hover because _layout may have resized the button, which moves its
        // centre.
        node->set_pivot_centre();
        auto t = node->create_tween();
        t->prop(node, TweenProp::scale, Vec2{s, s}, HOVER_SEC, Ease::cubic_out);
        *running = t;
    };
    node->mouse_entered.connect_forever([to] { to(HOVER_SCALE); });
    node->mouse_exited.connect_forever([to] { to(1); });
}

StyleBox caption_box() {
    return StyleBox::flat({1, 1, 1, 0.92f}, 10).with_margins(12, 6, 12, 6).with_shadow({0, 0, 0, 0.14f}, 5, {0, 2});
}

}  // namespace

// ---- hover caption ---------------------------------------------------------------

HoverCaption::HoverCaption(const PetContext& ctx, Node& host) : host_(host) {
    panel_ = host.add<Panel>(caption_box(), "hover_caption");
    // The caption must not catch the pointer, or opening near a button could end the hover that
    // opened it.
    panel_->pointer_filter = PointerFilter::ignore;
    label_ = panel_->add<Label>("", ctx.size(15, 26), UIHelpers::INK, "hover_caption_text");
    label_->set_font(FontStyle{ctx.size(15, 26), true, false});
    panel_->set_visible(false);
}

Node* HoverCaption::node() const { return panel_; }
const std::string& HoverCaption::text() const { return label_->text(); }

// Places the caption beside the anchor, centred on its height. For a button at x 100, y 200, 80
// wide and high, a 60 by 30 text opening right starts at x 180 + GAP, y 225; opening left, at x 40
// - GAP. Empty text leaves the caption as it was.
void HoverCaption::open(const Node& anchor, const std::string& text, bool right) {
    if (text.empty()) return;
    anchor_ = &anchor;
    right_ = right;
    label_->set_text(text);
    // Measured after the new text is set, since the width depends on it.
    const Vec2 size = panel_->combined_min_size();
    const Rect a = anchor.global_rect();
    const Rect host = host_.global_rect();
    const float x = right ? a.right() + GAP : a.x - GAP - size.x;
    const float y = a.y + a.h / 2 - size.y / 2;
    panel_->set_anchors(0, 0, 0, 0);
    panel_->set_offsets(0, 0, 0, 0);
    // The rectangles above are global, but the panel is a child of the host, so the host's origin
    // is taken off.
    panel_->set_rect({x - host.x, y - host.y, size.x, size.y});
    panel_->set_visible(true);
}

void HoverCaption::close(const Node* anchor) {
    // A button may close only its own caption. If the next button's enter arrives before this
    // one's exit, the late exit must not shut the new caption. Null closes it whoever owns it.
    if (anchor && anchor != anchor_) return;
    anchor_ = nullptr;
    panel_->set_visible(false);
}

// ---- toolbar ---------------------------------------------------------------------

CareToolbar::CareToolbar(const PetContext& ctx, Node& screen, HoverCaption& caption, std::function<void(CareId)> on_press)
    : ctx_(ctx), screen_(screen), caption_(caption), on_press_(std::move(on_press)) {
    // Every button has to exist before the first _layout, which reads the holder of each row. The
    // resize handler keeps `this`, so the toolbar must outlive the screen's signals.
    for (const CareAction& row : CARE_ACTIONS) _build_button(row);
    _layout();
    // Placed again at once: a blocking popup holds back the refresh that
    // would otherwise do it.
    screen.resized.connect_forever([this] { _layout(); });
}

void CareToolbar::_build_button(const CareAction& row) {
    Button& b = buttons_[static_cast<std::size_t>(row.id)];
    const float size = ctx_.toolbar_column_icon_size();
    // The holder carries place and visibility, with the button and its badge inside. The hover
    // tween scales only the button, so the badge and the caption's anchor stay still.
    b.holder = screen_.add<Node>(std::string(row.name));
    b.holder->set_size({size, size});
    b.holder->set_visible(row.visible_at_build);
    auto btn = std::make_unique<CareButton>(assets().image(row.picture));
    CareButton* raw = btn.get();
    raw->set_name(std::string(row.name) + "_button");
    raw->focus_on_click = false;
    raw->tint_disabled = {0.82f, 0.82f, 0.82f, 1};
    b.button = b.holder->add_child(std::move(btn));
    b.button->place(Anchor::full_rect);
    hover_bump(b.button);

    b.badge = b.holder->add<Panel>(StyleBox::flat({0, 0, 0, 0.72f}, 8), std::string(row.name) + "_badge");
    // A strip along the bottom edge, BADGE_HEIGHT tall and 4 in from each side, which follows the
    // holder when it shrinks.
    b.badge->set_anchors(0, 1, 1, 1);
    b.badge->set_offsets(4, -BADGE_HEIGHT, -4, 0);
    b.badge->pointer_filter = PointerFilter::ignore;
    b.badge_text = b.badge->add<Label>("", 13, Color::white(), std::string(row.name) + "_countdown");
    b.badge_text->set_font(FontStyle{13, true, false});
    b.badge_text->h_align = Align::centre;
    b.badge->set_visible(false);

    b.caption_key = row.caption_key;
    b.caption = ctx_.loc.t(row.caption_key);
    raw->care_caption = b.caption;
    // The left column's captions open on the right-hand side.
    b.caption_right = row.column == CareColumn::left;
    const CareId id = row.id;
    raw->mouse_entered.connect_forever([this, id] {
        // Looked up at hover time and not captured, so a caption changed by the language or by the
        // vet rule is the one shown.
        const Button& me = buttons_[static_cast<std::size_t>(id)];
        caption_.open(*me.holder, me.caption, me.caption_right);
    });
    raw->mouse_exited.connect_forever([this, id] { caption_.close(buttons_[static_cast<std::size_t>(id)].holder); });
    raw->pressed.connect_forever([this, id] {
        if (on_press_) on_press_(id);
    });
}

// The width the right column takes up, with 8 to spare. The phone's extra half button matches the
// offset in _layout: size 80 and margin 20 give 108, or 148 on a phone.
float CareToolbar::right_clearance() const {
    const float size = ctx_.toolbar_column_icon_size();
    return ctx_.edge_margin() + size * (ctx_.mobile_scaling ? 1.5f : 1.0f) + 8;
}

void CareToolbar::_layout() {
    layout_dirty_ = false;
    // Remembered so that apply can tell when the screen's size has changed since the last placing.
    const Vec2 view = screen_.size();
    laid_out_for_ = view;
    const float base = ctx_.toolbar_column_icon_size();
    const float edge = ctx_.edge_margin();
    const bool phone = ctx_.mobile_scaling;

    // The right column hangs from under the gear, top to bottom. On a phone
    // its buttons overlap a little and sit half a button in from the edge.
    const float right_gap = phone ? PHONE_RIGHT_GAP : RIGHT_GAP;
    int right_shown = 0;
    bool pulled = false;
    for (const CareAction& row : CARE_ACTIONS) {
        if (row.column != CareColumn::right || !buttons_[static_cast<std::size_t>(row.id)].holder->visible()) continue;
        ++right_shown;
        // Play and the rows after it are moved up on a phone. This relies on the order of CareId,
        // and the gained height counts only if one of them is visible.
        pulled = pulled || (phone && static_cast<int>(row.id) >= static_cast<int>(CareId::play));
    }
    // When even a column risen to the top margin would run off the bottom
    // (six phone buttons in a window 720 tall), its buttons shrink just
    // enough to keep the lowest one, countdown and all, on screen.
    float right_size = base;
    if (right_shown > 0) {
        // RIGHT_BOTTOM is taken off twice, as the margin below and as the highest the column may
        // rise to. With a room of 600 for six buttons, a base of 120 shrinks to 100.
        const float room = view.y - 2 * RIGHT_BOTTOM - (right_shown - 1) * right_gap + (pulled ? PHONE_PULL_UP : 0);
        right_size = std::max(1.0f, std::min(base, room / right_shown));
    }
    float y = RIGHT_TOP;
    // The last term keeps shrunk buttons centred in the column: going from 120 to 100 moves them
    // 10 to the right.
    const float right_x = view.x - edge - base - (phone ? base / 2 : 0) + (base - right_size) / 2;
    float lowest = 0;
    for (const CareAction& row : CARE_ACTIONS) {
        if (row.column != CareColumn::right) continue;
        Button& b = buttons_[static_cast<std::size_t>(row.id)];
        if (!b.holder->visible()) continue;
        float top = y;
        // Only `top` is changed, not `y`, so the buttons from Play down move up together and keep
        // their spacing.
        if (phone && static_cast<int>(row.id) >= static_cast<int>(CareId::play)) top -= PHONE_PULL_UP;
        b.holder->set_rect({right_x, top, right_size, right_size});
        lowest = std::max(lowest, top + right_size);
        y += right_size + right_gap;
    }
    // The phone's larger buttons would run off the bottom: the column rises
    // as far as it must, never above the screen's top margin.
    const float over = std::min(lowest - (view.y - RIGHT_BOTTOM), RIGHT_TOP - RIGHT_BOTTOM);
    if (over > 0) {
        for (const CareAction& row : CARE_ACTIONS) {
            Node* h = buttons_[static_cast<std::size_t>(row.id)].holder;
            if (row.column == CareColumn::right && h->visible()) h->set_position(h->position() - Vec2{0, over});
        }
    }

    // The left column is packed towards its bottom, so Pet Me sits lowest
    // and hidden buttons leave no gap. When many show at once they shrink
    // rather than climb under the header.
    int shown = 0;
    for (const CareAction& row : CARE_ACTIONS) {
        if (row.column == CareColumn::left && buttons_[static_cast<std::size_t>(row.id)].holder->visible()) ++shown;
    }
    const float gap = phone ? PHONE_LEFT_GAP : LEFT_GAP;
    const float bottom = view.y - LEFT_BOTTOM;
    const float room = bottom - LEFT_TOP;
    float size = base;
    // Only the buttons shrink, not the gaps. Five buttons of 100 with gaps of 10 need 540; in a
    // room of 440 each becomes (440 - 40) / 5 = 80.
    if (shown > 0 && shown * base + (shown - 1) * gap > room) size = (room - (shown - 1) * gap) / shown;
    float yb = bottom;
    // The table lists the column top to bottom, so it is walked backwards to stack from the bottom
    // up.
    for (auto it = CARE_ACTIONS.rbegin(); it != CARE_ACTIONS.rend(); ++it) {
        if (it->column != CareColumn::left) continue;
        Button& b = buttons_[static_cast<std::size_t>(it->id)];
        if (!b.holder->visible()) continue;
        b.holder->set_rect({edge, yb - size, size, size});
        yb -= size + gap;
    }
}

void CareToolbar::_set_countdown(Button& b, int64_t seconds) {
    // A refresh within the same second leaves the label alone.
    if (seconds == b.shown_countdown) return;
    b.shown_countdown = seconds;
    if (seconds < 0) {
        b.badge->set_visible(false);
        return;
    }
    // The length is fixed by format_mmss, which takes a reference to an array of exactly 24.
    char text[24];
    format_mmss(seconds, text);
    b.badge_text->set_text(text);
    b.badge->set_visible(true);
}

void CareToolbar::_set_opacity(CareId id, bool enabled) {
    // A running blink owns its button's opacity.
    if ((id == CareId::bathe && bathe_blink_) || (id == CareId::vet && vet_blink_)) return;
    button(id)->set_opacity(enabled ? 1.0f : DISABLED_OPACITY);
}

void CareToolbar::apply(const PetSnapshot& s) {
    bool moved = layout_dirty_ || laid_out_for_ != screen_.size();
    for (const CareAction& row : CARE_ACTIONS) {
        Button& b = buttons_[static_cast<std::size_t>(row.id)];
        const CareState st = row.rule(s);
        // The first pass, and the one after relabel, go through even when the state is equal.
        if (b.applied && st == b.state) continue;
        b.applied = true;
        // Keeps the rule's own answer, without hidden_, so that set_hidden can bring the right
        // buttons back.
        b.state = st;
        const bool show = st.visible && !hidden_;
        if (b.holder->visible() != show) {
            b.holder->set_visible(show);
            // The caption hangs on this holder, so it is closed along with it and does not wait
            // for the pointer to leave.
            if (!show) caption_.close(b.holder);
            moved = true;
        }
        b.button->set_disabled(!st.enabled);
        _set_opacity(row.id, st.enabled);
        _set_countdown(b, st.countdown);
        const char* key = st.caption_key ? st.caption_key : row.caption_key;
        // Compares addresses, not text. Equal keys at different addresses only cost one more
        // translation.
        if (key != b.caption_key) {
            b.caption_key = key;
            _set_care_button_text(row.id, ctx_.loc.t(key));
        }
    }
    if (moved) _layout();
}

// Visibility is set here directly, since apply skips buttons whose rule still gives the same
// state. The new placing is left to the next apply, through layout_dirty_.
void CareToolbar::set_hidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    for (Button& b : buttons_) {
        b.holder->set_visible(!hidden && (!b.applied || b.state.visible));
        if (hidden) caption_.close(b.holder);
    }
    layout_dirty_ = true;
}

void CareToolbar::_set_care_button_text(CareId id, const std::string& text) {
    Button& b = buttons_[static_cast<std::size_t>(id)];
    b.caption = text;
    // The cast holds because _build_button creates every button as a CareButton.
    static_cast<CareButton*>(b.button)->care_caption = text;
    // An open caption is opened again to fit the new text's width and position.
    if (caption_.anchor() == b.holder) caption_.open(*b.holder, text, b.caption_right);
}

void CareToolbar::relabel() {
    for (const CareAction& row : CARE_ACTIONS) {
        Button& b = buttons_[static_cast<std::size_t>(row.id)];
        // The vet button takes its base caption; the next refresh puts the
        // one that fits back.
        b.caption_key = row.caption_key;
        // Makes the next apply visit the row although its state is the same. If the vet rule still
        // says "go_to_vet", that now differs from the base key "go_to_vaccination", so the caption
        // is translated and set again.
        b.applied = false;
        _set_care_button_text(row.id, ctx_.loc.t(row.caption_key));
    }
}

// Each call restarts the cycle at its bright half, so calling it with true on every frame would
// keep the button from ever dimming.
void CareToolbar::set_bathe_blink(bool on) {
    bathe_blink_ = on;
    bathe_blink_t_ = 0;
    if (!on) button(CareId::bathe)->set_opacity(1.0f);
}

void CareToolbar::set_vet_blink(bool on) {
    vet_blink_ = on;
    vet_blink_t_ = 0;
    if (!on) button(CareId::vet)->set_opacity(1.0f);
}

// Each button keeps its own clock, which advances only while its blink is on. With a half period
// of 0.5, a time of 0.3 is bright, 0.7 is dim, and 1.2 wraps to 0.2 and is bright again.
void CareToolbar::blink(double dt) {
    auto step = [dt](bool on, double& t, PictureButton* b) {
        if (!on) return;
        t += dt;
        b->set_opacity(std::fmod(t, 2 * BLINK_HALF_SEC) < BLINK_HALF_SEC ? 1.0f : BLINK_LOW);
    };
    step(bathe_blink_, bathe_blink_t_, button(CareId::bathe));
    step(vet_blink_, vet_blink_t_, button(CareId::vet));
}

}  // namespace velmora
