// The pet room and the outdoor scenes, drawn in the same outlined cartoon style.
#include "rooms.h"

#include <cmath>

#include "canvas.h"
#include "props.h"

namespace velmora::art {

namespace {

// Draws the pet room and a scrolling outdoor view from small helpers, each of which paints one
// object at given coordinates. Both scenes are laid out on a 1280 x 720 plane and scaled to the
// requested size, so positions and line widths here are in that plane, not in pixels. Order is
// depth: later calls cover earlier ones, and several helpers rely on that to hide joins. The
// vignette is separate, works in the caller's own units and goes over a finished scene.
constexpr double LW = 3.2;  // outline width of scenery

// With this file's own line width by default.
void outlined(cairo_t* cr, Rgb fill) { art::outlined(cr, fill, LW); }

// Petal centres lie about 1.18 r apart while each petal is 1.5 r wide, so neighbours overlap and
// look denser there when `a` is below 1.
void flower(cairo_t* cr, double x, double y, double r, Rgb c, double a) {
    for (int i = 0; i < 5; ++i) {
        double ang = i * 2 * PI / 5;
        ellipse(cr, x + std::cos(ang) * r, y + std::sin(ang) * r, r * 0.75, r * 0.75);
        set(cr, c, a);
        cairo_fill(cr);
    }
    ellipse(cr, x, y, r * 0.55, r * 0.55);
    set(cr, pal::honey, a + 0.1);
    cairo_fill(cr);
}

void wallpaper(cairo_t* cr, double w, double h) {
    set(cr, hex(0xfbeedb));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    for (double x = 0; x < w; x += 80) {
        set(cr, hex(0xf5e1c6));
        cairo_rectangle(cr, x, 0, 40, h);
        cairo_fill(cr);
    }
    // Odd rows shift by half a column. Even rows therefore sit in the middle of the darker stripes
    // (x = 20, 100, ...) and odd rows in the middle of the pale ones (x = 60, 140, ...).
    for (int row = 0; row * 75 < h + 40; ++row)
        for (int col = 0; col * 80 < w + 80; ++col) {
            double x = col * 80 + (row % 2) * 40 + 20, y = row * 75 + 24;
            flower(cr, x, y, 4.2, hex(0xf2a7a0), 0.55);
        }
}

// (x, y, w, h) is the glass alone: the frame reaches 14 beyond it, and the sill 30 to either side
// and 28 below.
void window(cairo_t* cr, double x, double y, double w, double h) {
    // frame and glass with the garden behind
    round_rect(cr, x - 14, y - 14, w + 28, h + 28, 10);
    outlined(cr, hex(0xfff8ec));
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The garden is drawn larger than the glass in places, such as the light ray that starts left
    // of x, and this clip trims it. It also limits the sky's cairo_paint to the glass.
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.78, 0.93);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.78, 0.9, 0.97);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    ellipse(cr, x + w * 0.72, y + h * 0.24, 28, 28);
    set(cr, hex(0xfff2a8));
    cairo_fill(cr);
    // cloud
    for (auto c : {Pt{0.2, 0.22}, Pt{0.27, 0.17}, Pt{0.34, 0.23}}) {
        ellipse(cr, x + w * c.x, y + h * c.y, 34, 20);
        set(cr, pal::white, 0.95);
        cairo_fill(cr);
    }
    // hills
    cairo_move_to(cr, x, y + h * 0.7);
    cairo_curve_to(cr, x + w * 0.3, y + h * 0.5, x + w * 0.6, y + h * 0.8, x + w, y + h * 0.6);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    outlined(cr, pal::grass, 2.2);
    cairo_move_to(cr, x, y + h * 0.85);
    cairo_curve_to(cr, x + w * 0.4, y + h * 0.72, x + w * 0.7, y + h * 0.95, x + w, y + h * 0.82);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    outlined(cr, pal::grass_dark, 2.2);
    // a tree
    round_rect(cr, x + w * 0.26, y + h * 0.45, 14, h * 0.35, 6);
    outlined(cr, pal::wood_dark, 2.2);
    smooth_closed(cr, ellipse_pts(x + w * 0.28, y + h * 0.42, 46, 42, 10));
    outlined(cr, hex(0x79b35d), 2.2);
    ellipse(cr, x + w * 0.25, y + h * 0.36, 16, 10, -0.4);
    set(cr, hex(0xa5d487), 0.8);
    cairo_fill(cr);
    // light rays on the glass
    cairo_move_to(cr, x + w * 0.18, y);
    cairo_line_to(cr, x + w * 0.3, y);
    cairo_line_to(cr, x + w * 0.1, y + h);
    cairo_line_to(cr, x - w * 0.02, y + h);
    cairo_close_path(cr);
    set(cr, pal::white, 0.22);
    cairo_fill(cr);
    // Ends the glass clip; the edge line, bars and sill need to be drawn whole and over the
    // garden.
    cairo_restore(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_line_width(cr, LW * 1.6);
    set(cr, pal::ink);
    cairo_stroke(cr);
    // mullions
    cairo_rectangle(cr, x + w / 2 - 6, y, 12, h);
    outlined(cr, hex(0xfff8ec), 2.4);
    cairo_rectangle(cr, x, y + h * 0.48 - 6, w, 12);
    outlined(cr, hex(0xfff8ec), 2.4);
    // sill
    round_rect(cr, x - 30, y + h + 8, w + 60, 20, 6);
    outlined(cr, hex(0xfff8ec));
}

// `x` is the outer edge, and `s` mirrors the panel so that it extends inward from there: to the
// right for the left curtain, to the left for the right one.
void curtain(cairo_t* cr, double x, double top, double w, double h, bool left) {
    double s = left ? 1 : -1;
    // The inner edge runs from 0.9 w at the top to 0.7 w at 0.45 h and back out to 0.95 w, so the
    // cloth narrows where the tie-back goes.
    Pts p = {{x - s * w * 0.1, top},      {x + s * w * 0.9, top},           {x + s * w * 0.7, top + h * 0.45},
             {x + s * w * 0.95, top + h}, {x + s * w * 0.45, top + h * 1.02}, {x, top + h},
             {x + s * w * 0.2, top + h * 0.5}};
    smooth_closed(cr, p, 0.9);
    outlined(cr, hex(0xec8f84));
    // folds
    cairo_set_line_width(cr, 2.2);
    set(cr, hex(0xc96b62), 0.8);
    for (double f : {0.35, 0.62}) {
        cairo_move_to(cr, x + s * w * f, top + 12);
        cairo_curve_to(cr, x + s * w * (f - 0.08), top + h * 0.4, x + s * w * (f + 0.1), top + h * 0.7,
                       x + s * w * f, top + h * 0.95);
        cairo_stroke(cr);
    }
    // tie-back
    round_rect(cr, x + s * w * 0.05 - (left ? 0 : w * 0.78), top + h * 0.48, w * 0.78, 16, 8);
    outlined(cr, pal::gold, 2.4);
}

void picture_frame(cairo_t* cr, double x, double y, double w, double h) {
    cairo_set_line_width(cr, 2.5);
    set(cr, pal::ink);
    // The cord goes first, so the frame covers its lower ends and the nail covers its peak.
    cairo_move_to(cr, x + 20, y);
    cairo_line_to(cr, x + w / 2, y - 36);
    cairo_line_to(cr, x + w - 20, y);
    cairo_stroke(cr);
    ellipse(cr, x + w / 2, y - 38, 7, 7);
    outlined(cr, pal::gold, 2);
    round_rect(cr, x, y, w, h, 10);
    outlined(cr, pal::wood_dark);
    round_rect(cr, x + 14, y + 14, w - 28, h - 28, 4);
    outlined(cr, pal::cream, 2.4);
    // a paw print
    double cx = x + w / 2, cy = y + h / 2 + 8;
    smooth_closed(cr, ellipse_pts(cx, cy + 10, 30, 22, 10));
    outlined(cr, pal::honey, 2.4);
    for (int i = 0; i < 4; ++i) {
        // Angles from 1.15 PI to 1.84 PI lie in the upper half, as y grows downward, and spread
        // the four toes over the pad.
        double a = PI * (1.15 + i * 0.23);
        ellipse(cr, cx + std::cos(a) * 40, cy + std::sin(a) * 34 + 4, 10, 12);
        outlined(cr, pal::honey, 2.4);
    }
}

// `y` is the top of the board, on which the books and the pot stand. The board is drawn after them
// and covers their lower outlines.
void shelf(cairo_t* cr, double x, double y, double w) {
    Rgb books[] = {hex(0x7fa6cf), hex(0xe9897f), pal::gold, hex(0x9cc39a), hex(0xc7a0d6)};
    double bx = x + 24;
    for (int i = 0; i < 5; ++i) {
        // The remainders vary the books without random numbers: widths alternate between 22 and
        // 28, and heights come out as 58, 71, 67, 63 and 59.
        double bw = 22 + (i % 2) * 6, bh = 58 + (i * 13 % 17);
        round_rect(cr, bx, y - bh, bw, bh, 3);
        outlined(cr, books[i], 2.4);
        cairo_rectangle(cr, bx + 4, y - bh + 10, bw - 8, 3);
        set(cr, pal::white, 0.6);
        cairo_fill(cr);
        bx += bw + 3;
    }
    // plant pot
    double px = x + w - 80;
    // Leaves start at y - 52, below the pot's lip at y - 66, so the pot drawn afterwards hides
    // their base.
    for (int i = 0; i < 5; ++i) {
        double a = -PI / 2 + (i - 2) * 0.42;
        Pts leaf = {{px, y - 52}, {px + std::cos(a - 0.25) * 40, y - 52 + std::sin(a - 0.25) * 40},
                    {px + std::cos(a) * 66, y - 52 + std::sin(a) * 66},
                    {px + std::cos(a + 0.25) * 40, y - 52 + std::sin(a + 0.25) * 40}};
        smooth_closed(cr, leaf, 0.8);
        outlined(cr, i % 2 ? hex(0x6fae5a) : hex(0x85c46c), 2.2);
    }
    cairo_move_to(cr, px - 32, y - 60);
    cairo_line_to(cr, px + 32, y - 60);
    cairo_line_to(cr, px + 24, y);
    cairo_line_to(cr, px - 24, y);
    cairo_close_path(cr);
    outlined(cr, hex(0xd9774f), 2.4);
    round_rect(cr, px - 36, y - 66, 72, 14, 4);
    outlined(cr, hex(0xe58a60), 2.4);
    // board and brackets
    round_rect(cr, x, y, w, 16, 4);
    outlined(cr, pal::wood_dark);
    for (double bx2 : {x + 40, x + w - 40}) {
        cairo_move_to(cr, bx2 - 6, y + 16);
        cairo_line_to(cr, bx2 + 6, y + 16);
        cairo_line_to(cr, bx2, y + 44);
        cairo_close_path(cr);
        outlined(cr, pal::wood_dark, 2.2);
    }
}

void floor_and_wainscot(cairo_t* cr, double w, double h, double floor_y) {
    // The panelling takes the lowest 150 of the wall: with the floor at 468 it starts at 318 and
    // covers the wallpaper there.
    double dado_y = floor_y - 150;
    cairo_rectangle(cr, 0, dado_y, w, floor_y - dado_y);
    set(cr, hex(0xb9d7b4));
    cairo_fill(cr);
    for (double x = 18; x < w; x += 160) {
        round_rect(cr, x, dado_y + 34, 132, 86, 10);
        cairo_set_line_width(cr, 3);
        set(cr, hex(0x9cc197));
        cairo_stroke(cr);
    }
    // The rail straddles the upper edge of the panelling and hides the join with the wallpaper.
    cairo_rectangle(cr, 0, dado_y - 6, w, 22);
    outlined(cr, hex(0xd3e8cf), 2.6);
    // floor boards
    cairo_rectangle(cr, 0, floor_y, w, h - floor_y);
    set(cr, hex(0xdda66f));
    cairo_fill(cr);
    int row = 0;
    for (double y = floor_y; y < h; y += 44, ++row) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        cairo_set_line_width(cr, 2);
        set(cr, hex(0xb98250), 0.8);
        cairo_stroke(cr);
        // Board joints are 260 apart and odd rows shift by half of that, so joints at 60 and 320
        // alternate with 190 and 450. They reuse the line width and colour set for the row.
        for (double x = (row % 2) * 130 + 60; x < w; x += 260) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 44);
            cairo_stroke(cr);
        }
    }
    // skirting board
    cairo_rectangle(cr, 0, floor_y - 16, w, 18);
    outlined(cr, hex(0xfff5e6), 2.4);
    // sunlight patch from the window
    cairo_move_to(cr, 250, floor_y);
    cairo_line_to(cr, 520, floor_y);
    cairo_line_to(cr, 640, h);
    cairo_line_to(cr, 200, h);
    cairo_close_path(cr);
    set(cr, hex(0xfff1c9), 0.28);
    cairo_fill(cr);
}

