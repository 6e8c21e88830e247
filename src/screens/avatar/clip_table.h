// The puppy's frame clips in one table: folder name, frame count, frame rate,
// shown scale and the repeated tail, for the puppy slot and the adult slot,
// with the walk's loop points. The figure plays from it and the asset
// generator draws from it, so the two cannot disagree. Depends on nothing.
#pragma once

#include <array>
#include <string_view>

namespace velmora {

// Scale of the figure at rest, before growth.
constexpr double IDLE_SCALE = 0.65;
// Adult clips run slower than the puppy's: their rate is divided by this,
// and an adult's walk steps last this much longer.
constexpr double ADULT_CLIP_SLOWDOWN = 1.3;
constexpr double ADULT_POSE_CLIP_SIZE_UP = 1.09395;
constexpr double ADULT_EAT_SLEEP_WAKE_SIZE_UP = ADULT_POSE_CLIP_SIZE_UP * 1.3;
constexpr double ADULT_EAT_SIZE_UP = ADULT_EAT_SLEEP_WAKE_SIZE_UP;
constexpr double ADULT_SLEEP_SIZE_UP = ADULT_EAT_SLEEP_WAKE_SIZE_UP * 1.1;
constexpr double ADULT_WAKE_SIZE_UP = ADULT_EAT_SLEEP_WAKE_SIZE_UP * 0.9 * 0.95 * 0.95;
constexpr double ADULT_EAT_SLOWDOWN = 1.0;
constexpr double PUNISH_CLIP_SCALE = 1.0985;
constexpr int ADULT_PLAYBOW_HOLD_TAIL_FRAMES = 10;
constexpr int ADULT_PLAYBOW_HOLD_LOOPS = 2;
constexpr int ADULT_EAT_HOLD_TAIL_FRAMES = 24;
constexpr int ADULT_EAT_HOLD_LOOPS = 2;
constexpr int ADULT_SLEEP_LOOP_TAIL_FRAMES = 24;

// The walk clip: a stand-up, a trot cycle the wander repeats step by step,
// and a sit-down that runs to the clip's last frame.
constexpr int WALK_LOOP_START = 19;
constexpr int WALK_LOOP_END = 44;
constexpr int SIT_DOWN_START = 45;
constexpr int WALK_LOOP_START_ADULT = 16;
constexpr int WALK_LOOP_END_ADULT = 22;
constexpr int SIT_DOWN_START_ADULT = 23;
constexpr double WALK_CLIP_FPS = 22.0;
constexpr double WALK_CLIP_FPS_ADULT = WALK_CLIP_FPS / ADULT_CLIP_SLOWDOWN;
constexpr double WALK_CLIP_SCALE = 0.845;
constexpr double WALK_CLIP_SIZE_UP_ADULT = 1.287;
constexpr double WALK_CLIP_SCALE_ADULT = WALK_CLIP_SCALE * WALK_CLIP_SIZE_UP_ADULT;
constexpr double WALK_STEP_SECONDS = 0.06;

struct ClipRow {
    std::string_view name;
    bool adult = false;  // the adult slot's own clip (else the puppy's)
    int frames = 0;      // f_001.png .. f_<frames>.png
    double fps = 12;
    double scale = IDLE_SCALE;  // figure scale before growth
    int tail_frames = 0;        // the last frames repeated after the clip ...
    int tail_loops = 0;         // ... this many times (0 with a tail: for ever)
};

constexpr double ADULT_FPS = 12.0 / ADULT_CLIP_SLOWDOWN;
constexpr double ADULT_POSE_CLIP_SCALE = 0.897 * ADULT_POSE_CLIP_SIZE_UP;

inline constexpr std::array<ClipRow, 18> CLIP_TABLE = {{
    // the puppy slot (an adult without its own clip of a name uses these)
    {"walk", false, 64, WALK_CLIP_FPS, WALK_CLIP_SCALE},
    {"playbow", false, 24, 12, 0.897},
    {"sniff", false, 25, 12, 0.897},
    {"eat", false, 48, 12, 0.78},
    {"drink", false, 36, 12, 0.78},
    {"rest_sleep", false, 48, 12, IDLE_SCALE},
    {"pet", false, 36, 12, IDLE_SCALE},
    {"play_rope", false, 48, 12, 0.897},
    {"play_shake", false, 36, 12, IDLE_SCALE},
    {"punish_enter", false, 18, 12, PUNISH_CLIP_SCALE},
    {"punish_exit", false, 18, 12, PUNISH_CLIP_SCALE},
    {"cry", false, 24, 12, IDLE_SCALE},
    // the adult slot
    {"walk", true, 75, WALK_CLIP_FPS_ADULT, WALK_CLIP_SCALE_ADULT},
    {"playbow", true, 24, ADULT_FPS, ADULT_POSE_CLIP_SCALE, ADULT_PLAYBOW_HOLD_TAIL_FRAMES, ADULT_PLAYBOW_HOLD_LOOPS},
    {"sniff", true, 25, ADULT_FPS, ADULT_POSE_CLIP_SCALE},
    {"eat", true, 48, 12.0 / ADULT_EAT_SLOWDOWN, 0.78 * ADULT_EAT_SIZE_UP, ADULT_EAT_HOLD_TAIL_FRAMES, ADULT_EAT_HOLD_LOOPS},
    {"rest_sleep", true, 96, ADULT_FPS, IDLE_SCALE * ADULT_SLEEP_SIZE_UP, ADULT_SLEEP_LOOP_TAIL_FRAMES, 0},
    {"wake", true, 19, ADULT_FPS, IDLE_SCALE * ADULT_WAKE_SIZE_UP},
}};

// The row the figure plays a clip by: the slot's own, else the puppy's
// (adults share the puppy's drink, petting, play, punishment and cry);
// null for a name the table does not know.
constexpr const ClipRow* clip_row(std::string_view name, bool adult) {
    const ClipRow* puppy = nullptr;
    for (const ClipRow& r : CLIP_TABLE) {
        if (r.name != name) continue;
        if (r.adult == adult) return &r;
        if (!r.adult) puppy = &r;
    }
    return puppy;
}

// The walk's loop points and rates by slot.
struct WalkPoints {
    int loop_start, loop_end, sit_down_start;
    double fps, scale, step_seconds;
    int loop_length() const { return loop_end - loop_start + 1; }
};
constexpr WalkPoints walk_points(bool adult) {
    return adult ? WalkPoints{WALK_LOOP_START_ADULT, WALK_LOOP_END_ADULT, SIT_DOWN_START_ADULT, WALK_CLIP_FPS_ADULT,
                              WALK_CLIP_SCALE_ADULT, WALK_STEP_SECONDS * ADULT_CLIP_SLOWDOWN}
                 : WalkPoints{WALK_LOOP_START, WALK_LOOP_END, SIT_DOWN_START, WALK_CLIP_FPS, WALK_CLIP_SCALE,
                              WALK_STEP_SECONDS};
}

// Seconds a clip of `frames` lasts played once at `fps` with its last
// `tail_frames` repeated `tail_loops` times.
constexpr double clip_once_seconds(int frames, double fps, int tail_frames = 0, int tail_loops = 0) {
    int tail_start = frames - tail_frames + 1;
    if (tail_start < 1) tail_start = 1;
    const int tail = (tail_frames > 0 && tail_loops > 0) ? tail_loops * (frames - tail_start + 1) : 0;
    return frames > 0 ? (frames + tail) / fps : 0.0;
}

}  // namespace velmora
