// Item, icon, mood, mess and effect pictures: small objects in the dog's
// outlined style, each on a transparent square.
#include <cmath>

#include "dog.h"
#include "props.h"
#include "registry.h"

namespace velmora::art {

namespace {

// Each drawing below uses literal coordinates in a 256 by 256 square centred on (128, 128), and
// the callbacks ignore the width and height they receive. Changing this number alone does not
// rescale the drawings.
constexpr int ICON = 256;
// Two-pass strokes below reach the same rim by hand: an ink stroke 2 * L wider than the colour
// stroke over it leaves L showing on each side.
constexpr double L = 5.0;  // outline width at 256 px

// With this file's own line width by default.
void outlined(cairo_t* cr, Rgb fill) { art::outlined(cr, fill, L); }
// Leaves translucent white as the current source and an empty path, so whatever is drawn next has
// to set its own colour.
void gloss(cairo_t* cr, double x, double y, double rx, double ry, double rot = -0.5, double a = 0.55) {
    ellipse(cr, x, y, rx, ry, rot);
    set(cr, pal::white, a);
    cairo_fill(cr);
}
// Callers draw this first so that the object covers its upper part. The height is 0.16 of the
// width, so rx = 92 gives a half-height of about 14.7.
void shadow(cairo_t* cr, double cx, double cy, double rx) {
    ellipse(cr, cx, cy, rx, rx * 0.16);
    set(cr, pal::ink, 0.13);
    cairo_fill(cr);
}

// Draws the dog's head (from a pose) centred on (cx, cy) with the skull `size` wide.
void dog_head(cairo_t* cr, Pose p, double cx, double cy, double size) {
    // The build is made afresh here, so a scale set on the caller's own build has no effect on the
    // portrait; only the pose is passed in, by value, and the change to its shadow stays local.
    Build b = puppy_build();
    // 210 is the skull width at scale 1, so a size of 122 gives a scale of about 0.58.
    b.scale = size / 210.0;
    p.shadow = 0;
    // Finds where this pose puts the head when the dog stands at the origin. Subtracting that from
    // the target moves the whole dog so that the head lands on (cx, cy), even for poses that shift
    // the head.
    Pt head = rig_to_canvas(b, 0, 0, p.head_x, p.head_y);
    cairo_save(cr);
    // The extra 8 rig units push the drawing slightly right, in proportion to its size: about 4.6
    // px for a head 122 wide.
    draw_beagle(cr, p, b, cx - head.x + 8 * b.scale, cy - head.y);
    cairo_restore(cr);
}

void treat(cairo_t* cr) {
    shadow(cr, 128, 196, 92);
    draw_bone(cr, 128, 128, 190, -0.5, hex(0xe7b774), L);
    cairo_save(cr);
    cairo_translate(cr, 128, 128);
    // Same angle and centre as the bone above, so the dots run along its length. Change both
    // together.
    cairo_rotate(cr, -0.5);
    for (int i = -2; i <= 2; ++i) {
        // In C++ -1 % 2 is -1, so the dots at i = -1 and 1 go to opposite sides of the axis (-6
        // and +6), while the even ones stay on it.
        ellipse(cr, i * 18, (i % 2) * 6, 3.5, 3.5);
        set(cr, hex(0xb57a3c));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    gloss(cr, 84, 130, 14, 6, -0.5, 0.5);
}

void leash(cairo_t* cr) {
    shadow(cr, 128, 214, 90);
    // coiled strap
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The whole coil is stroked in ink and then again in brown, not turn by turn. Neighbouring
    // turns lie at most about 9.6 px apart (22 / 2.3), less than the 14 px brown stroke, so the
    // brown closes over the ink between them and they read as one band with a 5 px rim.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        // 121 points, so that t reaches exactly 1 and the spiral ends at its full 2.3 turns with
        // the radius down from 70 to 48.
        for (int i = 0; i <= 120; ++i) {
            double t = i / 120.0;
            double a = t * 2 * PI * 2.3;
            double r = 70 - 22 * t;
            // The 0.62 flattens the circle, as if the coil lay on the floor and were seen at a
            // slant.
            double x = 122 + r * std::cos(a), y = 140 + r * 0.62 * std::sin(a);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, pass == 0 ? 24 : 14);
        set(cr, pass == 0 ? pal::ink : hex(0xa0582c));
        cairo_stroke(cr);
    }
    // handle loop and the clip
    ellipse(cr, 196, 70, 30, 22, 0.4);
    cairo_set_line_width(cr, 24);
    set(cr, pal::ink);
    // Keeps the path so that the narrower brown stroke follows exactly the same loop; a plain
    // stroke would clear it and the next one would draw nothing.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 14);
    set(cr, hex(0xa0582c));
    cairo_stroke(cr);
    round_rect(cr, 50, 176, 36, 26, 8);
    outlined(cr, hex(0xc9ced6));
    ellipse(cr, 44, 190, 14, 14);
    // 16 px of ink under 6 px of grey leaves a rim of L on both sides of the ring.
    cairo_set_line_width(cr, 6 + 2 * L);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 6);
    set(cr, hex(0xc9ced6));
    cairo_stroke(cr);
    gloss(cr, 60, 182, 8, 4, 0, 0.7);
}

void rope(cairo_t* cr) {
    shadow(cr, 128, 210, 96);
    draw_rope(cr, {{44, 176}, {92, 128}, {150, 146}, {208, 86}}, 34);
}

void mat(cairo_t* cr) {
    shadow(cr, 128, 204, 104);
    // The far edge is 184 wide and the near edge 224, which makes the mat recede from the viewer.
    cairo_move_to(cr, 36, 110);
    cairo_line_to(cr, 220, 110);
    cairo_line_to(cr, 240, 196);
    cairo_line_to(cr, 16, 196);
    cairo_close_path(cr);
    outlined(cr, pal::teal);
    cairo_move_to(cr, 48, 122);
    cairo_line_to(cr, 208, 122);
    cairo_line_to(cr, 224, 184);
    cairo_line_to(cr, 32, 184);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 3);
    set(cr, pal::cream, 0.8);
    double dash[2] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays in the context until it is changed, so without this reset the outline
    // of the rolled end below would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    // paw print
    ellipse(cr, 128, 162, 20, 15);
    set(cr, pal::cream);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        // The angles run from 1.15 to 1.84 PI. With y pointing down their sines are negative, so
        // the four toes fan out above the pad, from about (101, 152) to (154, 151).
        double a = PI * (1.15 + i * 0.23);
        ellipse(cr, 128 + std::cos(a) * 30, 160 + std::sin(a) * 18, 7, 6);
        cairo_fill(cr);
    }
    // rolled end
    ellipse(cr, 128, 100, 96, 20);
    outlined(cr, hex(0x56b8b0));
    ellipse(cr, 128, 100, 60, 8);
    set(cr, pal::teal_dark, 0.6);
    cairo_fill(cr);
}