void rug(cairo_t* cr, double cx, double cy, double rx, double ry) {
    Rgb rings[] = {hex(0x7ea8d6), hex(0xfdf3e1), hex(0xec8f84), hex(0xfdf3e1), pal::gold};
    for (int i = 0; i < 5; ++i) {
        // Each ellipse is smaller than the last (1, 0.81, 0.62, 0.43, 0.24), so painting from
        // large to small leaves a ring of every colour. The reverse order would leave only the
        // largest.
        double k = 1 - i * 0.19;
        ellipse(cr, cx, cy, rx * k, ry * k);
        if (i == 0) outlined(cr, rings[i], 2.8);
        else {
            set(cr, rings[i]);
            cairo_fill(cr);
        }
    }
    // fringe
    cairo_set_line_width(cr, 2.2);
    set(cr, hex(0xfdf3e1));
    for (int i = 0; i < 24; ++i) {
        double a = i * 2 * PI / 24;
        double x = cx + std::cos(a) * rx, y = cy + std::sin(a) * ry;
        cairo_move_to(cr, x, y);
        // The threads are half as long vertically as horizontally, in keeping with a rug seen at a
        // slant.
        cairo_line_to(cr, x + std::cos(a) * 14, y + std::sin(a) * 7);
        cairo_stroke(cr);
    }
}

