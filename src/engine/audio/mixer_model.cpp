/*
 * Mixes playing voices into one interleaved stereo float buffer, with gain passing through a tree
 * of named buses. Buses and voices are addressed by index: a bus is appended and keeps its number,
 * while a released voice slot is reused. play() arms a voice, update() moves its fade on in game
 * time, and render() advances its position and queues its id when the sound runs out, for
 * take_finished() to collect. Nothing here locks, so a caller that renders on another thread must
 * guard every call, as AudioEngine does with its core's mutex.
 */
#include "engine/audio/mixer_model.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/decibels.h"

namespace velmora {

namespace {
// The lower limit stays above zero so that a playing voice moves forward; fill_to() throws away
// frames behind the position and could not go back for them.
constexpr double MIN_PITCH = 0.05;
constexpr double MAX_PITCH = 8.0;
// Methods that return a reference hand out these two when the index names nothing.
const std::string NO_NAME;
const SoundRef NO_SOUND;
}  // namespace

// Bus 0 is the master and has no parent, which ends the walk in bus_gain(). Unknown parents and
// invalid voice buses fall back to this index.
MixerModel::MixerModel() { buses_.push_back(Bus{MASTER_BUS, NO_BUS, 0.0, false}); }

int MixerModel::find_bus(std::string_view name) const {
    for (std::size_t i = 0; i < buses_.size(); ++i) {
        if (buses_[i].name == name) return int(i);
    }
    return NO_BUS;
}

// An existing bus is returned as it is, and its parent is not changed even if another is named.
// The parent is looked up before the new bus is added, so a bus naming itself as parent lands
// under the master.
int MixerModel::ensure_bus(std::string_view name, std::string_view parent) {
    if (const int found = find_bus(name); found != NO_BUS) return found;
    int p = find_bus(parent);
    if (p == NO_BUS) p = 0;
    buses_.push_back(Bus{std::string(name), p, 0.0, false});
    return int(buses_.size() - 1);
}

const std::string& MixerModel::bus_name(int bus) const {
    return bus >= 0 && bus < int(buses_.size()) ? buses_[bus].name : NO_NAME;
}

int MixerModel::bus_parent(int bus) const {
    return bus >= 0 && bus < int(buses_.size()) ? buses_[bus].parent : NO_BUS;
}

void MixerModel::set_bus_volume_db(int bus, double db) {
    if (bus >= 0 && bus < int(buses_.size())) buses_[bus].volume_db = db;
}

double MixerModel::bus_volume_db(int bus) const {
    return bus >= 0 && bus < int(buses_.size()) ? buses_[bus].volume_db : SILENCE_DB;
}

void MixerModel::set_bus_muted(int bus, bool muted) {
    if (bus >= 0 && bus < int(buses_.size())) buses_[bus].muted = muted;
}

bool MixerModel::is_bus_muted(int bus) const {
    return bus >= 0 && bus < int(buses_.size()) && buses_[bus].muted;
}

// Multiplies the linear gains from the bus up to the master: a bus at -20 dB under a parent at -20
// dB gives 0.1 * 0.1 = 0.01. One muted bus on the way silences everything below it.
double MixerModel::bus_gain(int bus) const {
    double gain = 1.0;
    // Bus parents always point to earlier buses, so this walk ends.
    for (int b = bus; b >= 0 && b < int(buses_.size()); b = buses_[b].parent) {
        if (buses_[b].muted) return 0.0;
        gain *= db_to_gain(buses_[b].volume_db);
    }
    // For an invalid bus the loop never ran and gain is still 1.0, so it must be turned into
    // silence here.
    return bus >= 0 && bus < int(buses_.size()) ? gain : 0.0;
}

// Takes the lowest free slot before growing the list. Ids are therefore reused, and a caller must
// drop its id once it has released the voice.
int MixerModel::allocate_voice(int bus) {
    if (bus < 0 || bus >= int(buses_.size())) bus = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].allocated) {
            voices_[i] = Voice{};
            voices_[i].allocated = true;
            voices_[i].bus = bus;
            return int(i);
        }
    }
    Voice v;
    v.allocated = true;
    v.bus = bus;
    voices_.push_back(std::move(v));
    return int(voices_.size() - 1);
}