void diploma(cairo_t* cr) {
    // ribbons
    for (int s : {-1, 1}) {
        // s mirrors the ribbon about x = 128. The last point uses -s and so crosses the middle;
        // the overlapping upper ends are then hidden by the rosette, which is drawn later.
        cairo_move_to(cr, 128 + s * 14, 150);
        cairo_line_to(cr, 128 + s * 60, 236);
        cairo_line_to(cr, 128 + s * 34, 226);
        cairo_line_to(cr, 128 + s * 24, 246);
        cairo_line_to(cr, 128 - s * 10, 160);
        cairo_close_path(cr);
        outlined(cr, s < 0 ? pal::teal : hex(0x5cbcb4));
    }
    // rosette
    Pts petals;
    for (int i = 0; i < 24; ++i) {
        // Even points lie at radius 88 and odd ones at 74, so 24 points make 12 rounded petals. An
        // odd number of points would put two outer ones side by side at the seam.
        double a = i * 2 * PI / 24, r = i % 2 ? 74 : 88;
        petals.push_back({128 + r * std::cos(a), 104 + r * std::sin(a)});
    }
    smooth_closed(cr, petals, 0.7);
    outlined(cr, pal::honey);
    ellipse(cr, 128, 104, 56, 56);
    outlined(cr, pal::gold);
    draw_star(cr, 128, 104, 34, hex(0xfff1b8), 3);
    gloss(cr, 104, 78, 14, 8);
}

void mood_happy(cairo_t* cr) {
    draw_heart(cr, 128, 132, 200, pal::coral, L);
    draw_sparkle(cr, 206, 56, 22, pal::gold);
    draw_sparkle(cr, 44, 64, 14, pal::gold);
    // a smile on the heart
    cairo_set_line_width(cr, 6);
    set(cr, pal::ink);
    ellipse(cr, 100, 120, 7, 9);
    cairo_fill(cr);
    ellipse(cr, 156, 120, 7, 9);
    cairo_fill(cr);
    // With y pointing down, 0.2 to 0.8 PI is the lower part of the circle, hence a smile. The fill
    // before it has emptied the path; otherwise cairo_arc would first draw a line from the last
    // point to the start of the arc.
    cairo_arc(cr, 128, 140, 26, 0.2 * PI, 0.8 * PI);
    cairo_stroke(cr);
}

void mood_hungry(cairo_t* cr) {
    shadow(cr, 128, 214, 100);
    // A fill level of 0.0 is what makes this bowl empty; the bowl items pass 1.0 to the same
    // function.
    draw_bowl(cr, 128, 212, 200, BowlFill::food, 0.0);
    // a bone floating above the empty bowl
    draw_bone(cr, 128, 70, 120, -0.25, pal::cream, 4);
    // Thought bubbles that grow as they rise to the right: radius 5 at (190, 120), 7 at (206, 98)
    // and 9 at (222, 76).
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, 190 + i * 16, 120 - i * 22, 5 + i * 2, 5 + i * 2);
        set(cr, pal::ink, 0.55);
        cairo_fill(cr);
    }
}

