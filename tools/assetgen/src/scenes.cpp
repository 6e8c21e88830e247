// Full-screen frame loops and scene pictures: the walk (two segments of one
// looping stroll and the action background), the bath (idle, soap, rinse)
// and the two vet pictures.
#include <cmath>
#include <cstdio>

#include "dog.h"
#include "frame_png.h"
#include "props.h"
#include "registry.h"
#include "rooms.h"

namespace velmora::art {

namespace {

constexpr int SCENE_W = 1280, SCENE_H = 720;
// The web copies are half size, so a 1280 x 720 frame becomes 640 x 360.
constexpr double WEB_FACTOR = 0.5;
constexpr int WALK_SCENE1 = 96, WALK_SCENE2 = 72;  // 4 s and 3 s at 24 fps
// Both segment lengths must stay whole multiples of this: 96 is four strides and 72 is three. The
// trot phase is then 0 at the cut between the segments and again where the loop wraps, so the legs
// do not jump.
constexpr int WALK_STRIDE = 24;                     // frames per trot stride
// Counted from 1 like the frame file names, so the bark starts at k = 66 in walk_frame.
constexpr int WALK_BARK_FRAME = 67;                 // 2.8 s into the first segment
constexpr int BATH_FRAMES = 48;                     // each bath segment loops in 2 s

// The walking puppy keeps the size, the place and the facing of the puppy
// of the walk screen's action clips: they show the clip frames in a box of
// 582 around the middle of the screen, mirrored, the puppy there drawn at
// 0.99 (petting, shaking the rope), 0.93 (tugging) and 1.09 (drinking) of
// the rig's size, its paws from 665 to 741 down the screen, its middle at
// x 680. So it walks facing left, the scenery going by to the right.
constexpr double WALKER_SCALE = 1.0;
constexpr double WALKER_X = 680, WALKER_GROUND = 680;

// Frame k (0-based) of the whole walk loop.
void walk_frame(cairo_t* cr, int w, int h, int k) {
    // The scroll falls by 1280 over the whole loop, about 7.6 units a frame: 1280 at k = 0 and
    // about 7.6 at k = 167. The wrap to frame 0 is one more equal step as long as the view repeats
    // every 1280 units.
    const int total = WALK_SCENE1 + WALK_SCENE2;
    double scroll = 1280.0 * (total - k) / total;
    draw_outdoors(cr, w, h, scroll, true);
    // The background took the pixel size and was drawn first; from here on all coordinates are
    // 1280 x 720 design units.
    cairo_save(cr);
    cairo_scale(cr, w / 1280.0, h / 720.0);
    Build b = puppy_build();
    b.scale = WALKER_SCALE;
    double ph = double(k % WALK_STRIDE) / WALK_STRIDE;
    Pose p = stand_pose(b, ph, 1.0);
    p.smile = 1;
    p.blush = 1;
    p.mouth_open = 0.45;
    p.tongue = 0.6;
    // Tail and head swing twice per stride. A whole number of swings is needed, or they would jump
    // each time ph wraps from 23/24 to 0.
    p.tail_angle = 0.45 + 0.35 * std::sin(2 * PI * ph * 2);
    p.head_rot = 0.03 * std::sin(2 * PI * ph * 2);
    // The ears use the same double swing but lag it by 0.15 of a swing, and the far ear takes the
    // opposite sign.
    double ear = 0.12 * std::sin(2 * PI * (ph * 2 - 0.15));
    p.ear_near = ear;
    p.ear_far = -ear;
    // the happy bark, 2.8 s into the first segment
    int since = k + 1 - WALK_BARK_FRAME;
    // The bark covers k = 66 to 73. The half sine starts at 0, peaks at since = 4 with the mouth
    // at 0.45 + 0.55 = 1.0, and comes back down. Head changes are added to the trot's values, so
    // the stride's own nod goes on beneath the bark.
    if (since >= 0 && since < 8) {
        double a = std::sin(PI * since / 8.0);
        p.mouth_open = 0.45 + 0.55 * a;
        p.head_rot -= 0.18 * a;
        p.head_y -= 10 * a;
        p.ear_lift = 0.4 * a;
        p.tongue = 0.3;
    }
    // the rig draws the dog facing right: mirrored about its middle
    cairo_save(cr);
    // The move comes before the flip, so a rig point x lands at 680 - x. The puppy is therefore
    // drawn at x 0 here; passing WALKER_X as well would shift it twice.
    cairo_translate(cr, WALKER_X, 0);
    cairo_scale(cr, -1, 1);
    draw_beagle(cr, p, b, 0, WALKER_GROUND);
    cairo_restore(cr);
    // The lines last ten frames, two longer than the mouth movement, and fade in and out on their
    // own half sine. They are drawn outside the mirrored block, so leftward directions need
    // explicit minus signs.
    if (since >= 0 && since < 10) {
        double a = std::sin(PI * since / 10.0);
        // little bark lines ahead of the mouth
        const Pt m = mouth_point(p, b);
        const double mx = WALKER_X + m.x * b.scale - 40 * b.scale, my = WALKER_GROUND + m.y * b.scale - 30 * b.scale;
        // The strokes go into a group at full strength and are then painted once with alpha a, so
        // the fade acts on the finished marks.
        cairo_push_group(cr);
        for (int i = -1; i <= 1; ++i) {
            // The three angles are -0.75, -0.3 and 0.15 radians. With y growing downwards the
            // negative ones point up, which tilts the fan upwards; each line runs from 30 to 60
            // units away from its centre.
            double ang = i * 0.45 - 0.3;
            cairo_move_to(cr, mx - std::cos(ang) * 30, my + std::sin(ang) * 30);
            cairo_line_to(cr, mx - std::cos(ang) * 60, my + std::sin(ang) * 60);
        }
        cairo_set_line_width(cr, 7);
        set(cr, pal::ink);
        cairo_stroke(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, a);
    }
    cairo_restore(cr);
}

void action_background(cairo_t* cr, int w, int h) {
    // A fixed scroll gives a still view. Everything in this function works in pixels, without the
    // design-unit scale the frame functions set.
    draw_outdoors(cr, w, h, 640, true);
    // The glow is centred 62% down the picture and reaches 45% of its width, 576 pixels at 1280. A
    // gradient repeats its last stop beyond the outer circle, so alpha 0 there leaves the rest of
    // the view untouched.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h * 0.62, 10, w / 2.0, h * 0.62, w * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.85, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.85, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context keeps its own reference to the source, so this only gives up ours.
    cairo_pattern_destroy(g);
}

// ---- the bath --------------------------------------------------------------------
enum class BathSeg { idle, soap, rinse };

// Draws in 1280 x 720 design units and relies on the caller having set the scale.
void bathroom(cairo_t* cr) {
    set(cr, hex(0xd8eef5));
    cairo_paint(cr);
    // The last row starts at y = 448 and its tiles reach 509, below the wall's edge at 470. The
    // floor rectangle painted later cuts them off, so the wall has to be drawn first.
    for (int y = 0; y < 470; y += 64)
        for (int x = 0; x < 1280; x += 64) {
            // A tile of 58 set 3 units into a 64-unit cell leaves a joint of 6 units between
            // neighbours. The sum of the column and row numbers picks the colour, which gives a
            // checkerboard.
            round_rect(cr, x + 3, y + 3, 58, 58, 8);
            set(cr, ((x / 64 + y / 64) % 2) ? hex(0xe6f5fa) : hex(0xcfe8f1));
            cairo_fill(cr);
        }
    // window with a towel rail
    round_rect(cr, 90, 70, 220, 170, 14);
    outlined(cr, hex(0xfff8ec), 3);
    round_rect(cr, 104, 84, 192, 142, 8);
    set(cr, pal::sky);
    cairo_fill(cr);
    ellipse(cr, 250, 120, 20, 20);
    set(cr, hex(0xfff1a0));
    cairo_fill(cr);
    round_rect(cr, 940, 170, 220, 12, 6);
    outlined(cr, hex(0xc9ced6), 2.4);
    round_rect(cr, 970, 176, 90, 150, 14);
    outlined(cr, pal::coral, 2.6);
    round_rect(cr, 1070, 176, 70, 120, 14);
    outlined(cr, hex(0xf3d67a), 2.6);
    // floor
    cairo_rectangle(cr, 0, 470, 1280, 250);
    set(cr, hex(0xf1e3cf));
    cairo_fill(cr);
    for (int x = 0; x < 1280; x += 80) {
        cairo_move_to(cr, x, 470);
        cairo_line_to(cr, x - 60, 720);
    }
    cairo_set_line_width(cr, 2);
    set(cr, hex(0xd9c6aa));
    cairo_stroke(cr);
    // The skirting spans y 462 to 476 and so hides the seam between wall and floor at 470. It
    // starts at -10 and ends at 1290, which keeps its rounded ends out of the picture.
    round_rect(cr, -10, 462, 1300, 14, 6);
    outlined(cr, pal::white, 2.2);
    // bath mat
    round_rect(cr, 150, 620, 300, 70, 30);
    outlined(cr, hex(0x9cc79a), 2.6);
}

// The tub is split in two so the puppy can sit inside it: this half goes behind the puppy and
// tub_front over it. The inner ellipse must match the clip in tub_front, or the two water surfaces
// would not line up.
void tub_back(cairo_t* cr) {
    ellipse(cr, 640, 470, 360, 70);
    outlined(cr, pal::white, 3.2);
    ellipse(cr, 640, 476, 330, 54);
    set(cr, hex(0x8fd0ea));
    cairo_fill(cr);
}

// Here t runs from 0 up to but not including 1 over the loop. Every motion below makes a whole
// number of cycles in that time, so the last frame leads into the first.
void tub_front(cairo_t* cr, double t, BathSeg seg) {
    // water surface with ripples, then the front of the tub
    cairo_save(cr);
    // The clip keeps the water and ripples inside the tub's opening. It has to be lifted again
    // before the tub wall is drawn, since the wall reaches far below this ellipse.
    ellipse(cr, 640, 476, 330, 54);
    cairo_clip(cr);
    // the water in front of the puppy: it sits in it up to the chest
    cairo_rectangle(cr, 300, 462 + 3 * std::sin(2 * PI * t), 680, 100);
    set(cr, hex(0x8fd0ea), 0.92);
    cairo_fill(cr);
    cairo_move_to(cr, 300, 462 + 3 * std::sin(2 * PI * t));
    cairo_line_to(cr, 980, 462 + 3 * std::sin(2 * PI * t));
    cairo_set_line_width(cr, 3);
    set(cr, pal::white, 0.8);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // Three rings run a third of the loop apart. Each grows from 120 to 320 units wide in
        // radius while its alpha falls from 0.6 to 0, so its jump back to the small size happens
        // when it has faded away.
        double r = std::fmod(t + i / 3.0, 1.0);
        ellipse(cr, 640, 500, 120 + 200 * r, 14 + 22 * r);
        cairo_set_line_width(cr, 3);
        set(cr, pal::white, 0.6 * (1 - r));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The last curve is the near rim: it sags from 470 at the ends to about 522 in the middle,
    // leaving the water visible above it while the wall hides the puppy's lower body.
    cairo_move_to(cr, 280, 470);
    cairo_curve_to(cr, 290, 640, 420, 660, 640, 660);
    cairo_curve_to(cr, 860, 660, 990, 640, 1000, 470);
    cairo_curve_to(cr, 900, 540, 380, 540, 280, 470);
    cairo_close_path(cr);
    outlined(cr, pal::white, 3.2);
    ellipse(cr, 420, 580, 50, 22, 0.3);
    set(cr, pal::white_shade, 0.6);
    cairo_fill(cr);
    for (double x : {360.0, 920.0}) {
        ellipse(cr, x, 668, 26, 16);
        outlined(cr, pal::gold, 2.6);
    }
    // foam along the rim when soaping
    if (seg == BathSeg::soap)
        for (int i = 0; i < 9; ++i) {
            // Nine tufts from x 330 to 938 each bob once per loop. The offset of 0.13 makes the
            // movement travel along the rim instead of lifting the foam as one piece.
            double x = 330 + i * 76, bob = 4 * std::sin(2 * PI * (t + i * 0.13));
            ellipse(cr, x, 470 + bob, 40, 24);
            outlined(cr, hex(0xf4fbfe), 2);
        }
    // the rubber duck bobs
    double dx = 880, dy = 476 + 5 * std::sin(2 * PI * t);
    ellipse(cr, dx, dy, 34, 22);
    outlined(cr, pal::gold, 2.6);
    ellipse(cr, dx + 16, dy - 26, 18, 18);
    outlined(cr, pal::gold, 2.6);
    cairo_move_to(cr, dx + 32, dy - 28);
    cairo_line_to(cr, dx + 46, dy - 22);
    cairo_line_to(cr, dx + 32, dy - 18);
    cairo_close_path(cr);
    outlined(cr, hex(0xf08a3c), 1.6);
    ellipse(cr, dx + 20, dy - 30, 3, 3);
    set(cr, pal::ink);
    cairo_fill(cr);
}

// The bubble is built in a group and painted once with alpha a, so outline, film and highlight
// fade together. The outline is stroked first and its path kept, letting the film cover the inner
// half of the stroke.
void bubble(cairo_t* cr, double x, double y, double r, double a) {
    cairo_push_group(cr);
    ellipse(cr, x, y, r, r);
    cairo_set_line_width(cr, 2.6);
    set(cr, pal::ink, 0.8);
    cairo_stroke_preserve(cr);
    set(cr, hex(0xeaf7fd), 0.85);
    cairo_fill(cr);
    ellipse(cr, x - r * 0.35, y - r * 0.35, r * 0.28, r * 0.18, -0.6);
    set(cr, pal::white);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, a);
}

void bath_frame(cairo_t* cr, int w, int h, BathSeg seg, int k) {
    // Frame 47 gives 47/48, not 1, because t = 1 would repeat frame 0 and make the loop pause.
    double t = double(k) / BATH_FRAMES;  // 0..1 over the loop
    cairo_save(cr);
    cairo_scale(cr, w / 1280.0, h / 720.0);
    bathroom(cr);
    // The order gives the depth: room, back of the tub, puppy, soap or water, then tub_front over
    // them all.
    tub_back(cr);
    Build b = puppy_build();
    b.scale = 1.0;
    Pose p = sit_pose(b);
    p.shadow = 0;
    p.smile = 0.8;
    p.blush = 1;
    // One and two full swings per loop; both are 0 at t = 0, so the poses join at the wrap.
    double s1 = std::sin(2 * PI * t), s2 = std::sin(4 * PI * t);
    if (seg == BathSeg::idle) {
        p.head_rot = 0.08 * s1;
        p.gaze_x = 0.6 * s1;
        p.ear_near = -0.1 * s1;
        p.ear_far = 0.08 * s1;
        // A blink of four frames, a sixth of a second at 24 fps, which happens once per loop.
        if (k >= 30 && k <= 33) {
            p.eye_open = 0.1;
            p.eye_arc = -1;
        }
    } else if (seg == BathSeg::soap) {
        p.eye_open = 0;
        p.eye_arc = 1;
        p.smile = 1;
        p.mouth_open = 0.35;
        p.tongue = 0.5;
        p.head_rot = 0.06 * s2;
        p.ear_near = -0.08 * s2;
    } else {
        p.eye_open = 0.1;
        p.eye_arc = -1;
        p.brow = -0.3;
        p.ear_near = 0.18 + 0.06 * s2;
        p.ear_far = 0.1;
        p.head_rot = -0.06 + 0.03 * s2;
    }
    draw_beagle(cr, p, b, 640, 640);
    // Must use the same origin as the draw_beagle call above and come after the pose is set, since
    // the foam, sponge, shower and splashes are placed from this point.
    Pt head = rig_to_canvas(b, 640, 640, p.head_x, p.head_y);
    if (seg == BathSeg::soap) {
        // foam on the head and a sponge scrubbing
        for (int i = 0; i < 7; ++i) {
            // The angles run from -0.15 to -0.87 of a half turn. Negative is up on the canvas, so
            // the seven tufts form an arc over the top of the head.
            double a = -PI * (0.15 + i * 0.12);
            double x = head.x + std::cos(a) * 92, y = head.y + std::sin(a) * 80;
            ellipse(cr, x, y, 28, 22);
            outlined(cr, hex(0xf4fbfe), 2);
        }
        // Sine across and cosine up and down carry the sponge around a flat oval, 40 by 10 units
        // in radius, twice per loop.
        double sx = head.x + 40 * std::sin(2 * PI * t * 2), sy = head.y - 100 + 10 * std::cos(2 * PI * t * 2);
        round_rect(cr, sx - 50, sy - 28, 100, 56, 18);
        outlined(cr, pal::gold, 2.8);
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, sx - 30 + i * 15, sy - 6 + (i % 2) * 12, 4, 4);
            set(cr, hex(0xd9a53c));
            cairo_fill(cr);
        }
        for (int i = 0; i < 10; ++i) {
            // Each bubble rises twice per loop, a tenth of a rise apart from the next, from y 470
            // to 90. Its alpha is a half sine of ph, zero at both ends, so the return to the water
            // is not seen.
            double ph = std::fmod(t * 2 + i * 0.1, 1.0);
            double x = 420 + i * 50 + 18 * std::sin(2 * PI * (ph + i * 0.3));
            double y = 470 - ph * 380;
            bubble(cr, x, y, 10 + (i % 3) * 7, std::sin(PI * ph));
        }
    } else if (seg == BathSeg::rinse) {
        // a shower head above pours water over the puppy
        double hx = head.x + 40, hy = 70;
        // The pipe begins above the picture's top edge. It is stroked 20 wide in ink and then 12
        // wide in grey along the same kept path, which leaves a 4-unit outline on each side.
        cairo_move_to(cr, hx + 260, -10);
        cairo_curve_to(cr, hx + 250, 40, hx + 120, 30, hx + 60, 40);
        cairo_set_line_width(cr, 20);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 12);
        set(cr, hex(0xc9ced6));
        cairo_stroke(cr);
        cairo_move_to(cr, hx - 70, hy + 10);
        cairo_line_to(cr, hx + 70, hy + 10);
        cairo_line_to(cr, hx + 40, hy - 30);
        cairo_line_to(cr, hx - 40, hy - 30);
        cairo_close_path(cr);
        outlined(cr, hex(0xc9ced6), 3);
        cairo_save(cr);
        cairo_move_to(cr, hx - 64, hy + 12);
        cairo_line_to(cr, hx + 64, hy + 12);
        cairo_line_to(cr, hx + 150, 470);
        cairo_line_to(cr, hx - 150, 470);
        cairo_close_path(cr);
        set(cr, hex(0xbfe6f7), 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
        for (int i = 0; i < 26; ++i) {
            // Drops fall three times per loop. The lane runs from -0.5 to 0.5 and the spread
            // widens with ph, so an outer drop starts 60 units from the middle and ends 170 away,
            // following the widening shape of the spray.
            double ph = std::fmod(t * 3 + i * 0.137, 1.0);
            double lane = (i % 9) / 8.0 - 0.5;
            double x = hx + lane * (120 + 220 * ph), y = hy + 20 + ph * 420;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + lane * 10, y + 26);
            cairo_set_line_width(cr, 5);
            set(cr, hex(0x5aa9e6), 0.8);
            cairo_stroke(cr);
        }
        // splashes by the ears
        for (int i = 0; i < 6; ++i) {
            // The splashes start on an arc above the head and move outwards; the term with ph
            // squared bends them down like falling water. They fade to nothing before restarting.
            double ph = std::fmod(t * 2 + i / 6.0, 1.0);
            double a = PI * (1.1 + 0.8 * (i / 5.0));
            double x = head.x + std::cos(a) * (100 + 40 * ph), y = head.y - 20 + std::sin(a) * (60 + 30 * ph) + 80 * ph * ph;
            ellipse(cr, x, y, 6, 8);
            set(cr, hex(0x5aa9e6), 0.9 * (1 - ph));
            cairo_fill(cr);
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            // Four bubbles a quarter of the loop apart rise 200 units, slower than the soap
            // bubbles because each makes just one rise per loop.
            double ph = std::fmod(t + i * 0.25, 1.0);
            bubble(cr, 360 + i * 190, 460 - ph * 200, 9 + i % 2 * 5, std::sin(PI * ph) * 0.9);
        }
    }
    tub_front(cr, t, seg);
    cairo_restore(cr);
}

