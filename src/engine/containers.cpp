/*
 * Layout runs in two steps. content_min_size() combines the children's minimum sizes with gaps or
 * margins, and arrange() divides the node's own size() and places children through fit(), in
 * coordinates that start at the node's top-left corner. Panel also draws the style whose margins
 * it uses for both steps. ScrollArea keeps a scroll offset and the content height; arrange()
 * measures that height, and the scroll limits and the bar depend on it.
 */
#include "engine/containers.h"

#include <algorithm>

namespace velmora {
namespace {

// Hidden children and those waiting for removal take no room, so a box leaves no gap for them
// either.
bool laid_out(const Node& c) { return c.visible() && !c.is_queued_for_removal(); }

}  // namespace

BoxContainer::BoxContainer(bool vertical, float g, std::string name)
    : Node(std::move(name)), gap(g), vertical_(vertical) {}

// Lengths add up along the main axis, while the cross axis takes the largest child. Three children
// of length 20 with gap 8 need 60 + 16 = 76.
Vec2 BoxContainer::content_min_size() const {
    float main = 0, cross = 0;
    int n = 0;
    for (const auto& c : children()) {
        if (!laid_out(*c)) continue;
        const Vec2 m = c->combined_min_size();
        main += vertical_ ? m.y : m.x;
        cross = std::max(cross, vertical_ ? m.x : m.y);
        ++n;
    }
    if (n > 1) main += gap * static_cast<float>(n - 1);
    return vertical_ ? Vec2{cross, main} : Vec2{main, cross};
}

void BoxContainer::arrange() {
    std::vector<Node*> kids;
    for (const auto& c : children()) {
        if (laid_out(*c)) kids.push_back(c.get());
    }
    // Also keeps kids.size() - 1 below from wrapping around at zero.
    if (kids.empty()) return;
    const float main_size = vertical_ ? size().y : size().x;
    const float cross_size = vertical_ ? size().x : size().y;
    std::vector<float> lengths;
    std::vector<bool> grows;
    float used = gap * static_cast<float>(kids.size() - 1);
    for (Node* c : kids) {
        const Vec2 m = c->combined_min_size();
        lengths.push_back(vertical_ ? m.y : m.x);
        used += lengths.back();
        grows.push_back((vertical_ ? c->v_flags : c->h_flags).expand);
    }
    float cursor = 0;
    if (std::find(grows.begin(), grows.end(), true) != grows.end()) {
        // Expanding children share the room in proportion to their ratios,
        // so equal ratios give equal sizes; one whose share is below its
        // minimum keeps the minimum and leaves the sharing.
        float room = main_size - gap * static_cast<float>(kids.size() - 1);
        // Children that don't expand keep their minimum, which comes off the room before any
        // sharing.
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (!grows[i]) room -= lengths[i];
        }
        std::vector<bool> sharing = grows;
        // Each child that drops out takes more than its share, which shrinks what the others get,
        // so the shares are checked again until none falls short. With room 300, equal ratios and
        // minimums 200 and 50, the first share of 150 is too small for the 200; the next pass
        // gives the other child the remaining 100. Every repeat removes at least one child, so the
        // loop ends.
        for (bool changed = true; changed;) {
            changed = false;
            float ratio_sum = 0, left = room;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                if (sharing[i]) ratio_sum += (vertical_ ? kids[i]->v_flags : kids[i]->h_flags).ratio;
                else if (grows[i]) left -= lengths[i];
            }
            // No sharer is left, or their ratios add up to nothing: the lengths stay at the
            // minimums and the division is avoided.
            if (ratio_sum <= 0) break;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                if (!sharing[i]) continue;
                const float share = left * (vertical_ ? kids[i]->v_flags : kids[i]->h_flags).ratio / ratio_sum;
                const Vec2 m = kids[i]->combined_min_size();
                if (share < (vertical_ ? m.y : m.x)) {
                    sharing[i] = false;
                    changed = true;
                }
            }
            if (!changed) {
                for (std::size_t i = 0; i < kids.size(); ++i) {
                    if (sharing[i]) lengths[i] = left * (vertical_ ? kids[i]->v_flags : kids[i]->h_flags).ratio / ratio_sum;
                }
            }
        }
    } else {
        // When the children need more than the box has, the spare room counts as 0 and they start
        // at the beginning, whatever the alignment.
        cursor = align_offset(alignment, std::max(0.f, main_size - used));
    }
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Node* c = kids[i];
        const Vec2 m = c->combined_min_size();
        const SizeFlags& cross_flags = vertical_ ? c->h_flags : c->v_flags;
        const float want = vertical_ ? m.x : m.y;
        // Without fill a child gets its minimum across the box, cut to the box's own cross size.
        const float cross_len = cross_flags.fill ? cross_size : std::min(want, cross_size);
        const float cross_pos = cross_flags.fill ? 0 : align_offset(cross_flags.align, cross_size - cross_len);
        if (vertical_) c->fit({cross_pos, cursor, cross_len, lengths[i]});
        else c->fit({cursor, cross_pos, lengths[i], cross_len});
        cursor += lengths[i] + gap;
    }
}

// The children overlap instead of stacking, so the largest width and the largest height count,
// possibly from different children.
Vec2 Centre::content_min_size() const {
    Vec2 m;
    for (const auto& c : children()) {
        if (!laid_out(*c)) continue;
        const Vec2 k = c->combined_min_size();
        m = {std::max(m.x, k.x), std::max(m.y, k.y)};
    }
    return m;
}