void mood_tired(cairo_t* cr) {
    // a crescent: the outer arc of one disc and, back, the inner arc of a shifted disc
    const double ax = 116, ay = 136, ar = 86, bx = 160, by = 104, br = 72;
    // The two discs have to cross, which means d lies between ar - br = 14 and ar + br = 158; here
    // it is about 54.4. Outside that range the square root below gets a negative number and the
    // points become NaN.
    double dx = bx - ax, dy = by - ay, d = std::hypot(dx, dy);
    // a is the distance from the first centre to the line through both crossing points (about
    // 47.5), and hh is half the length of that line between them (about 71.7).
    double a = (ar * ar - br * br + d * d) / (2 * d), hh = std::sqrt(ar * ar - a * a);
    double mx = ax + a * dx / d, my = ay + a * dy / d;
    // The crossing points lie hh to either side of (mx, my), at right angles to the line between
    // the centres: about (112, 50) and (197, 166).
    Pt p1{mx + hh * dy / d, my - hh * dx / d}, p2{mx - hh * dy / d, my + hh * dx / d};
    double a1 = std::atan2(p1.y - ay, p1.x - ax), a2 = std::atan2(p2.y - ay, p2.x - ax);
    double b1 = std::atan2(p1.y - by, p1.x - bx), b2 = std::atan2(p2.y - by, p2.x - bx);
    cairo_new_path(cr);
    // The end angle must exceed the start for the arc to run the long way round, past the bottom,
    // left and top. Here a1 is about -1.61 and a2 about 0.36, so a full turn is added and the arc
    // spans 0.36 to 4.67.
    cairo_arc(cr, ax, ay, ar, a2, a1 + (a1 < a2 ? 2 * PI : 0));
    // Goes back from p1 to p2 with falling angles, through the left side of the second disc, which
    // lies inside the first. A plain cairo_arc would follow the far side and give a different
    // shape.
    cairo_arc_negative(cr, bx, by, br, b1, b2);
    cairo_close_path(cr);
    outlined(cr, pal::gold);
    ellipse(cr, 62, 150, 9, 20, 0.3);
    set(cr, pal::white, 0.45);
    cairo_fill(cr);
    // Zzz
    for (int i = 0; i < 2; ++i) {
        // The second letter is larger and higher: size 30 at (176, 150), then 40 at (210, 98).
        // Both stroke widths are fractions of s, so the ink rim grows with the letter.
        double x = 176 + i * 34, y = 150 - i * 52, s = 30 + i * 10;
        cairo_move_to(cr, x - s / 2, y - s / 2);
        cairo_line_to(cr, x + s / 2, y - s / 2);
        cairo_line_to(cr, x - s / 2, y + s / 2);
        cairo_line_to(cr, x + s / 2, y + s / 2);
        cairo_set_line_width(cr, s * 0.34);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.17);
        set(cr, hex(0xb8cdf0));
        cairo_stroke(cr);
    }
}

// The portrait badges go in a fixed order: this disc, the clip, the dog, the restore, then the
// ring. All three helpers repeat the same circle, so a change of radius has to be made in each.
void badge(cairo_t* cr, Rgb c) {
    ellipse(cr, 128, 128, 112, 112);
    outlined(cr, c);
}
// The clip lasts until the caller's cairo_restore, so call this only between a save and a restore.
void badge_clip(cairo_t* cr) {
    ellipse(cr, 128, 128, 112, 112);
    cairo_clip(cr);
}
// Strokes the rim again because the portrait may have covered its inner half. It must come after
// the restore, or the clip would cut off the outer half of the 10 px stroke.
void badge_ring(cairo_t* cr) {
    ellipse(cr, 128, 128, 112, 112);
    cairo_set_line_width(cr, L * 2);
    set(cr, pal::ink);
    cairo_stroke(cr);
}

void mood_lonely(cairo_t* cr) {
    Build b = puppy_build();
    Pose p = sit_pose(b);
    p.brow_sad = 1.3;
    p.smile = -0.8;
    p.gaze_y = 0.5;
    p.ear_near = 0.15;
    p.blush = 0;
    p.tears = 0.6;
    badge(cr, hex(0xcfe0f2));
    cairo_save(cr);
    badge_clip(cr);
    // The head sits left of and below the middle of the badge; what falls outside the disc is
    // clipped.
    dog_head(cr, p, 108, 150, 122);
    cairo_restore(cr);
    badge_ring(cr);
}

void mood_want_out(cairo_t* cr) {
    // a door opening onto the sunny garden
    round_rect(cr, 40, 30, 150, 206, 14);
    outlined(cr, hex(0xfff8ec));
    cairo_save(cr);
    // Everything up to the restore stays inside the doorway, so the sky can simply be painted and
    // the hill can be an oversized ellipse of which only the upper part shows.
    round_rect(cr, 56, 46, 118, 176, 8);
    cairo_clip(cr);
    set(cr, pal::sky);
    cairo_paint(cr);
    ellipse(cr, 150, 80, 18, 18);
    set(cr, hex(0xfff1a0));
    cairo_fill(cr);
    ellipse(cr, 110, 250, 120, 80);
    set(cr, pal::grass);
    cairo_fill(cr);
    smooth_closed(cr, ellipse_pts(96, 140, 30, 28, 10));
    outlined(cr, hex(0x79b35d), 3);
    cairo_restore(cr);
    // The path is built again because the clip consumed it, and the frame is stroked after the
    // restore so that its outer half is not clipped.
    round_rect(cr, 56, 46, 118, 176, 8);
    cairo_set_line_width(cr, 2 * L);
    set(cr, pal::ink);
    cairo_stroke(cr);
    // the open door leaf
    cairo_move_to(cr, 174, 46);
    cairo_line_to(cr, 230, 30);
    cairo_line_to(cr, 230, 246);
    cairo_line_to(cr, 174, 222);
    cairo_close_path(cr);
    outlined(cr, hex(0xe58a60));
    ellipse(cr, 214, 140, 7, 7);
    outlined(cr, pal::gold, 3);
}

