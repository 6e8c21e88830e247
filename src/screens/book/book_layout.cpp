/*
 * Turns fractions of the book drawing into positions in a box of some shape, and picks the size of
 * the controls for it. book_view first finds which part of the drawing shows. The BookView methods
 * then scale by that visible range, and the picture rectangle builds on them.
 */
#include "screens/book/book_layout.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

namespace {

constexpr double DESIGN_W = 1280.0, DESIGN_H = 720.0;
constexpr double SCALE_MIN = 0.5, SCALE_MAX = 1.3, SCALE_MAX_ANDROID = 1.65;

std::string vec_text(Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

}  // namespace

Vec2 BookView::point(double fx, double fy) const {
    // x0 lands on 0 and x1 on box_w, so a point in a cut-off strip falls outside the box.
    return {static_cast<float>(box_w * (fx - x0) / (x1 - x0)), static_cast<float>(box_h * (fy - y0) / (y1 - y0))};
}

Vec2 BookView::size(double dx, double dy) const {
    return {static_cast<float>(box_w * dx / (x1 - x0)), static_cast<float>(box_h * dy / (y1 - y0))};
}

Rect BookView::rect(const BookBox& b) const {
    const Vec2 p = point(b.fx, b.fy);
    const Vec2 s = size(b.w, b.h);
    return {p.x, p.y, s.x, s.y};
}

BookView book_view(double box_w, double box_h) {
    BookView v;
    v.box_w = box_w;
    v.box_h = box_h;
    const double a = box_w / std::max(box_h, 1.0);
    // A box narrower than the drawing loses equal strips at the sides: 4:3 gives m = (1 - 0.75) /
    // 2 = 0.125, so 0.125 to 0.875 shows.
    if (a <= BookConst::SRC_ASPECT) {
        const double m = (1 - a / BookConst::SRC_ASPECT) / 2;
        v.x0 = m;
        v.x1 = 1 - m;
    } else {
        const double m = (1 - BookConst::SRC_ASPECT / a) / 2;
        v.y0 = m;
        v.y1 = 1 - m;
    }
    return v;
}

double book_control_scale(double box_w, double box_h, bool android) {
    // The larger ratio is the one at which the drawing covers the box: 1280 × 720 gives 1 /
    // 0.73125 ≈ 1.37, cut to 1.3 except on Android.
    const double render = std::max(box_w / DESIGN_W, box_h / DESIGN_H);
    return std::clamp(render / BookConst::REF_RENDER_SCALE, SCALE_MIN, android ? SCALE_MAX_ANDROID : SCALE_MAX);
}

Rect book_picture_node_rect(const BookView& v, const BookBox& box, bool fixed, Vec2 picture_size) {
    Rect r = v.rect(box);
    // A picture without a size keeps the plain box.
    if (!fixed && picture_size.x > 0 && picture_size.y > 0) r.w = std::max(r.w, r.h * picture_size.x / picture_size.y);
    return r;
}

std::string book_debug_line(Vec2 box, int page, std::string_view chapter, Vec2 left_pos, Vec2 left_size,
                            bool left_visible, Vec2 right_pos, Vec2 right_size, bool right_visible) {
    return "[BOOK-DEBUG] winsize=" + vec_text(box) + " page=" + std::to_string(page) + " key=" + std::string(chapter) +
           " left_pos=" + vec_text(left_pos) + " left_size=" + vec_text(left_size) +
           " left_visible=" + (left_visible ? "true" : "false") + " right_pos=" + vec_text(right_pos) +
           " right_size=" + vec_text(right_size) + " right_visible=" + (right_visible ? "true" : "false");
}

}  // namespace velmora
