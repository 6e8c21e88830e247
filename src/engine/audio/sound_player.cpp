/*
 * Forwards each player call to the mixer model with the player's voice id, under the engine's
 * mutex. The player holds the engine core only weakly, so it may outlive the engine: calls then do
 * nothing, and queries return a fallback.
 */
#include "engine/audio/sound_player.h"

#include "engine/audio/decibels.h"

namespace velmora {

namespace {
// Runs `f(model)` under the engine's lock when the engine still exists.
template <class Core, class F, class R>
R with_model(const std::weak_ptr<Core>& weak, R fallback, F&& f) {
    // The locked pointer keeps the core alive for the whole call. It is declared before the guard,
    // so the mutex is released before the core can go.
    auto core = weak.lock();
    if (!core) return fallback;
    std::lock_guard lock(core->mutex);
    return f(core->model);
}
}  // namespace

SoundPlayer::SoundPlayer(AudioEngine& engine, std::string_view bus) : core_(engine.core_) {
    auto core = engine.core_;
    std::lock_guard lock(core->mutex);
    voice_ = core->model.allocate_voice(core->model.find_bus(bus));
    // The core stores a bare pointer to this player, so the destructor must erase it; it does so
    // under the same lock that releases the voice.
    core->players[voice_] = this;
}

SoundPlayer::~SoundPlayer() {
    if (auto core = core_.lock()) {
        std::lock_guard lock(core->mutex);
        core->model.release_voice(voice_);
        core->players.erase(voice_);
    }
}

void SoundPlayer::set_sound(SoundRef sound) {
    // The 0 is a dummy result, since with_model has to return something.
    with_model(core_, 0, [&](MixerModel& m) { m.set_sound(voice_, std::move(sound)); return 0; });
}

SoundRef SoundPlayer::sound() const {
    // Copies the reference while the lock is held, so the caller's sound stays valid if the voice
    // later takes another.
    return with_model(core_, SoundRef{}, [&](MixerModel& m) { return m.sound(voice_); });
}

void SoundPlayer::play() {
    with_model(core_, 0, [&](MixerModel& m) { m.play(voice_); return 0; });
}

void SoundPlayer::stop() {
    with_model(core_, 0, [&](MixerModel& m) { m.stop(voice_); return 0; });
}

bool SoundPlayer::is_playing() const {
    return with_model(core_, false, [&](MixerModel& m) { return m.is_playing(voice_); });
}

void SoundPlayer::set_volume_db(double db) {
    with_model(core_, 0, [&](MixerModel& m) { m.set_volume_db(voice_, db); return 0; });
}

double SoundPlayer::volume_db() const {
    return with_model(core_, SILENCE_DB, [&](MixerModel& m) { return m.volume_db(voice_); });
}

void SoundPlayer::set_pitch(double factor) {
    with_model(core_, 0, [&](MixerModel& m) { m.set_pitch(voice_, factor); return 0; });
}

double SoundPlayer::pitch() const {
    return with_model(core_, 1.0, [&](MixerModel& m) { return m.pitch(voice_); });
}

void SoundPlayer::fade_volume(double from_db, double to_db, double seconds) {
    with_model(core_, 0, [&](MixerModel& m) { m.fade(voice_, from_db, to_db, seconds); return 0; });
}

bool SoundPlayer::is_fading() const {
    return with_model(core_, false, [&](MixerModel& m) { return m.is_fading(voice_); });
}

}  // namespace velmora