void mood_thirsty(cairo_t* cr) {
    Pts drop = {{128, 24}, {176, 110}, {196, 160}, {178, 212}, {128, 234}, {78, 212}, {60, 160}, {80, 110}};
    smooth_closed(cr, drop, 0.9);
    outlined(cr, pal::water);
    gloss(cr, 96, 150, 14, 28, 0.3, 0.6);
    ellipse(cr, 160, 186, 16, 10);
    set(cr, hex(0x4f9fd0), 0.5);
    cairo_fill(cr);
}

void mood_want_pet(cairo_t* cr) {
    Build b = puppy_build();
    Pose p = sit_pose(b);
    // Shut eyes, with the arc opposite in sign to the one the intro gives the sleeping puppy (-1).
    p.eye_open = 0;
    p.eye_arc = 1;
    p.smile = 1;
    p.blush = 1.3;
    badge(cr, hex(0xfbe0d8));
    cairo_save(cr);
    badge_clip(cr);
    dog_head(cr, p, 108, 164, 116);
    // Still inside the clip, so the badge's edge cuts the hand off.
    draw_hand(cr, 130, 52, 100, PI * 0.5 + 0.4);
    cairo_restore(cr);
    badge_ring(cr);
    // Drawn last and outside the clip because it straddles the rim: its centre is about 110 px
    // from the middle of a badge of radius 112.
    draw_heart(cr, 214, 60, 54, pal::coral, 3);
}

void bathe(cairo_t* cr) {
    // bubbles
    for (auto c : {Pt{70, 60}, Pt{110, 34}, Pt{150, 58}, Pt{196, 40}, Pt{180, 88}}) {
        // The size comes from the x position, so it varies but is the same in each run: (x % 3) *
        // 4 is added to 18, giving 22 for x = 70, 26 for 110 and 18 for 150.
        ellipse(cr, c.x, c.y, 18 + int(c.x) % 3 * 4, 18 + int(c.x) % 3 * 4);
        cairo_set_line_width(cr, 4);
        set(cr, pal::ink);
        // The ink goes first and the fill covers its inner half, so about 2 px of the 4 px stroke
        // remain, a finer edge than the tub's.
        cairo_stroke_preserve(cr);
        set(cr, hex(0xdff1fb));
        cairo_fill(cr);
        gloss(cr, c.x - 6, c.y - 6, 5, 3, -0.6, 0.9);
    }
    // tub
    cairo_move_to(cr, 20, 120);
    cairo_line_to(cr, 236, 120);
    cairo_curve_to(cr, 236, 200, 200, 214, 128, 214);
    cairo_curve_to(cr, 56, 214, 20, 200, 20, 120);
    cairo_close_path(cr);
    outlined(cr, pal::white);
    round_rect(cr, 12, 108, 232, 24, 12);
    outlined(cr, hex(0xf0f6fb));
    // foam over the rim
    for (int i = 0; i < 6; ++i) {
        // Centres 34 px apart with a half-width of 22, so the blobs overlap into one strip of
        // foam; having no outline, they show no seams.
        ellipse(cr, 42 + i * 34, 108, 22, 16);
        set(cr, hex(0xdff1fb));
        cairo_fill(cr);
    }
    // feet
    for (double x : {60.0, 196.0}) {
        ellipse(cr, x, 222, 14, 10);
        outlined(cr, pal::gold, 3);
    }
    ellipse(cr, 80, 168, 22, 12);
    set(cr, pal::white_shade, 0.7);
    cairo_fill(cr);
}

void cage(cairo_t* cr) {
    shadow(cr, 128, 222, 110);
    round_rect(cr, 24, 56, 208, 162, 18);
    outlined(cr, hex(0x8fa7c4));
    round_rect(cr, 42, 74, 172, 126, 10);
    set(cr, hex(0x4d5f78));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        // Bars at 58, 86 and so on to 198, symmetrical about x = 128. A different count or step
        // needs a new starting value.
        double x = 58 + i * 28;
        round_rect(cr, x - 4, 74, 8, 126, 4);
        outlined(cr, hex(0xdfe6ef), 2.5);
    }
    round_rect(cr, 96, 36, 64, 26, 12);
    outlined(cr, hex(0x8fa7c4));
    gloss(cr, 60, 70, 18, 5, 0, 0.5);
}

void cleaning_kit(cairo_t* cr) {
    shadow(cr, 128, 226, 100);
    // bucket
    cairo_move_to(cr, 50, 110);
    cairo_line_to(cr, 206, 110);
    cairo_line_to(cr, 186, 222);
    cairo_line_to(cr, 70, 222);
    cairo_close_path(cr);
    outlined(cr, pal::teal);
    // The half-width of 78 matches half of the bucket's top edge (50 to 206), so the opening meets
    // the sides.
    ellipse(cr, 128, 110, 78, 18);
    outlined(cr, hex(0x66c2ba));
    // foam
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, 74 + i * 27, 100 - (i % 2) * 8, 20, 16);
        cairo_set_line_width(cr, 3);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        set(cr, hex(0xeef8fd));
        cairo_fill(cr);
    }
    // brush
    round_rect(cr, 150, 20, 22, 90, 10);
    outlined(cr, pal::honey);
    round_rect(cr, 136, 96, 50, 26, 8);
    outlined(cr, pal::coral);
    gloss(cr, 80, 150, 8, 20, 0.1, 0.4);
}

