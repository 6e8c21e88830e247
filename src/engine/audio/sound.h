// A decoded sound: interleaved stereo float samples at the mixer's output
// rate, shared by every voice that plays it, plus the loop flag that music
// and ambience set on the sound itself.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Sound {
public:
    Sound(std::vector<float> stereo_samples, int rate, std::string path = {})
        : samples_(std::move(stereo_samples)), rate_(rate), path_(std::move(path)) {}

    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const { return samples_.size() / 2; }
    int rate() const { return rate_; }
    double duration_sec() const { return rate_ > 0 ? double(frames()) / rate_ : 0.0; }
    const std::string& path() const { return path_; }

    // A looping sound restarts from its first frame when it ends, until stopped.
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }

private:
    std::vector<float> samples_;
    int rate_ = 0;
    std::string path_;
    bool loop_ = false;
};

using SoundRef = std::shared_ptr<Sound>;

}  // namespace velmora
