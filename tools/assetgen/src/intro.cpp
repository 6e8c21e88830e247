// The intro: three short illustrated clips of the puppy coming home. Their
// lengths and beats come from the narration file of the sound generator
// (tools/assetgen/sound/intro_story.json); the same pictures serve both
// languages. Desktop frames run at 24 fps and are drawn 12 times a second
// (pairs of equal frames share one cached file); the web set runs at 10 fps.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "dog.h"
#include "props.h"
#include "registry.h"
#include "rooms.h"

namespace velmora::art {

namespace {

constexpr const char* STORY = "tools/assetgen/sound/intro_story.json";
constexpr int W = 1280, H = 720, WEB_W = 640, WEB_H = 360;
constexpr double DRAWN_FPS = 12.0;

struct ClipTimes {
    int index = 0;
    double duration = 0;
    double b1 = 0, b2 = 0;  // starts of the second and third beats
};

double seg(double t, double a, double b) { return ease((t - a) / std::max(1e-6, b - a)); }

// ---- clip 1: arriving by car; the puppy in its basket ---------------------------------------
void house_exterior(cairo_t* cr, double sway) {
    // the house on the left with a warm window, a fence and a gate
    cairo_move_to(cr, 60, 260);
    cairo_line_to(cr, 260, 110);
    cairo_line_to(cr, 460, 260);
    cairo_close_path(cr);
    outlined(cr, pal::coral, 3);
    cairo_rectangle(cr, 90, 250, 340, 200);
    outlined(cr, hex(0xfbeedb), 3);
    round_rect(cr, 130, 290, 90, 80, 8);
    outlined(cr, hex(0xffe6a6), 3);
    round_rect(cr, 290, 320, 80, 130, 8);
    outlined(cr, pal::teal, 3);
    ellipse(cr, 356, 390, 6, 6);
    outlined(cr, pal::gold, 2);
    // a tree whose crown sways
    round_rect(cr, 520, 250, 20, 200, 8);
    outlined(cr, pal::wood_dark, 3);
    cairo_save(cr);
    cairo_translate(cr, 530, 260);
    cairo_rotate(cr, 0.03 * sway);
    smooth_closed(cr, ellipse_pts(0, -30, 90, 80, 11));
    outlined(cr, hex(0x79b35d), 3);
    ellipse(cr, -30, -60, 26, 16, -0.4);
    set(cr, hex(0xa5d487), 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
    // fence with the gate
    for (int x = 470; x < 1280; x += 44) {
        if (x > 640 && x < 760) continue;
        round_rect(cr, x, 400, 30, 70, 6);
        outlined(cr, pal::white, 2.4);
    }
    round_rect(cr, 460, 420, 820, 12, 4);
    outlined(cr, pal::white, 2.2);
}

// Where the puppy sits in the car, from the car's centre.
constexpr double CAR_PUPPY_SCALE = 0.36, CAR_PUPPY_X = 72, CAR_PUPPY_GROUND = -4;

void car(cairo_t* cr, double x, double y, double wheel) {
    // a round little car, side view, facing left
    Pts body = {{x - 190, y - 40}, {x - 150, y - 70}, {x - 80, y - 150}, {x + 90, y - 150},
                {x + 160, y - 80}, {x + 200, y - 60}, {x + 200, y + 10}, {x - 200, y + 10}};
    smooth_closed(cr, body, 0.6);
    outlined(cr, pal::honey, 3.5);
    Pts win = {{x - 110, y - 75}, {x - 60, y - 135}, {x + 70, y - 135}, {x + 120, y - 75}};
    smooth_closed(cr, win, 0.4);
    outlined(cr, hex(0xbfe3f5), 2.5);
    cairo_move_to(cr, x + 5, y - 135);
    cairo_line_to(cr, x + 5, y - 75);
    cairo_set_line_width(cr, 6);
    set(cr, pal::ink);
    cairo_stroke(cr);
    // the puppy on the back seat, looking out of the rear window: the same
    // rig as everywhere, facing the way the car goes, cut off by the door
    cairo_save(cr);
    smooth_closed(cr, win, 0.4);
    cairo_clip(cr);
    {
        Build b = puppy_build();
        b.scale = CAR_PUPPY_SCALE;
        Pose p = sit_pose(b);
        p.smile = 1;
        p.blush = 1;
        p.shadow = 0;
        p.mouth_open = 0.35;
        p.tongue = 0.55;
        p.ear_near = 0.25 + 0.08 * std::sin(wheel * 0.7);
        p.ear_far = 0.2;
        p.gaze_x = -0.5;
        const double px = x + CAR_PUPPY_X;
        cairo_save(cr);
        cairo_translate(cr, px, 0);
        cairo_scale(cr, -1, 1);
        draw_beagle(cr, p, b, 0, y + CAR_PUPPY_GROUND);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    for (double wx : {x - 120, x + 120}) {
        ellipse(cr, wx, y + 10, 40, 40);
        outlined(cr, hex(0x4a4a52), 3);
        ellipse(cr, wx, y + 10, 16, 16);
        outlined(cr, hex(0xc9ced6), 2);
        cairo_move_to(cr, wx + 16 * std::cos(wheel), y + 10 + 16 * std::sin(wheel));
        cairo_line_to(cr, wx - 16 * std::cos(wheel), y + 10 - 16 * std::sin(wheel));
        cairo_set_line_width(cr, 3);
        set(cr, pal::ink);
        cairo_stroke(cr);
    }
    ellipse(cr, x - 196, y - 30, 10, 12);
    outlined(cr, hex(0xfff2a8), 2);
}

void clip1(cairo_t* cr, double t, const ClipTimes& c) {
    double fade = seg(t, c.b1 - 0.25, c.b1 + 0.25);
    if (t < c.b1 + 0.25) {
        draw_outdoors(cr, W, H, 0, false);
        house_exterior(cr, std::sin(t * 2.2));
        double arrive = seg(t, 0, c.b1 - 0.4);
        double x = 1500 - (1500 - 700) * arrive;
        car(cr, x, 600, -x / 40.0);
    }
    if (fade > 0) {
        cairo_push_group(cr);
        // inside the car: the back seat with the basket
        set(cr, hex(0xe9d6bd));
        cairo_paint(cr);
        // the side window: the garden outside, through the glass
        cairo_save(cr);
        round_rect(cr, 140, 60, 1000, 300, 60);
        cairo_clip(cr);
        draw_outdoors(cr, W, H, 120 + 40 * t, false);
        set(cr, pal::white, 0.15);
        cairo_paint(cr);
        cairo_restore(cr);
        round_rect(cr, 140, 60, 1000, 300, 60);
        cairo_set_line_width(cr, 14);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 8);
        set(cr, hex(0xcfb89a));
        cairo_stroke(cr);
        // the back seat
        round_rect(cr, 40, 330, 1200, 420, 70);
        outlined(cr, pal::teal, 4);
        for (int i = 1; i < 4; ++i) {
            cairo_move_to(cr, 40 + i * 300, 350);
            cairo_line_to(cr, 40 + i * 300, 720);
        }
        cairo_set_line_width(cr, 4);
        set(cr, pal::teal_dark);
        cairo_stroke(cr);
        double up = seg(t, c.b1 + 0.3, c.b2 - 0.8);
        double look = t > c.b2 ? std::sin((t - c.b2) * 2.4) : 0;
        Build b = puppy_build();
        b.scale = 1.05;
        Pose p = sit_pose(b);
        p.smile = 0.9;
        p.blush = 1;
        p.shadow = 0;
        p.head_rot = 0.16 * look;
        p.gaze_x = 0.8 * look;
        p.ear_near = -0.12 * look;
        p.ear_far = 0.1 * look;
        p.tail_angle = -0.2 + 0.6 * std::sin(t * 9.0);
        p.mouth_open = t > c.b2 + 1.5 ? 0.4 : 0;
        p.tongue = p.mouth_open > 0 ? 0.5 : 0;
        // the basket behind, the puppy rising from it, the basket front and the blanket
        ellipse(cr, 640, 520, 330, 60);
        outlined(cr, hex(0xb8803f), 4);
        draw_beagle(cr, p, b, 600, 820 - 260 * up);
        cairo_move_to(cr, 310, 520);
        cairo_curve_to(cr, 330, 700, 950, 700, 970, 520);
        cairo_curve_to(cr, 800, 580, 480, 580, 310, 520);
        cairo_close_path(cr);
        outlined(cr, hex(0xd9a35c), 4);
        for (int i = 0; i < 9; ++i) {
            double x = 360 + i * 64;
            cairo_move_to(cr, x, 560);
            cairo_line_to(cr, x + 20, 660);
        }
        cairo_set_line_width(cr, 3);
        set(cr, hex(0xa0702e));
        cairo_stroke(cr);
        Pts blanket = {{330, 530}, {480, 500}, {640, 540}, {800, 500}, {950, 530}, {900, 580}, {640, 600}, {380, 580}};
        smooth_closed(cr, blanket, 0.9);
        outlined(cr, pal::pink, 3);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, fade);
    }
}

// ---- clip 2: the door opens, first steps on the rug ----------------------------------------------
void clip2(cairo_t* cr, double t, const ClipTimes& c) {
    draw_pet_room(cr, W, H, true);
    // the open front door on the left, warm light falling in
    double open = seg(t, 0.2, c.b1 - 0.6);
    cairo_save(cr);
    cairo_move_to(cr, 40, 470);
    cairo_line_to(cr, 260, 470);
    cairo_line_to(cr, 640, 720);
    cairo_line_to(cr, 0, 720);
    cairo_close_path(cr);
    set(cr, hex(0xfff1c9), 0.35 * open);
    cairo_fill(cr);
    cairo_restore(cr);
    round_rect(cr, 30, 140, 240, 336, 10);
    outlined(cr, hex(0xfff1c9), 3);
    double leaf = 240 * (1 - open) + 40 * open;
    cairo_rectangle(cr, 30, 140, leaf, 336);
    outlined(cr, pal::teal, 3);
    // the basket set down by the door
    double set_down = seg(t, 0.6, c.b1);
    double by = 560 + (1 - set_down) * -60;
    ellipse(cr, 250, by + 40, 120, 30);
    outlined(cr, hex(0xb8803f), 3);
    Build b = puppy_build();
    b.scale = 0.8;
    double walk = seg(t, c.b1, c.b2 - 0.4);
    Pose p;
    double x;
    if (t < c.b1 + 0.3) {
        p = sit_pose(b);
        p.gaze_x = 0.5;
        x = 270;
    } else {
        double ph = std::fmod((t - c.b1) * 1.6, 1.0);
        p = stand_pose(b, ph, t < c.b2 - 0.4 ? 1.0 : 0.0);
        x = 290 + 330 * walk;
        p.head_rot = 0.05 * std::sin(t * 7);  // a little wobbly
    }
    if (t > c.b2) {
        // nose down: sniffing the rug and the rope toy
        double down = seg(t, c.b2, c.b2 + 0.8);
        p.head_y += 90 * down;
        p.head_x -= 30 * down;
        p.head_rot = -0.45 * down + 0.04 * std::sin(t * 14);
        p.neck_y += 30 * down;
        p.eye_open = 1 - 0.4 * down;
    }
    p.smile = 1;
    p.blush = 1;
    p.tail_angle = 0.3 + 0.5 * std::sin(t * 10);
    draw_rope(cr, {{800, 660}, {840, 640}, {890, 658}}, 18);
    // in the basket the puppy sits inside it, lower than the floor in front
    double ground = t < c.b1 + 0.3 ? by + 96 : 660;
    draw_beagle(cr, p, b, x, ground);
    {
        // the basket's front
        cairo_move_to(cr, 130, by + 40);
        cairo_curve_to(cr, 140, by + 120, 360, by + 120, 370, by + 40);
        cairo_curve_to(cr, 300, by + 60, 200, by + 60, 130, by + 40);
        cairo_close_path(cr);
        outlined(cr, hex(0xd9a35c), 3);
    }
}

// ---- clip 3: water, the bed, sleep ---------------------------------------------------------------------
void clip3(cairo_t* cr, double t, const ClipTimes& c) {
    draw_pet_room(cr, W, H, true);
    // the bowls stand in front of the puppy's nose (it faces right)
    draw_bowl(cr, 700, 660, 120, BowlFill::food, 0.8);
    draw_bowl(cr, 566, 668, 120, BowlFill::water, 0.9);
    Build b = puppy_build();
    b.scale = 0.72;
    Pose p;
    double x;
    if (t < c.b1) {
        p = sit_pose(b);
        double lap = 0.5 - 0.5 * std::cos(t * 8);
        double down = seg(t, 0.1, 0.8) * (1 - seg(t, c.b1 - 0.5, c.b1));
        p.head_x -= 60 * down;
        p.head_y += 110 * down + 5 * lap * down;
        p.head_rot = -0.55 * down;
        p.neck_y += 40 * down;
        p.neck_x -= 30 * down;
        p.mouth_open = (0.25 + 0.2 * lap) * down;
        p.tongue = (0.4 + 0.6 * lap) * down;
        p.eye_open = 1 - 0.6 * down;
        x = 470;
    } else if (t < c.b2) {
        double go = seg(t, c.b1, c.b2 - 1.2);
        double lie = seg(t, c.b2 - 1.2, c.b2);
        double ph = std::fmod((t - c.b1) * 1.6, 1.0);
        p = lerp(stand_pose(b, ph, 1.0 - lie), lie_pose(b), lie);
        x = 470 + (1040 - 470) * go;
    } else {
        p = lie_pose(b);
        double close = seg(t, c.b2, c.b2 + 1.5);
        p.eye_open = 1 - close;
        p.eye_arc = -1;
        p.breath = std::sin((t - c.b2) * 2.5);
        p.zzz = seg(t, c.b2 + 1.2, c.b2 + 2.0);
        p.zzz_phase = std::fmod((t - c.b2) * 0.35, 1.0);
        x = 1040;
    }
    p.smile = 1;
    p.blush = 1;
    draw_beagle(cr, p, b, x, 600);
    if (t > c.b2 + 0.5) {
        double ph = std::fmod((t - c.b2 - 0.5) / 3.0, 1.0);
        cairo_push_group(cr);
        draw_heart(cr, 1010, 470 - 140 * ph, 50, pal::coral, 2.5);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::sin(PI * ph));
    }
    // evening light grows warm and dim
    double dim = 0.08 + 0.24 * seg(t, c.b2, c.duration);
    cairo_rectangle(cr, 0, 0, W, H);
    set(cr, hex(0x3a2450), dim);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(1040, 520, 40, 1040, 520, 520);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.8, 0.45, 0.3 * dim);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.45, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void intro_frame(cairo_t* cr, int w, int h, const ClipTimes& c, double t) {
    cairo_save(cr);
    // a slow push-in keeps the pictures alive
    double z = 1.0 + 0.04 * (t / std::max(1.0, c.duration));
    cairo_scale(cr, w / double(W), h / double(H));
    cairo_translate(cr, W / 2.0, H / 2.0);
    cairo_scale(cr, z, z);
    cairo_translate(cr, -W / 2.0, -H / 2.0);
    if (c.index == 1) clip1(cr, t, c);
    else if (c.index == 2) clip2(cr, t, c);
    else clip3(cr, t, c);
    cairo_restore(cr);
    draw_vignette(cr, w, h, 0.25);
}

}  // namespace