// ---- vet pictures ------------------------------------------------------------------------
void vet_weigh(cairo_t* cr, int w, int h) {
    // Laid out on a 512-unit square. The scale stays on the context after the return, so anything
    // drawn afterwards would be scaled too.
    cairo_scale(cr, w / 512.0, h / 512.0);
    ellipse(cr, 256, 256, 240, 240);
    set(cr, hex(0xe3f3f1));
    cairo_fill(cr);
    // the scale
    round_rect(cr, 86, 400, 340, 50, 16);
    outlined(cr, hex(0xdfe6ef), 3.5);
    round_rect(cr, 196, 418, 120, 24, 8);
    set(cr, hex(0x2b3a4a));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        // Four digits of 18 units at steps of 26 fill x 208 to 304, leaving 12 units free at each
        // end of the display.
        round_rect(cr, 208 + i * 26, 424, 18, 12, 3);
        set(cr, hex(0x7ff0c8));
        cairo_fill(cr);
    }
    Build b = puppy_build();
    b.scale = 0.8;
    Pose p = sit_pose(b);
    p.smile = 0.9;
    p.blush = 1;
    p.gaze_y = 0.7;
    p.gaze_x = -0.3;
    p.head_rot = -0.1;
    p.shadow = 0;
    // The puppy stands at y 402, just under the platform's top edge at 400, and is drawn after it
    // so that it sits on the scale.
    draw_beagle(cr, p, b, 256, 402);
    draw_sparkle(cr, 420, 120, 18, pal::gold);
    draw_heart(cr, 100, 120, 50, pal::coral, 2.5);
}

