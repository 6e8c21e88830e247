// How far the puppy moves between two pictures a player sees one after the
// other. The figure shows a clip's frames at the clip's scale, standing the
// lowest opaque row of its first frame on the floor line, and the sit pose at
// the idle scale standing on its own; so every picture is laid on one grid
// over the figure's box as the screen shows it, and each pair the figure can
// play in a row is measured: neighbouring frames, the joins of the loops and
// the repeated tails, the walk's cuts between its stand-up, trot and
// sit-down, and the sit pose before and after each clip. A pair that moves
// too far is a snap the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "image_checks.h"
#include "screens/avatar/clip_table.h"

using namespace velmora::asset_test;

namespace {

std::string assets_root() {
    const char* v = std::getenv("VELMORA_ASSETS_ROOT");
    return v && *v ? v : DEFAULT_VELMORA_ASSETS_ROOT;
}

std::string frame_path(const std::string& dir, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "f_%03d.png", i);
    return dir + buf;
}

// The grid: cells of 1/240 of the figure's box, from 0.6 box left of its
// bottom centre to 0.6 right and from 1.15 above the floor line to 0.05
// below; every clip at its shown scale fits inside.
constexpr int CELLS = 240;
constexpr double LEFT = -0.6, RIGHT = 0.6, TOP = -1.15, BOTTOM = 0.05;
constexpr int GW = int((RIGHT - LEFT) * CELLS), GH = int((BOTTOM - TOP) * CELLS);

// A picture laid on the grid: the alpha of each cell (0..1), and the box
// around the cells above each of nine alpha levels (0.1 .. 0.9), in cells.
constexpr int LEVELS = 9;
struct Box {
    int x0 = GW, x1 = -1, y0 = GH, y1 = -1;
    bool empty() const { return x1 < 0; }
};
struct Laid {
    std::vector<float> alpha;
    Box boxes[LEVELS];
    double cx = 0, cy = 0;  // the centre of the silhouette's mass, in box units
};

// The figure's floor-line scan: rows from the bottom, about 20 sampled
// columns, the first alpha above 0.05 gives (row + 1) / height.
double content_bottom_fraction(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int step = std::max(1, w / 20);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; x += step)
            if (data[y * stride + x * 4 + 3] / 255.0 > 0.05) return (y + 1) / double(h);
    return 1.0;
}

// `anchor`: the content-bottom fraction of the picture the figure was placed
// by (a clip's first frame); `scale`: the figure's scale.
Laid lay(cairo_surface_t* s, double anchor, double scale) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Laid out;
    out.alpha.assign(size_t(GW) * GH, 0.f);
    double mass = 0, mx = 0, my = 0;
    for (int gy = 0; gy < GH; ++gy) {
        const double Y = TOP + (gy + 0.5) / CELLS;
        const int iy = int(std::floor(anchor * h + Y / scale * h));
        if (iy < 0 || iy >= h) continue;
        for (int gx = 0; gx < GW; ++gx) {
            const double X = LEFT + (gx + 0.5) / CELLS;
            const int ix = int(std::floor(w / 2.0 + X / scale * w));
            if (ix < 0 || ix >= w) continue;
            const float a = data[iy * stride + ix * 4 + 3] / 255.f;
            out.alpha[size_t(gy) * GW + gx] = a;
            mass += a, mx += a * X, my += a * Y;
            for (int l = 0; l < LEVELS && a > (l + 1) / 10.f; ++l) {
                Box& b = out.boxes[l];
                b.x0 = std::min(b.x0, gx), b.x1 = std::max(b.x1, gx), b.y0 = std::min(b.y0, gy),
                b.y1 = std::max(b.y1, gy);
            }
        }
    }
    if (mass > 0) out.cx = mx / mass, out.cy = my / mass;
    return out;
}

struct Step {
    double change = 0;  // share of the two silhouettes' joint area that changes
    double jump = 0;  // how far an edge of the silhouette's box moves, in box heights
    double shift = 0;  // how far the silhouette's centre moves, in box heights
};

