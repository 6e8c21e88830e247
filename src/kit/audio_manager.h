// The game's sound service: one music track at a time with a fade-in, short
// effects on a fixed pool of eight voices, the player's mute choice kept in
// audio_settings.cfg, and in a web build music held back until the first
// key, pointer button or touch.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_events.h>

#include "core/random.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/sound_player.h"
#include "engine/audio/voice_pool.h"

namespace velmora {

class Node;

struct AudioManagerDeps {
    AudioEngine& engine;
    std::filesystem::path asset_root;  // where "assets/audio/..." paths resolve
    std::filesystem::path data_dir;    // the per-user data directory
    bool web_build = false;
    Random* random = nullptr;  // pitch variation; a seeded generator of its own when none
};

class AudioManager {
public:
    static constexpr int MAX_SFX = 8;
    static constexpr const char* SETTINGS_PATH = "audio_settings.cfg";  // in the data directory
    static constexpr const char* MUSIC_BUS = "Music";
    static constexpr const char* SFX_BUS = "SFX";
    // Where a fade-in starts.
    static constexpr double FADE_FROM_DB = -40.0;
    // The fade-in of music released by the first input of a web build.
    static constexpr double UNLOCK_FADE_SEC = 1.0;

    explicit AudioManager(AudioManagerDeps deps);

    // Plays the music at the asset path, looping; a missing asset does nothing.
    // Asked before the device is open, it starts once device_opened() says so.
    void play_music_path(std::string_view path, double volume_db = -6.0, double fade_in = 1.0);
    // Plays a loaded sound as music. The track that already plays is left
    // alone (no restart, no new fade, no volume change).
    void play_music(SoundRef sound, double volume_db = -6.0, double fade_in = 0.0);
    // Plays an effect once on the first idle voice; dropped when all are busy.
    void play_sfx_path(std::string_view path, double volume_db = 0.0, double pitch_variation = 0.0);

    // A sound for a screen's own player (the intro's voice track, the bath's
    // loops), loaded once per path like the rest; none when missing.
    SoundRef load_sound(std::string_view path) { return _load(_own_cache, path); }
    // The same for a long sound played through once (the intro's voice
    // tracks): an MP3 is streamed, so what the cache keeps is the file's
    // bytes, not seconds of decoded samples.
    SoundRef load_long_sound(std::string_view path) { return _load(_own_cache, path, true); }
    // Loads into the cache that play_music_path / play_sfx_path read, so a
    // sound the loading overlay preloaded is served from memory later.
    // Music is streamed: what the cache keeps is the file's bytes.
    SoundRef preload_music(std::string_view path) { return _load(_music_cache, path, true); }
    SoundRef preload_sfx(std::string_view path) { return _load(_sfx_cache, path); }
    // Plays a sound once on a player of its own that goes away when the sound
    // ends (the main menu's click, which must outlive the menu). On Master
    // unless another bus is named.
    void play_oneshot_path(std::string_view path, double volume_db = 0.0, std::string_view bus = MASTER_BUS);
    int oneshot_count() const { return int(_oneshots.size()); }

    bool muted() const { return muted_; }
    void set_muted(bool m);
    void toggle_muted() { set_muted(!muted_); }

    // Every input event of the frame loop: in a web build the first pointer
    // button, key or touch (pressed or released) releases held-back music.
    void on_input_event(const SDL_Event& event);
    bool is_unlocked() const { return _unlocked; }

    // The engine's device has just been opened (after the first frame of a
    // window): the music asked for meanwhile starts now.
    void device_opened();
    // Opens the device when a sound is wanted before the first frame did
    // (a script driving a window, which presents no frame): set by the shell.
    // Sounds load whenever a device is open, the dummy driver's included.
    std::function<void()> open_device;

    // Once per frame: advances the fade, reports ended sounds, lets go of
    // spent one-shot players.
    void update(double dt);

    AudioEngine& engine() { return engine_; }

private:
    // Declared first: the buses must exist before the players are made.
    AudioEngine& engine_;
    bool buses_ready_;

public:
    SoundPlayer music_player;  // other screens may stop it (the bath)
    VoicePool sfx_players;

private:
    SoundRef _load(std::map<std::string, SoundRef, std::less<>>& cache, std::string_view path, bool streamed = false);
    void _apply_muted();
    void _write_settings() const;
    void _start_music(SoundRef sound, double volume_db, double fade_in);

    std::filesystem::path asset_root_;
    std::filesystem::path settings_file_;
    Random own_random_;
    Random* random_;
    bool muted_ = false;
    bool _unlocked = true;
    SoundRef _pending_music;
    double _pending_music_vol = -6.0;
    // Music asked for while the device was not open yet.
    struct WantedMusic {
        std::string path;
        double volume_db, fade_in;
    };
    std::optional<WantedMusic> _wanted_music;
    std::map<std::string, SoundRef, std::less<>> _music_cache;
    std::map<std::string, SoundRef, std::less<>> _sfx_cache;
    std::map<std::string, SoundRef, std::less<>> _own_cache;
    std::vector<std::unique_ptr<SoundPlayer>> _oneshots;
};

// A hidden node for the UI root whose per-frame processing calls
// audio.update(dt): it advances the music's fade-in and reports ended sounds.
std::unique_ptr<Node> make_audio_pump(AudioManager& audio);

// The settings file's one value: `muted` in section `audio`. None when the
// file cannot be read; false when the key is missing or not a bool.
std::optional<bool> read_audio_settings_muted(const std::filesystem::path& file);
bool write_audio_settings(const std::filesystem::path& file, bool muted);

}  // namespace velmora
