// Velmora's own small mixer: named buses feeding one another up to "Master",
// voices routed to a bus with a volume in dB, a pitch factor and looping,
// fades linear in dB advanced by the frame loop, and the rendering of all
// voices into a stereo float buffer. No SDL here: the device back end calls
// render() from its callback, and tests call it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound.h"

namespace velmora {

inline constexpr const char* MASTER_BUS = "Master";

class MixerModel {
public:
    static constexpr int NO_BUS = -1;
    static constexpr int NO_VOICE = -1;

    MixerModel();

    // Buses. Bus 0 is "Master", which has no parent.
    int find_bus(std::string_view name) const;
    // The bus of that name, created and routed to `parent` (Master when the
    // parent is unknown) if it does not exist yet.
    int ensure_bus(std::string_view name, std::string_view parent = MASTER_BUS);
    std::size_t bus_count() const { return buses_.size(); }
    const std::string& bus_name(int bus) const;
    int bus_parent(int bus) const;
    void set_bus_volume_db(int bus, double db);
    double bus_volume_db(int bus) const;
    void set_bus_muted(int bus, bool muted);
    bool is_bus_muted(int bus) const;
    // Linear gain that a voice on this bus receives from the bus chain: the
    // product of every bus's gain up to Master, 0 when any of them is muted.
    double bus_gain(int bus) const;

    // Voices. An id stays valid until released; unknown ids are ignored.
    int allocate_voice(int bus);
    void release_voice(int voice);
    bool is_voice(int voice) const;
    void set_voice_bus(int voice, int bus);
    int voice_bus(int voice) const;
    void set_sound(int voice, SoundRef sound);  // stops the voice
    const SoundRef& sound(int voice) const;
    // Starts the sound from its first frame; loops when the sound says so.
    // Does nothing without a sound.
    void play(int voice);
    void stop(int voice);
    bool is_playing(int voice) const;
    void set_volume_db(int voice, double db);  // cancels a running fade
    double volume_db(int voice) const;
    void set_pitch(int voice, double factor);  // clamped to [0.05, 8]
    double pitch(int voice) const;
    double position_frames(int voice) const;
    // Moves the voice's volume from `from_db` to `to_db` in `seconds`, linear
    // in dB, as update() is called; 0 seconds sets `to_db` at once.
    void fade(int voice, double from_db, double to_db, double seconds);
    bool is_fading(int voice) const;

    // Advances fades by dt seconds (frame loop).
    void update(double dt);

    // Mixes every playing voice into `out` (interleaved stereo, `frames`
    // frames, overwritten) at `out_rate`. Voices that reach their end stop
    // and are reported once by take_finished().
    void render(float* out, std::size_t frames, int out_rate);
    std::vector<int> take_finished();

private:
    struct Bus {
        std::string name;
        int parent = NO_BUS;
        double volume_db = 0.0;
        bool muted = false;
    };
    struct Voice {
        bool allocated = false;
        int bus = 0;
        SoundRef sound;
        double volume_db = 0.0;
        double pitch = 1.0;
        bool playing = false;
        bool looping = false;
        double position = 0.0;
        // Gain used at the end of the last rendered block: the next block
        // ramps from it, so volume steps never click.
        double last_gain = -1.0;
        bool fading = false;
        double fade_from = 0.0, fade_to = 0.0, fade_len = 0.0, fade_t = 0.0;
        // A streamed sound: the voice's own stream and the decoded frames
        // [buf_start, buf_start + buf_frames) of it (counted from the start
        // of play, across loops); `position` then counts the same way.
        std::unique_ptr<SoundStream> stream;
        std::vector<float> buf;
        int64_t buf_start = 0;
        std::size_t buf_frames = 0;
        bool stream_ended = false;
    };

    // One block of a voice: the gain glides from the last block's to the
    // target across it, and the position moves by `step` a frame.
    struct Block {
        double target, start, step, inv;
        double gain(std::size_t i) const { return start + (target - start) * (double(i + 1) * inv); }
    };
    Block block_for(const Voice& v, std::size_t frames, int out_rate) const;
    // Mixes one voice into out; false when it reached its end.
    bool render_whole(Voice& v, float* out, std::size_t frames, int out_rate);
    bool render_stream(Voice& v, float* out, std::size_t frames, int out_rate);
    // Makes the stream's buffer hold frame `last` (dropping frames before
    // `first`), decoding more, across the loop seam when looping; false
    // when the sound ends before it.
    bool fill_to(Voice& v, int64_t first, int64_t last);
    Voice* voice_at(int voice);
    const Voice* voice_at(int voice) const;

    std::vector<Bus> buses_;
    std::vector<Voice> voices_;
    std::vector<int> finished_;
};

}  // namespace velmora
