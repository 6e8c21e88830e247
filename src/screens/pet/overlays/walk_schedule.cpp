/*
 * Keeps the walk's time on two separate clocks and works out where clips and props go. The screen
 * clock drives the toilet events and the Pet button's blink; the cycle clock drives the looping
 * scene, so the caller can hold the scene while events still fall due. The free functions keep no
 * state of their own.
 */
#include "screens/pet/overlays/walk_schedule.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/random.h"

namespace velmora {

void WalkSchedule::start_fresh() {
    screen_elapsed_ = 0;
    cycle_elapsed_ = 0;
    bark_played_ = false;
    next_event_ = 1;
}

// Event 1 is due at 5 s, event 2 at 35 s, event 3 at 65 s.
double WalkSchedule::event_due_sec(int number) {
    return WALK_FIRST_EVENT_DELAY_SEC + (number - 1) * WALK_EVENT_INTERVAL_SEC;
}

// Numbers 1, 5 and 9 leave remainder 1 and are poops; 2, 3 and 4 are pees.
WalkEventKind WalkSchedule::event_kind(int number) {
    return number % WALK_POOP_EVERY == 1 ? WalkEventKind::poop : WalkEventKind::pee;
}

void WalkSchedule::advance_screen(double delta, std::vector<WalkEvent>& due) {
    screen_elapsed_ += delta;
    while (screen_elapsed_ >= event_due_sec(next_event_)) {
        due.push_back({next_event_, event_kind(next_event_)});
        ++next_event_;
    }
}

WalkSceneStep WalkSchedule::advance_scene(double delta, int scene1_frames, int scene2_frames) {
    cycle_elapsed_ += delta;
    WalkSceneStep step;
    const double d1 = std::max(0, scene1_frames) / WALK_SCENE_FPS;
    const double d2 = std::max(0, scene2_frames) / WALK_SCENE_FPS;
    if (d1 + d2 <= 0) return step;
    // With 48 and 24 frames the segments last 2 s and 1 s; at 2.5 s the local time is 0.5 s, so
    // frame 12 of the second shows.
    const double t = std::fmod(cycle_elapsed_, d1 + d2);
    const bool first = t < d1;
    const double local = first ? t : t - d1;
    const int frames = first ? scene1_frames : scene2_frames;
    step.segment = first ? 0 : 1;
    if (first) {
        // The flag limits the bark to one per pass; a step landing in the second segment arms it
        // again. A first segment of 2.8 s or less has no bark.
        if (!bark_played_ && local >= WALK_BARK_AT_SEC) {
            bark_played_ = true;
            step.bark = true;
        }
    } else {
        bark_played_ = false;
    }
    if (frames > 0) step.frame = std::clamp(static_cast<int>(local * WALK_SCENE_FPS), 0, frames - 1);
    return step;
}

bool WalkSchedule::pet_blink_lit() const {
    return std::fmod(screen_elapsed_, PET_BLINK_PERIOD_SEC) < PET_BLINK_PERIOD_SEC / 2;
}

namespace {

constexpr std::array<WalkClipRow, 4> WALK_CLIPS{{
    {"pet", 1.05f, true, true, 0.0f},
    {"play_rope", 1.365f, true, true, 84.1f},
    {"play_shake", 1.05f, true, true, 0.0f},
    {"drink", 1.38f, true, false, -60.0f},
}};

// Strict comparisons: rectangles that merely touch do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

const WalkClipRow* walk_clip_row(std::string_view clip) {
    for (const auto& row : WALK_CLIPS) {
        if (row.clip == clip) return &row;
    }
    return nullptr;
}

float walk_clip_shift(const WalkClipRow& row, float half_height) {
    // Scaling about the bottom edge leaves that edge at 331; scaling about the centre moves it.
    // With a half height of 360, play_rope may move down 29 instead of 84.1, and drink ends at
    // about 442 unshifted, so it moves up about 82 instead of 60.
    const float box = WALK_ACTION_BOX_RIGHT - WALK_ACTION_BOX_LEFT;
    // The scaled box's lowest edge before the shift, from the screen's centre.
    const float bottom = row.pivot_bottom ? WALK_ACTION_BOX_BOTTOM
                                          : (WALK_ACTION_BOX_TOP + WALK_ACTION_BOX_BOTTOM) / 2 + box / 2 * row.scale;
    return std::min(row.shift_down, half_height - bottom);
}

std::string_view walk_play_clip(int press_count) { return press_count % 2 == 1 ? "play_rope" : "play_shake"; }

Vec2 walk_random_floor_pos(Vec2 size, float edge_margin, float icon_size, Random& random) {
    constexpr float W = 1280, H = 720;
    // The lower bounds keep the range from turning inside out when the prop or the button column
    // is large.
    const float x_max = std::max(WALK_PROP_EDGE_MARGIN, W - edge_margin - icon_size - WALK_PROP_EDGE_MARGIN - size.x);
    const float y_max = std::max(H / 2, H - WALK_PROP_EDGE_MARGIN - size.y);
    Vec2 spot;
    for (int i = 0; i < WALK_FLOOR_TRIES; ++i) {
        spot.x = static_cast<float>(random.range_f(WALK_PROP_EDGE_MARGIN, x_max));
        spot.y = static_cast<float>(random.range_f(H / 2, y_max));
        // If no try is clear, the last spot stands, even under the panel.
        if (!overlaps({spot.x, spot.y, size.x, size.y}, WALK_PROP_POPUP_FORBID)) break;
    }
    return spot;
}

}  // namespace velmora