// The box jump is the largest move of an edge, averaged over the alpha
// levels: a part that pops up whole moves the box at every level, one that
// fades in over several frames moves it a level or two at a time.
Step measure(const Laid& a, const Laid& b) {
    double diff = 0, joint = 0;
    for (size_t i = 0; i < a.alpha.size(); ++i) {
        diff += std::fabs(a.alpha[i] - b.alpha[i]);
        joint += std::max(a.alpha[i], b.alpha[i]);
    }
    Step s;
    s.change = joint > 0 ? diff / joint : 0;
    s.shift = std::hypot(a.cx - b.cx, a.cy - b.cy);
    for (int l = 0; l < LEVELS; ++l) {
        const Box &p = a.boxes[l], &q = b.boxes[l];
        double moved = 0;
        if (p.empty() != q.empty()) moved = 1;
        else if (!p.empty())
            moved =
                std::max({std::abs(p.x0 - q.x0), std::abs(p.x1 - q.x1), std::abs(p.y0 - q.y0), std::abs(p.y1 - q.y1)}) /
                double(CELLS);
        s.jump += moved / LEVELS;
    }
    return s;
}

// One picture as the figure shows it: a clip's frame (number > 0) or the sit
// pose of the slot (no clip).
struct Shown {
    const velmora::ClipRow* clip = nullptr;
    int number = 0;
    bool adult = false;
};

struct Pair {
    Shown from, to;
    std::string why;
};

// Every pair of pictures the figure shows one after the other, in its own
// slot (the adult's shared puppy clips are drawn for the puppy).
std::vector<Pair> pairs_played() {
    using velmora::CLIP_TABLE;
    std::vector<Pair> out;
    auto frame_of = [](const velmora::ClipRow& r, int i) { return Shown{&r, i, r.adult}; };
    auto sit = [](const velmora::ClipRow& r) { return Shown{nullptr, 0, r.adult}; };
    auto add = [&](Shown a, Shown b, const char* why) { out.push_back({a, b, why}); };
    for (const auto& r : CLIP_TABLE) {
        const std::string name(r.name);
        for (int i = 1; i < r.frames; ++i) add(frame_of(r, i), frame_of(r, i + 1), "next frame");
        // Every clip starts from the sit pose but the way out of punishment
        // (after the held way in) and the adult's waking (after its sleep).
        if (name == "punish_exit")
            add(frame_of(*velmora::clip_row("punish_enter", false), 18), frame_of(r, 1), "from the held way in");
        else if (name != "wake") add(sit(r), frame_of(r, 1), "from the sit pose");
        // A repeated tail runs from the clip's end back to its start.
        if (r.tail_frames > 0) add(frame_of(r, r.frames), frame_of(r, r.frames - r.tail_frames + 1), "tail repeats");
        // After the clip the figure sits, except where it holds or loops its
        // end: the way into punishment and sleep (the puppy's sleep is held
        // until the figure wakes straight into its sit pose; the adult's
        // loops until it wakes with its own clip, from any frame of the loop).
        if (name == "rest_sleep") {
            if (r.adult)
                for (int i = r.frames - r.tail_frames + 1; i <= r.frames; ++i)
                    add(frame_of(r, i), frame_of(*velmora::clip_row("wake", true), 1), "woken");
        } else if (name != "punish_enter") {
            add(frame_of(r, r.frames), sit(r), "to the sit pose");
        }
        if (name == "walk") {
            const velmora::WalkPoints wp = velmora::walk_points(r.adult);
            add(frame_of(r, wp.loop_end), frame_of(r, wp.loop_start), "trot cycle repeats");
            // The trot takes one step per 26 pixels of a wander of at most
            // 220, and at least one cycle of steps; the sit-down follows from
            // whichever cycle frame it ended on.
            const int longest = std::max(wp.loop_length(), 220 / 26);
            for (int steps = wp.loop_length(); steps <= longest; ++steps) {
                const int last = wp.loop_start + (steps - 1) % wp.loop_length();
                if (last + 1 != wp.sit_down_start)
                    add(frame_of(r, last), frame_of(r, wp.sit_down_start), "trot into the sit-down");
            }
            add(frame_of(r, r.frames), frame_of(r, 1), "sat down, stands up again");
        }
    }
    return out;
}

std::string label(const Shown& s) {
    const std::string slot = s.adult ? "beagle" : "beagle_puppy";
    if (!s.clip) return slot + " sit";
    return slot + "_" + std::string(s.clip->name) + " " + std::to_string(s.number);
}

struct Measured {
    Pair pair;
    Step step;
};

