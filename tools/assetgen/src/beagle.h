// The beagle rig: one parameterised drawing of the puppy (and, grown, the
// adult) from which every still pose and every frame clip is made.
#pragma once
#include <cairo.h>

#include "canvas.h"

namespace velmora::art {

// Proportions of the dog: the puppy, or the same dog grown.
struct Build {
    bool adult = false;
    double head = 1.0;    // head size
    double muzzle = 1.0;  // muzzle length
    double eyes = 1.0;    // eye size
    double leg = 1.0;     // leg length
    double body = 1.0;    // body length
    double ears = 1.0;    // ear length
    double scale = 1.0;   // overall drawing scale inside the frame
};
Build puppy_build();
Build adult_build();

// Every parameter of one drawing. Positions are in rig units, facing left,
// origin on the ground under the body, y down (up is negative).
struct Pose {
    // skeleton: body circles
    double neck_x, neck_y, neck_r;
    double chest_x, chest_y, chest_r;
    double belly_x, belly_y, belly_r;
    double rump_x, rump_y, rump_r;
    // head
    double head_x, head_y, head_rot;
    // legs: knee and paw of front near/far and hind near/far
    double fn_kx, fn_ky, fn_px, fn_py;
    double ff_kx, ff_ky, ff_px, ff_py;
    double hn_kx, hn_ky, hn_px, hn_py;
    double hf_kx, hf_ky, hf_px, hf_py;
    double hind_sit;  // 1: sitting haunch with the hind paw flat in front
    double paw_flat;  // 1: front paws lie flat forward (lying, bowing)
    // tail
    double tail_angle, tail_curl, tail_len;
    // face
    double ear_near, ear_far;  // swing, radians (positive swings back)
    double ear_lift;           // 0 hanging, 1 perked
    double eye_open;           // 1 open, 0 closed (drawn as arcs)
    double eye_arc;            // closed-eye shape: +1 happy, -1 sleepy
    double gaze_x, gaze_y;
    double mouth_open, tongue, smile;
    double brow, brow_sad;
    double blush, tears;
    double breath;  // -1..1
    double zzz;     // visibility of the floating Zzz
    double zzz_phase;
    double shadow;
};

Pose lerp(const Pose& a, const Pose& b, double t);

// Ready-made postures for a build (with a neutral happy face).
Pose sit_pose(const Build& b);
Pose stand_pose(const Build& b, double walk_phase = 0.0, double stride = 0.0);
Pose lie_pose(const Build& b);
Pose bow_pose(const Build& b);

// Draws the dog with its ground point at (cx, ground_y), facing right.
// `extra` draws props in rig space after the body (e.g. a hand), may be null.
using RigExtra = void (*)(cairo_t*, const Pose&, const Build&, void* user);
void draw_beagle(cairo_t* cr, const Pose& p, const Build& b, double cx, double ground_y,
                 RigExtra extra = nullptr, void* user = nullptr);

// Rig space to canvas for a dog drawn at (cx, ground_y).
Pt rig_to_canvas(const Build& b, double cx, double ground_y, double x, double y);
// Rig-space points on the head: the corner of the mouth and the top of the skull.
Pt mouth_point(const Pose& p, const Build& b);
Pt head_top_point(const Pose& p, const Build& b);

}  // namespace velmora::art
