// Pictures of the app shell: the wordmarks, button skins, panels, the title
// poster, the loading picture, corner icons and the final report pictures.
#include <cmath>
#include <string>

#include "dog.h"
#include "props.h"
#include "registry.h"
#include "rooms.h"

namespace velmora::art {

namespace {

// Splits a UTF-8 text into its characters.
std::vector<std::string> chars(const std::string& s) {
    // The text must be valid UTF-8, as only the first byte of each character is looked at. Empty
    // text gives an empty list.
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // Unsigned matters: where char is signed, bytes from 0x80 up would be negative and pass
        // the one-byte test below.
        unsigned char c = s[i];
        // The top bits of the first byte give the length: 110 means two bytes, 1110 three, and
        // what remains counts as four. The Cyrillic letter И starts with 0xD0, and 0xD0 >> 5 is 6,
        // so it takes two.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Sticker lettering: thick ink outline, a white rim and a warm gradient, each
// letter bobbing a little on a wave.
void sticker_text(cairo_t* cr, const std::string& s, double cx, double baseline, double size, Rgb top, Rgb bottom,
                  double wave_amp) {
    auto cs = chars(s);
    double total = text_width(cr, s, size, Font::heavy);
    double x = cx - total / 2;
    // Each pass goes over the whole word before the next one starts. Done letter by letter, the
    // thick outline of a letter would cover the face of the one before it.
    for (int pass = 0; pass < 3; ++pass) {
        double px = x;
        for (size_t i = 0; i < cs.size(); ++i) {
            double w = text_width(cr, cs[i], size, Font::heavy);
            // Bob and tilt depend only on the letter's index, so the three passes put their layers
            // in the same place.
            double dy = wave_amp * std::sin(i * 1.3);
            double rot = 0.05 * std::sin(i * 1.7 + 0.5);
            cairo_save(cr);
            // The origin moves to the middle of the letter, so it turns about its own centre and
            // is drawn at 0 with the centred anchor 0.5.
            cairo_translate(cr, px + w / 2, baseline + dy);
            cairo_rotate(cr, rot);
            if (pass == 0) {
                // drop shadow
                cairo_translate(cr, 0, size * 0.06);
                text_outlined(cr, cs[i], 0, 0, size, Font::heavy, pal::ink, pal::ink, size * 0.1, 0.5);
            } else if (pass == 1) {
                // Two outlines of different width make the double rim: ink at 8.5% of the size,
                // then white at 4% on top, so the ink shows only outside the white.
                text_outlined(cr, cs[i], 0, 0, size, Font::heavy, pal::white, pal::ink, size * 0.085, 0.5);
                text_outlined(cr, cs[i], 0, 0, size, Font::heavy, pal::white, pal::white, size * 0.04, 0.5);
            } else {
                text_outlined(cr, cs[i], 0, 0, size, Font::heavy, mix(top, bottom, 0.5), mix(top, bottom, 0.5), 0.01,
                              0.5);
                // a glossy band on the upper half
                cairo_rectangle(cr, -w, -size * 0.72, 2 * w, size * 0.2);
                // The clip limits the lighter colour to a band from 0.72 to 0.52 of the size above
                // the baseline. The restore at the end of the turn lifts it; otherwise the next
                // letters would be cut too.
                cairo_clip(cr);
                text_outlined(cr, cs[i], 0, 0, size, Font::heavy, top, top, 0.01, 0.5);
            }
            cairo_restore(cr);
            px += w;
        }
    }
}

void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgb c) {
    // The tails are drawn first and start at 0.42 of the width, inside the band's half width of
    // 0.5, so the band covers their inner ends. The sign s mirrors one tail into the other.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, cx + s * w * 0.42, cy - h * 0.3);
        cairo_line_to(cr, cx + s * (w * 0.5 + h * 0.8), cy - h * 0.2);
        cairo_line_to(cr, cx + s * (w * 0.5 + h * 0.45), cy + h * 0.3);
        cairo_line_to(cr, cx + s * (w * 0.5 + h * 0.8), cy + h * 0.8);
        cairo_line_to(cr, cx + s * w * 0.42, cy + h * 0.7);
        cairo_close_path(cr);
        outlined(cr, mix(c, pal::ink, 0.25), h * 0.06);
    }
    cairo_move_to(cr, cx - w / 2, cy - h / 2);
    // Both long edges bend upwards by the same amount: the middle lies at -0.59h above and 0.41h
    // below, so the band arches by 0.09h, about 10 units at h = 112, and keeps its height.
    cairo_curve_to(cr, cx - w / 4, cy - h * 0.62, cx + w / 4, cy - h * 0.62, cx + w / 2, cy - h / 2);
    cairo_line_to(cr, cx + w / 2, cy + h / 2);
    cairo_curve_to(cr, cx + w / 4, cy + h * 0.38, cx - w / 4, cy + h * 0.38, cx - w / 2, cy + h / 2);
    cairo_close_path(cr);
    outlined(cr, c, h * 0.06);
}

void paw(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    ellipse(cr, cx, cy + s * 0.2, s * 0.5, s * 0.4);
    outlined(cr, c, s * 0.06);
    for (int i = 0; i < 4; ++i) {
        // The four toes sit at 1.15 to about 1.85 half turns, the upper side with y growing
        // downwards, and evenly to both sides of straight up at 1.5.
        double a = PI * (1.15 + i * 0.233);
        ellipse(cr, cx + std::cos(a) * s * 0.62, cy + std::sin(a) * s * 0.58 + s * 0.08, s * 0.16, s * 0.19);
        outlined(cr, c, s * 0.05);
    }
}

void wordmark(cairo_t* cr, int w, int h, const std::string& tagline) {
    // The layout is 1800 units wide and scales by width alone, so the caller has to keep the 3:1
    // shape: 1350 x 450 gives a factor of 0.75 and a height of 600 units.
    double k = w / 1800.0;
    cairo_scale(cr, k, k);
    (void)h;
    sticker_text(cr, "Velmora", 900, 350, 372, hex(0xffd27a), hex(0xf08a3c), 16);
    paw(cr, 1640, 86, 76, pal::coral);
    // The ribbon comes after the word so that it lies over whatever it meets, and the tagline
    // comes last, centred on it.
    ribbon(cr, 900, 474, 1120, 112, pal::teal);
    text_outlined(cr, tagline, 900, 498, 68, Font::bold, pal::white, pal::teal_dark, 4, 0.5);
}

void button(cairo_t* cr, int w, int h, const std::string& label, Rgb top, Rgb bottom, bool play_icon) {
    // Rim, radius, padding and text all follow the height, so a wider button just gets longer. At
    // h = 220 the rim is 7.7, the radius 92.4 and the padding 13.2.
    double lw = h * 0.035, r = h * 0.42, pad = h * 0.06;
    // the lip below
    round_rect(cr, pad, pad + h * 0.07, w - 2 * pad, h - 2 * pad - h * 0.07, r);
    outlined(cr, mix(bottom, pal::ink, 0.35), lw);
    // The face ends 0.08h above the bottom of the darker shape behind it, about 18 pixels at h =
    // 220, and that strip is what looks like the button's thickness.
    round_rect(cr, pad, pad, w - 2 * pad, h - 2 * pad - h * 0.08, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, pad, 0, h - pad);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    // Stroked at double width before the fill: the fill covers the inner half, leaving a rim of lw
    // outside the shape. The path has to be kept for that fill.
    cairo_set_line_width(cr, lw * 2);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // gloss
    round_rect(cr, pad + r * 0.5, pad + h * 0.08, w - 2 * pad - r, h * 0.2, h * 0.1);
    set(cr, pal::white, 0.35);
    cairo_fill(cr);
    double size = h * 0.42;
    double tw = text_width(cr, label, size, Font::heavy);
    // Icon and label are centred as one group, and without an icon its share is 0. Nothing shrinks
    // a long label, so the picture must be wide enough for its text.
    double icon_w = play_icon ? size * 0.9 : 0;
    double x0 = w / 2.0 - (tw + icon_w) / 2;
    double base = h * 0.56 + size * 0.33;
    if (play_icon) {
        // The triangle sits inside the space reserved for it, raised above the baseline to meet
        // the middle of the letters.
        double cx = x0 + icon_w * 0.35, cy = base - size * 0.36;
        cairo_move_to(cr, cx - size * 0.25, cy - size * 0.32);
        cairo_line_to(cr, cx + size * 0.32, cy);
        cairo_line_to(cr, cx - size * 0.25, cy + size * 0.32);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        outlined(cr, pal::white, lw * 0.9);
    }
    text_outlined(cr, label, x0 + icon_w + tw / 2, base, size, Font::heavy, pal::white, mix(bottom, pal::ink, 0.55),
                  lw * 1.1, 0.5);
}

// Drawn at half scale: the picture is a nine-patch whose corners stay
// unscaled on screen, so its rim and inner ring must lie inside the panels'
// content margins (the ring ends about 11 units in).
void panel(cairo_t* cr, int w, int h, Rgb fill, Rgb border, bool dashed) {
    cairo_save(cr);
    cairo_scale(cr, 0.5, 0.5);
    // Doubling the size undoes the half scale: a 96-pixel picture is 192 units across, and every
    // length below is twice its pixel value, so a radius of 40 is 20 pixels.
    w *= 2;
    h *= 2;
    double lw = 5, r = 40, m = 10;
    // The shadow ends 8 units below the body; the outline takes 5 of them, so 3 remain visible. It
    // stays 8 units clear of the picture's bottom edge.
    round_rect(cr, m, m + 6, w - 2 * m, h - 2 * m - 4, r);
    set(cr, pal::ink, 0.18);
    cairo_fill(cr);
    // A lower corner begins 56 units, or 28 pixels, from the bottom of the picture. That is
    // exactly the patch size the theme uses, so a larger radius or margin here would let the curve
    // be stretched.
    round_rect(cr, m, m, w - 2 * m, h - 2 * m - 6, r);
    cairo_set_line_width(cr, lw * 2);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    set(cr, fill);
    cairo_fill(cr);
    // The ring lies 9 units inside the body on all four sides, and its radius is smaller by the
    // same 9, which keeps the two corners concentric.
    round_rect(cr, m + 9, m + 9, w - 2 * m - 18, h - 2 * m - 24, r - 9);
    cairo_set_line_width(cr, 4);
    set(cr, border);
    if (dashed) {
        double d[2] = {12, 9};
        cairo_set_dash(cr, d, 2, 0);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_restore(cr);
}

void poster(cairo_t* cr, int w, int h) {
    // The background is given the pixel size, so it is drawn before the design-unit scale is set.
    draw_outdoors(cr, w, h, 520, false);
    cairo_save(cr);
    cairo_scale(cr, w / 1280.0, h / 720.0);
    // the puppy on the lawn, a ball and butterflies
    Build b = puppy_build();
    Pose p = sit_pose(b);
    p.smile = 1;
    p.blush = 1;
    p.mouth_open = 0.55;
    p.tongue = 0.5;
    p.head_rot = 0.08;
    p.tail_angle = -0.1;
    b.scale = 1.05;
    draw_beagle(cr, p, b, 1010, 690);
    // The ball's shadow is centred at y 690, the ball's lowest point (658 + 32), so the ball rests
    // on the ground.
    ellipse(cr, 820, 690, 40, 8);
    set(cr, pal::ink, 0.15);
    cairo_fill(cr);
    ellipse(cr, 820, 658, 32, 32);
    outlined(cr, pal::red, 3);
    cairo_move_to(cr, 790, 652);
    cairo_curve_to(cr, 810, 668, 830, 640, 850, 660);
    cairo_set_line_width(cr, 7);
    set(cr, pal::white, 0.9);
    cairo_stroke(cr);
    // Each butterfly is a mirrored pair of tilted wings with the body painted over the join. The
    // side of the picture picks the colour: pink for the one at x 1190, gold for the two on the
    // left.
    for (auto c : {Pt{260, 560}, Pt{1190, 250}, Pt{180, 380}}) {
        for (int s : {-1, 1}) {
            ellipse(cr, c.x + s * 12, c.y, 13, 18, s * 0.5);
            outlined(cr, c.x > 600 ? pal::pink : pal::gold, 2);
        }
        ellipse(cr, c.x, c.y, 3, 10);
        set(cr, pal::ink);
        cairo_fill(cr);
    }
    draw_heart(cr, 1232, 400, 44, pal::coral, 2.5);
    draw_heart(cr, 1250, 452, 26, pal::pink, 2);
    cairo_restore(cr);
    // Drawn last so it lies over the whole scene, and after the restore because it works from the
    // pixel size.
    draw_vignette(cr, w, h, 0.22);
}

void loading_picture(cairo_t* cr, int w, int h) {
    draw_pet_room(cr, w, h, true);
    cairo_save(cr);
    cairo_scale(cr, w / 1280.0, h / 720.0);
    Build b = puppy_build();
    Pose p = lie_pose(b);
    p.eye_open = 0;
    p.eye_arc = -1;
    p.zzz = 1;
    p.zzz_phase = 0.3;
    b.scale = 0.72;
    draw_beagle(cr, p, b, 1080, 588);
    cairo_restore(cr);
    // A tint over room and puppy alike, from a pale warm tone at the top to a dark brown at the
    // bottom. It spans h in pixels, so the design-unit scale must be gone by now.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.85, 0.2);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.35, 0.2, 0.1, 0.25);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// Drawn in fixed units for a 256-pixel square, with no scaling to the picture size; registering it
// at another size would crop it or leave a gap.
void skip_icon(cairo_t* cr) {
    ellipse(cr, 128, 128, 110, 110);
    outlined(cr, pal::honey, 5);
    ellipse(cr, 128, 128, 90, 90);
    cairo_set_line_width(cr, 4);
    set(cr, pal::white, 0.5);
    cairo_stroke(cr);
    // Each triangle is 56 wide and the second starts 52 further on, so the two overlap by 4 units
    // and read as one double arrow.
    for (int i = 0; i < 2; ++i) {
        double x = 82 + i * 52;
        cairo_move_to(cr, x, 84);
        cairo_line_to(cr, x + 56, 128);
        cairo_line_to(cr, x, 172);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        outlined(cr, pal::white, 5);
    }
    ellipse(cr, 84, 74, 26, 12, -0.6);
    set(cr, pal::white, 0.45);
    cairo_fill(cr);
}

void book_icon(cairo_t* cr) {
    // The layout is 124 x 97 units, which at a factor of 3 fills the registered 372 x 291 picture.
    // The pages go first and the cover, shifted up and left, hides all but their right and lower
    // edges.
    cairo_scale(cr, 3, 3);
    // pages
    cairo_move_to(cr, 18, 20);
    cairo_line_to(cr, 112, 14);
    cairo_line_to(cr, 116, 84);
    cairo_line_to(cr, 22, 90);
    cairo_close_path(cr);
    outlined(cr, pal::cream, 2);
    // cover
    cairo_move_to(cr, 10, 12);
    cairo_line_to(cr, 104, 6);
    cairo_line_to(cr, 108, 78);
    cairo_line_to(cr, 14, 84);
    cairo_close_path(cr);
    outlined(cr, pal::teal, 2);
    cairo_move_to(cr, 22, 12);
    cairo_line_to(cr, 26, 82);
    cairo_set_line_width(cr, 3);
    set(cr, pal::teal_dark);
    cairo_stroke(cr);
    paw(cr, 66, 42, 30, pal::honey);
    // bookmark
    cairo_move_to(cr, 88, 78);
    cairo_line_to(cr, 98, 78);
    cairo_line_to(cr, 98, 95);
    // This point lies above the two tips beside it and cuts the notch into the ribbon's end.
    cairo_line_to(cr, 93, 90);
    cairo_line_to(cr, 88, 95);
    cairo_close_path(cr);
    outlined(cr, pal::coral, 1.5);
}

void help_icon(cairo_t* cr) {
    ellipse(cr, 128, 128, 108, 108);
    outlined(cr, pal::teal, 6);
    text_outlined(cr, "?", 128, 196, 190, Font::heavy, pal::white, pal::teal_dark, 6, 0.5);
    ellipse(cr, 88, 70, 26, 12, -0.6);
    set(cr, pal::white, 0.4);
    cairo_fill(cr);
}

void settings_icon(cairo_t* cr) {
    Pts gear;
    for (int i = 0; i < 32; ++i) {
        double a = i * 2 * PI / 32;
        // Points go in pairs, two at radius 108 and then two at 78, so 32 points make eight teeth
        // with flat tops and flat gaps.
        double r = (i / 2) % 2 ? 78 : 108;
        gear.push_back({128 + r * std::cos(a + PI / 32), 128 + r * std::sin(a + PI / 32)});
    }
    smooth_closed(cr, gear, 0.35);
    // Starts a separate outline, so no line is drawn from the gear to the hole.
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the gear's points. Under cairo's default winding rule
    // the two cancel inside the circle, which leaves the middle open; a normal arc would fill it.
    cairo_arc_negative(cr, 128, 128, 34, 2 * PI, 0);
    outlined(cr, pal::honey, 6);
    ellipse(cr, 128, 128, 58, 58);
    cairo_set_line_width(cr, 5);
    set(cr, pal::white, 0.4);
    cairo_stroke(cr);
}

// The window icon: the puppy's face on a honey badge.
void app_icon(cairo_t* cr, int w, int h) {
    // Everything is in 256 units, so the same drawing serves every icon size: at 16 pixels the
    // factor is 1/16.
    cairo_scale(cr, w / 256.0, h / 256.0);
    ellipse(cr, 128, 128, 118, 118);
    outlined(cr, pal::honey, 5);
    cairo_save(cr);
    // Clips to the inside of the badge, since the puppy's body would otherwise hang out below it.
    ellipse(cr, 128, 128, 112, 112);
    cairo_clip(cr);
    Build b = puppy_build();
    b.scale = 0.7;
    Pose p = sit_pose(b);
    p.smile = 1;
    p.blush = 1;
    p.shadow = 0;
    // Asks where the head lands when the puppy stands at the origin, then shifts the puppy by the
    // difference. The head ends up at (104, 140) whatever the pose or scale: a head at (60, -150)
    // would put the puppy at (44, 290).
    Pt head = rig_to_canvas(b, 0, 0, p.head_x, p.head_y);
    draw_beagle(cr, p, b, 104 - head.x, 140 - head.y);
    cairo_restore(cr);
    // The rim is stroked again after the clip is lifted. It spans radius 113 to 123, just outside
    // the clipped picture, so it frames the face without being cut.
    ellipse(cr, 128, 128, 118, 118);
    cairo_set_line_width(cr, 10);
    set(cr, pal::ink);
    cairo_stroke(cr);
}

// Both reports share the card and the puppy; bad picks the pose and what stands beside it. The
// layout is 640 x 400 units.
void final_report(cairo_t* cr, int w, int h, bool bad) {
    cairo_scale(cr, w / 640.0, h / 400.0);
    round_rect(cr, 8, 8, 624, 384, 36);
    outlined(cr, bad ? hex(0xdfe6ef) : hex(0xfbefd6), 4);
    Build b = puppy_build();
    Pose p = sit_pose(b);
    if (bad) {
        p.brow_sad = 1.3;
        p.smile = -0.9;
        p.ear_near = 0.2;
        p.tail_angle = 1.1;
        p.tail_curl = 0.45;
        p.tail_len = 0.7;
        p.tears = 0.7;
        p.blush = 0;
        p.gaze_y = 0.6;
        // a small rain cloud
        for (auto c : {Pt{420, 90}, Pt{470, 70}, Pt{520, 92}}) {
            ellipse(cr, c.x, c.y, 46, 34);
            outlined(cr, hex(0xb9c6d6), 3);
        }
        // This ellipse has no outline and is painted over the three puffs, hiding the lines
        // between them so that they merge into one cloud.
        ellipse(cr, 470, 100, 80, 26);
        set(cr, hex(0xb9c6d6));
        cairo_fill(cr);
        // Five drops stand 24 units apart and alternate between y 150 and 172, which makes two
        // staggered rows.
        for (int i = 0; i < 5; ++i) {
            double x = 420 + i * 24, y = 150 + (i % 2) * 22;
            Pts d = {{x, y - 10}, {x + 6, y + 2}, {x, y + 8}, {x - 6, y + 2}};
            smooth_closed(cr, d, 0.8);
            outlined(cr, pal::water, 2);
        }
        draw_bowl(cr, 470, 370, 120, BowlFill::empty, 0);
    } else {
        p.smile = 0.5;
        p.brow = -0.3;
        p.gaze_x = 0.6;
        p.head_rot = 0.1;
        // a half-filled heart: a goal not quite reached
        draw_heart(cr, 480, 170, 150, pal::cream, 4);
        cairo_save(cr);
        // The same heart is drawn twice with equal position and size; the clip lets the coral one
        // through only from y 175 down, so it looks filled from below. Changing one call means
        // changing the other.
        cairo_rectangle(cr, 380, 175, 200, 120);
        cairo_clip(cr);
        draw_heart(cr, 480, 170, 150, pal::coral, 4);
        cairo_restore(cr);
        draw_star(cr, 410, 290, 22, pal::gold, 2.5);
        draw_star(cr, 560, 300, 16, pal::cream_dark, 2.5);
    }
    b.scale = 0.82;
    // The puppy is drawn last, with its feet inside the card, so it covers anything it overlaps.
    draw_beagle(cr, p, b, 210, 372);
}

}  // namespace

void register_ui(Registry& r) {
    r.module("ui", {"ui_art.cpp", "rooms.h", "rooms.cpp", "props.h", "props.cpp", "beagle.h", "beagle.cpp", "dog.h",
                    "dog.cpp"},
             true);
    r.picture("assets/ui/wordmark_title.png", "ui", "wordmark ru", 1350, 450,
              [](cairo_t* cr, int w, int h) { wordmark(cr, w, h, "Вырасти своего щенка"); });
    r.picture("assets/ui/wordmark_title_en.png", "ui", "wordmark en", 1350, 450,
              [](cairo_t* cr, int w, int h) { wordmark(cr, w, h, "Raise Your Puppy"); });
    r.picture("assets/ui/btn_play.png", "ui", "button play ru", 720, 220, [](cairo_t* cr, int w, int h) {
        button(cr, w, h, "Играть", hex(0xffc061), hex(0xee8440), true);
    });
    // Larger than the Russian button but of nearly the same shape, 3.27 to 1, as the theme shows
    // button pictures whole.
    r.picture("assets/ui/btn_play_en.png", "ui", "button play en", 894, 273, [](cairo_t* cr, int w, int h) {
        button(cr, w, h, "Play", hex(0xffc061), hex(0xee8440), true);
    });
    r.picture("assets/ui/btn_quit.png", "ui", "button quit ru", 720, 220, [](cairo_t* cr, int w, int h) {
        button(cr, w, h, "Выйти", hex(0x6cc9c0), hex(0x2f948c), false);
    });
    r.picture("assets/ui/panel_hud.png", "ui", "panel hud", 96, 96,
              [](cairo_t* cr, int w, int h) { panel(cr, w, h, hex(0xfff6e5), pal::honey, false); });
    r.picture("assets/ui/panel_dialog.png", "ui", "panel dialog", 96, 96,
              [](cairo_t* cr, int w, int h) { panel(cr, w, h, hex(0xfff8ec), hex(0xf2c98a), true); });
    r.picture("assets/ui/panel_card.png", "ui", "panel card", 96, 96,
              [](cairo_t* cr, int w, int h) { panel(cr, w, h, hex(0xfffcf6), hex(0xa9dcd6), false); });
    r.picture("assets/ui/panel_main.png", "ui", "panel main", 96, 96,
              [](cairo_t* cr, int w, int h) { panel(cr, w, h, hex(0xfbeedb), hex(0xe7b774), false); });
    // The PNG is the source of both WebP files. The small one goes through a half-size PNG first,
    // which is written to a folder outside the assets.
    int poster_png = r.picture("assets/ui/title_poster.png", "ui", "poster", 1280, 720, poster);
    r.webp(poster_png, "assets/ui/title_poster.webp", 88);
    int small = r.downscale(poster_png, "asset-review/title_poster_sm.png", 0.5);
    r.webp(small, "assets/ui/title_poster_sm.webp", 88);
    r.picture("assets/ui/loading_screen.png", "ui", "loading", 1280, 720, loading_picture);
    r.picture("assets/ui/app_icon.png", "ui", "app icon", 256, 256, app_icon);
    // The same icon drawn at each size of the desktop's icon theme, for the
    // installed game's menu entry (outside the asset tree: the install step
    // puts them under share/icons/hicolor).
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The text serves as folder name and as part of the job's parameters, so each size has its
        // own description.
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        r.picture("icons/hicolor/" + dim + "/apps/games.drevant.velmora.png", "ui", "app icon " + dim, size, size,
                  app_icon);
    }
    // This icon and the three after it ignore the size passed to them, so the numbers here have to
    // match the units they are drawn in.
    r.picture("assets/ui/skip_icon.png", "ui", "skip", 256, 256, [](cairo_t* cr, int, int) { skip_icon(cr); });
    r.picture("assets/ui/book_icon.png", "ui", "book", 372, 291, [](cairo_t* cr, int, int) { book_icon(cr); });
    r.picture("assets/ui/icon_help.png", "ui", "help", 256, 256, [](cairo_t* cr, int, int) { help_icon(cr); });
    r.picture("assets/ui/icon_settings.png", "ui", "settings", 256, 256,
              [](cairo_t* cr, int, int) { settings_icon(cr); });
    r.picture("assets/ui/final_report_bad.png", "ui", "final bad", 640, 400,
              [](cairo_t* cr, int w, int h) { final_report(cr, w, h, true); });
    r.picture("assets/ui/final_report_mid.png", "ui", "final mid", 640, 400,
              [](cairo_t* cr, int w, int h) { final_report(cr, w, h, false); });
}

}  // namespace velmora::art
