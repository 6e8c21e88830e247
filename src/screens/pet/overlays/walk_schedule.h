// The walk screen's timeline as a plain model, without a window: toilet
// events by the screen's own time, the looping two-segment scene with its
// bark, the floor spots for the props and the order of the Play clips. The
// walk screen feeds it frame times and draws what it answers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace velmora {

class Random;

enum class WalkEventKind { poop, pee };

struct WalkEvent {
    int number = 1;  // 1 for the first event of the walk
    WalkEventKind kind = WalkEventKind::poop;
};

// What the looping scene shows after a step.
struct WalkSceneStep {
    int segment = -1;    // 0 scene1, 1 scene2, -1 no frames at all
    int frame = -1;      // index within the segment (-1: the segment has none)
    bool bark = false;   // the bark of this pass sounds now
};

class WalkSchedule {
public:
    static constexpr double WALK_SCENE_FPS = 24.0;
    static constexpr double WALK_BARK_AT_SEC = 2.8;
    static constexpr double WALK_EVENT_INTERVAL_SEC = 30.0;
    static constexpr double WALK_FIRST_EVENT_DELAY_SEC = 5.0;
    // One poop in every four events, the first among them.
    static constexpr int WALK_POOP_EVERY = 4;
    static constexpr double PET_BLINK_PERIOD_SEC = 0.6;

    // A fresh walk: the screen's timeline, the loop and the events from the start.
    void start_fresh();

    // Screen time moves on by `delta`; the toilet events that fell due are
    // appended to `due` in order (several in one long frame all come).
    void advance_screen(double delta, std::vector<WalkEvent>& due);
    // The loop moves on by `delta` (not while an action clip plays) and says
    // which frame of which segment to show and whether the bark sounds.
    WalkSceneStep advance_scene(double delta, int scene1_frames, int scene2_frames);

    // Screen time at which event `number` falls due, and its kind.
    static double event_due_sec(int number);
    static WalkEventKind event_kind(int number);

    // The reminder blink of the Pet button: lit for the first half of each period.
    bool pet_blink_lit() const;

    double screen_elapsed() const { return screen_elapsed_; }
    double cycle_elapsed() const { return cycle_elapsed_; }
    int next_event_number() const { return next_event_; }
    bool bark_played() const { return bark_played_; }

private:
    double screen_elapsed_ = 0;
    double cycle_elapsed_ = 0;
    bool bark_played_ = false;
    int next_event_ = 1;
};

// One walk action clip and how it sits in the action box.
struct WalkClipRow {
    std::string_view clip;
    float scale;
    bool mirrored;
    bool pivot_bottom;  // bottom centre of the box, else its centre
    float shift_down;
};
// The table of the four clips (pet, play_rope, play_shake, drink); null for
// an unknown name.
const WalkClipRow* walk_clip_row(std::string_view clip);
// How far down the clip's box is moved: the row's shift, but never so far
// that the scaled box reaches below the bottom of a screen `half_height`
// below its centre, so the puppy's paws stay in sight.
float walk_clip_shift(const WalkClipRow& row, float half_height);
// The clip the n-th press of Play shows (n from 1): the rope on odd presses.
std::string_view walk_play_clip(int press_count);

// The action box in the 1280 × 720 design space.
constexpr float WALK_ACTION_BOX_LEFT = -251.0f, WALK_ACTION_BOX_RIGHT = 331.0f;
constexpr float WALK_ACTION_BOX_TOP = -251.0f, WALK_ACTION_BOX_BOTTOM = 331.0f;

// Prop sizes and the floor rules.
constexpr Vec2 WALK_PROP_POOP_SIZE{120, 110};
constexpr Vec2 WALK_PROP_PEE_SIZE{140, 90};
constexpr float WALK_PROP_EDGE_MARGIN = 20.0f;
// Where the event popup's panel lies: no prop is put under it.
constexpr Rect WALK_PROP_POPUP_FORBID{360, 170, 560, 380};
constexpr int WALK_FLOOR_TRIES = 20;

// A top-left corner on the lower half of the screen for a prop of `size`,
// clear of the button column (`icon_size` wide, `edge_margin` from the right
// edge) and, where twenty tries allow, of the popup's panel.
Vec2 walk_random_floor_pos(Vec2 size, float edge_margin, float icon_size, Random& random);

}  // namespace velmora
