// The beagle rig. Parts are smooth closed curves through computed points,
// drawn in union-outlined groups from back to front; the whole dog is drawn
// facing left in rig space and mirrored so that it faces right on the canvas.
#include "beagle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::art {

namespace {

constexpr double LINE = 4.6;  // outline width in rig units

struct V {
    double x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double s) { return {a.x * s, a.y * s}; }
double len(V a) { return std::hypot(a.x, a.y); }
V norm(V a) {
    double l = len(a);
    return l > 1e-9 ? V{a.x / l, a.y / l} : V{1, 0};
}
V perp(V a) { return {-a.y, a.x}; }
V rot(V a, double r) {
    double c = std::cos(r), s = std::sin(r);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
Pt P(V v) { return {v.x, v.y}; }

Pts transform(const Pts& pts, V origin, double r, double sx = 1, double sy = 1) {
    Pts out;
    out.reserve(pts.size());
    for (auto p : pts) {
        V v = rot({p.x * sx, p.y * sy}, r);
        out.push_back({origin.x + v.x, origin.y + v.y});
    }
    return out;
}

// Convex hull (monotone chain) of points.
Pts hull(Pts p) {
    std::sort(p.begin(), p.end(), [](Pt a, Pt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    Pts h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

// Drops hull points that lie too close together so the smooth curve stays calm.
Pts thin(const Pts& p, double min_d) {
    Pts out;
    for (auto q : p)
        if (out.empty() || std::hypot(q.x - out.back().x, q.y - out.back().y) >= min_d) out.push_back(q);
    while (out.size() > 3 && std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) < min_d)
        out.pop_back();
    return out;
}

Pts circles_hull(std::initializer_list<std::array<double, 3>> cs) {
    Pts pts;
    for (auto& c : cs)
        for (auto q : ellipse_pts(c[0], c[1], c[2], c[2], 24)) pts.push_back(q);
    return thin(hull(pts), 14);
}

// A tapered limb along top -> knee -> paw.
Pts limb(V top, V knee, V paw, double wt, double wk, double wp) {
    V d1 = norm(knee - top), d2 = norm(paw - knee);
    V nk = norm(perp(norm(d1 + d2)));
    V n1 = perp(d1), n2 = perp(d2);
    Pts l, r;
    l.push_back(P(top + n1 * wt));
    l.push_back(P(knee + nk * wk));
    l.push_back(P(paw + n2 * wp));
    r.push_back(P(top - n1 * wt));
    r.push_back(P(knee - nk * wk));
    r.push_back(P(paw - n2 * wp));
    Pts out = l;
    out.push_back(P(paw + d2 * (wp * 0.9)));
    for (auto it = r.rbegin(); it != r.rend(); ++it) out.push_back(*it);
    out.push_back(P(top - d1 * (wt * 0.8)));
    return out;
}

Part part(Pts pts, Rgb fill, double shade = 0.22, double hl = 0.28) { return Part{std::move(pts), fill, shade, hl}; }

void fill_clipped(cairo_t* cr, const Pts& clip, const Pts& shape, Rgb c, double a = 1.0) {
    cairo_save(cr);
    smooth_closed(cr, clip);
    cairo_clip(cr);
    smooth_closed(cr, shape);
    set(cr, c, a);
    cairo_fill(cr);
    cairo_restore(cr);
}

Rgb far_tint(Rgb c) { return mix(c, hex(0x7a4a30), 0.16); }

// ---- the head ------------------------------------------------------------------
struct Head {
    V at;
    double rot, s;
    Pts tr(const Pts& p) const { return transform(p, at, rot, s, s); }
    V pt(double x, double y) const {
        V v = rot_(V{x * s, y * s});
        return at + v;
    }
    V rot_(V v) const { return velmora::art::rot(v, rot); }
};

Pts cranium_pts() {
    return {{-96, -8}, {-86, -54}, {-52, -86}, {0, -94}, {52, -84}, {90, -48},
            {100, 0},  {88, 44},   {48, 72},   {0, 80},  {-52, 72}, {-88, 40}};
}
Pts muzzle_pts(double m) {
    auto mx = [m](double x) { return -30 + (x + 30) * m; };
    return {{mx(-15), 14}, {mx(-55), 0},  {mx(-102), 2}, {mx(-138), 16}, {mx(-148), 40},
            {mx(-132), 64}, {mx(-96), 74}, {mx(-52), 72}, {mx(-18), 56}};
}

void draw_eye(cairo_t* cr, V c, double rx, double ry, const Pose& p, double s) {
    double open = clamp01(p.eye_open);
    if (open < 0.22) {
        // Closed: an arc; +1 a happy upward curve, -1 a sleepy lid.
        double k = p.eye_arc;
        cairo_save(cr);
        cairo_set_line_width(cr, LINE * 0.95);
        set(cr, pal::ink);
        cairo_move_to(cr, c.x - rx * 1.05, c.y + ry * 0.15);
        cairo_curve_to(cr, c.x - rx * 0.5, c.y + ry * (0.15 - 0.75 * k), c.x + rx * 0.5,
                       c.y + ry * (0.15 - 0.75 * k), c.x + rx * 1.05, c.y + ry * 0.15);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    double ery = ry * (0.35 + 0.65 * open);
    V ec = {c.x, c.y + (ry - ery) * 0.5};
    cairo_save(cr);
    ellipse(cr, ec.x, ec.y, rx, ery);
    cairo_set_line_width(cr, LINE * 0.9);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(ec.x, ec.y - ery, ec.x, ec.y + ery);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::pupil.r, pal::pupil.g, pal::pupil.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, pal::iris.r, pal::iris.g, pal::iris.b);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.30, 0.15);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_clip(cr);
    // pupil
    V pc = {ec.x + p.gaze_x * rx * 0.25, ec.y + p.gaze_y * ery * 0.2 + ery * 0.05};
    ellipse(cr, pc.x, pc.y, rx * 0.55, ery * 0.6);
    set(cr, pal::pupil, 0.9);
    cairo_fill(cr);
    // highlights (on the far side of the face after mirroring: the light comes from above)
    ellipse(cr, pc.x + rx * 0.28, pc.y - ery * 0.38, rx * 0.36, ery * 0.3);
    set(cr, hex(0xffffff));
    cairo_fill(cr);
    ellipse(cr, pc.x - rx * 0.32, pc.y + ery * 0.3, rx * 0.14, ery * 0.12);
    set(cr, hex(0xffffff), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    // an upper lid line when half closed
    if (open < 0.85) {
        cairo_save(cr);
        cairo_set_line_width(cr, LINE * 0.85);
        set(cr, pal::ink);
        cairo_move_to(cr, ec.x - rx * 1.08, ec.y - ery * 0.2);
        cairo_curve_to(cr, ec.x - rx * 0.5, ec.y - ery * 1.05, ec.x + rx * 0.5, ec.y - ery * 1.05,
                       ec.x + rx * 1.08, ec.y - ery * 0.2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    (void)s;
}

// A long ear that reaches the floor (lying, bowing) lies on it instead of
// passing through it; the figure's floor line is the dog's paws.
constexpr double EAR_FLOOR_Y = -10;
void rest_on_floor(Pts& pts) {
    for (auto& q : pts) q.y = std::min(q.y, EAR_FLOOR_Y);
}

// The long ears hang from their roots: when the head tips down to the floor
// or up, they turn with it only partly and keep hanging toward the ground,
// instead of swinging up over the skull.
constexpr double EAR_HANG = 0.6;

void draw_head(cairo_t* cr, const Pose& p, const Build& b, const Head& h, bool near_ear_only) {
    double m = b.muzzle;
    double ears = b.ears;
    const double ear_rot = h.rot * (1 - EAR_HANG);
    Pts near_ear_local = {{-16, -10}, {12, -16}, {34, -2}, {46, 38}, {50, 92}, {44, 138},
                          {24, 160},  {0, 152},  {-10, 112}, {-14, 62}, {-22, 20}};
    for (auto& q : near_ear_local) q.y *= ears * (1 - 0.35 * p.ear_lift);
    V ear_root = h.pt(46, -70);
    Pts near_ear = transform(near_ear_local, ear_root, ear_rot + p.ear_near - 0.5 * p.ear_lift, h.s, h.s);
    rest_on_floor(near_ear);
    if (near_ear_only) {
        draw_group(cr, {part(near_ear, pal::ear, 0.25, 0.18)}, LINE);
        // a soft fold line inside the ear
        cairo_save(cr);
        Pts fold = transform({{8, 6}, {22, 50}, {26, 100}, {18, 136}}, ear_root,
                             ear_rot + p.ear_near - 0.5 * p.ear_lift, h.s, h.s * ears * (1 - 0.35 * p.ear_lift));
        smooth_open(cr, fold);
        cairo_set_line_width(cr, LINE * 0.55);
        set(cr, pal::ear_shade, 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }

    Pts far_ear_local = {{2, -6}, {-30, -10}, {-50, 14}, {-48, 52}, {-36, 86}, {-18, 78}, {-6, 40}, {6, 12}};
    for (auto& q : far_ear_local) q.y *= ears * (1 - 0.35 * p.ear_lift);
    Pts far_ear = transform(far_ear_local, h.pt(-62, -74), ear_rot - p.ear_far + 0.4 * p.ear_lift, h.s, h.s);
    rest_on_floor(far_ear);
    Pts cranium = h.tr(cranium_pts());
    Pts muzzle = h.tr(muzzle_pts(m));

    draw_group(cr, {part(far_ear, far_tint(pal::ear), 0.2, 0.1)}, LINE);
    draw_group(cr, {part(cranium, pal::tan, 0.24, 0.32), part(muzzle, pal::white, 0.14, 0.0)}, LINE);
    // white blaze down the forehead, clipped to the cranium
    Pts blaze = h.tr({{-24, -100}, {-4, -100}, {6, -46}, {0, 8}, {-36, 34}, {-74, 24}, {-44, -34}});
    fill_clipped(cr, cranium, blaze, pal::white);
    // the muzzle again on top so the blaze joins it without a seam
    cairo_save(cr);
    smooth_closed(cr, muzzle);
    set(cr, pal::white);
    cairo_fill(cr);
    cairo_restore(cr);
    shade_shape(cr, muzzle, pal::white, 0.16, 0.0, LINE * 2.6 * h.s);
    // a soft tan shading above the muzzle
    fill_clipped(cr, cranium, h.tr(ellipse_pts(62, -70, 60, 34, 12)), pal::tan_light, 0.5);

    // eyes
    double es = b.eyes * h.s;
    V e_far = h.pt(-50 + (1 - b.eyes) * 6, -14);
    V e_near = h.pt(18, -14);
    draw_eye(cr, e_far, 17.5 * es, 22 * es, p, h.s);
    draw_eye(cr, e_near, 21 * es, 26 * es, p, h.s);
    // brows
    cairo_save(cr);
    cairo_set_line_width(cr, LINE * 0.8);
    set(cr, pal::ink, 0.85);
    for (int i = 0; i < 2; ++i) {
        V c = i == 0 ? e_far : e_near;
        double w = (i == 0 ? 16 : 19) * es;
        double lift = (30 + 8 * p.brow) * es;
        // inner end (toward the blaze) rises when sad
        double inner_dir = i == 0 ? 1 : -1;
        V inner = c + h.rot_(V{inner_dir * w, -lift - 8 * p.brow_sad * es});
        V outer = c + h.rot_(V{-inner_dir * w, -lift + 4 * p.brow_sad * es});
        V mid = c + h.rot_(V{0, -lift - 5 * es});
        cairo_move_to(cr, outer.x, outer.y);
        cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, inner.x, inner.y);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // blush
    if (p.blush > 0.01) {
        V bc = h.pt(54, 28);
        ellipse(cr, bc.x, bc.y, 17 * h.s, 9 * h.s, h.rot);
        set(cr, pal::blush, 0.55 * p.blush);
        cairo_fill(cr);
    }
    // freckles
    for (auto f : {V{-94, 34}, V{-86, 46}, V{-104, 48}}) {
        V q = h.pt(-30 + (f.x + 30) * m, f.y);
        ellipse(cr, q.x, q.y, 2.2 * h.s, 2.2 * h.s);
        set(cr, hex(0xc9a58a));
        cairo_fill(cr);
    }
    // nose
    double nx = -30 + (-134 + 30) * m;
    Pts nose = h.tr({{nx - 18, 12}, {nx - 4, 2}, {nx + 16, 8}, {nx + 12, 24}, {nx - 6, 30}});
    draw_group(cr, {part(nose, pal::nose, 0.0, 0.0)}, LINE * 0.45);
    V nh = h.pt(nx - 2, 9);
    ellipse(cr, nh.x, nh.y, 6 * h.s, 3.2 * h.s, h.rot - 0.2);
    set(cr, hex(0xffffff), 0.7);
    cairo_fill(cr);

    // mouth
    double mo = clamp01(p.mouth_open);
    V m0 = h.pt(nx - 2, 30);
    V m1 = h.pt(nx - 1, 42);
    cairo_save(cr);
    cairo_set_line_width(cr, LINE * 0.8);
    set(cr, pal::ink);
    if (mo > 0.05) {
        Pts mouth = h.tr({{nx - 12, 40},
                          {nx + 30, 44 - 6 * p.smile},
                          {nx + 22, 52 + 26 * mo},
                          {nx + 2, 58 + 30 * mo},
                          {nx - 12, 52 + 12 * mo}});
        smooth_closed(cr, mouth);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        set(cr, pal::mouth);
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        double tg = clamp01(p.tongue);
        ellipse(cr, h.pt(nx + 8, 0).x, h.pt(nx + 8, 62 + 28 * mo).y, 15 * h.s, (10 + 10 * tg) * h.s, h.rot);
        set(cr, pal::tongue);
        cairo_fill(cr);
        cairo_reset_clip(cr);
    } else if (p.smile < -0.2) {
        // a small frown under the nose
        double k = std::min(1.0, -p.smile);
        cairo_move_to(cr, m0.x, m0.y);
        cairo_line_to(cr, m1.x, m1.y);
        V l = h.pt(nx - 14, 52), r = h.pt(nx + 20, 54);
        V c1 = h.pt(nx - 6, 44 - 6 * k), c2 = h.pt(nx + 12, 44 - 6 * k);
        cairo_move_to(cr, l.x, l.y);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, r.x, r.y);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, m0.x, m0.y);
        cairo_line_to(cr, m1.x, m1.y);
        V l = h.pt(nx - 16, 44 - 4 * p.smile);
        V r = h.pt(nx + 22, 46 - 8 * p.smile);
        V rm = h.pt(nx + 10, 52 + 2 * p.smile);
        V lm = h.pt(nx - 8, 50 + 2 * p.smile);
        cairo_move_to(cr, l.x, l.y);
        cairo_curve_to(cr, lm.x, lm.y, lm.x, lm.y, m1.x, m1.y);
        cairo_curve_to(cr, rm.x, rm.y, rm.x, rm.y, r.x, r.y);
        cairo_stroke(cr);
        if (p.tongue > 0.05) {
            Pts t = h.tr({{nx + 2, 46}, {nx + 14, 46}, {nx + 14, 46 + 18 * p.tongue}, {nx + 8, 52 + 22 * p.tongue},
                          {nx + 1, 46 + 16 * p.tongue}});
            draw_group(cr, {part(t, pal::tongue, 0.1, 0.2)}, LINE * 0.6);
        }
    }
    cairo_restore(cr);
    // tears
    if (p.tears > 0.01) {
        for (int i = 0; i < 2; ++i) {
            V c = (i == 0 ? e_far : e_near) + h.rot_(V{0, 30 * es + 14 * p.tears * es});
            Pts drop = {{c.x, c.y - 11 * h.s}, {c.x + 6 * h.s, c.y + 2 * h.s}, {c.x, c.y + 8 * h.s},
                        {c.x - 6 * h.s, c.y + 2 * h.s}};
            cairo_save(cr);
            smooth_closed(cr, drop);
            set(cr, hex(0x5aa9e6), 0.85 * clamp01(p.tears * 1.5));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.6);
            set(cr, hex(0x2f6e9e), 0.7 * clamp01(p.tears * 1.5));
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

}  // namespace

Build puppy_build() {
    Build b;
    b.head = 1.1;  // a puppy is mostly head, eyes and ears
    b.muzzle = 0.92;
    // Drawn a little smaller than the adult, so that after the game's growth
    // scaling the grown dog always stands taller and longer than the puppy.
    b.scale = 0.83;
    return b;
}
Build adult_build() {
    Build b;
    b.adult = true;
    b.head = 0.84;
    b.muzzle = 1.32;
    b.eyes = 0.74;
    b.leg = 1.38;
    b.body = 1.34;
    b.ears = 1.12;
    b.scale = 0.9;
    return b;
}

Pose lerp(const Pose& a, const Pose& b, double t) {
    constexpr size_t n = sizeof(Pose) / sizeof(double);
    Pose r;
    auto* pa = reinterpret_cast<const double*>(&a);
    auto* pb = reinterpret_cast<const double*>(&b);
    auto* pr = reinterpret_cast<double*>(&r);
    for (size_t i = 0; i < n; ++i) pr[i] = pa[i] + (pb[i] - pa[i]) * t;
    return r;
}

namespace {
// Moves the whole skeleton (used to centre wide postures in the frame).
void shift(Pose& p, double dx, double dy) {
    for (double* v : {&p.neck_x, &p.chest_x, &p.belly_x, &p.rump_x, &p.head_x, &p.fn_kx, &p.fn_px, &p.ff_kx,
                      &p.ff_px, &p.hn_kx, &p.hn_px, &p.hf_kx, &p.hf_px})
        *v += dx;
    for (double* v : {&p.neck_y, &p.chest_y, &p.belly_y, &p.rump_y, &p.head_y, &p.fn_ky, &p.fn_py, &p.ff_ky,
                      &p.ff_py, &p.hn_ky, &p.hn_py, &p.hf_ky, &p.hf_py})
        *v += dy;
}
Pose neutral_face(Pose p) {
    p.ear_near = 0;
    p.ear_far = 0;
    p.ear_lift = 0;
    p.eye_open = 1;
    p.eye_arc = 1;
    p.gaze_x = 0;
    p.gaze_y = 0;
    p.mouth_open = 0;
    p.tongue = 0;
    p.smile = 0.6;
    p.brow = 0;
    p.brow_sad = 0;
    p.blush = 0.8;
    p.tears = 0;
    p.breath = 0;
    p.zzz = 0;
    p.zzz_phase = 0;
    p.shadow = 1;
    p.tail_len = 1;
    return p;
}
}  // namespace

Pose sit_pose(const Build& b) {
    Pose p{};
    double L = b.leg, B = b.body;
    double hip_h = 62;
    p.rump_x = 82 * B;
    p.rump_y = -hip_h + 2;
    p.rump_r = 57;
    p.belly_x = 34 * B;
    p.belly_y = -hip_h - 48 * L;
    p.belly_r = 58;
    p.chest_x = -6;
    p.chest_y = -hip_h - 82 * L - 10 * B;
    p.chest_r = 64;
    p.neck_x = 0;
    p.neck_y = p.chest_y - 56 - 8 * (L - 1);
    p.neck_r = 40;
    p.head_x = -8 - 10 * (b.muzzle - 1);
    p.head_y = p.neck_y - 80 * b.head - 6;
    p.head_rot = 0;
    p.fn_kx = -46;
    p.fn_ky = p.chest_y + (0 - p.chest_y) * 0.55;
    p.fn_px = -48;
    p.fn_py = -12;
    p.ff_kx = 8;
    p.ff_ky = p.fn_ky;
    p.ff_px = 10;
    p.ff_py = -12;
    p.hn_kx = p.rump_x - 30;
    p.hn_ky = -40;
    p.hn_px = p.rump_x - 52;
    p.hn_py = -10;
    p.hf_kx = p.rump_x - 10;
    p.hf_ky = -40;
    p.hf_px = p.rump_x - 86;
    p.hf_py = -10;
    p.hind_sit = 1;
    p.paw_flat = 0;
    p.tail_angle = 0.35;
    p.tail_curl = -0.25;
    return neutral_face(p);
}

Pose stand_pose(const Build& b, double phase, double stride) {
    Pose p{};
    double L = b.leg, B = b.body;
    double leg_h = 96 * L;
    double bob = stride * 5 * std::cos(4 * PI * phase);
    double body_y = -leg_h - 52 + bob;
    p.chest_x = -70 * B;
    p.chest_y = body_y - 4;
    p.chest_r = 56;
    p.belly_x = 0;
    p.belly_y = body_y + 2;
    p.belly_r = 52;
    p.rump_x = 72 * B;
    p.rump_y = body_y - 2;
    p.rump_r = 58;
    p.neck_x = p.chest_x - 24;
    p.neck_y = body_y - 58 - 10 * (L - 1);
    p.neck_r = 40;
    p.head_x = p.chest_x - 40 - 12 * (b.muzzle - 1);
    p.head_y = p.neck_y - 70 * b.head;
    p.head_rot = 0.04;
    auto leg = [&](double base_x, double ph, double& kx, double& ky, double& px, double& py, bool hind) {
        double s = std::sin(2 * PI * ph);
        // the paw is off the ground while it swings forward (toward the
        // head, where x falls) and planted while the body passes over it
        double lift = std::max(0.0, -std::cos(2 * PI * ph)) * stride;
        px = base_x + s * 34 * stride * L;
        // a planted paw rests on the floor exactly as a sitting one does
        py = -12 - lift * 22 * L;
        kx = (base_x + px) * 0.5 + (hind ? 16 : -8) * L - s * 6 * stride;
        ky = (body_y + 28 + py) * 0.5 - lift * 6;
    };
    leg(p.chest_x - 6, phase, p.fn_kx, p.fn_ky, p.fn_px, p.fn_py, false);
    leg(p.chest_x + 16, phase + 0.5, p.ff_kx, p.ff_ky, p.ff_px, p.ff_py, false);
    leg(p.rump_x + 4, phase + 0.5, p.hn_kx, p.hn_ky, p.hn_px, p.hn_py, true);
    leg(p.rump_x + 24, phase, p.hf_kx, p.hf_ky, p.hf_px, p.hf_py, true);
    p.hind_sit = 0;
    p.paw_flat = 0;
    p.tail_angle = 0.55;
    p.tail_curl = -0.3;
    shift(p, 46 * B, 0);
    return neutral_face(p);
}

Pose lie_pose(const Build& b) {
    Pose p{};
    double B = b.body;
    p.chest_x = -50 * B;
    p.chest_y = -50;
    p.chest_r = 50;
    p.belly_x = 10 * B;
    p.belly_y = -52;
    p.belly_r = 54;
    p.rump_x = 76 * B;
    p.rump_y = -58;
    p.rump_r = 60;
    p.neck_x = p.chest_x - 20;
    p.neck_y = -66;
    p.neck_r = 38;
    p.head_x = p.chest_x - 58 - 14 * (b.muzzle - 1);
    p.head_y = -86 - 10 * (b.head - 1);
    p.head_rot = -0.08;
    // front paws stretched forward on the ground, under the chin
    p.fn_kx = p.chest_x - 40;
    p.fn_ky = -22;  // the forearm rests on the floor, not through it
    p.fn_px = p.chest_x - 118 * b.leg * 0.8;
    p.fn_py = -12;
    p.ff_kx = p.chest_x - 24;
    p.ff_ky = -23;
    p.ff_px = p.chest_x - 96 * b.leg * 0.8;
    p.ff_py = -14;
    p.hn_kx = p.rump_x - 20;
    p.hn_ky = -30;
    p.hn_px = p.rump_x - 62;
    p.hn_py = -12;
    p.hf_kx = p.rump_x;
    p.hf_ky = -30;
    p.hf_px = p.rump_x - 40;
    p.hf_py = -10;
    p.hind_sit = 1;
    p.paw_flat = 1;
    p.tail_angle = 2.2;
    p.tail_curl = 0.3;
    shift(p, b.adult ? 20 : 22, 0);
    Pose r = neutral_face(p);
    r.tail_len = 0.78;  // tucked along the body
    return r;
}

Pose bow_pose(const Build& b) {
    Pose p = stand_pose(b, 0, 0);
    double L = b.leg;
    p.chest_y += 52 * L;
    p.chest_x -= 10;
    p.belly_y += 24 * L;
    p.rump_y -= 8;
    p.neck_y += 60 * L;
    p.neck_x -= 8;
    p.head_y += 58 * L;
    p.head_x -= 16;
    p.head_rot = 0.12;
    p.fn_px = p.chest_x - 92 * L;
    p.fn_py = -12;
    p.fn_kx = p.chest_x - 40 * L;
    p.fn_ky = -22;  // the forearm rests on the floor, not through it
    p.ff_px = p.chest_x - 70 * L;
    p.ff_py = -14;
    p.ff_kx = p.chest_x - 26 * L;
    p.ff_ky = -23;
    p.paw_flat = 1;
    p.tail_angle = 0.1;
    p.tail_curl = -0.2;
    p.rump_y -= 14 * L;
    p.hn_ky -= 6;
    p.hf_ky -= 6;
    shift(p, 24, 0);
    return p;
}

void draw_beagle(cairo_t* cr, const Pose& p, const Build& b, double cx, double ground_y, RigExtra extra,
                 void* user) {
    cairo_save(cr);
    cairo_translate(cr, cx, ground_y);
    cairo_scale(cr, -b.scale, b.scale);  // rig space faces left; the canvas dog faces right
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    double breathe = 1 + 0.025 * p.breath;
    V chest{p.chest_x, p.chest_y}, rump{p.rump_x, p.rump_y}, belly{p.belly_x, p.belly_y};
    V neck{p.neck_x, p.neck_y};
    V axis = norm(rump - chest);
    V up = perp(axis);
    if (up.y > 0) up = up * -1;

    // ground shadow
    if (p.shadow > 0) {
        double x0 = std::min({p.fn_px, p.ff_px, p.head_x - 60, p.chest_x - 40});
        double x1 = std::max({p.rump_x + p.rump_r, p.hf_px + 20, p.hn_px + 20});
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.29, 0.17, 0.12, 0.22 * p.shadow);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 0.29, 0.17, 0.12, 0.12 * p.shadow);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.29, 0.17, 0.12, 0);
        cairo_save(cr);
        cairo_translate(cr, (x0 + x1) / 2, -4);
        cairo_scale(cr, (x1 - x0) / 2 + 30, 16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(g);
    }

    // tail (behind everything)
    {
        V base = rump + axis * (p.rump_r * 0.72) + up * (p.rump_r * 0.45);
        double a = -PI / 2 + p.tail_angle;  // angle measured from straight up, toward the back
        double seg = 38 * p.tail_len * (b.adult ? 1.2 : 1.0);
        V q = base;
        Pts center{P(q)};
        V dir = rot({0, -1}, p.tail_angle);
        (void)a;
        for (int i = 0; i < 3; ++i) {
            dir = rot(dir, p.tail_curl * 0.6);
            q = q + dir * seg;
            // a tucked tail lies along the floor, never through it
            q.y = std::min(q.y, -12.0);
            center.push_back(P(q));
        }
        // tapered outline around the centre line
        Pts l, r;
        double w[4] = {15, 12, 9, 6};
        for (size_t i = 0; i < center.size(); ++i) {
            V c{center[i].x, center[i].y};
            V d = i + 1 < center.size() ? norm(V{center[i + 1].x, center[i + 1].y} - c)
                                        : norm(c - V{center[i - 1].x, center[i - 1].y});
            V n = perp(d);
            l.push_back(P(c + n * w[i]));
            r.push_back(P(c - n * w[i]));
        }
        V tipd = norm(V{center[3].x - center[2].x, center[3].y - center[2].y});
        Pts tail = l;
        tail.push_back(P(V{center[3].x, center[3].y} + tipd * 9));
        for (auto it = r.rbegin(); it != r.rend(); ++it) tail.push_back(*it);
        tail.push_back(P(base - tipd * 8));
        draw_group(cr, {part(tail, pal::tan, 0.2, 0.2)}, LINE);
        Pts tip = ellipse_pts(center[3].x - tipd.x * 10, center[3].y - tipd.y * 10, 26, 26, 12);
        fill_clipped(cr, tail, tip, pal::white);
    }

    // legs: top of a front leg under the chest, of a hind leg in the rump
    Pts torso = circles_hull({{neck.x, neck.y, p.neck_r},
                              {chest.x, chest.y, p.chest_r * breathe},
                              {belly.x, belly.y, p.belly_r * breathe},
                              {rump.x, rump.y, p.rump_r}});
    // A part drawn over the body keeps its outline only outside the body, so
    // legs and haunches grow out of it instead of lying on it.
    auto outline_outside_body = [&](const Pts& shape, double width) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, -4000, -4000, 8000, 8000);
        smooth_closed(cr, torso);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        smooth_closed(cr, shape);
        cairo_set_line_width(cr, width * 2);
        set(cr, pal::ink);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    auto fill_shaded = [&](const Pts& shape, Rgb c, double shade, double hl) {
        cairo_save(cr);
        smooth_closed(cr, shape);
        set(cr, c);
        cairo_fill(cr);
        shade_shape(cr, shape, c, shade, hl, LINE * 3.2);
        cairo_restore(cr);
    };
    bool body_drawn = false;
    auto front_top = [&](bool near) { return chest + V{near ? -14.0 : 10.0, p.chest_r * 0.35}; };
    auto hind_top = [&](bool near) { return rump + V{near ? -6.0 : 12.0, p.rump_r * 0.1}; };
    double lw = b.adult ? 16.5 : 20.0;
    auto front_leg = [&](bool near) {
        V top = front_top(near);
        V knee = near ? V{p.fn_kx, p.fn_ky} : V{p.ff_kx, p.ff_ky};
        V paw = near ? V{p.fn_px, p.fn_py} : V{p.ff_px, p.ff_py};
        Rgb c = near ? pal::white : far_tint(pal::white);
        Pts leg = limb(top, knee, paw, lw + 3, lw, lw - 2);
        double fl = p.paw_flat;
        Pts pawp = ellipse_pts(paw.x - 8 - 10 * fl, paw.y + 2, 22 + 8 * fl, 13, 12);
        if (body_drawn) {
            outline_outside_body(leg, LINE);
            outline_outside_body(pawp, LINE);
            fill_shaded(leg, c, 0.2, 0.2);
            fill_shaded(pawp, c, 0.2, 0.1);
        } else {
            draw_group(cr, {part(leg, c, 0.2, 0.2), part(pawp, c, 0.2, 0.1)}, LINE);
        }
        // toe lines
        cairo_save(cr);
        cairo_set_line_width(cr, LINE * 0.55);
        set(cr, pal::ink, 0.75);
        for (int t = 0; t < 2; ++t) {
            double x = paw.x - 22 - 10 * fl + t * 10;
            cairo_move_to(cr, x, paw.y + 7);
            cairo_line_to(cr, x, paw.y + 13);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    // A hind leg from the hip through the hock to the paw. Sitting, the hock
    // rests on the floor under the haunch and the foot lies flat forward, in
    // front of the haunch; standing up, the hock rises, the paw comes back
    // under the rump and the foot slips behind the haunch from its heel on.
    // The pose's hind_sit moves all of it continuously, so no frame jumps
    // from one drawing (or one drawing order) to another.
    struct HindLeg {
        Pts leg, foot, paw;
    };
    auto hind_shape = [&](bool near) {
        V top = hind_top(near);
        V knee = near ? V{p.hn_kx, p.hn_ky} : V{p.hf_kx, p.hf_ky};
        V paw = near ? V{p.hn_px, p.hn_py} : V{p.hf_px, p.hf_py};
        const double k = clamp01(p.hind_sit);
        const V hock = knee + (V{paw.x + 50, paw.y - 3} - knee) * k;
        const V toe = paw + (V{paw.x - 14, paw.y - 3} - paw) * k;
        const double wk = lerp(lw - 1, 13, k), wp = lerp(lw - 3, 13, k);
        HindLeg h;
        h.leg = limb(top + V{0, 20}, hock, toe, lw + 4, wk, wp);
        // the part of the foot in front of the haunch: all of it sitting,
        // shrinking toward the toes while the dog stands up
        const double front = ease(clamp01((k - 0.2) / 0.7));
        const V heel = toe + (hock - toe) * front;
        const double wh = lerp(wp, wk, front);
        const V d = norm(toe - heel), n = perp(d);
        if (front > 0.02)
            h.foot = {P(heel + n * wh), P(toe + n * wp), P(toe + d * (wp * 0.9)), P(toe - n * wp), P(heel - n * wh),
                      P(heel - d * (wh * 0.8))};
        h.paw = ellipse_pts(toe.x - 8, toe.y + 2, 21, 12, 12);
        return h;
    };
    auto hind_leg = [&](bool near) {
        Rgb white = near ? pal::white : far_tint(pal::white);
        Rgb tan = near ? pal::tan : far_tint(pal::tan);
        const double k = clamp01(p.hind_sit);
        const HindLeg shape = hind_shape(near);
        if (!near) {
            draw_group(cr, {part(shape.leg, white, 0.2, 0.15), part(shape.paw, white, 0.2, 0.1)}, LINE);
            return;
        }
        outline_outside_body(shape.leg, LINE);
        outline_outside_body(shape.paw, LINE);
        fill_shaded(shape.leg, white, 0.2, 0.15);
        fill_shaded(shape.paw, white, 0.2, 0.1);
        const V knee{p.hn_kx, p.hn_ky};
        // The haunch: a rounded thigh that grows out of the rump and narrows
        // toward the knee (forward when sitting), with a crease where it
        // folds against the belly instead of a ring all round.
        double r = p.rump_r;
        V hip = rump + V{-2, 2 + 4 * k};
        V toward = norm(norm(knee - hip) * (1 - k) + norm(V{-1.0, 0.28}) * k);
        V mid = hip + toward * (r * (0.42 + 0.12 * k));
        Pts thigh = circles_hull({{hip.x, hip.y, r * 0.9}, {mid.x, mid.y, r * (0.62 + 0.1 * k)}});
        outline_outside_body(thigh, LINE);
        fill_shaded(thigh, tan, 0.32, 0.0);
        {
            // a warm light across the top of the haunch
            cairo_save(cr);
            smooth_closed(cr, thigh);
            cairo_clip(cr);
            cairo_pattern_t* g = cairo_pattern_create_radial(hip.x + 6, hip.y - r * 0.45, r * 0.1, hip.x, hip.y, r * 1.1);
            cairo_pattern_add_color_stop_rgba(g, 0, pal::tan_light.r, pal::tan_light.g, pal::tan_light.b, 0.75);
            cairo_pattern_add_color_stop_rgba(g, 0.6, pal::tan_light.r, pal::tan_light.g, pal::tan_light.b, 0.0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
            cairo_restore(cr);
        }
        {
            // the crease: the front and lower edge only
            V n = perp(toward);
            if (n.y < 0) n = n * -1;
            Pts crease;
            for (double a = -0.2; a <= 1.2; a += 0.35) {
                V q = mid + toward * (r * 0.5 * std::cos(a)) + n * (r * 0.62 * std::sin(a));
                crease.push_back(P(q));
            }
            cairo_save(cr);
            smooth_open(cr, crease);
            cairo_set_line_width(cr, LINE * 0.75);
            set(cr, pal::ink, 0.55);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // Over the haunch: the foot (and the paw) in front of it.
        cairo_save(cr);
        smooth_closed(cr, thigh);
        cairo_clip(cr);
        if (!shape.foot.empty()) outline_outside_body(shape.foot, LINE);
        outline_outside_body(shape.paw, LINE);
        if (!shape.foot.empty()) fill_shaded(shape.foot, white, 0.18, 0.1);
        fill_shaded(shape.paw, white, 0.2, 0.1);
        cairo_restore(cr);
    };

    hind_leg(false);
    front_leg(false);

    // torso
    draw_group(cr, {part(torso, pal::tan, 0.22, 0.26)}, LINE);
    body_drawn = true;
    {
        // black saddle along the back
        V mid = (chest + rump) * 0.5;
        double d = len(rump - chest);
        double ang = std::atan2(axis.y, axis.x);
        V sc = mid + up * (p.chest_r * 0.95) + axis * 8;
        // the lower edge of the saddle is soft and scalloped, like fur
        Pts saddle = ellipse_pts(sc.x, sc.y, d * 0.5 + p.chest_r * 0.35, p.chest_r * 0.78, 24, ang);
        for (size_t i = 0; i < saddle.size(); ++i) {
            V q{saddle[i].x - sc.x, saddle[i].y - sc.y};
            const double below = -(q.x * up.x + q.y * up.y) / (p.chest_r * 0.78);
            if (below > 0.2) {
                const double wave = (i % 2 == 0 ? 1.0 : -0.6) * 7 * below;
                V nq = norm(q);
                saddle[i] = P(V{saddle[i].x, saddle[i].y} + nq * wave);
            }
        }
        cairo_save(cr);
        smooth_closed(cr, torso);
        cairo_clip(cr);
        smooth_closed(cr, saddle);
        {
            // lit along the spine, deepest in the middle, warm where it meets the tan
            const double R = p.chest_r * 0.78;
            cairo_pattern_t* g = cairo_pattern_create_linear(sc.x + up.x * R, sc.y + up.y * R, sc.x - up.x * R,
                                                             sc.y - up.y * R);
            Rgb top = mix(pal::black, pal::black_light, 0.85), deep = pal::black,
                low = mix(pal::black, hex(0x7a4a30), 0.45);
            cairo_pattern_add_color_stop_rgb(g, 0.0, top.r, top.g, top.b);
            cairo_pattern_add_color_stop_rgb(g, 0.45, deep.r, deep.g, deep.b);
            cairo_pattern_add_color_stop_rgb(g, 1.0, low.r, low.g, low.b);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        // a soft sheen on the saddle
        Pts sheen = ellipse_pts(sc.x + up.x * 10, sc.y + up.y * 10, d * 0.32, p.chest_r * 0.14, 12, ang);
        smooth_closed(cr, sheen);
        set(cr, mix(pal::black_light, pal::white, 0.2), 0.55);
        cairo_fill(cr);
        // white chest and belly
        Pts bib = ellipse_pts(chest.x - p.chest_r * 0.3 - up.x * 10, chest.y - up.y * 14 + 10, p.chest_r * 0.86,
                              p.chest_r * 1.1, 14, ang * 0.5);
        smooth_closed(cr, bib);
        set(cr, pal::white);
        cairo_fill(cr);
        Pts under = ellipse_pts(belly.x - up.x * p.belly_r * 0.9, belly.y - up.y * p.belly_r * 0.9, d * 0.42,
                                p.belly_r * 0.42, 14, ang);
        smooth_closed(cr, under);
        set(cr, pal::white);
        cairo_fill(cr);
        cairo_restore(cr);
        // the seam between the saddle and the coat gets a little ink
        cairo_save(cr);
        smooth_closed(cr, torso);
        cairo_clip(cr);
        smooth_closed(cr, saddle);
        cairo_set_line_width(cr, LINE * 0.5);
        set(cr, pal::ink, 0.35);
        cairo_stroke(cr);
        cairo_restore(cr);
        shade_shape(cr, torso, pal::tan, 0.12, 0.0, LINE * 3.2);
    }

    hind_leg(true);
    front_leg(true);

    // collar under the chin
    {
        V hc{p.head_x, p.head_y};
        V nc = neck + (hc - neck) * 0.06;
        V d = norm(hc - neck);
        V side = perp(d);
        if (side.x > 0) side = side * -1;
        double w = p.neck_r * 1.05;
        V a = nc + side * w + d * 4, c = nc - side * w + d * 4, m = nc - d * 14;
        cairo_save(cr);
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, m.x + side.x * w * 0.5, m.y + side.y * w * 0.5, m.x - side.x * w * 0.5,
                       m.y - side.y * w * 0.5, c.x, c.y);
        cairo_set_line_width(cr, 16 + LINE * 2);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 16);
        set(cr, pal::red);
        cairo_stroke(cr);
        // tag
        V t = m + side * (w * 0.25) - d * 14;
        ellipse(cr, t.x, t.y, 11, 11);
        cairo_set_line_width(cr, LINE);
        set(cr, pal::ink);
        cairo_stroke_preserve(cr);
        set(cr, pal::gold);
        cairo_fill(cr);
        ellipse(cr, t.x + 3, t.y - 3, 3.5, 3.5);
        set(cr, hex(0xfff2c0));
        cairo_fill(cr);
        cairo_restore(cr);
    }

    Head h{{p.head_x, p.head_y}, p.head_rot, b.head};
    draw_head(cr, p, b, h, false);
    if (extra) extra(cr, p, b, user);
    draw_head(cr, p, b, h, true);
    cairo_restore(cr);

    // the floating Zzz, drawn on the canvas so the letters read the right way
    if (p.zzz > 0.01) {
        double s = b.scale;
        V head_c{cx - p.head_x * s, ground_y + p.head_y * s};
        for (int i = 0; i < 3; ++i) {
            double ph = std::fmod(p.zzz_phase + i / 3.0, 1.0);
            double a = std::sin(PI * ph) * p.zzz;
            double size = (22 + 16 * ph + 6 * i) * s;
            double x = head_c.x + (70 + 40 * ph + 10 * std::sin(ph * 6)) * s;
            double y = head_c.y - (80 + 150 * ph) * s;
            cairo_save(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            double w = size * 0.7, hgt = size * 0.75;
            cairo_move_to(cr, x - w / 2, y - hgt / 2);
            cairo_line_to(cr, x + w / 2, y - hgt / 2);
            cairo_line_to(cr, x - w / 2, y + hgt / 2);
            cairo_line_to(cr, x + w / 2, y + hgt / 2);
            cairo_set_line_width(cr, size * 0.34);
            set(cr, pal::ink, a);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, size * 0.18);
            set(cr, hex(0xb8cdf0), a);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

Pt rig_to_canvas(const Build& b, double cx, double ground_y, double x, double y) {
    return {cx - x * b.scale, ground_y + y * b.scale};
}

Pt mouth_point(const Pose& p, const Build& b) {
    double nx = -30 + (-134 + 30) * b.muzzle;
    V v = rot(V{(nx + 16) * b.head, 48 * b.head}, p.head_rot);
    return {p.head_x + v.x, p.head_y + v.y};
}

Pt head_top_point(const Pose& p, const Build& b) {
    V v = rot(V{0, -92 * b.head}, p.head_rot);
    return {p.head_x + v.x, p.head_y + v.y};
}

}  // namespace velmora::art
