// One voice of the mixer that its owner controls: a screen's own player (the
// intro's voice track, the bath's loops), the music voice, or one voice of an
// effect pool. Destroying the player frees its voice.
#pragma once

#include <memory>
#include <string_view>

#include "core/signal.h"
#include "engine/audio/audio_engine.h"

namespace velmora {

class SoundPlayer {
public:
    // A voice routed to `bus` (Master when no such bus exists).
    SoundPlayer(AudioEngine& engine, std::string_view bus = MASTER_BUS);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Takes a sound (stopping whatever played); none leaves the player idle.
    void set_sound(SoundRef sound);
    SoundRef sound() const;
    // Plays the sound from its start (looping when the sound loops).
    void play();
    void stop();
    bool is_playing() const;

    void set_volume_db(double db);
    double volume_db() const;
    void set_pitch(double factor);
    double pitch() const;
    // Volume from `from_db` to `to_db` in `seconds`, linear in dB, advanced by
    // AudioEngine::update.
    void fade_volume(double from_db, double to_db, double seconds);
    bool is_fading() const;

    // Fired by AudioEngine::update after a sound that does not loop ended by
    // itself (not after stop()).
    Signal<> finished;

private:
    std::weak_ptr<AudioEngine::Core> core_;
    int voice_ = MixerModel::NO_VOICE;
};

}  // namespace velmora