void medicine(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 128, 128);
    cairo_rotate(cr, -0.75);
    round_rect(cr, -96, -40, 192, 80, 40);
    outlined(cr, pal::white);
    // This second save limits the clip to the red half. Its restore lifts the clip but keeps the
    // rotation that the seam and the gloss still need.
    cairo_save(cr);
    round_rect(cr, -96, -40, 192, 80, 40);
    cairo_clip(cr);
    // A plain rectangle is enough: the capsule clip rounds its left end.
    cairo_rectangle(cr, -96, -40, 96, 80);
    set(cr, pal::red);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 0, -40);
    cairo_line_to(cr, 0, 40);
    cairo_set_line_width(cr, L * 1.2);
    set(cr, pal::ink);
    cairo_stroke(cr);
    gloss(cr, -50, -20, 26, 7, 0, 0.45);
    cairo_restore(cr);
    draw_sparkle(cr, 196, 60, 16, pal::gold);
}

void pad(cairo_t* cr) {
    shadow(cr, 128, 222, 110);
    cairo_save(cr);
    cairo_translate(cr, 128, 140);
    // The order matters: points are turned by 45 degrees first and squashed afterwards, which
    // gives a flat diamond. With the two calls swapped the result would be a tilted rectangle.
    cairo_scale(cr, 1, 0.62);
    cairo_rotate(cr, PI / 4);
    round_rect(cr, -80, -80, 160, 160, 18);
    outlined(cr, hex(0xe8f4fb), L * 1.4);
    round_rect(cr, -58, -58, 116, 116, 10);
    set(cr, hex(0xb7dcf2));
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    set(cr, hex(0x8cc4e6));
    // All ten grid lines are gathered in one path and stroked once, so the crossings are not
    // painted twice.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 22, -58);
        cairo_line_to(cr, i * 22, 58);
        cairo_move_to(cr, -58, i * 22);
        cairo_line_to(cr, 58, i * 22);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    draw_sparkle(cr, 200, 80, 18, pal::water);
}

void poop_bag(cairo_t* cr) {
    shadow(cr, 128, 226, 90);
    Pts bag = {{70, 84}, {186, 84}, {200, 150}, {190, 214}, {128, 224}, {66, 214}, {56, 150}};
    smooth_closed(cr, bag, 0.8);
    outlined(cr, hex(0x8fd17a));
    // handles
    for (int s : {-1, 1}) {
        // s mirrors the handle. Its ends at y = 88 lie just below the bag's top points, and it is
        // drawn after the bag, so it appears in front.
        cairo_move_to(cr, 128 + s * 56, 88);
        cairo_curve_to(cr, 128 + s * 62, 30, 128 + s * 18, 30, 128 + s * 20, 88);
        cairo_set_line_width(cr, 16);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 8);
        set(cr, hex(0x8fd17a));
        cairo_stroke(cr);
    }
    // paw print on the bag
    ellipse(cr, 128, 168, 20, 15);
    set(cr, hex(0x5b9e4a));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        double a = PI * (1.15 + i * 0.23);
        // The mat's toe arrangement with a taller spread (26 instead of 18), since the bag faces
        // the viewer while the mat lies flat.
        ellipse(cr, 128 + std::cos(a) * 30, 166 + std::sin(a) * 26, 7, 8);
        cairo_fill(cr);
    }
    gloss(cr, 84, 130, 8, 24, 0.1, 0.4);
}

void shower(cairo_t* cr) {
    // pipe and head
    cairo_move_to(cr, 40, 230);
    cairo_line_to(cr, 40, 60);
    cairo_curve_to(cr, 40, 30, 70, 24, 96, 40);
    cairo_set_line_width(cr, 22);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 12);
    set(cr, hex(0xc9ced6));
    cairo_stroke(cr);
    cairo_move_to(cr, 78, 36);
    cairo_line_to(cr, 200, 96);
    cairo_line_to(cr, 168, 130);
    cairo_close_path(cr);
    outlined(cr, hex(0xc9ced6));
    // drops
    for (int i = 0; i < 7; ++i) {
        // i % 3 picks the column and the integer division i / 3 the row, while the other terms
        // break up the grid: i = 0 falls at (150, 150), i = 3 at (138, 192) and i = 6 at (126,
        // 214).
        double x = 150 + (i % 3) * 22 - i * 4, y = 150 + (i / 3) * 32 + (i % 2) * 10;
        Pts d = {{x, y - 12}, {x + 7, y + 2}, {x, y + 9}, {x - 7, y + 2}};
        smooth_closed(cr, d, 0.8);
        outlined(cr, pal::water, 2.5);
    }
    gloss(cr, 56, 120, 4, 30, 0, 0.5);
}

