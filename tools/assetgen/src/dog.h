// The dog's still poses and frame clips, as tables of names, frame counts and
// pose functions over the rig.
#pragma once
#include <string>
#include <vector>

#include "beagle.h"

namespace velmora::art {

// What a frame shows besides the dog.
struct Props {
    int bowl = 0;  // 0 none, 1 food, 2 water
    double bowl_level = 1.0;
    double bowl_alpha = 1.0;  // the bowl's opacity (it fades in and out)
    bool rope = false;        // rope toy held in the mouth
    double rope_swing = 0;    // the rope's loose end swings
    double rope_alpha = 1.0;
    bool hand = false;        // a petting hand over the head
    double hand_x = 0, hand_y = 0, hand_rot = 0;
    double hand_alpha = 1.0;
    double hearts = -1;      // little hearts rising (0..1 phase, <0 none)
    double hearts_alpha = 1.0;
};

struct Frame {
    Pose pose;
    Props props;
};

struct StillPose {
    const char* suffix;  // file name after the slot, e.g. "_idle.png"
    Frame (*make)(const Build&);
};
const std::vector<StillPose>& still_poses();

struct ClipDef {
    const char* name;
    bool adult;
    int frames;
    double clip_scale;  // the scale the game shows this clip at; the dog is drawn at 0.65 / clip_scale
    Frame (*make)(const Build&, int frame, int count);
};
const std::vector<ClipDef>& clip_defs();

// The shown scale of the still poses (the figure's idle scale).
constexpr double IDLE_SCALE = 0.65;
constexpr int DOG_FRAME = 512;

// Renders one frame of the dog on a transparent square canvas.
Canvas render_dog(const Build& b, const Frame& f, int size = DOG_FRAME);

}  // namespace velmora::art