void vet_temperature(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 512.0, h / 512.0);
    ellipse(cr, 256, 256, 240, 240);
    set(cr, hex(0xfbeedb));
    cairo_fill(cr);
    Build b = puppy_build();
    b.scale = 0.8;
    Pose p = sit_pose(b);
    p.brow_sad = 0.5;
    p.gaze_x = 0.8;
    p.gaze_y = -0.3;
    p.smile = 0.2;
    p.ear_near = 0.1;
    draw_beagle(cr, p, b, 220, 470);
    // a big thermometer beside the puppy
    cairo_save(cr);
    // The thermometer is drawn upright around its own origin and tilted as a whole by 0.25
    // radians, about 14 degrees.
    cairo_translate(cr, 410, 270);
    cairo_rotate(cr, 0.25);
    round_rect(cr, -22, -170, 44, 260, 22);
    outlined(cr, pal::white, 3.5);
    ellipse(cr, 0, 110, 40, 40);
    outlined(cr, pal::red, 3.5);
    // The red column reaches down to y 110, the centre of the bulb, and is painted after it; this
    // covers the bulb's outline where the two meet and makes them one body of liquid.
    round_rect(cr, -9, -40, 18, 150, 9);
    set(cr, pal::red);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        cairo_move_to(cr, 10, -150 + i * 22);
        cairo_line_to(cr, 20, -150 + i * 22);
    }
    cairo_set_line_width(cr, 3);
    set(cr, pal::ink);
    cairo_stroke(cr);
    ellipse(cr, -12, 96, 10, 14, 0.3);
    set(cr, pal::white, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void register_scenes(Registry& r) {
    r.module("scenes", {"scenes.cpp", "rooms.h", "rooms.cpp", "props.h", "props.cpp", "beagle.h", "beagle.cpp",
                        "dog.h", "dog.cpp", "frame_png.h", "frame_png.cpp"});
    // The frames of the full-screen clips are written for fast decoding.
    auto frame = [&r](const std::string& out, const std::string& params, DrawFn draw) {
        // Returns the job's id, which the callers hand to downscale for the web copy. The job
        // keeps its own copy of draw, because the parameter ends with this call.
        return r.add(out, "scenes", params + " size=" + std::to_string(SCENE_W) + "x" + std::to_string(SCENE_H) + " rows=plain",
                     [draw](const JobContext&, const std::string& tmp) {
                         Canvas c = make_canvas(SCENE_W, SCENE_H);
                         draw(c.cr.get(), SCENE_W, SCENE_H);
                         return write_frame_png(c.surface.get(), tmp);
                     });
    };
    for (int k = 0; k < WALK_SCENE1 + WALK_SCENE2; ++k) {
        bool first = k < WALK_SCENE1;
        // One k runs through both folders to keep the stroll continuous, while file numbers
        // restart at 1: k = 95 is frame 96 of scene1 and k = 96 is frame 1 of scene2.
        std::string rel = std::string(first ? "scene1/" : "scene2/") + frame_name(first ? k + 1 : k - WALK_SCENE1 + 1);
        int id = frame("assets/sprites/walk/" + rel, "walk " + std::to_string(k),
                       [k](cairo_t* cr, int w, int h) { walk_frame(cr, w, h, k); });
        r.downscale(id, "assets/sprites/walk_web/" + rel, WEB_FACTOR);
    }
    int bg = r.picture("assets/sprites/walk/action_bg.png", "scenes", "action bg", SCENE_W, SCENE_H, action_background);
    r.downscale(bg, "assets/sprites/walk_web/action_bg.png", WEB_FACTOR);
    const std::pair<const char*, BathSeg> segs[] = {
        {"idle", BathSeg::idle}, {"soap", BathSeg::soap}, {"rinse", BathSeg::rinse}};
    for (const auto& [name, seg] : segs) {
        for (int k = 0; k < BATH_FRAMES; ++k) {
            std::string rel = std::string(name) + "/" + frame_name(k + 1);
            // A plain copy for the lambda to capture; structured bindings cannot be captured
            // before C++20.
            BathSeg sg = seg;
            int id = frame("assets/sprites/bath/" + rel, "bath " + rel,
                           [sg, k](cairo_t* cr, int w, int h) { bath_frame(cr, w, h, sg, k); });
            r.downscale(id, "assets/sprites/bath_web/" + rel, WEB_FACTOR);
        }
    }
    r.picture("assets/sprites/items/vet_weigh_scene.png", "scenes", "vet weigh", 512, 512, vet_weigh);
    r.picture("assets/sprites/items/vet_temperature_scene.png", "scenes", "vet temperature", 512, 512,
              vet_temperature);
}

}  // namespace velmora::art
