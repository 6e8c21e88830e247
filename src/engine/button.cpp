/*
 * Draws a labelled box and tells layout how much room it needs. Both content_min_size() and draw()
 * take the label's size from text_size(), which caches the last measurement, and the box comes
 * from the current state.
 */
#include "engine/button.h"

#include <cmath>

namespace velmora {

Button::Button(std::string label, std::string name) : BaseButton(std::move(name)), look(theme().button), label_(std::move(label)) {}

const StyleBox& Button::current_style() const {
    switch (state()) {
        case State::hover: return look.hover;
        case State::pressed: return look.pressed;
        case State::disabled: return look.disabled;
        default: return look.normal;
    }
}

Vec2 Button::text_size() const {
    if (label_.empty()) return {};
    // Measures again only when the label or font differs from the cached pair, so changing either
    // needs no explicit invalidation.
    if (measured_label_ != label_ || !(measured_font_ == font())) {
        measured_label_ = label_;
        measured_font_ = font();
        measured_ = fonts().measure(label_, measured_font_);
    }
    return measured_;
}

Vec2 Button::content_min_size() const {
    const Vec2 t = text_size();
    // The normal style's margins count in every state, so hovering or pressing doesn't change the
    // minimum size.
    return (clip_text ? Vec2{0, t.y} : t) + look.normal.margin_size();
}

void Button::draw(const Painter& p) const {
    const StyleBox& s = current_style();
    p.box(s, {0, 0, size().x, size().y});
    if (label_.empty()) return;
    const FontStyle f = font();
    const Vec2 t = text_size();
    const float inner_w = size().x - s.margins[0] - s.margins[2];
    const float inner_h = size().y - s.margins[1] - s.margins[3];
    // Width 100, side margins of 10 and text 40 wide give 10 + (80 - 40) / 2 = 30.
    const Vec2 at{s.margins[0] + (inner_w - t.x) / 2, s.margins[1] + (inner_h - t.y) / 2};
    Color c = look.font_color;
    if (state() == State::hover && font_color_hover.a > 0) c = font_color_hover;
    if (state() == State::disabled) c = c.with_alpha(c.a * 0.6f);
    if (clip_text) p.r.push_clip({s.margins[0], 0, inner_w, size().y}, p.xf);
    p.text(label_, f, {std::round(at.x), std::round(at.y)}, c);
    if (clip_text) p.r.pop_clip();
}

}  // namespace velmora
