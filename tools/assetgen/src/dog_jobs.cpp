// Jobs for the dog: the still poses of both slots and every frame clip, full
// size and the lighter web set (every frame its own job).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "dog.h"
#include "registry.h"

namespace velmora::art {

namespace {
constexpr const char* BREED = "beagle";

// The web set's frames are as big as a 1280x720 window shows them, so the
// browser does not blow small frames up (a 256-pixel adult stretched to
// 600 looks soft), yet lighter than the full set. The figure's box on the
// pet screen is 390 units tall there; a clip is shown at its clip scale
// times the growth, at most 1.1^3 for the puppy's own clips (six months)
// and 1.1^4 for those the grown dog plays (its own and the puppy's it
// shares).
constexpr double FIGURE_BOX = 390;
constexpr double PUPPY_MAX_GROWTH = 1.1 * 1.1 * 1.1;
constexpr double ADULT_GROWTH = PUPPY_MAX_GROWTH * 1.1;
constexpr int WEB_FRAME_MAX = 480;

bool adult_plays(const ClipDef& clip) {
    if (clip.adult) return true;
    for (const auto& other : clip_defs())
        if (other.adult && std::string_view(other.name) == clip.name) return false;
    return true;
}

int web_frame_side(const ClipDef& clip) {
    const double shown = FIGURE_BOX * clip.clip_scale * (adult_plays(clip) ? ADULT_GROWTH : PUPPY_MAX_GROWTH);
    return std::min(WEB_FRAME_MAX, static_cast<int>(std::ceil(shown / 16)) * 16);
}

}  // namespace

void register_dog(Registry& r) {
    r.module("dog", {"beagle.h", "beagle.cpp", "dog.h", "dog.cpp", "props.h", "props.cpp", "dog_jobs.cpp"});
    r.module("downscale", {});
    for (bool adult : {false, true}) {
        std::string slot = std::string(BREED) + (adult ? "" : "_puppy");
        for (const auto& pose : still_poses()) {
            std::string out = "assets/sprites/characters/" + slot + pose.suffix;
            auto make = pose.make;
            r.add(out, "dog", "still " + out, [adult, make](const JobContext&, const std::string& tmp) {
                Build b = adult ? adult_build() : puppy_build();
                return write_png(render_dog(b, make(b)), tmp);
            });
        }
    }
    for (const auto& clip : clip_defs()) {
        std::string slot = std::string(BREED) + (clip.adult ? "" : "_puppy");
        std::string dir = slot + "_" + clip.name + "/";
        // The web frames are drawn at their own size, not shrunk from the
        // full ones: crisper, and lighter to pack.
        const int web_side = web_frame_side(clip);
        for (int i = 1; i <= clip.frames; ++i) {
            const ClipDef* def = &clip;
            for (const int side : {DOG_FRAME, web_side}) {
                const bool web = side != DOG_FRAME;
                std::string out = std::string("assets/sprites/") + (web ? "character_clips_web/" : "character_clips/") + dir +
                                  frame_name(i);
                r.add(out, "dog", "clip " + out + " of " + std::to_string(clip.frames) + " at " + std::to_string(side),
                      [def, i, side](const JobContext&, const std::string& tmp) {
                          Build b = def->adult ? adult_build() : puppy_build();
                          b.scale *= IDLE_SCALE / def->clip_scale;
                          return write_png(render_dog(b, def->make(b, i, def->frames), side), tmp);
                      });
            }
        }
    }
}

}  // namespace velmora::art
