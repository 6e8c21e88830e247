/*
 * Turns asset paths into cached sounds and plays them as music, pooled effects or one-shots. Music
 * passes two gates before _start_music: play_music_path parks a request in _wanted_music while the
 * device is closed, and play_music parks a sound in _pending_music while a web build is still
 * locked. device_opened() and on_input_event() release what was parked. update() has to run each
 * frame so that fades advance and finished one-shots are freed.
 */
#include "kit/audio_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/node.h"
#include "platform/ini_file.h"
#include "services/save_file.h"

namespace velmora {

namespace {

// The result carries no information: returning a value lets the call sit in the constructor's
// initialiser list, ahead of the players that name these buses.
bool make_buses(AudioEngine& engine) {
    engine.ensure_bus(AudioManager::MUSIC_BUS, MASTER_BUS);
    engine.ensure_bus(AudioManager::SFX_BUS, MASTER_BUS);
    return true;
}

std::string lower(std::string s) {
    // The cast matters for non-ASCII bytes in a path: std::tolower is undefined for negative
    // values other than EOF.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ends_with_mp3(std::string_view path) {
    return path.size() >= 4 && lower(std::string(path.substr(path.size() - 4))) == ".mp3";
}

}  // namespace

std::optional<bool> read_audio_settings_muted(const std::filesystem::path& file) {
    // Missing, or not a file the game can read (logged): the default.
    const std::optional<std::string> text = read_optional_file(file, IniFile::MAX_FILE_BYTES);
    if (!text) return std::nullopt;
    return IniFile::parse(*text).get_bool("audio", "muted").value_or(false);
}

bool write_audio_settings(const std::filesystem::path& file, bool muted) {
    IniFile ini;
    // The file is written from a fresh IniFile holding this one key, so a second setting kept
    // there would have to be written here too.
    ini.set_bool("audio", "muted", muted);
    return ini.save(file);
}

namespace {
class AudioPump : public Node {
public:
    explicit AudioPump(AudioManager& audio) : Node("audio_pump"), audio_(audio) { hide(); }
    void process(double dt) override { audio_.update(dt); }

private:
    // Held by reference, so the manager must outlive the node.
    AudioManager& audio_;
};
}  // namespace

std::unique_ptr<Node> make_audio_pump(AudioManager& audio) { return std::make_unique<AudioPump>(audio); }

AudioManager::AudioManager(AudioManagerDeps deps)
    : engine_(deps.engine),
      buses_ready_(make_buses(engine_)),
      music_player(engine_, MUSIC_BUS),
      sfx_players(engine_, SFX_BUS, MAX_SFX),
      asset_root_(std::move(deps.asset_root)),
      settings_file_(deps.data_dir / SETTINGS_PATH),
      own_random_(1),
      random_(deps.random ? deps.random : &own_random_),
      _unlocked(!deps.web_build) {
    (void)buses_ready_;
    // Without a readable file muted_ keeps its default of false. The choice is applied here but
    // not written back.
    if (std::optional<bool> stored = read_audio_settings_muted(settings_file_)) muted_ = *stored;
    _apply_muted();
}

// The streamed flag counts only on the first successful load of a path into a cache; later calls
// get the stored sound whatever they ask for. load_sound and load_long_sound share _own_cache, so
// the earlier of the two decides.
SoundRef AudioManager::_load(std::map<std::string, SoundRef, std::less<>>& cache, std::string_view path, bool streamed) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!engine_.is_open() && open_device) open_device();
    // Nothing decodes before the device is open, and that is no miss.
    if (!engine_.is_open()) return nullptr;
    std::error_code ec;
    const std::filesystem::path file = asset_root_ / std::filesystem::path(std::string(path));
    SoundRef sound;
    if (std::filesystem::is_regular_file(file, ec)) sound = streamed ? engine_.load_streamed(file) : engine_.load(file);
    // A miss is remembered too: it costs one lookup per run.
    cache.emplace(std::string(path), sound);
    return sound;
}

