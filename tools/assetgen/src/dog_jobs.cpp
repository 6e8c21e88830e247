// Jobs for the dog: the still poses of both slots and every frame clip, full
// size and the lighter web set (every frame its own job).
#include <cstdio>

#include "dog.h"
#include "registry.h"

namespace velmora::art {

namespace {
constexpr const char* BREED = "beagle";
constexpr double WEB_FACTOR = 0.5;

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
        for (int i = 1; i <= clip.frames; ++i) {
            std::string out = "assets/sprites/character_clips/" + dir + frame_name(i);
            const ClipDef* def = &clip;
            int id = r.add(out, "dog", "clip " + out + " of " + std::to_string(clip.frames),
                           [def, i](const JobContext&, const std::string& tmp) {
                               Build b = def->adult ? adult_build() : puppy_build();
                               b.scale *= IDLE_SCALE / def->clip_scale;
                               return write_png(render_dog(b, def->make(b, i, def->frames)), tmp);
                           });
            r.downscale(id, "assets/sprites/character_clips_web/" + dir + frame_name(i), WEB_FACTOR);
        }
    }
}

}  // namespace velmora::art
