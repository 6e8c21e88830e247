// Objects drawn in the dog's style (outline union, soft shading).
#include "props.h"

#include <cmath>

namespace velmora::art {

// Draws small props with cairo, each function working from back to front inside its own save and
// restore, so transforms, dashes and clips don't reach the caller. Where a shape is outlined
// directly, the ink stroke goes down first and the fill covers part of it: a stroke of twice
// `line` leaves `line` showing outside the shape. The hand and the bone instead collect parts and
// pass them to draw_group in one call. Sizes follow from the width, length or radius given, and a
// food bowl reuses the bone as its badge.
void draw_bowl(cairo_t* cr, double cx, double bottom, double w, BowlFill fill, double level) {
    double line = w * 0.028;
    double h = w * 0.36;
    double top = bottom - h;
    Rgb body = fill == BowlFill::water ? pal::blue : pal::coral;
    Rgb rim = mix(body, pal::white, 0.35);
    Pts outer = {{cx - w * 0.5, top},          {cx + w * 0.5, top},          {cx + w * 0.4, bottom - h * 0.2},
                 {cx + w * 0.3, bottom},        {cx - w * 0.3, bottom},       {cx - w * 0.4, bottom - h * 0.2}};
    cairo_save(cr);
    // body
    cairo_move_to(cr, cx - w * 0.5, top);
    cairo_curve_to(cr, cx - w * 0.48, bottom - h * 0.1, cx - w * 0.4, bottom, cx - w * 0.3, bottom);
    cairo_line_to(cr, cx + w * 0.3, bottom);
    cairo_curve_to(cr, cx + w * 0.4, bottom, cx + w * 0.48, bottom - h * 0.1, cx + w * 0.5, top);
    cairo_close_path(cr);
    cairo_set_line_width(cr, line * 2);
    set(cr, pal::ink);
    // The stroke comes before the fill, which then hides its inner half: with w = 100 it is 5.6
    // wide and 2.8 stays visible. The path is kept for the fill and, after that, for the clip.
    cairo_stroke_preserve(cr);
    set(cr, body);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // shading on the lower right
    ellipse(cr, cx + w * 0.35, bottom, w * 0.35, h * 0.7);
    set(cr, mix(body, pal::ink, 0.3), 0.35);
    cairo_fill(cr);
    ellipse(cr, cx - w * 0.28, top + h * 0.45, w * 0.08, h * 0.18, -0.3);
    set(cr, pal::white, 0.35);
    cairo_fill(cr);
    // The rim and the heap reach outside the body, so the body's clip has to end before they are
    // drawn.
    cairo_reset_clip(cr);
    if (fill == BowlFill::food) {
        // a bone on the side
        draw_bone(cr, cx, top + h * 0.55, w * 0.26, 0, pal::cream, line * 0.6);
    }
    // rim
    ellipse(cr, cx, top, w * 0.5, h * 0.28);
    cairo_set_line_width(cr, line * 2);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    set(cr, rim);
    cairo_fill(cr);
    ellipse(cr, cx, top + h * 0.02, w * 0.42, h * 0.2);
    set(cr, mix(body, pal::ink, 0.25));
    cairo_fill(cr);
    if (fill == BowlFill::water && level > 0) {
        // A low level shrinks the surface but never to nothing: level 1 gives the full 0.4 w
        // radius, 0.5 gives 0.85 of it, and values just above 0 still give about 0.7.
        ellipse(cr, cx, top + h * 0.04, w * 0.4 * (0.7 + 0.3 * level), h * 0.17 * (0.7 + 0.3 * level));
        set(cr, pal::water);
        cairo_fill(cr);
        ellipse(cr, cx - w * 0.12, top + h * 0.0, w * 0.1, h * 0.04);
        set(cr, pal::white, 0.7);
        cairo_fill(cr);
    } else if (fill == BowlFill::food && level > 0) {
        // a heap of kibble above the rim
        double heap = h * 0.55 * level;
        // Rows go from the bottom up with 6, 5 and 4 pieces, so the upper ones overlap those
        // beneath.
        for (int row = 0; row < 3; ++row) {
            int n = 6 - row;
            for (int i = 0; i < n; ++i) {
                // The first term centres a row of n pieces, and odd rows move a further 0.03 w
                // sideways. For w = 120 and n = 6 the row starts at cx - 34 and its pieces lie
                // 13.6 apart.
                double x = cx - w * 0.34 * (n - 1) / 6.0 + i * w * 0.68 / 6.0 + (row % 2) * w * 0.03;
                double y = top - row * heap * 0.38 + std::sin(i * 1.7 + row) * 2;
                // The heap loses whole rows as it empties: level 0.5 keeps rows 0 and 1 (0.34) and
                // drops row 2 (0.68).
                if (row * 0.34 > level) continue;
                ellipse(cr, x, y, w * 0.065, w * 0.045, 0.3 * std::sin(i * 2.1 + row));
                cairo_set_line_width(cr, line * 1.2);
                set(cr, pal::ink);
                cairo_stroke_preserve(cr);
                set(cr, i % 2 ? hex(0xa9652f) : hex(0x8b4f24));
                cairo_fill(cr);
                ellipse(cr, x - w * 0.02, y - w * 0.015, w * 0.02, w * 0.012);
                set(cr, hex(0xd89a5c), 0.8);
                cairo_fill(cr);
            }
        }
    }
    cairo_restore(cr);
    (void)outer;
}

// Tassels, body, stripes and knots are layered in that order, so the knots hide where the tassels
// and the rope end. It needs at least two points, and each end point must differ from its
// neighbour because their distance is a divisor.
void draw_rope(cairo_t* cr, const Pts& pts, double t) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Rgb a = hex(0x4fa3d9), b = hex(0xf4f0e6), c = pal::red;
    // frayed tassels beyond the knots
    for (int end = 0; end < 2; ++end) {
        Pt e = end ? pts.back() : pts.front();
        Pt n = end ? pts[pts.size() - 2] : pts[1];
        double dx = e.x - n.x, dy = e.y - n.y, l = std::hypot(dx, dy);
        dx /= l;
        dy /= l;
        for (int k = -2; k <= 2; ++k) {
            // Five strands fan out from -0.56 to 0.56 radians around the outward direction, each
            // turned by a plain 2D rotation.
            double ang = k * 0.28;
            double ux = dx * std::cos(ang) - dy * std::sin(ang), uy = dx * std::sin(ang) + dy * std::cos(ang);
            cairo_move_to(cr, e.x, e.y);
            cairo_line_to(cr, e.x + ux * t * 1.7, e.y + uy * t * 1.7);
        }
        cairo_set_line_width(cr, t * 0.34);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, t * 0.18);
        set(cr, end ? a : c);
        cairo_stroke(cr);
    }
    smooth_open(cr, pts);
    // Ink 1.32 t wide under a body of t leaves an edge of 0.16 t on either side.
    cairo_set_line_width(cr, t + t * 0.32);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, t);
    set(cr, b);
    cairo_stroke_preserve(cr);
    // twisted stripes in two colours
    double dash[2] = {t * 0.42, t * 0.84};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, t * 0.9);
    set(cr, a);
    cairo_stroke_preserve(cr);
    // The dash pattern repeats after 1.26 t. Starting half a period in, at 0.63 t, centres the
    // second colour's dashes in the gaps of the first.
    cairo_set_dash(cr, dash, 2, t * 0.63);
    set(cr, c);
    cairo_stroke(cr);
    // Without this reset the outlines and creases of the knots would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    // knots
    for (int end = 0; end < 2; ++end) {
        Pt e = end ? pts.back() : pts.front();
        ellipse(cr, e.x, e.y, t * 0.95, t * 0.85);
        cairo_set_line_width(cr, t * 0.16);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        set(cr, end ? a : c);
        cairo_fill(cr);
        cairo_set_line_width(cr, t * 0.1);
        set(cr, pal::ink, 0.45);
        cairo_move_to(cr, e.x - t * 0.5, e.y - t * 0.4);
        cairo_curve_to(cr, e.x, e.y - t * 0.1, e.x, e.y + t * 0.1, e.x + t * 0.5, e.y + t * 0.4);
        cairo_stroke(cr);
        ellipse(cr, e.x - t * 0.35, e.y - t * 0.35, t * 0.28, t * 0.18);
        set(cr, pal::white, 0.45);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void draw_hand(cairo_t* cr, double x, double y, double size, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // From here on one unit is a hundredth of `size`, and the 3.0 handed to draw_group is given in
    // that scale as well.
    cairo_scale(cr, size / 100.0, size / 100.0);
    Rgb skin = hex(0xf6c9a8);
    std::vector<Part> parts;
    // palm and four fingers (pointing +x), thumb
    parts.push_back({ellipse_pts(0, 0, 42, 34, 14), skin, 0.2, 0.25});
    for (int i = 0; i < 4; ++i) {
        double yy = -24 + i * 16;
        // The outer two fingers are centred at 42 instead of 50, so they end 8 units short of the
        // middle two.
        parts.push_back({ellipse_pts(46 + (i == 0 || i == 3 ? -4 : 4), yy, 26, 8.5, 12), skin, 0.15, 0.2});
    }
    parts.push_back({ellipse_pts(4, 36, 22, 9, 12, 0.7), skin, 0.15, 0.2});
    // sleeve
    parts.push_back({Pts{{-40, -34}, {-110, -40}, {-112, 40}, {-40, 34}}, pal::teal, 0.25, 0.2});
    draw_group(cr, parts, 3.0);
    cairo_restore(cr);
}

void draw_heart(cairo_t* cr, double cx, double cy, double s, Rgb fill, double line) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s / 100.0, s / 100.0);
    auto path = [&] {
        cairo_move_to(cr, 0, 38);
        cairo_curve_to(cr, -30, 18, -52, 2, -52, -18);
        cairo_curve_to(cr, -52, -40, -26, -50, 0, -26);
        cairo_curve_to(cr, 26, -50, 52, -40, 52, -18);
        cairo_curve_to(cr, 52, 2, 30, 18, 0, 38);
        cairo_close_path(cr);
    };
    path();
    // The scale of s / 100 would also scale the outline, so the width is divided by it, then
    // doubled for the half under the fill. For s = 50 and line = 2 this gives 8 units, drawn 4
    // wide with 2 showing. s must not be zero.
    cairo_set_line_width(cr, line * 200.0 / s);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    set(cr, fill);
    cairo_fill(cr);
    ellipse(cr, -28, -24, 11, 7, -0.6);
    set(cr, pal::white, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_star(cairo_t* cr, double cx, double cy, double r, Rgb fill, double line) {
    Pts p;
    for (int i = 0; i < 10; ++i) {
        double a = -PI / 2 + i * PI / 5;
        // Even points are tips and odd ones are notches at half the radius. Since y grows
        // downward, the start at -PI / 2 puts the first tip straight up.
        double rr = i % 2 ? r * 0.5 : r;
        p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    cairo_save(cr);
    smooth_closed(cr, p, 0.35);
    cairo_set_line_width(cr, line * 2);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points of a side share one place near the centre, which pulls the side inward
    // and leaves four thin points.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    set(cr, c, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// `len` is not the full reach of the bone: the knobs are centred at 0.42 len with radius 0.16 len,
// so for len = 100 the tips lie at -58 and 58, before the outline.
void draw_bone(cairo_t* cr, double cx, double cy, double len, double angle, Rgb fill, double line) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    double r = len * 0.16;
    std::vector<Part> parts;
    parts.push_back({Pts{{-len * 0.4, -r * 0.7}, {len * 0.4, -r * 0.7}, {len * 0.4, r * 0.7}, {-len * 0.4, r * 0.7}}, fill,
                     0.1, 0.1});
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) parts.push_back({ellipse_pts(sx * len * 0.42, sy * r * 0.8, r, r, 10), fill, 0.1, 0.1});
    draw_group(cr, parts, line);
    cairo_restore(cr);
}

}  // namespace velmora::art