void AudioManager::play_music_path(std::string_view path, double volume_db, double fade_in) {
    if (!engine_.is_open()) {
        // A newer request replaces the parked one, so only the last track asked for starts.
        _wanted_music = WantedMusic{std::string(path), volume_db, fade_in};
        return;
    }
    _wanted_music.reset();
    SoundRef sound = _load(_music_cache, path, true);
    if (!sound) return;
    if (ends_with_mp3(path)) sound->set_loop(true);
    play_music(std::move(sound), volume_db, fade_in);
}

void AudioManager::play_music(SoundRef sound, double volume_db, double fade_in) {
    if (!sound) return;
    if (!_unlocked) {
        // The requested fade is not kept: the release in on_input_event uses UNLOCK_FADE_SEC
        // instead.
        _pending_music = std::move(sound);
        _pending_music_vol = volume_db;
        return;
    }
    _start_music(std::move(sound), volume_db, fade_in);
}

void AudioManager::_start_music(SoundRef sound, double volume_db, double fade_in) {
    // A track that has stopped does not match here and starts again from play().
    if (music_player.is_playing() && music_player.sound() == sound) return;
    music_player.set_sound(std::move(sound));
    if (fade_in > 0.0) {
        music_player.fade_volume(FADE_FROM_DB, volume_db, fade_in);
    } else {
        music_player.set_volume_db(volume_db);
    }
    music_player.play();
}

void AudioManager::play_sfx_path(std::string_view path, double volume_db, double pitch_variation) {
    SoundRef sound = _load(_sfx_cache, path);
    if (!sound) return;
    SoundPlayer* voice = sfx_players.first_idle();
    if (!voice) return;  // all eight busy: the effect is dropped
    voice->set_sound(std::move(sound));
    voice->set_volume_db(volume_db);
    // A variation of 0.1 picks a pitch between 0.9 and 1.1; zero or less plays at exactly 1.0.
    voice->set_pitch(pitch_variation > 0.0 ? random_->range_f(1.0 - pitch_variation, 1.0 + pitch_variation) : 1.0);
    voice->play();
}

void AudioManager::play_oneshot_path(std::string_view path, double volume_db, std::string_view bus) {
    SoundRef sound = _load(_own_cache, path);
    if (!sound) return;
    auto player = std::make_unique<SoundPlayer>(engine_, bus);
    player->set_sound(std::move(sound));
    player->set_volume_db(volume_db);
    player->play();
    _oneshots.push_back(std::move(player));
}

void AudioManager::device_opened() {
    if (!_wanted_music || !engine_.is_open()) return;
    // Moved into a local first, because play_music_path resets _wanted_music while still reading
    // the path through a view.
    const WantedMusic w = std::move(*_wanted_music);
    _wanted_music.reset();
    play_music_path(w.path, w.volume_db, w.fade_in);
}

void AudioManager::update(double dt) {
    engine_.update(dt);
    std::erase_if(_oneshots, [](const std::unique_ptr<SoundPlayer>& p) { return !p->is_playing(); });
}

void AudioManager::set_muted(bool m) {
    muted_ = m;
    _apply_muted();
    _write_settings();
}

// Music and SFX both feed Master, so this one flag silences them and the one-shots played directly
// on it.
void AudioManager::_apply_muted() { engine_.set_bus_muted(MASTER_BUS, muted_); }

void AudioManager::_write_settings() const {
    // A failed write goes unnoticed: the choice then lasts until the game ends.
    write_audio_settings(settings_file_, muted_);
}

void AudioManager::on_input_event(const SDL_Event& event) {
    if (_unlocked) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            break;
        default:
            return;  // pointer motion and the rest do not unlock
    }
    _unlocked = true;
    if (_pending_music) {
        SoundRef pending = std::move(_pending_music);
        _pending_music.reset();
        _start_music(std::move(pending), _pending_music_vol, UNLOCK_FADE_SEC);
    }
}

}  // namespace velmora
