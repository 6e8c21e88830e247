// A sound for the mixer: either decoded whole (interleaved stereo float
// samples at the mixer's output rate, shared by every voice that plays it)
// or streamed (a music track: each voice that plays it opens a stream that
// decodes a block at a time as the mix needs it, so neither the whole
// decoded track nor a converted copy is ever held). Plus the loop flag that
// music and ambience set on the sound itself.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// A sound's frames in order, a block at a time: interleaved stereo float at
// the sound's rate.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Up to `frames` frames into `out`; fewer only at the end (0 there).
    virtual std::size_t read(float* out, std::size_t frames) = 0;
    // Back to the first frame; false when that cannot be done.
    virtual bool rewind() = 0;
};
using StreamOpener = std::function<std::unique_ptr<SoundStream>()>;

class Sound {
public:
    Sound(std::vector<float> stereo_samples, int rate, std::string path = {})
        : samples_(std::move(stereo_samples)), frames_(samples_.size() / 2), rate_(rate), path_(std::move(path)) {}
    // A streamed sound of `frames` frames (0 when not known) at `rate`.
    Sound(StreamOpener open, int rate, std::size_t frames, std::string path = {})
        : open_(std::move(open)), frames_(frames), rate_(rate), path_(std::move(path)) {}

    // Empty for a streamed sound.
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const { return frames_; }
    int rate() const { return rate_; }
    double duration_sec() const { return rate_ > 0 ? double(frames()) / rate_ : 0.0; }
    const std::string& path() const { return path_; }

    bool streamed() const { return static_cast<bool>(open_); }
    // A fresh stream from the first frame (null when not streamed or when
    // the source cannot be read).
    std::unique_ptr<SoundStream> open_stream() const { return open_ ? open_() : nullptr; }

    // A looping sound restarts from its first frame when it ends, until stopped.
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }

private:
    std::vector<float> samples_;
    StreamOpener open_;
    std::size_t frames_ = 0;
    int rate_ = 0;
    std::string path_;
    bool loop_ = false;
};

using SoundRef = std::shared_ptr<Sound>;

}  // namespace velmora
