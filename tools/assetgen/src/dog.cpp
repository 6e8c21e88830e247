// Still poses and frame clips of the beagle: each a function from the frame
// number to a pose of the rig, so every picture is the same dog.
#include "dog.h"

#include <cmath>

#include "props.h"

namespace velmora::art {

namespace {

double wave(double t) { return std::sin(2 * PI * t); }
// Eased progress of frame i over [a, b] (1-based frame numbers).
double span(double i, double a, double b) { return ease((i - a) / std::max(1e-9, b - a)); }
// How far a clip of n frames is into its action: 0 on its first frame, 1
// from frame `in` on, and back to 0 over its last `out` frames, so a clip
// that leaves the sit pose comes back to it by its last frame. Big changes
// of posture take eight frames or more, so no step between two frames
// jumps.
double inside(double i, int n, double in, double out) { return std::min(span(i, 1, in), 1 - span(i, n - out, n)); }

Pose happy(Pose p) {
    p.smile = 1;
    p.blush = 1;
    return p;
}

Pose sit_face(const Build& b) { return sit_pose(b); }

// Where the mouth goes to eat: just under the rim of a bowl on the floor
// (the bowl is drawn in front of the dog, so the muzzle dips into it).
constexpr double BOWL_MOUTH_Y = -40;

// Moves the head (and a little of the neck) down so that the mouth ends at
// `to_y`, a share `d` of the way from where it is.
void lower_mouth_to(Pose& p, const Build& b, double from_y, double to_y, double d) {
    const double want = from_y + (to_y - from_y) * d;
    const double dy = want - mouth_point(p, b).y;
    p.head_y += dy;
    p.neck_y += 0.3 * dy;
}

// Head lowered toward a bowl in front of the sitting dog.
Pose sit_head_down(const Build& b, double depth) {
    Pose p = sit_pose(b);
    const double from_y = mouth_point(p, b).y;
    double d = depth;
    p.head_x -= 60 * d;
    p.head_rot = -0.55 * d;
    p.neck_x -= 30 * d;
    p.chest_x -= 10 * d;
    p.chest_y += 8 * d;
    p.eye_open = 1 - 0.5 * d;
    p.gaze_y = 1 * d;
    lower_mouth_to(p, b, from_y, BOWL_MOUTH_Y, d);
    return p;
}

Pose lying_asleep(const Build& b, double breath, double zphase) {
    Pose p = lie_pose(b);
    p.eye_open = 0;
    p.eye_arc = -1;
    p.smile = 0.7;
    p.breath = breath;
    p.zzz = 1;
    p.zzz_phase = zphase;
    p.head_y += 2 * breath;
    p.ear_near = 0.12;
    return p;
}

// Sadness k (0..1) over the pose's own face: at 0 the face is unchanged.
Pose sad(Pose p, double k) {
    p.brow_sad = 1.2 * k;
    p.smile = lerp(p.smile, -0.8, k);
    p.ear_near += 0.18 * k;
    p.ear_far += 0.1 * k;
    p.gaze_y = 0.6 * k;
    p.blush = p.blush * (1 - k);
    // the tail droops and tucks in
    p.tail_angle += 1.0 * k;
    p.tail_curl = lerp(p.tail_curl, 0.45, k);
    p.tail_len = lerp(p.tail_len, 0.7, k);
    return p;
}

// Ears follow the head a little late: their swing is the head's recent turn,
// a share of it, so an ear trails the head and never swings past it.
Frame with_ear_lag(const Build& b, Frame (*make)(const Build&, int, int), int i, int n) {
    Frame f = make(b, i, n);
    if (i > 1) {
        Frame prev = make(b, i - 1, n);
        double turn = f.pose.head_rot - prev.pose.head_rot;
        double drop = (f.pose.head_y - prev.pose.head_y) / 40.0;
        f.pose.ear_near += -0.35 * turn + 0.08 * drop;
        f.pose.ear_far += 0.3 * turn - 0.05 * drop;
    }
    return f;
}

// ---- still poses -----------------------------------------------------------------
Frame still_sit(const Build& b) { return {happy(sit_face(b)), {}}; }
Frame still_stand(const Build& b) { return {happy(stand_pose(b, 0, 0)), {}}; }
// The two walk pictures alternate, so they differ plainly: in each a
// different pair of legs is lifted mid-stride, the head nods and the tail
// swings the other way.
Pose walk_still(const Build& b, double phase, double nod, double tail) {
    Pose p = happy(stand_pose(b, phase, 1.45));
    p.head_rot += nod;
    p.head_y += 6 * nod / 0.06;
    p.tail_angle += tail;
    p.ear_near += -0.6 * nod;
    p.ear_far += 0.4 * nod;
    return p;
}
Frame still_walka(const Build& b) { return {walk_still(b, 0.12, 0.06, -0.25), {}}; }
Frame still_walkb(const Build& b) { return {walk_still(b, 0.62, -0.04, 0.3), {}}; }
Frame still_lie(const Build& b) {
    Pose p = lie_pose(b);
    p.head_y -= 18;
    p.head_rot = 0.05;
    return {p, {}};
}
Frame still_sleep(const Build& b) { return {lying_asleep(b, 0, 0.35), {}}; }
Pose eating_stand(const Build& b, double chew) {
    Pose p = stand_pose(b, 0, 0);
    p.head_x -= 40;
    p.head_rot = -0.6;
    p.neck_x -= 10;
    p.eye_open = 0.5;
    p.gaze_y = 1;
    p.mouth_open = 0.3 * chew;
    p.tail_angle = 0.3;
    lower_mouth_to(p, b, 0, BOWL_MOUTH_Y + 6 * chew, 1.0);
    // back a little, so the lowered head and the bowl stay in the frame
    const double back = b.adult ? 16 : 40;
    for (double* v : {&p.neck_x, &p.chest_x, &p.belly_x, &p.rump_x, &p.head_x, &p.fn_kx, &p.fn_px, &p.ff_kx,
                      &p.ff_px, &p.hn_kx, &p.hn_px, &p.hf_kx, &p.hf_px})
        *v += back;
    return p;
}
Frame still_eat(const Build& b) { return {eating_stand(b, 0), {}}; }
Frame still_eatbowl(const Build& b) {
    Frame f{eating_stand(b, 0.5), {}};
    f.props.bowl = 1;
    f.props.bowl_level = 0.8;
    return f;
}
Frame still_play(const Build& b) {
    Pose p = bow_pose(b);
    p.mouth_open = 0.8;
    p.tongue = 0.6;
    p.smile = 1;
    p.blush = 1;
    return {p, {}};
}
Frame still_playwag(const Build& b) {
    Frame f = still_play(b);
    f.pose.tail_angle = -0.5;
    f.pose.head_rot = 0.2;
    f.pose.ear_near = -0.2;
    return f;
}

// ---- clips ---------------------------------------------------------------------------
// Puppy walk: stand-up 1..19, trot cycle 19..44, sit-down 45..end.
Frame clip_walk_puppy(const Build& b, int i, int n) {
    const int up_end = 19, cyc_end = 44;
    const double cyc = cyc_end - up_end + 1;
    Pose trot0 = happy(stand_pose(b, 0, 1));
    trot0.mouth_open = 0.5;
    trot0.tongue = 0.6;
    if (i <= up_end) return {lerp(happy(sit_pose(b)), trot0, span(i, 1, up_end)), {}};
    if (i <= cyc_end) {
        double ph = (i - up_end) / cyc;
        Pose p = happy(stand_pose(b, ph, 1));
        p.mouth_open = 0.5;
        p.tongue = 0.6;
        p.tail_angle = 0.55 + 0.35 * wave(ph * 2);
        p.head_rot = 0.04 + 0.04 * wave(ph * 2);
        return {p, {}};
    }
    return {lerp(trot0, happy(sit_pose(b)), span(i, cyc_end, n)), {}};
}

// Adult walk: stand-up 1..16, trot cycle 16..22, sit-down 23..75 (settling at the end).
Frame clip_walk_adult(const Build& b, int i, int n) {
    const int up_end = 16, cyc_end = 22;
    const double cyc = cyc_end - up_end + 1;
    Pose trot0 = stand_pose(b, 0, 1);
    trot0.smile = 0.8;
    const Pose sit = happy(sit_pose(b));
    if (i <= up_end) return {lerp(sit, trot0, span(i, 1, up_end)), {}};
    if (i <= cyc_end) {
        double ph = (i - up_end) / cyc;
        Pose p = stand_pose(b, ph, 1);
        p.smile = 0.8;
        p.tail_angle = 0.55 + 0.3 * wave(ph);
        return {p, {}};
    }
    const int seated = 52;
    if (i <= seated) return {lerp(trot0, sit, span(i, cyc_end, seated)), {}};
    // settled: a slow wag and one blink
    Pose p = sit;
    double t = (i - seated) / double(n - seated);
    p.tail_angle += 0.25 * wave(t * 2) * (1 - t);
    if (i >= n - 12 && i <= n - 9) {
        p.eye_open = 0.1;
        p.eye_arc = -1;
    }
    return {p, {}};
}

Frame clip_playbow(const Build& b, int i, int n) {
    Pose bow = bow_pose(b);
    bow.mouth_open = 0.75;
    bow.tongue = 0.6;
    bow = happy(bow);
    Pose sit = happy(sit_pose(b));
    // the wag runs on through the whole clip and grows with the bow; the
    // adult's wags fit its repeated last ten frames
    auto at = [&](double k) {
        Pose p = lerp(sit, bow, k);
        const double ph = (i - 1) / (b.adult ? 10.0 : 8.0);
        p.tail_angle += 0.55 * k * wave(ph);
        p.head_rot += k * 0.06 * wave(ph);
        return p;
    };
    if (b.adult) {
        // Down into the bow and nearly up again by frame 15; then the last
        // ten frames, which the game repeats, bounce from that crouch down
        // into a lighter bow and back, ending by the sit the figure goes
        // back to.
        const double crouch = 0.08, deep = 0.72, bounce = 0.5;
        if (i < 15) return {at(deep * std::min(span(i, 1, 8), lerp(1.0, crouch / deep, span(i, 9, 15)))), {}};
        const double t = (i - 15) / 10.0;
        return {at(crouch + bounce * (0.5 - 0.5 * std::cos(2 * PI * t))), {}};
    }
    return {at(inside(i, n, 9, 9)), {}};
}

Frame clip_sniff(const Build& b, int i, int n) {
    Pose sit = happy(sit_pose(b));
    Pose down = sit_head_down(b, 1.0);
    down.head_x -= 20;
    down.eye_open = 0.55;
    down.ear_near = -0.15;
    // the nose works along the floor while the head is down
    const double k = inside(i, n, 10, 10);
    const double ph = (i - 1) / 4.0;
    Pose p = lerp(sit, down, k);
    p.head_x += 8 * wave(ph) * k;
    p.head_y += 4 * std::fabs(wave(ph)) * k;
    p.head_rot += 0.05 * wave(ph * 0.5) * k;
    p.tail_angle += 0.3 * wave((i - 1) / 8.0) * k;
    return {p, {}};
}

// A bowl put down at the start of a clip and taken away at its end fades in
// and out over a few frames instead of popping up.
double bowl_there(int i, int n, bool stays) {
    const double in = span(i, 1, 5);
    return stays ? in : std::min(in, 1 - span(i, n - 4, n));
}

Frame clip_eat(const Build& b, int i, int n) {
    // Sitting at the bowl: the head goes down into it, chews in 12-frame
    // beats and comes up again. The puppy eats in one go; the adult's clip
    // is two dips of 24 frames, each from the sit back to it, so the last
    // 24 frames that the game repeats join up, and the clip ends sitting.
    Pose sit = happy(sit_pose(b));
    Frame f;
    f.props.bowl = 1;
    double level = 1.0 - 0.45 * clamp01((i - 6) / double(n - 6));
    f.props.bowl_level = b.adult ? 0.85 : level;
    f.props.bowl_alpha = bowl_there(i, n, b.adult);
    auto chew = [&](double ph) {
        Pose p = sit_head_down(b, 1.0);
        double c = 0.5 - 0.5 * std::cos(2 * PI * ph);
        p.head_y += 8 * c;
        p.head_rot += 0.04 * c;
        p.mouth_open = 0.45 * c;
        p.eye_open = 0.35;
        p.tail_angle = 0.4 + 0.3 * wave(ph * 0.5);
        return p;
    };
    double k;
    if (b.adult) {
        const int dip = (i - 1) % 24 + 1;
        k = inside(dip, 24, 9, 8);
    } else {
        k = inside(i, n, 9, 9);
    }
    const double ph = (i - 1) / 12.0;
    f.pose = lerp(sit, chew(ph), k);
    f.pose.mouth_open = chew(ph).mouth_open * k;
    return f;
}

Frame clip_drink(const Build& b, int i, int n) {
    Pose sit = happy(sit_pose(b));
    Frame f;
    f.props.bowl = 2;
    f.props.bowl_level = 1.0 - 0.4 * clamp01(i / double(n));
    f.props.bowl_alpha = bowl_there(i, n, false);
    auto lap = [&](double ph) {
        Pose p = sit_head_down(b, 1.0);
        double c = 0.5 - 0.5 * std::cos(2 * PI * ph);
        p.head_y += 5 * c;
        p.mouth_open = 0.25 + 0.2 * c;
        p.tongue = 0.4 + 0.6 * c;
        p.eye_open = 0.3;
        return p;
    };
    f.pose = lerp(sit, lap((i - 1) / 6.0), inside(i, n, 9, 9));
    return f;
}

Frame clip_sleep(const Build& b, int i, int n) {
    (void)n;
    // Sit, yawn, lie down, close the eyes; then breathe with the Zzz rising.
    // The breathing and the Zzz have a 24-frame period so the tail loops.
    double ph = (i - 1) / 24.0;
    double breath = wave(ph);
    Pose sit = happy(sit_pose(b));
    Pose yawn = sit;
    yawn.mouth_open = 1;
    yawn.tongue = 0.4;
    yawn.eye_open = 0.1;
    yawn.eye_arc = -1;
    yawn.head_rot = 0.12;
    yawn.head_y -= 6;
    Pose lying_awake = lie_pose(b);
    lying_awake.eye_open = 0.45;
    lying_awake.breath = breath;
    Pose asleep = lying_asleep(b, breath, ph);
    int yawn_end = b.adult ? 18 : 10, lie_end = b.adult ? 44 : 24, close_end = b.adult ? 60 : 32;
    Pose p;
    if (i <= yawn_end / 2) p = lerp(sit, yawn, span(i, 1, yawn_end / 2));
    else if (i <= yawn_end) p = lerp(yawn, sit, span(i, yawn_end / 2, yawn_end));
    else if (i <= lie_end) p = lerp(sit, lying_awake, span(i, yawn_end, lie_end));
    else if (i <= close_end) {
        p = lerp(lying_awake, asleep, span(i, lie_end, close_end));
        p.zzz = 0;
    } else {
        p = asleep;
        p.zzz = std::min(1.0, (i - close_end) / 8.0);
    }
    p.breath = i > yawn_end ? breath : 0;
    return {p, {}};
}

Frame clip_wake(const Build& b, int i, int n) {
    Pose asleep = lying_asleep(b, 0, 0);
    Pose awake = lie_pose(b);
    awake.eye_open = 1;
    awake.head_y -= 20;
    Pose sit = happy(sit_pose(b));
    Pose p;
    if (i <= 4) {
        p = lerp(asleep, awake, span(i, 1, 4));
        p.zzz = 1 - span(i, 1, 4);
    } else {
        p = lerp(awake, sit, span(i, 4, n));
    }
    return {p, {}};
}

Frame clip_pet(const Build& b, int i, int n) {
    // A hand strokes the head three times; the puppy closes its eyes and wags.
    Pose p = happy(sit_pose(b));
    double k = inside(i, n, 6, 5);
    double ph = (i - 6) / 10.0;
    double press = k * (0.5 - 0.5 * std::cos(2 * PI * ph));
    p.eye_open = 1 - 0.9 * k;
    p.eye_arc = 1;
    p.head_y += 10 * press;
    p.head_rot = 0.06 * press;
    p.ear_near = 0.15 * press;
    p.tail_angle += 0.5 * wave(i / 6.0) * k;
    p.blush = 1 + 0.3 * k;
    Frame f{p, {}};
    Pt top = head_top_point(p, b);
    // the hand comes down from above and fades in as it comes, and goes the
    // same way
    f.props.hand = true;
    f.props.hand_x = top.x + 10 - 30 * (ph - std::floor(ph));
    f.props.hand_y = top.y - 24 - 200 * (1 - k) + 10 * press;
    f.props.hand_rot = 0;
    f.props.hand_alpha = clamp01(1.6 * k);
    f.props.hearts = k > 0 ? std::fmod((i - 6 + 14) / 14.0, 1.0) : -1;
    f.props.hearts_alpha = clamp01(2 * k - 0.6);
    return f;
}

Frame clip_play_rope(const Build& b, int i, int n) {
    // Tug of war: down in a bow with the rope, pulling back and forth.
    Pose bow = happy(bow_pose(b));
    bow.mouth_open = 0.25;
    Pose sit = happy(sit_pose(b));
    double k = inside(i, n, 10, 10);
    double ph = (i - 6) / 12.0;
    Pose p = lerp(sit, bow, k);
    double tug = wave(ph) * k;
    p.head_x += 16 * tug;
    p.head_rot += 0.1 * tug;
    p.chest_x += 8 * tug;
    p.neck_x += 12 * tug;
    p.rump_x += 6 * tug;
    p.tail_angle += 0.5 * wave(ph * 2) * k;
    p.eye_open = 1;
    p.brow = 0.6 * k;
    Frame f{p, {}};
    f.props.rope = true;
    f.props.rope_swing = wave(ph + 0.2) * k;
    f.props.rope_alpha = inside(i, n, 4, 4);
    return f;
}

Frame clip_play_shake(const Build& b, int i, int n) {
    // Sitting with the rope in the mouth, shaking it from side to side.
    Pose p = happy(sit_pose(b));
    double k = inside(i, n, 6, 6);
    double ph = (i - 5) / 6.0;
    p.head_rot = 0.28 * wave(ph) * k;
    p.head_x += 10 * wave(ph) * k;
    p.mouth_open = 0.25 * k;
    p.tail_angle += 0.5 * wave(ph * 0.5) * k;
    Frame f{p, {}};
    f.props.rope = true;
    f.props.rope_swing = -1.5 * wave(ph - 0.15) * k;
    f.props.rope_alpha = inside(i, n, 4, 4);
    return f;
}

Pose punished(const Build& b) {
    Pose p = lie_pose(b);
    p = sad(p, 1.0);
    p.head_y += 6;
    p.eye_open = 0.85;
    p.gaze_y = -0.4;
    p.gaze_x = -0.5;
    p.tail_angle = 2.4;
    return p;
}

Frame clip_punish_enter(const Build& b, int i, int n) {
    return {lerp(happy(sit_pose(b)), punished(b), span(i, 1, n)), {}};
}
Frame clip_punish_exit(const Build& b, int i, int n) {
    return {lerp(punished(b), happy(sit_pose(b)), span(i, 1, n)), {}};
}

Frame clip_cry(const Build& b, int i, int n) {
    const double k = span(i, 1, 10);
    Pose p = sad(happy(sit_pose(b)), k);
    p.head_y += 14 * k;
    p.head_rot = -0.08 * k;
    p.tears = span(i, 8, n);
    p.eye_open = 1 - 0.1 * k;
    p.mouth_open = 0;
    p.smile = lerp(1.0, -1.0, k);
    return {p, {}};
}

template <Frame (*F)(const Build&, int, int)>
Frame lagged(const Build& b, int i, int n) {
    return with_ear_lag(b, F, i, n);
}

}  // namespace

const std::vector<StillPose>& still_poses() {
    static const std::vector<StillPose> poses = {
        {"_idle.png", still_sit},          {"_stand_walk.png", still_stand}, {"_walka_walk.png", still_walka},
        {"_walkb_walk.png", still_walkb},  {"_lie_idle.png", still_lie},    {"_sleep_idle.png", still_sleep},
        {"_eat_walk.png", still_eat},      {"_eatbowl_walk.png", still_eatbowl},
        {"_play_idle.png", still_play},    {"_playwag_idle.png", still_playwag},
    };
    return poses;
}

const std::vector<ClipDef>& clip_defs() {
    static const std::vector<ClipDef> clips = {
        // puppy slot
        {"walk", false, 64, 0.845, lagged<clip_walk_puppy>},
        {"playbow", false, 24, 0.897, lagged<clip_playbow>},
        {"sniff", false, 25, 0.897, lagged<clip_sniff>},
        {"eat", false, 48, 0.78, lagged<clip_eat>},
        {"drink", false, 36, 0.78, lagged<clip_drink>},
        {"rest_sleep", false, 48, 0.65, lagged<clip_sleep>},
        {"pet", false, 36, 0.65, lagged<clip_pet>},
        {"play_rope", false, 48, 0.897, lagged<clip_play_rope>},
        {"play_shake", false, 36, 0.65, lagged<clip_play_shake>},
        {"punish_enter", false, 18, 1.0985, lagged<clip_punish_enter>},
        {"punish_exit", false, 18, 1.0985, lagged<clip_punish_exit>},
        {"cry", false, 24, 0.65, lagged<clip_cry>},
        // adult slot
        {"walk", true, 75, 1.087515, lagged<clip_walk_adult>},
        {"playbow", true, 24, 0.98127315, lagged<clip_playbow>},
        {"sniff", true, 25, 0.98127315, lagged<clip_sniff>},
        {"eat", true, 48, 1.1092653, lagged<clip_eat>},
        {"rest_sleep", true, 96, 1.016826525, lagged<clip_sleep>},
        {"wake", true, 19, 0.75083395, lagged<clip_wake>},
    };
    return clips;
}

namespace {
struct ExtraCtx {
    const Frame* f;
};
// Draws `draw` at opacity `alpha` (as one layer, so its outlines do not
// show through its fills).
template <class F>
void with_alpha(cairo_t* cr, double alpha, F&& draw) {
    if (alpha >= 1) {
        draw();
        return;
    }
    cairo_push_group(cr);
    draw();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void draw_rope_in_mouth(cairo_t* cr, const Pose& p, const Build& b, void* user) {
    const Frame* f = static_cast<ExtraCtx*>(user)->f;
    if (!f->props.rope || f->props.rope_alpha <= 0) return;
    Pt m = mouth_point(p, b);
    // in rig space (facing left): the rope runs across the mouth, its loose end hanging
    double sw = f->props.rope_swing;
    Pts pts = {{m.x + 26, m.y - 6}, {m.x - 6, m.y + 2}, {m.x - 44, m.y + 22 + 8 * sw}, {m.x - 70 - 10 * sw, m.y + 56 + 10 * sw}};
    with_alpha(cr, f->props.rope_alpha, [&] { draw_rope(cr, pts, 20); });
}
}  // namespace

Canvas render_dog(const Build& b, const Frame& f, int size) {
    Canvas c = make_canvas(size, size);
    cairo_t* cr = c.cr.get();
    double k = size / double(DOG_FRAME);
    cairo_scale(cr, k, k);
    const double cx = 256, ground = 490;
    ExtraCtx ctx{&f};
    draw_beagle(cr, f.pose, b, cx, ground, draw_rope_in_mouth, &ctx);
    if (f.props.bowl && f.props.bowl_alpha > 0) {
        Pt m = mouth_point(f.pose, b);
        Pt at = rig_to_canvas(b, cx, ground, m.x - 14, 0);
        with_alpha(cr, f.props.bowl_alpha, [&] {
            draw_bowl(cr, at.x, ground - 2, 150 * b.scale * (b.adult ? 1.1 : 1.0),
                      f.props.bowl == 2 ? BowlFill::water : BowlFill::food, f.props.bowl_level);
        });
    }
    if (f.props.hand && f.props.hand_alpha > 0) {
        Pt h = rig_to_canvas(b, cx, ground, f.props.hand_x, f.props.hand_y);
        with_alpha(cr, f.props.hand_alpha,
                   [&] { draw_hand(cr, h.x, h.y, 120 * b.scale, PI * 0.5 + 0.35 + f.props.hand_rot); });
    }
    if (f.props.hearts >= 0) {
        Pt top = rig_to_canvas(b, cx, ground, f.pose.head_x, f.pose.head_y);
        for (int i = 0; i < 2; ++i) {
            double ph = std::fmod(f.props.hearts + i * 0.5, 1.0);
            double a = std::sin(PI * ph);
            cairo_push_group(cr);
            draw_heart(cr, top.x + (i ? 120 : -90) * b.scale, top.y - (90 + 110 * ph) * b.scale, 44 * b.scale,
                       pal::coral, 2.4 * b.scale);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, a * f.props.hearts_alpha);
        }
    }
    return c;
}

}  // namespace velmora::art