void MixerModel::release_voice(int voice) {
    if (Voice* v = voice_at(voice)) {
        *v = Voice{};
        // An end still queued would otherwise be reported for whoever gets this slot next.
        std::erase(finished_, voice);
    }
}

MixerModel::Voice* MixerModel::voice_at(int voice) {
    if (voice < 0 || voice >= int(voices_.size()) || !voices_[voice].allocated) return nullptr;
    return &voices_[voice];
}

const MixerModel::Voice* MixerModel::voice_at(int voice) const {
    if (voice < 0 || voice >= int(voices_.size()) || !voices_[voice].allocated) return nullptr;
    return &voices_[voice];
}

bool MixerModel::is_voice(int voice) const { return voice_at(voice) != nullptr; }

void MixerModel::set_voice_bus(int voice, int bus) {
    if (Voice* v = voice_at(voice); v && bus >= 0 && bus < int(buses_.size())) v->bus = bus;
}

int MixerModel::voice_bus(int voice) const {
    const Voice* v = voice_at(voice);
    return v ? v->bus : NO_BUS;
}

// Stops the voice as well. The old stream has to go because render() picks the streamed or whole
// path by whether a stream is present.
void MixerModel::set_sound(int voice, SoundRef sound) {
    if (Voice* v = voice_at(voice)) {
        v->playing = false;
        v->position = 0.0;
        v->stream.reset();
        v->buf = {};
        v->sound = std::move(sound);
    }
}

const SoundRef& MixerModel::sound(int voice) const {
    const Voice* v = voice_at(voice);
    return v ? v->sound : NO_SOUND;
}

void MixerModel::play(int voice) {
    Voice* v = voice_at(voice);
    if (!v || !v->sound) return;
    if (v->sound->streamed()) {
        v->stream = v->sound->open_stream();
        if (!v->stream) return;
        // stop() and set_sound() empty the buffer but leave these counts, so they are cleared here
        // before anything indexes by them.
        v->buf_start = 0;
        v->buf_frames = 0;
        v->stream_ended = false;
    } else if (v->sound->frames() == 0) {
        return;
    }
    v->playing = true;
    // Looping is copied at the start; the renderers read this copy, not the sound.
    v->looping = v->sound->loop();
    v->position = 0.0;
    v->last_gain = -1.0;  // a fresh start takes its gain at once
    // A restart withdraws an end not yet collected, so the new playback is not reported as
    // finished.
    std::erase(finished_, voice);
}

// Rewinds without queuing an end: only a sound that runs out in render() counts as finished.
void MixerModel::stop(int voice) {
    if (Voice* v = voice_at(voice)) {
        v->playing = false;
        v->position = 0.0;
        v->stream.reset();
        v->buf = {};
    }
}

bool MixerModel::is_playing(int voice) const {
    const Voice* v = voice_at(voice);
    return v && v->playing;
}

void MixerModel::set_volume_db(int voice, double db) {
    if (Voice* v = voice_at(voice)) {
        v->volume_db = db;
        // A fade left running would overwrite this volume at the next update().
        v->fading = false;
    }
}

double MixerModel::volume_db(int voice) const {
    const Voice* v = voice_at(voice);
    return v ? v->volume_db : SILENCE_DB;
}

void MixerModel::set_pitch(int voice, double factor) {
    if (Voice* v = voice_at(voice)) {
        v->pitch = std::isfinite(factor) ? std::clamp(factor, MIN_PITCH, MAX_PITCH) : 1.0;
    }
}

double MixerModel::pitch(int voice) const {
    const Voice* v = voice_at(voice);
    return v ? v->pitch : 1.0;
}

double MixerModel::position_frames(int voice) const {
    const Voice* v = voice_at(voice);
    if (!v) return 0.0;
    // A stream counts across loops; within the sound, as for a whole one.
    const std::size_t n = v->sound ? v->sound->frames() : 0;
    // For a sound of 1000 frames, a stream position of 2500 is reported as 500.
    return v->stream && n > 0 ? std::fmod(v->position, double(n)) : v->position;
}

