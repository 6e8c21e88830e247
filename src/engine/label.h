#pragma once

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/text.h"

namespace velmora {

// Text in one colour, or in colour spans; aligned, optionally wrapped at
// word boundaries (a word is broken only when it does not fit a line) and
// clipped to the node.
class Label : public Node {
public:
    explicit Label(std::string text = {}, float font_size = 18, Color color = Color::hex(0x4A3B2A), std::string name = {});
    std::string_view kind() const override { return "Label"; }

    void set_text(std::string t);
    const std::string& text() const { return text_; }
    void set_spans(std::vector<TextSpan> spans);
    const std::vector<TextSpan>& spans() const { return spans_; }
    void set_font(const FontStyle& f);
    const FontStyle& font() const { return font_; }
    void set_font_size(float s);
    void set_color(Color c) { color_ = c; }
    Color color() const { return color_; }
    void set_wrap(bool w);
    bool wrap() const { return wrap_; }
    Align h_align = Align::begin;
    Align v_align = Align::centre;
    // Cut the text off at the node's rectangle (and need no width for it).
    bool clip = false;
    // An optional soft drop shadow under the text.
    Color shadow_color{0, 0, 0, 0};
    Vec2 shadow_offset{0, 2};

    Vec2 content_min_size() const override;
    void draw(const Painter& p) const override;
    std::string display_text() const override { return text_; }
    // The lines as laid out for the current width.
    const TextLayout& layout() const;

private:
    std::string text_;
    std::vector<TextSpan> spans_;
    FontStyle font_;
    Color color_;
    bool wrap_ = false;
    mutable TextLayout layout_;
    mutable float layout_width_ = -1;
    mutable bool dirty_ = true;
};

}  // namespace velmora
