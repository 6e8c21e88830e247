// The audio back end: opens the output through SDL2_mixer and feeds it from
// Velmora's own mixer model (buses, voices, fades). Decodes MP3, Ogg Vorbis
// and WAV files into sounds, and streams MP3 music. When no device can be opened everything stays
// silent: loading gives no sound, players do nothing, nothing fails.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/mixer_model.h"
#include "engine/audio/sound.h"

namespace velmora {

class SoundPlayer;

class AudioEngine {
public:
    static constexpr int OUTPUT_RATE = 44100;

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the output device (SDL's audio subsystem, SDL2_mixer). Returns
    // whether sound can be heard; calling it again when open does nothing.
    // The device has one owner: while another engine holds it, this one
    // stays silent (false).
    bool open();
    bool is_open() const { return open_; }

    // Decodes a whole file into memory; none when it is missing, cannot be
    // decoded, or no device is open.
    SoundRef load(const std::filesystem::path& file);
    // Music: an MP3 streamed as it plays (see mp3_stream.h); any other file,
    // or where streams are not built, decoded whole as load() does.
    SoundRef load_streamed(const std::filesystem::path& file);

    // Buses by name; setters on an unknown bus do nothing.
    void ensure_bus(std::string_view name, std::string_view parent = MASTER_BUS);
    bool has_bus(std::string_view name) const;
    void set_bus_volume_db(std::string_view name, double db);
    double bus_volume_db(std::string_view name) const;
    void set_bus_muted(std::string_view name, bool muted);
    bool is_bus_muted(std::string_view name) const;

    // Once per frame: advances fades and fires the `finished` signal of the
    // players whose sound ended since the last call.
    void update(double dt);

    // Renders into a buffer as the device would (for tests and offline use).
    void render(float* out, std::size_t frames);

    // State shared with the device callback and the players; players keep a
    // weak reference, so a player that outlives the engine does nothing.
    struct Core {
        mutable std::mutex mutex;
        MixerModel model;
        std::unordered_map<int, SoundPlayer*> players;
    };

private:
    friend class SoundPlayer;
    static void device_callback(void* core, unsigned char* stream, int len);

    std::shared_ptr<Core> core_;
    bool open_ = false;
};

}  // namespace velmora