void MixerModel::fade(int voice, double from_db, double to_db, double seconds) {
    Voice* v = voice_at(voice);
    if (!v) return;
    // Zero, negative or NaN lengths jump straight to the end level, which also keeps update() from
    // dividing by zero.
    if (!(seconds > 0.0)) {
        v->volume_db = to_db;
        v->fading = false;
        return;
    }
    v->volume_db = from_db;
    v->fade_from = from_db;
    v->fade_to = to_db;
    v->fade_len = seconds;
    v->fade_t = 0.0;
    v->fading = true;
}

bool MixerModel::is_fading(int voice) const {
    const Voice* v = voice_at(voice);
    return v && v->fading;
}

void MixerModel::update(double dt) {
    if (!(dt > 0.0)) return;
    for (Voice& v : voices_) {
        if (!v.allocated || !v.fading) continue;
        v.fade_t += dt;
        if (v.fade_t >= v.fade_len) {
            v.volume_db = v.fade_to;
            v.fading = false;
        } else {
            // Linear in decibels, not in gain: from -80 to 0 dB over 2 s, the level after 0.5 s is
            // -80 + 80 * 0.25 = -60 dB.
            v.volume_db = v.fade_from + (v.fade_to - v.fade_from) * (v.fade_t / v.fade_len);
        }
    }
}

// Clears the buffer, then lets each voice add to it. The sum is not limited here and may pass 1.0;
// the device callback clamps it.
void MixerModel::render(float* out, std::size_t frames, int out_rate) {
    std::fill(out, out + frames * 2, 0.0f);
    if (frames == 0 || out_rate <= 0) return;
    for (std::size_t id = 0; id < voices_.size(); ++id) {
        Voice& v = voices_[id];
        if (!v.allocated || !v.playing || !v.sound) continue;
        const bool going = v.stream ? render_stream(v, out, frames, out_rate) : render_whole(v, out, frames, out_rate);
        if (!going) {
            v.playing = false;
            v.position = 0.0;
            v.stream.reset();
            v.buf = {};
            finished_.push_back(int(id));
        }
    }
}

// Works out what stays fixed for one block. The step is in source frames per output frame: a 22050
// Hz sound at pitch 2 into 44100 Hz steps by 1.0. A negative last_gain marks a fresh start, which
// begins at the target.
MixerModel::Block MixerModel::block_for(const Voice& v, std::size_t frames, int out_rate) const {
    const double target = db_to_gain(v.volume_db) * bus_gain(v.bus);
    return {target, v.last_gain < 0.0 ? target : v.last_gain, v.pitch * double(v.sound->rate()) / double(out_rate),
            1.0 / double(frames)};
}

bool MixerModel::render_whole(Voice& v, float* out, std::size_t frames, int out_rate) {
    const std::vector<float>& s = v.sound->samples();
    const std::size_t n = v.sound->frames();
    if (n == 0) return false;
    const Block k = block_for(v, frames, out_rate);
    double pos = v.position;
    std::size_t i = 0;
    for (; i < frames; ++i) {
        if (pos >= double(n)) {
            if (!v.looping) break;
            pos = std::fmod(pos, double(n));
        }
        const std::size_t a = std::size_t(pos);
        const double frac = pos - double(a);
        // The frame after the last one is the first again for a loop,
        // silence otherwise: the seam of a loop interpolates across.
        std::size_t b = a + 1;
        float bl = 0.0f, br = 0.0f;
        if (b < n) {
            bl = s[2 * b];
            br = s[2 * b + 1];
        } else if (v.looping) {
            bl = s[0];
            br = s[1];
        }
        const double g = k.gain(i);
        // Linear interpolation: a quarter of the way from 0.4 to 0.8 gives 0.5 before gain.
        out[2 * i] += float(g * (s[2 * a] + (bl - s[2 * a]) * frac));
        out[2 * i + 1] += float(g * (s[2 * a + 1] + (br - s[2 * a + 1]) * frac));
        pos += k.step;
    }
    v.last_gain = k.target;
    v.position = pos;
    // False means the sound is over, even when its last frame exactly filled the block, so the end
    // is queued now and not one block later.
    return !(i < frames || (!v.looping && pos >= double(n)));
}

