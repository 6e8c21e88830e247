/*
 * Keeps text as spans, lays it out when needed and draws it run by run. Setters that affect the
 * layout only mark it dirty; layout() rebuilds it when measuring or drawing next asks.
 */
#include "engine/label.h"

namespace velmora {

Label::Label(std::string text, float font_size, Color color, std::string name)
    : Node(std::move(name)), font_{font_size, false, false}, color_(color) {
    set_text(std::move(text));
}

void Label::set_text(std::string t) {
    // Equal text is not enough to skip: coloured spans with the same words must still become one
    // plain span.
    if (t == text_ && spans_.size() == 1 && !spans_[0].has_color) return;
    text_ = std::move(t);
    spans_ = {TextSpan{text_}};
    dirty_ = true;
}

void Label::set_spans(std::vector<TextSpan> spans) {
    spans_ = std::move(spans);
    text_.clear();
    for (const TextSpan& s : spans_) text_ += s.text;
    dirty_ = true;
}

void Label::set_font(const FontStyle& f) {
    font_ = f;
    dirty_ = true;
}

void Label::set_font_size(float s) {
    font_.size = s;
    dirty_ = true;
}

void Label::set_wrap(bool w) {
    wrap_ = w;
    dirty_ = true;
}

const TextLayout& Label::layout() const {
    // -1 stands for no wrapping, so resizing an unwrapped label does not lay it out again. A
    // wrapped label with no width yet is laid out with 0, as an unwrapped one is.
    const float width = wrap_ ? size().x : -1;
    if (dirty_ || width != layout_width_) {
        layout_ = layout_text(spans_, font_, wrap_ && width > 0 ? width : 0);
        layout_width_ = width;
        dirty_ = false;
    }
    return layout_;
}

Vec2 Label::content_min_size() const {
    const TextLayout& l = layout();
    // The height follows from the current width, so it can change after a resize. Wrapping is
    // tested first: a label that also clips still asks for all its lines.
    if (wrap_) return {0, l.size.y};
    if (clip) return {0, l.line_height};
    return l.size;
}

void Label::draw(const Painter& p) const {
    const TextLayout& l = layout();
    if (l.lines.empty()) return;
    if (clip) p.r.push_clip({0, 0, size().x, size().y}, p.xf);
    float y = align_offset(v_align, size().y - l.size.y);
    for (const TextLine& line : l.lines) {
        const float x = align_offset(h_align, size().x - line.width);
        for (const TextRun& run : line.runs) {
            const Vec2 at{x + run.x, y};
            // Drawn before its run, so that it lies beneath.
            if (shadow_color.a > 0) p.text(run.text, font_, at + shadow_offset, shadow_color);
            p.text(run.text, font_, at, run.has_color ? run.color : color_);
        }
        y += l.line_height;
    }
    if (clip) p.r.pop_clip();
}

}  // namespace velmora
