// The care book's layout maths: the drawing covers the book's box, so part
// of it is cut off; points and sizes given in fractions of the drawing map
// onto the box through the part that stays visible. The controls grow with
// the box by one scale, 1 at a box of 936 × 526.5.
#pragma once

#include <string>

#include "engine/math.h"
#include "screens/book/book_plan.h"

namespace velmora {

struct BookView {
    double box_w = 0, box_h = 0;
    // The visible ranges of the drawing, as fractions of its width and height.
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;

    Vec2 point(double fx, double fy) const;
    Vec2 size(double dx, double dy) const;
    Rect rect(const BookBox& b) const;
};

BookView book_view(double box_w, double box_h);

// The scale of every control: the box's render scale against the reference,
// clamped to [0.5, 1.3] (to [0.5, 1.65] on Android).
double book_control_scale(double box_w, double box_h, bool android);

// Where a picture of `picture_size` pixels goes for its box: fixed sizing
// keeps the box; proportional sizing keeps the box's height and widens it to
// the right until it is as wide as that height times the picture's aspect.
// The picture is then fitted inside, aspect kept and centred.
Rect book_picture_node_rect(const BookView& v, const BookBox& box, bool fixed, Vec2 picture_size);

// The diagnostics line of a chapter page's layout.
std::string book_debug_line(Vec2 box, int page, std::string_view chapter, Vec2 left_pos, Vec2 left_size,
                            bool left_visible, Vec2 right_pos, Vec2 right_size, bool right_visible);

}  // namespace velmora