namespace {
// Frames decoded at a time for a streamed voice: about 93 ms at 44.1 kHz.
constexpr std::size_t STREAM_BLOCK_FRAMES = 4096;
}  // namespace

// Makes the buffer reach frame `last`, and returns false if the stream ends before it. Positions
// count on across loops, with buf_start as the position of the first buffered frame.
bool MixerModel::fill_to(Voice& v, int64_t first, int64_t last) {
    // Frames before `first` are spent: the position only moves forward.
    if (first > v.buf_start) {
        // A fast pitch can jump past the buffer. With frames 0 to 4095 held and first = 4098, all
        // 4096 are dropped and buf_start becomes 4096, not 4098; the next read fills in from
        // there.
        const std::size_t drop = std::min<std::size_t>(v.buf_frames, std::size_t(first - v.buf_start));
        std::copy(v.buf.begin() + std::ptrdiff_t(2 * drop), v.buf.begin() + std::ptrdiff_t(2 * v.buf_frames), v.buf.begin());
        v.buf_frames -= drop;
        v.buf_start += int64_t(drop);
    }
    bool rewound = false;
    while (v.buf_start + int64_t(v.buf_frames) <= last) {
        if (v.stream_ended) return false;
        if (v.buf.size() < 2 * (v.buf_frames + STREAM_BLOCK_FRAMES)) v.buf.resize(2 * (v.buf_frames + STREAM_BLOCK_FRAMES));
        const std::size_t got = v.stream->read(v.buf.data() + 2 * v.buf_frames, STREAM_BLOCK_FRAMES);
        v.buf_frames += got;
        if (got > 0) {
            rewound = false;
            continue;
        }
        // The end: a loop goes on from the first frame, so the frames on
        // either side of the seam sit side by side in the buffer. A stream
        // that gives nothing right after a rewind has nothing to loop.
        if (!v.looping || rewound || !v.stream->rewind()) {
            v.stream_ended = true;
            return false;
        }
        rewound = true;
    }
    return true;
}

bool MixerModel::render_stream(Voice& v, float* out, std::size_t frames, int out_rate) {
    const Block k = block_for(v, frames, out_rate);
    double pos = v.position;
    std::size_t i = 0;
    for (; i < frames; ++i) {
        const int64_t a = int64_t(pos);
        const double frac = pos - double(a);
        // Refills when the frame after `a` is missing. If that fails, the last test looks at the
        // buffer again: `a` itself may still be there and is then played out against silence.
        if (a + 1 >= v.buf_start + int64_t(v.buf_frames) && !fill_to(v, a, a + 1) &&
            a >= v.buf_start + int64_t(v.buf_frames)) {
            break;  // past the last frame
        }
        const std::size_t ia = std::size_t(a - v.buf_start);
        // Taken only after fill_to(), which can shift or reallocate the buffer.
        const float* fa = &v.buf[2 * ia];
        // After the very last frame of a sound that ends comes silence.
        const bool has_b = ia + 1 < v.buf_frames;
        const float bl = has_b ? fa[2] : 0.0f, br = has_b ? fa[3] : 0.0f;
        const double g = k.gain(i);
        out[2 * i] += float(g * (fa[0] + (bl - fa[0]) * frac));
        out[2 * i + 1] += float(g * (fa[1] + (br - fa[1]) * frac));
        pos += k.step;
    }
    v.last_gain = k.target;
    v.position = pos;
    if (i < frames) return false;
    // A sound that ends exactly here is over now, as a whole one would be.
    const int64_t next = int64_t(pos);
    if (next >= v.buf_start + int64_t(v.buf_frames) && !fill_to(v, next, next)) return false;
    return true;
}

// Hands over the queue and leaves it empty, so each end is reported once.
std::vector<int> MixerModel::take_finished() {
    std::vector<int> out;
    out.swap(finished_);
    return out;
}

}  // namespace velmora
