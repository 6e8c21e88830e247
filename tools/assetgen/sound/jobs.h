// The generator's jobs: one output file each, with what its cache key is made
// of (its module's source, parameters, the tools it runs, its inputs).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp.h"

namespace velmora::soundgen {

struct JobContext {
    std::filesystem::path work;    // a fresh folder of this job's own
    std::filesystem::path output;  // write the result here (the driver renames it into place)
    const nlohmann::json* story = nullptr;  // intro_story.json
};

struct Job {
    std::string asset;                // path under the build folder, "assets/audio/..."
    std::vector<std::string> sources; // module files whose text enters the key
    std::string params;               // anything else that shapes the output
    std::vector<std::string> tools;   // tools whose versions enter the key
    std::function<bool(const JobContext&)> make;
};

// Each module adds its jobs.
void add_effect_jobs(std::vector<Job>& jobs);
void add_bath_jobs(std::vector<Job>& jobs);
void add_music_jobs(std::vector<Job>& jobs);
void add_narration_jobs(std::vector<Job>& jobs, const nlohmann::json& story);

// Files every job depends on (the kit, the encoders, the driver).
inline const std::vector<std::string> COMMON_SOURCES = {"dsp.h", "dsp.cpp", "tools.h", "tools.cpp", "jobs.h"};

// The soft harp and pad under intro clip `clip` (1 to 3), `seconds` long,
// interleaved stereo (music.cpp).
bool render_story_bed(int clip, double seconds, const std::filesystem::path& work, Buffer& stereo);

// Writes a synthesised mono or stereo buffer to the job's output.
bool finish_buffer(const JobContext& ctx, const Buffer& samples, int channels, bool loop);

}  // namespace velmora::soundgen