void soap(cairo_t* cr) {
    for (auto c : {Pt{70, 56}, Pt{118, 40}, Pt{168, 60}, Pt{210, 40}}) {
        // Again sized by position: (x % 4) * 3 on top of 14 gives 20, 20, 14 and 20. The highlight
        // below is in proportion to r, so it fits each bubble.
        double r = 14 + int(c.x) % 4 * 3;
        ellipse(cr, c.x, c.y, r, r);
        cairo_set_line_width(cr, 4);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        set(cr, hex(0xdff1fb));
        cairo_fill(cr);
        gloss(cr, c.x - r * 0.35, c.y - r * 0.35, r * 0.3, r * 0.2, -0.6, 0.9);
    }
    cairo_save(cr);
    cairo_translate(cr, 128, 160);
    cairo_rotate(cr, -0.12);
    round_rect(cr, -98, -50, 196, 100, 30);
    outlined(cr, hex(0x9fd0ee));
    round_rect(cr, -72, -30, 110, 16, 8);
    set(cr, pal::white, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    draw_sparkle(cr, 196, 186, 14, pal::white);
}

void vet(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 128, 128);
    // The syringe is built upright around the origin and then turned by 45 degrees, so up in these
    // coordinates is up and to the right in the picture: the needle's tip at (0, -150) ends near
    // (234, 22).
    cairo_rotate(cr, PI / 4);
    // barrel
    round_rect(cr, -30, -100, 60, 140, 10);
    outlined(cr, hex(0xeef7f5));
    round_rect(cr, -22, -30, 44, 64, 6);
    set(cr, hex(0x7fd0c4));
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    set(cr, pal::ink, 0.8);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, -30, -80 + i * 22);
        cairo_line_to(cr, -14, -80 + i * 22);
    }
    cairo_stroke(cr);
    // plunger and grip
    round_rect(cr, -8, 40, 16, 40, 4);
    outlined(cr, hex(0xc9ced6));
    round_rect(cr, -46, 72, 92, 18, 8);
    outlined(cr, pal::gold);
    round_rect(cr, -40, 36, 80, 12, 6);
    outlined(cr, pal::gold);
    // needle
    round_rect(cr, -8, -122, 16, 24, 4);
    outlined(cr, hex(0xc9ced6));
    cairo_move_to(cr, 0, -122);
    cairo_line_to(cr, 0, -150);
    cairo_set_line_width(cr, 5);
    set(cr, pal::ink);
    cairo_stroke(cr);
    gloss(cr, 14, -60, 5, 26, 0, 0.6);
    cairo_restore(cr);
}

// A puddle lies flat on the floor: a wide, thin, lobed pool seen at a slant,
// see-through so the floor shows, with the sky's glints on its surface, a
// ripple and a few splashes round it. No heavy outline: a solid yellow slab
// with an ink rim reads as a slice of cheese.
void mess_pee(cairo_t* cr) {
    const Pts pool = {{22, 168}, {44, 146}, {84, 140}, {112, 128}, {150, 132}, {188, 124}, {226, 138}, {240, 160},
                      {222, 180}, {184, 186}, {150, 196}, {108, 192}, {70, 196}, {36, 188}};
    // a damp halo where the floor soaked a little
    cairo_save(cr);
    // Scales about the pool's middle (128, 162) instead of the canvas origin, so the halo grows
    // evenly around it: the left end moves from 22 to about 15.6.
    cairo_translate(cr, 128, 162);
    cairo_scale(cr, 1.06, 1.18);
    cairo_translate(cr, -128, -162);
    smooth_closed(cr, pool, 0.9);
    // The path is not part of what cairo saves and restores, so the enlarged outline survives this
    // and is filled below, while the pool itself is drawn at normal size.
    cairo_restore(cr);
    set(cr, hex(0xd8b33a), 0.16);
    cairo_fill(cr);
    // the pool: clear amber, deeper towards the middle
    smooth_closed(cr, pool, 0.9);
    // The radius of 118 reaches just past the pool's farthest points, so the colour runs through
    // nearly all its stops. The opacity falls from 0.78 in the middle to 0.55 at the edge.
    cairo_pattern_t* g = cairo_pattern_create_radial(122, 164, 8, 128, 162, 118);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.93, 0.76, 0.20, 0.78);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.97, 0.85, 0.36, 0.62);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.99, 0.92, 0.55, 0.55);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern from cairo_set_source, so this one can be
    // released here.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 3.5);
    set(cr, hex(0xc79a22), 0.85);
    cairo_stroke(cr);
    // a ripple ring on the surface
    ellipse(cr, 150, 166, 34, 9, -0.04);
    cairo_set_line_width(cr, 2.5);
    set(cr, hex(0xfff3c2), 0.75);
    cairo_stroke(cr);
    ellipse(cr, 150, 166, 16, 4, -0.04);
    cairo_set_line_width(cr, 2);
    set(cr, hex(0xfff3c2), 0.6);
    cairo_stroke(cr);
    // glints: the window's light on wet floor
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 62, 156);
    cairo_curve_to(cr, 80, 148, 104, 146, 122, 148);
    cairo_set_line_width(cr, 6);
    set(cr, pal::white, 0.85);
    cairo_stroke(cr);
    // A short dash that reuses the width, colour and round caps of the glint before it.
    cairo_move_to(cr, 132, 146);
    cairo_line_to(cr, 142, 145);
    cairo_stroke(cr);
    cairo_move_to(cr, 184, 176);
    cairo_curve_to(cr, 196, 174, 206, 170, 214, 164);
    cairo_set_line_width(cr, 3.5);
    set(cr, pal::white, 0.55);
    cairo_stroke(cr);
    // splashes round the edge
    struct Drop {
        double x, y, rx, ry;
    };
    for (const Drop& d : {Drop{244, 186, 9, 4}, Drop{16, 140, 6, 3}, Drop{202, 114, 7, 3}, Drop{58, 206, 5, 2.4}}) {
        ellipse(cr, d.x, d.y, d.rx, d.ry);
        set(cr, hex(0xf0cc4a), 0.7);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        set(cr, hex(0xc79a22), 0.8);
        cairo_stroke(cr);
        // The highlight is placed and sized relative to the drop, up and to the left, so it stays
        // inside for any drop size: on the 9 by 4 drop it is 3.15 by 1.4.
        ellipse(cr, d.x - d.rx * 0.3, d.y - d.ry * 0.35, d.rx * 0.35, d.ry * 0.35);
        set(cr, pal::white, 0.8);
        cairo_fill(cr);
    }
}