void dog_bed(cairo_t* cr, double cx, double cy) {
    ellipse(cr, cx, cy + 8, 168, 62);
    outlined(cr, hex(0x6f97c8));
    ellipse(cr, cx, cy - 4, 120, 36);
    outlined(cr, hex(0xdfeaf6), 2.6);
    ellipse(cr, cx, cy + 4, 112, 28);
    set(cr, hex(0xc9daee));
    cairo_fill(cr);
    // front cushion
    cairo_move_to(cr, cx - 168, cy + 8);
    cairo_curve_to(cr, cx - 150, cy + 80, cx + 150, cy + 80, cx + 168, cy + 8);
    cairo_curve_to(cr, cx + 120, cy + 50, cx - 120, cy + 50, cx - 168, cy + 8);
    cairo_close_path(cr);
    outlined(cr, hex(0x5d86b9), 2.6);
    draw_bone(cr, cx, cy - 4, 74, 0.0, pal::cream, 2.2);
}

void ball(cairo_t* cr, double cx, double cy, double r) {
    // The shadow sits low and is painted before the ball, which covers its upper part.
    ellipse(cr, cx, cy + r * 0.9, r * 1.1, r * 0.25);
    set(cr, pal::ink, 0.15);
    cairo_fill(cr);
    ellipse(cr, cx, cy, r, r);
    outlined(cr, pal::red, 2.6);
    cairo_move_to(cr, cx - r * 0.95, cy - r * 0.1);
    cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.35, cx + r * 0.3, cy - r * 0.45, cx + r * 0.95, cy + r * 0.1);
    cairo_set_line_width(cr, r * 0.22);
    set(cr, pal::white, 0.9);
    cairo_stroke(cr);
    ellipse(cr, cx - r * 0.4, cy - r * 0.45, r * 0.22, r * 0.14, -0.5);
    set(cr, pal::white, 0.7);
    cairo_fill(cr);
}

}  // namespace

