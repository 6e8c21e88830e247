#include "engine/audio/audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/mp3_stream.h"
#include "engine/audio/sound_player.h"

namespace velmora {

namespace {
// About 23 ms per device block at 44.1 kHz: short enough that a click feels
// immediate, long enough for slow machines.
constexpr int DEVICE_BLOCK_FRAMES = 1024;

// SDL2_mixer has one output: only one engine at a time may hold it.
AudioEngine* g_open_engine = nullptr;

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
}  // namespace

AudioEngine::AudioEngine() : core_(std::make_shared<Core>()) {}

AudioEngine::~AudioEngine() {
    if (open_) {
        g_open_engine = nullptr;
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool AudioEngine::open() {
    if (open_) return true;
    if (g_open_engine) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Float stereo at our rate, and no format changes allowed: SDL converts
    // to whatever the hardware wants, so the mixer model only knows one format.
    if (Mix_OpenAudioDevice(OUTPUT_RATE, AUDIO_F32SYS, 2, DEVICE_BLOCK_FRAMES, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(0);  // SDL2_mixer's own channels are not used
    Mix_HookMusic(&AudioEngine::device_callback, core_.get());
    open_ = true;
    g_open_engine = this;
    return true;
}

void AudioEngine::device_callback(void* core, unsigned char* stream, int len) {
    auto* c = static_cast<Core*>(core);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t frames = std::size_t(len) / (2 * sizeof(float));
    {
        std::lock_guard lock(c->mutex);
        c->model.render(out, frames, OUTPUT_RATE);
    }
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

SoundRef AudioEngine::load(const std::filesystem::path& file) {
    if (!open_) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV(file.string().c_str()));
    if (!chunk || chunk->alen < 2 * sizeof(float)) return nullptr;
    std::vector<float> samples(chunk->alen / sizeof(float));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(float));
    if (samples.size() % 2) samples.pop_back();
    return std::make_shared<Sound>(std::move(samples), OUTPUT_RATE, file.string());
}

SoundRef AudioEngine::load_streamed(const std::filesystem::path& file) {
    if (!open_) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    if (SoundRef s = open_mp3_sound(file)) return s;
    return load(file);
}

void AudioEngine::ensure_bus(std::string_view name, std::string_view parent) {
    std::lock_guard lock(core_->mutex);
    core_->model.ensure_bus(name, parent);
}

bool AudioEngine::has_bus(std::string_view name) const {
    std::lock_guard lock(core_->mutex);
    return core_->model.find_bus(name) != MixerModel::NO_BUS;
}

void AudioEngine::set_bus_volume_db(std::string_view name, double db) {
    std::lock_guard lock(core_->mutex);
    core_->model.set_bus_volume_db(core_->model.find_bus(name), db);
}

double AudioEngine::bus_volume_db(std::string_view name) const {
    std::lock_guard lock(core_->mutex);
    return core_->model.bus_volume_db(core_->model.find_bus(name));
}

void AudioEngine::set_bus_muted(std::string_view name, bool muted) {
    std::lock_guard lock(core_->mutex);
    core_->model.set_bus_muted(core_->model.find_bus(name), muted);
}

bool AudioEngine::is_bus_muted(std::string_view name) const {
    std::lock_guard lock(core_->mutex);
    return core_->model.is_bus_muted(core_->model.find_bus(name));
}

void AudioEngine::update(double dt) {
    std::vector<int> ended;
    {
        std::lock_guard lock(core_->mutex);
        core_->model.update(dt);
        ended = core_->model.take_finished();
    }
    // Listeners may start other sounds, so they run outside the lock, and a
    // player destroyed by an earlier listener is looked up afresh each time.
    for (int voice : ended) {
        SoundPlayer* p = nullptr;
        {
            std::lock_guard lock(core_->mutex);
            auto it = core_->players.find(voice);
            if (it != core_->players.end()) p = it->second;
        }
        if (p) p->finished.emit();
    }
}

void AudioEngine::render(float* out, std::size_t frames) {
    std::lock_guard lock(core_->mutex);
    core_->model.render(out, frames, OUTPUT_RATE);
}

}  // namespace velmora