// Measures every pair in one clip set ("character_clips" or its web copy);
// `missing` collects pictures that could not be read.
std::vector<Measured> measure_set(const std::string& set, std::vector<std::string>& missing) {
    std::map<std::string, Laid> laid;
    std::map<std::string, double> anchors;
    auto get = [&](const Shown& s) -> const Laid* {
        const std::string key = label(s);
        if (auto it = laid.find(key); it != laid.end()) return &it->second;
        const std::string slot = s.adult ? "beagle" : "beagle_puppy";
        std::string path = assets_root() + "/assets/sprites/characters/" + slot + "_idle.png";
        double scale = velmora::IDLE_SCALE;
        std::string dir;
        if (s.clip) {
            dir = assets_root() + "/assets/sprites/" + set + "/" + slot + "_" + std::string(s.clip->name) + "/";
            path = frame_path(dir, s.number);
            scale = s.clip->scale;
        }
        Image img = load_png(path);
        if (!img) {
            missing.push_back(path);
            return nullptr;
        }
        double anchor = 0;
        if (!s.clip) anchor = content_bottom_fraction(img.get());
        else if (auto a = anchors.find(dir); a != anchors.end()) anchor = a->second;
        else {
            Image first = s.number == 1 ? nullptr : load_png(frame_path(dir, 1));
            anchor = content_bottom_fraction(first ? first.get() : img.get());
            anchors.emplace(dir, anchor);
        }
        return &laid.emplace(key, lay(img.get(), anchor, scale)).first->second;
    };
    std::vector<Measured> out;
    for (const auto& p : pairs_played()) {
        const Laid* a = get(p.from);
        const Laid* b = get(p.to);
        if (a && b) out.push_back({p, measure(*a, *b)});
    }
    return out;
}

enum class By { change, jump, shift };
double value(const Step& s, By by) { return by == By::change ? s.change : by == By::jump ? s.jump : s.shift; }

std::string listing(std::vector<Measured> all, By by, size_t count) {
    std::sort(all.begin(), all.end(),
              [&](const Measured& a, const Measured& b) { return value(a.step, by) > value(b.step, by); });
    std::ostringstream os;
    os << std::fixed << std::setprecision(3);
    for (size_t i = 0; i < std::min(count, all.size()); ++i) {
        const auto& m = all[i];
        os << "  " << std::left << std::setw(28) << label(m.pair.from) << " -> " << std::setw(28) << label(m.pair.to)
           << " change " << m.step.change << "  box jump " << m.step.jump << "  shift " << m.step.shift << "  ("
           << m.pair.why << ")\n";
    }
    return os.str();
}

// The largest moves a pair may make. The adult's quick trot, a seven-frame
// stride, changes a fifth of its silhouette from frame to frame; a posture
// change squeezed into a few frames (a bow in five) changes more, and a cut
// from the end of a clip to a different pose much more. A part popping up
// or vanishing moves the box, a body that drops or rises in one frame moves
// the silhouette's centre.
constexpr double MAX_CHANGE = 0.22;
constexpr double MAX_JUMP = 0.10;
constexpr double MAX_SHIFT = 0.045;

}  // namespace

TEST(ClipMotion, NoPictureSnapsToTheNextTheFigureShows) {
    for (const char* set : {"character_clips", "character_clips_web"}) {
        std::vector<std::string> missing;
        const auto all = measure_set(set, missing);
        EXPECT_TRUE(missing.empty()) << missing.size() << " pictures unreadable, first " << missing.front();
        ASSERT_GT(all.size(), 700u) << set;
        const size_t shown = std::getenv("MOTION_ALL") ? all.size() : 12;
        std::cout << set << ", the pairs that move most:\n"
                  << listing(all, By::change, shown) << set << ", the largest box jumps:\n"
                  << listing(all, By::jump, 6) << set << ", the largest shifts:\n"
                  << listing(all, By::shift, shown);
        std::vector<Measured> bad;
        for (const auto& m : all)
            if (m.step.change > MAX_CHANGE || m.step.jump > MAX_JUMP || m.step.shift > MAX_SHIFT) bad.push_back(m);
        EXPECT_TRUE(bad.empty()) << set << ": " << bad.size() << " pairs snap:\n"
                                 << listing(bad, By::change, bad.size());
    }
}