// Coordinates are those of a 1280 x 720 room; other sizes are scaled separately in x and y, so a
// different aspect ratio stretches the picture. Wall and floor come first, then the window, then
// the things that hang or stand in front.
void draw_pet_room(cairo_t* cr, int w, int h, bool with_rug) {
    cairo_save(cr);
    cairo_scale(cr, w / 1280.0, h / 720.0);
    const double floor_y = 468;
    wallpaper(cr, 1280, floor_y);
    floor_and_wainscot(cr, 1280, 720, floor_y);
    window(cr, 150, 70, 340, 226);
    // curtain rod
    round_rect(cr, 44, 28, 552, 14, 7);
    outlined(cr, pal::wood_dark, 2.6);
    for (double x : {56.0, 584.0}) {
        ellipse(cr, x, 35, 13, 13);
        outlined(cr, pal::gold, 2.4);
    }
    // The curtains, the rod and its knobs are all symmetric about x = 320, the middle of the
    // window (150 + 340 / 2). Moving the window means moving them too.
    curtain(cr, 66, 34, 108, 300, true);
    curtain(cr, 574, 34, 108, 300, false);
    picture_frame(cr, 700, 108, 152, 124);
    shelf(cr, 930, 208, 262);
    if (with_rug) rug(cr, 640, 608, 390, 82);
    dog_bed(cr, 1080, 566);
    ball(cr, 870, 664, 28);
    cairo_restore(cr);
}