void mess_poop(cairo_t* cr) {
    shadow(cr, 128, 220, 92);
    for (int i = 0; i < 3; ++i) {
        // The half-widths are 88, 64 and 40 and the centres rise by 40. Going from the bottom up
        // lets each layer overlap the one beneath.
        double w = 88 - i * 24, y = 196 - i * 40;
        Pts blob = ellipse_pts(128 + (i == 2 ? 6 : 0), y, w, 30 - i * 3, 14);
        smooth_closed(cr, blob);
        outlined(cr, i % 2 ? hex(0x8b5a34) : hex(0x7a4b2a));
        gloss(cr, 100 - i * 2, y - 10, w * 0.3, 6, -0.1, 0.35);
    }
    // the curl on top
    cairo_move_to(cr, 134, 102);
    cairo_curve_to(cr, 140, 70, 170, 70, 160, 50);
    cairo_set_line_width(cr, 26);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 16);
    set(cr, hex(0x7a4b2a));
    cairo_stroke(cr);
}

void mess_pillow(cairo_t* cr) {
    shadow(cr, 128, 214, 110);
    Pts p = {{24, 110}, {60, 76}, {128, 88}, {200, 70}, {236, 110}, {226, 180}, {190, 206}, {128, 196}, {60, 210}, {26, 180}};
    smooth_closed(cr, p, 0.9);
    outlined(cr, hex(0xf5c9d1));
    // the tear with stuffing
    Pts tear = {{96, 120}, {130, 108}, {168, 126}, {150, 160}, {110, 158}};
    smooth_closed(cr, tear, 0.9);
    outlined(cr, pal::white, 3);
    // feathers flying
    for (auto c : {Pt{60, 40}, Pt{196, 34}, Pt{230, 70}, Pt{30, 70}}) {
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        // The angle comes from the x position, which tilts each feather differently without random
        // numbers: 1.2 radians at x = 60 and 0.6 at x = 30.
        cairo_rotate(cr, c.x * 0.02);
        ellipse(cr, 0, 0, 20, 8);
        outlined(cr, pal::white, 2.5);
        cairo_move_to(cr, -22, 0);
        cairo_line_to(cr, 20, 0);
        cairo_set_line_width(cr, 2);
        set(cr, pal::ink, 0.6);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void mess_shoe(cairo_t* cr) {
    shadow(cr, 128, 206, 110);
    Pts shoe = {{24, 190}, {30, 130}, {70, 100}, {106, 118}, {150, 134}, {206, 146}, {234, 170}, {228, 198}, {120, 202}};
    smooth_closed(cr, shoe, 0.8);
    outlined(cr, hex(0x7fa6cf));
    // sole
    cairo_move_to(cr, 26, 196);
    cairo_line_to(cr, 228, 196);
    cairo_set_line_width(cr, 12);
    set(cr, pal::ink);
    cairo_stroke(cr);
    // The white line is half as thick and 2 px shorter at both ends, so ink shows all round it.
    // That is why the path is drawn anew instead of being preserved.
    cairo_move_to(cr, 28, 196);
    cairo_line_to(cr, 226, 196);
    cairo_set_line_width(cr, 6);
    set(cr, pal::white);
    cairo_stroke(cr);
    // bite marks on the toe
    for (int i = 0; i < 4; ++i) {
        // The marks step down to the right along the slope of the toe, from (196, 150) to (223,
        // 168).
        ellipse(cr, 196 + i * 9, 150 + i * 6, 6, 8);
        set(cr, pal::cream);
        cairo_fill(cr);
    }
    // laces
    cairo_set_line_width(cr, 4);
    set(cr, pal::white);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 86 + i * 20, 118 + i * 5);
        cairo_line_to(cr, 102 + i * 20, 134 + i * 5);
    }
    cairo_stroke(cr);
    gloss(cr, 60, 140, 10, 18, 0.3, 0.4);
}

void mess_trash(cairo_t* cr) {
    shadow(cr, 128, 220, 112);
    // tipped-over bin
    cairo_save(cr);
    cairo_translate(cr, 92, 160);
    cairo_rotate(cr, -1.35);
    cairo_move_to(cr, -50, -60);
    cairo_line_to(cr, 50, -60);
    cairo_line_to(cr, 40, 60);
    cairo_line_to(cr, -40, 60);
    cairo_close_path(cr);
    outlined(cr, hex(0x9aa7b4));
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 24, -50);
        cairo_line_to(cr, i * 20, 50);
    }
    cairo_set_line_width(cr, 3);
    set(cr, pal::ink, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // spilled bits
    Rgb bits[] = {pal::coral, pal::gold, hex(0x8fd17a), pal::white};
    for (int i = 0; i < 6; ++i) {
        // The height cycles through 200, 178 and 156 and the colours repeat after four. The last
        // piece ends at x = 252, so a seventh would leave the picture.
        double x = 150 + i * 16, y = 200 - (i % 3) * 22;
        round_rect(cr, x, y - 10, 22, 16, 5);
        outlined(cr, bits[i % 4], 2.5);
    }
    // banana peel
    cairo_move_to(cr, 200, 150);
    cairo_curve_to(cr, 210, 120, 230, 120, 236, 100);
    cairo_set_line_width(cr, 18);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 10);
    set(cr, pal::gold);
    cairo_stroke(cr);
}