void Centre::arrange() {
    for (const auto& c : children()) {
        const Vec2 k = c->combined_min_size();
        // A child larger than the node gets a negative offset and sticks out equally on both
        // sides.
        c->fit({(size().x - k.x) / 2, (size().y - k.y) / 2, k.x, k.y});
    }
}

Margins::Margins(float all, std::string name) : Margins(all, all, all, all, std::move(name)) {}
Margins::Margins(float l, float t, float r, float b, std::string name)
    : Node(std::move(name)), left(l), top(t), right(r), bottom(b) {}

Vec2 Margins::content_min_size() const {
    Vec2 m;
    for (const auto& c : children()) {
        if (!laid_out(*c)) continue;
        const Vec2 k = c->combined_min_size();
        m = {std::max(m.x, k.x), std::max(m.y, k.y)};
    }
    return {m.x + left + right, m.y + top + bottom};
}

void Margins::arrange() {
    for (const auto& c : children()) c->fit({left, top, size().x - left - right, size().y - top - bottom});
}

Panel::Panel(std::string style_name, std::string name) : Node(std::move(name)), style_name_(std::move(style_name)) {
    pointer_filter = PointerFilter::stop;
}

Panel::Panel(const StyleBox& style, std::string name) : Node(std::move(name)), own_(style), has_own_(true) {
    pointer_filter = PointerFilter::stop;
}

void Panel::set_style_name(std::string style_name) {
    style_name_ = std::move(style_name);
    // Drops the panel's own style, which would otherwise keep winning over the name in style().
    has_own_ = false;
}

void Panel::set_style(const StyleBox& s) {
    own_ = s;
    has_own_ = true;
}

// The theme is asked by name on each call rather than once at construction, so a new style name
// takes effect at the next use.
const StyleBox& Panel::style() const { return has_own_ ? own_ : theme().panel(style_name_); }

Vec2 Panel::content_min_size() const {
    const StyleBox& s = style();
    Vec2 m;
    for (const auto& c : children()) {
        if (!laid_out(*c)) continue;
        const Vec2 k = c->combined_min_size();
        m = {std::max(m.x, k.x), std::max(m.y, k.y)};
    }
    return m + s.margin_size();
}

void Panel::arrange() {
    const StyleBox& s = style();
    for (const auto& c : children()) {
        c->fit({s.margins[0], s.margins[1], size().x - s.margins[0] - s.margins[2], size().y - s.margins[1] - s.margins[3]});
    }
}

void Panel::draw(const Painter& p) const { p.box(style(), {0, 0, size().x, size().y}); }

ScrollArea::ScrollArea(std::string name) : Node(std::move(name)) {
    clip_contents = true;
    pointer_filter = PointerFilter::pass;
}

// Zero until arrange() has measured the content, so set_scroll() before the first layout stores 0.
float ScrollArea::max_scroll() const { return std::max(0.f, content_h_ - size().y); }

void ScrollArea::set_scroll(float y) { scroll_ = std::clamp(y, 0.f, max_scroll()); }

Vec2 ScrollArea::content_min_size() const {
    // Only the width: the height is what scrolls.
    float w = 0;
    for (const auto& c : children()) {
        if (laid_out(*c)) w = std::max(w, c->combined_min_size().x);
    }
    return {w, 0};
}

void ScrollArea::arrange() {
    content_h_ = 0;
    for (const auto& c : children()) {
        if (!laid_out(*c)) continue;
        // Content shorter than the area is stretched to fill it, which leaves nothing to scroll.
        const float h = std::max(c->combined_min_size().y, size().y);
        content_h_ = std::max(content_h_, h);
        // Content that shrank or an area that grew may leave the old offset past the end, so it is
        // pulled back before the child is placed.
        scroll_ = std::clamp(scroll_, 0.f, std::max(0.f, h - size().y));
        c->fit({0, -scroll_, size().x, h});
    }
}

void ScrollArea::on_pointer(const PointerEvent& e) {
    if (e.type == PointerEvent::Type::wheel) {
        set_scroll(scroll_ - e.wheel * wheel_step);
        // set_scroll() only stores the offset; arrange() is what moves the children.
        arrange();
    } else if (e.type == PointerEvent::Type::down) {
        dragging_ = true;
        drag_from_ = e.local.y;
        drag_scroll_ = scroll_;
    } else if (e.type == PointerEvent::Type::move && dragging_) {
        // Measured from where the drag began, so clamping at an end loses no movement. Pressed at
        // y 100 with scroll 40, then moved to 70: 40 - (70 - 100) = 70.
        set_scroll(drag_scroll_ - (e.local.y - drag_from_));
        arrange();
    } else if (e.type == PointerEvent::Type::up) {
        dragging_ = false;
    }
}

void ScrollArea::draw(const Painter& p) const {
    if (!show_bar || max_scroll() <= 0) return;
    const float h = size().y;
    // The bar's share of the area equals the visible share of the content, but at least 24 so it
    // stays noticeable. An area of 200 over content of 800 gives 50; at scroll 300 of 600 the
    // bar's top is at 150 * 300 / 600 = 75.
    const float bar_h = std::max(24.f, h * h / content_h_);
    const float y = (h - bar_h) * scroll_ / max_scroll();
    // Drawn before the children, so it sits under them: keep it at the edge.
    p.box(StyleBox::flat(bar_color, 3), {size().x - 6, y, 6, bar_h});
}

}  // namespace velmora