void register_intro(Registry& r) {
    r.module("intro", {"intro.cpp", "rooms.h", "rooms.cpp", "props.h", "props.cpp", "beagle.h", "beagle.cpp", "dog.h",
                       "dog.cpp", "../sound/intro_story.json"});
    std::ifstream in(r.source_dir + "/" + STORY);
    std::stringstream ss;
    ss << in.rdbuf();
    auto story = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!story.is_object() || !story.contains("clips")) {
        std::fprintf(stderr, "assetgen: %s is missing or unreadable; no intro clips\n", STORY);
        return;
    }
    double fps = story.value("fps_desktop", 24.0), fps_web = story.value("fps_web", 10.0);
    for (const auto& clip : story["clips"]) {
        ClipTimes c;
        c.index = clip.value("index", 0);
        c.duration = clip.value("duration_sec", 0.0);
        const auto& beats = clip.contains("beats") ? clip["beats"] : nlohmann::json::array();
        c.b1 = beats.size() > 1 ? beats[1].value("from", c.duration / 3) : c.duration / 3;
        c.b2 = beats.size() > 2 ? beats[2].value("from", c.duration * 2 / 3) : c.duration * 2 / 3;
        if (c.index < 1 || c.index > 3 || c.duration <= 0 || !clip.contains("keys")) continue;
        char times[96];
        std::snprintf(times, sizeof times, "clip %d d=%.3f b1=%.3f b2=%.3f", c.index, c.duration, c.b1, c.b2);
        int n = int(std::lround(c.duration * fps)), n_web = int(std::lround(c.duration * fps_web));
        for (const auto& [lang, key_json] : clip["keys"].items()) {
            std::string key = key_json.get<std::string>();
            for (int i = 0; i < n; ++i) {
                // drawn 12 times a second: equal parameters give one shared file
                double t = std::floor(i / fps * DRAWN_FPS) / DRAWN_FPS;
                char params[160];
                std::snprintf(params, sizeof params, "%s t=%.4f", times, t);
                r.picture("assets/sprites/intro/" + key + "/" + frame_name(i + 1), "intro", params, W, H,
                          [c, t](cairo_t* cr, int w, int h) { intro_frame(cr, w, h, c, t); });
            }
            for (int i = 0; i < n_web; ++i) {
                double t = i / fps_web;
                char params[160];
                std::snprintf(params, sizeof params, "%s t=%.4f web", times, t);
                r.picture("assets/sprites/intro_web/" + key + "/" + frame_name(i + 1), "intro", params, WEB_W, WEB_H,
                          [c, t](cairo_t* cr, int w, int h) { intro_frame(cr, w, h, c, t); });
            }
        }
    }
}

}  // namespace velmora::art