void hearts_burst(cairo_t* cr) {
    draw_heart(cr, 128, 140, 150, pal::coral, L);
    draw_heart(cr, 56, 76, 64, pal::pink, 3.5);
    draw_heart(cr, 204, 64, 72, hex(0xf06b7f), 3.5);
    draw_heart(cr, 210, 190, 46, pal::pink, 3);
    draw_sparkle(cr, 40, 170, 14, pal::gold);
    draw_sparkle(cr, 160, 30, 12, pal::gold);
}

// The path serves three purposes: where the picture is saved, its parameter text in the registry,
// and, cut down to the bare name, the key for draw_item_icon.
struct Icon {
    const char* path;
    void (*draw)(cairo_t*);
};
// Both functions below read this table, so a new row is enough to add an icon. The bare file names
// must be unique even across folders, because the lookup stops at the first match. The two bowls
// are handled apart, since they share one drawing with different contents.
constexpr Icon ICONS[] = {
    {"assets/sprites/items/dog_treat.png", treat},
    {"assets/sprites/items/leather_leash.png", leash},
    {"assets/sprites/items/rope_toy.png", rope},
    {"assets/sprites/items/training_mat.png", mat},
    {"assets/sprites/items/diploma_badge.png", diploma},
    {"assets/sprites/items/mood_happy.png", mood_happy},
    {"assets/sprites/items/mood_hungry.png", mood_hungry},
    {"assets/sprites/items/mood_tired.png", mood_tired},
    {"assets/sprites/items/mood_lonely.png", mood_lonely},
    {"assets/sprites/items/mood_want_out.png", mood_want_out},
    {"assets/sprites/items/mood_thirsty.png", mood_thirsty},
    {"assets/sprites/items/mood_want_pet.png", mood_want_pet},
    {"assets/sprites/items/icon_bathe.png", bathe},
    {"assets/sprites/items/icon_cage.png", cage},
    {"assets/sprites/items/icon_cleaning_kit.png", cleaning_kit},
    {"assets/sprites/items/icon_medicine.png", medicine},
    {"assets/sprites/items/icon_pad.png", pad},
    {"assets/sprites/items/icon_poop_bag.png", poop_bag},
    {"assets/sprites/items/icon_shower.png", shower},
    {"assets/sprites/items/icon_soap.png", soap},
    {"assets/sprites/items/icon_vet.png", vet},
    {"assets/sprites/items/mess_pee.png", mess_pee},
    {"assets/sprites/items/mess_poop.png", mess_poop},
    {"assets/sprites/items/mess_pillow.png", mess_pillow},
    {"assets/sprites/items/mess_shoe.png", mess_shoe},
    {"assets/sprites/items/mess_trash.png", mess_trash},
    {"assets/sprites/effects/hearts_burst.png", hearts_burst},
};

}  // namespace

// Draws in the same 256-unit square as the saved pictures, so a caller wanting another size must
// scale the context first. An unknown name draws nothing and returns false.
bool draw_item_icon(cairo_t* cr, const std::string& name) {
    if (name == "dog_bowl" || name == "dog_bowl_water") {
        shadow(cr, 128, 214, 104);
        draw_bowl(cr, 128, 212, 220, name == "dog_bowl" ? BowlFill::food : BowlFill::water, 1.0);
        return true;
    }
    for (const auto& icon : ICONS) {
        std::string p = icon.path;
        std::string stem = p.substr(p.find_last_of('/') + 1);
        // Removes the four characters of ".png", so "dog_treat.png" becomes "dog_treat". Each path
        // in the table must end in an extension of that length.
        stem = stem.substr(0, stem.size() - 4);
        if (stem == name) {
            // The drawing functions rely on the caller for round joins; register_items sets the
            // same, so an icon has the same corners either way.
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            icon.draw(cr);
            return true;
        }
    }
    return false;
}

void register_items(Registry& r) {
    r.module("items", {"items.cpp", "props.h", "props.cpp", "beagle.h", "beagle.cpp", "dog.h", "dog.cpp"});
    for (const auto& icon : ICONS) {
        // The function pointer is copied into the lambda, so the callback does not depend on the
        // loop variable when it runs.
        auto draw = icon.draw;
        // Passing the path as the parameter text gives each icon its own; the bowls below use
        // "bowl food" and "bowl water" to stay distinct too.
        r.picture(icon.path, "items", icon.path, ICON, ICON, [draw](cairo_t* cr, int, int) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            draw(cr);
        });
    }
    r.picture("assets/sprites/items/dog_bowl.png", "items", "bowl food", ICON, ICON, [](cairo_t* cr, int, int) {
        shadow(cr, 128, 214, 104);
        draw_bowl(cr, 128, 212, 220, BowlFill::food, 1.0);
    });
    r.picture("assets/sprites/items/dog_bowl_water.png", "items", "bowl water", ICON, ICON, [](cairo_t* cr, int, int) {
        shadow(cr, 128, 214, 104);
        draw_bowl(cr, 128, 212, 220, BowlFill::water, 1.0);
        draw_sparkle(cr, 200, 100, 14, pal::white);
    });
}

}  // namespace velmora::art