void draw_vignette(cairo_t* cr, int w, int h, double strength) {
    // Uses `w` and `h` directly, so the caller must not have a 1280 x 720 scale active. At that
    // size the tint starts 252 from the centre and would reach full strength at 896; a corner,
    // about 734 away, gets roughly three quarters of `strength`.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.35, w / 2.0, h / 2.0, w * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.3, 0.15, 0.05, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.15, 0.05, strength);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// Every layer of the outdoor view repeats when `scroll` grows by 1280, so a
// walk loop that scrolls by 1280 joins up without a seam.
void draw_outdoors(cairo_t* cr, int w, int h, double scroll, bool park) {
    cairo_save(cr);
    cairo_scale(cr, w / 1280.0, h / 720.0);
    const double period = 1280;
    // std::fmod keeps the sign of its input, so a period is added before the second one. This maps
    // -300 to 980 and holds results in 0 to 1280 for either scroll direction.
    auto wrap = [&](double x) { return std::fmod(std::fmod(x, period) + period, period); };
    // draws `f` at x and at its copies one period either side, where visible
    auto tiled = [&](double x, double half_w, auto&& f) {
        // Objects near one edge need a copy at the other: at x = 1250 with half_w 70 the copy at
        // -30 is drawn as well. `half_w` must cover the object's reach on either side, or it would
        // pop in or out at the border.
        for (double c : {x - period, x, x + period})
            if (c + half_w > -20 && c - half_w < 1300) f(c);
    };
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 420);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.52, 0.76, 0.93);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.93, 0.97);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    ellipse(cr, 1080, 110, 54, 54);
    set(cr, hex(0xfff1a0));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        double y = 70 + (i % 2) * 60;
        // Clouds move at half speed, so a scroll of 1280 shifts them by 640, exactly two places.
        // Heights alternate between 70 and 130, so an even number of places is needed for the loop
        // to match.
        tiled(wrap(i * 320 - scroll * 0.5), 140, [&](double x) {
            for (auto c : {Pt{0, 0}, Pt{40, -16}, Pt{80, 0}}) {
                ellipse(cr, x + c.x, y + c.y, 46, 26);
                set(cr, pal::white, 0.95);
                cairo_fill(cr);
            }
        });
    }
    auto hills = [&](double base, double amp, double speed, Rgb c, double hp) {
        // For the loop to close, 1280 * speed has to be a multiple of `hp`: 0.5 gives 640, one
        // wave of 640, and 0.75 gives 960, two waves of 480.
        double off = std::fmod(scroll * speed, hp);
        cairo_move_to(cr, -10, 720);
        // The outline starts and ends outside the view, which keeps its vertical sides out of the
        // picture. Samples every 16 units form the crest, between base - amp and base.
        for (double x = -10; x <= 1290; x += 16) {
            double y = base - amp * (0.5 + 0.5 * std::sin((x + off) * 2 * PI / hp));
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, 1290, 720);
        cairo_close_path(cr);
        outlined(cr, c, 2.4);
    };
    hills(360, 50, 0.5, hex(0xa8d38c), 640);
    hills(420, 36, 0.75, hex(0x93c873), 480);
    for (int i = 0; i < 8; ++i) {
        double y = 440;
        // Trees (i = 0, 3, 6) and bushes share one reach of 70, enough for the widest crown at 56.
        // They scroll at full speed, like the ground.
        tiled(wrap(i * 160.0 - scroll), 70, [&](double x) {
            if (i % 3 == 0) {
                round_rect(cr, x - 8, y - 90, 16, 96, 6);
                outlined(cr, pal::wood_dark, 2.4);
                smooth_closed(cr, ellipse_pts(x, y - 120, 56, 52, 10));
                outlined(cr, i % 2 ? hex(0x6fae5a) : hex(0x7dbb62), 2.4);
                ellipse(cr, x - 18, y - 136, 18, 11, -0.4);
                set(cr, hex(0xa5d487), 0.8);
                cairo_fill(cr);
                if (park) {
                    ellipse(cr, x + 20, y - 112, 7, 7);
                    outlined(cr, pal::red, 1.8);
                }
            } else {
                smooth_closed(cr, ellipse_pts(x, y - 10, 44, 28, 10));
                outlined(cr, hex(0x73b35c), 2.4);
                flower(cr, x - 14, y - 20, 4, pal::pink, 0.95);
                flower(cr, x + 16, y - 14, 4, pal::white, 0.95);
            }
        });
    }
    // Painted after the trees and bushes, so it cuts off the trunk ends and bush bottoms that
    // reach below 440.
    cairo_rectangle(cr, 0, 440, 1280, 280);
    set(cr, hex(0x8cc56c));
    cairo_fill(cr);
    cairo_move_to(cr, 0, 440);
    cairo_line_to(cr, 1280, 440);
    cairo_set_line_width(cr, 4);
    set(cr, pal::ink, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, -10, 520);
    cairo_line_to(cr, 1290, 520);
    cairo_line_to(cr, 1290, 665);
    cairo_line_to(cr, -10, 665);
    cairo_close_path(cr);
    outlined(cr, hex(0xe9cf9f), 2.6);
    for (int i = 0; i < 16; ++i) {
        // Remainders scatter the pebbles the same way on each call, so frames of a loop agree. y
        // stays within 545 to 644, inside the path, which spans 520 to 665.
        double y = 545 + (i * 37 % 100);
        tiled(wrap(i * 80.0 + (i * 29 % 40) - scroll), 12, [&](double x) {
            ellipse(cr, x, y, 7 + i % 3 * 2, 4 + i % 2);
            set(cr, hex(0xcfb283));
            cairo_fill(cr);
        });
    }
    for (int i = 0; i < 20; ++i) {
        // Odd tufts stand at 470 to 503, behind the path, and even ones at 690 to 709, in front of
        // it, so none grows on the path itself.
        double y = i % 2 ? 470 + (i * 13 % 34) : 690 + (i * 7 % 20);
        tiled(wrap(i * 64.0 + (i * 17 % 30) - scroll), 12, [&](double x) {
            cairo_move_to(cr, x - 6, y);
            cairo_line_to(cr, x - 2, y - 14);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 4, y - 16);
            cairo_move_to(cr, x + 5, y);
            cairo_line_to(cr, x + 10, y - 11);
            cairo_set_line_width(cr, 3);
            set(cr, pal::grass_dark);
            cairo_stroke(cr);
        });
    }
    if (park) {
        // The bench comes last and so stands in front of the tufts. With a scroll of 300 its
        // centre is at 600. Legs are drawn before the seat, which covers their tops.
        tiled(wrap(900 - scroll), 90, [&](double bx) {
            for (double lx : {bx - 64, bx + 56}) {
                cairo_rectangle(cr, lx, 470, 8, 36);
                outlined(cr, pal::wood_dark, 1.6);
            }
            round_rect(cr, bx - 80, 462, 160, 16, 5);
            outlined(cr, pal::wood, 2.4);
            round_rect(cr, bx - 80, 428, 160, 14, 5);
            outlined(cr, pal::wood, 2.4);
            cairo_rectangle(cr, bx - 70, 442, 6, 20);
            cairo_rectangle(cr, bx + 62, 442, 6, 20);
            set(cr, pal::wood_dark);
            cairo_fill(cr);
        });
    }
    cairo_restore(cr);
}

}  // namespace velmora::art
