// The music: the cozy gameplay loop and the "command learned" jingle, written
// as MIDI from code and rendered with fluidsynth and the General MIDI
// soundfont, dry (its own reverb and chorus are modulated, so two renders
// would differ), then given a room with sox. The loop is played twice and a
// tail; the second pass is kept, so it already carries the reverb and ringing
// of its own end at its start, and the loop closes without a seam. At 80 BPM
// the 16 bars are 2,116,800 frames, a whole number of fluidsynth's 64-frame
// blocks, so both passes fall on the same block boundaries.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "jobs.h"
#include "tools.h"

namespace velmora::soundgen {

namespace {

constexpr const char* SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int TICKS = 480;  // per quarter note
constexpr double MUSIC_PEAK_DB = -3.0;

struct Event {
    uint32_t tick;
    int order;  // at one tick: set-up first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

class Midi {
public:
    explicit Midi(int bpm) : bpm_(bpm) {}
    void program(int ch, int prog, int volume, int pan) {
        add(0, 0, {uint8_t(0xC0 | ch), uint8_t(prog)});
        add(0, 0, {uint8_t(0xB0 | ch), 7, uint8_t(volume)});
        add(0, 0, {uint8_t(0xB0 | ch), 10, uint8_t(pan)});
        add(0, 0, {uint8_t(0xB0 | ch), 91, 0});  // the room comes from sox
        add(0, 0, {uint8_t(0xB0 | ch), 93, 0});
    }
    // A note from `beat` lasting `beats`, both in quarter notes.
    void note(int ch, int key, double beat, double beats, int velocity) {
        const uint32_t on = to_ticks(beat), off = std::max(on + 1, to_ticks(beat + beats));
        add(on, 2, {uint8_t(0x90 | ch), uint8_t(key), uint8_t(std::clamp(velocity, 1, 127))});
        add(off, 1, {uint8_t(0x80 | ch), uint8_t(key), 0});
    }
    // Keeps the file running until `beat` (the reverb tail's room).
    void end_at(double beat) { add(to_ticks(beat), 0, {0xBF, 121, 0}); }

    bool write(const std::filesystem::path& file) const {
        std::vector<Event> ev = events_;
        std::stable_sort(ev.begin(), ev.end(),
                         [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
        std::vector<uint8_t> track;
        const uint32_t us = uint32_t(60000000 / bpm_);
        put_var(track, 0);
        track.insert(track.end(), {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
        uint32_t last = 0;
        for (const Event& e : ev) {
            put_var(track, e.tick - last);
            last = e.tick;
            track.insert(track.end(), e.bytes.begin(), e.bytes.end());
        }
        put_var(track, 0);
        track.insert(track.end(), {0xFF, 0x2F, 0x00});
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        const uint8_t head[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(TICKS >> 8), uint8_t(TICKS & 0xFF)};
        f.write(reinterpret_cast<const char*>(head), sizeof head);
        const uint32_t n = uint32_t(track.size());
        const uint8_t len[] = {'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        f.write(reinterpret_cast<const char*>(len), sizeof len);
        f.write(reinterpret_cast<const char*>(track.data()), std::streamsize(track.size()));
        return bool(f);
    }

private:
    static uint32_t to_ticks(double beat) { return uint32_t(std::llround(beat * TICKS)); }
    static void put_var(std::vector<uint8_t>& out, uint32_t v) {
        uint8_t buf[5];
        int n = 0;
        buf[n++] = v & 0x7F;
        while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
        while (n) out.push_back(buf[--n]);
    }
    void add(uint32_t tick, int order, std::vector<uint8_t> bytes) { events_.push_back({tick, order, std::move(bytes)}); }

    int bpm_;
    std::vector<Event> events_;
};

// Renders the MIDI dry with fluidsynth, then runs the sox effect chain (the
// room, tone); float WAV out.
bool render(const Midi& midi, const std::filesystem::path& work, const std::vector<std::string>& effects,
            Buffer& stereo) {
    const auto mid = work / "score.mid", dry = work / "dry.wav", wet = work / "wet.wav";
    if (!midi.write(mid)) return false;
    if (run_tool({"fluidsynth", "-n", "-i", "-q", "-R", "0", "-C", "0", "-g", "0.5", "-r", "44100", "-T", "wav", "-O",
                  "float", "-F", dry.string(), SOUNDFONT, mid.string()}) != 0)
        return false;
    std::vector<std::string> sox{"sox", "-R", dry.string(), "-e", "floating-point", "-b", "32", wet.string()};
    sox.insert(sox.end(), effects.begin(), effects.end());
    if (run_tool(sox) != 0) return false;
    int channels = 0, rate = 0;
    if (!read_wav(wet, stereo, channels, rate) || channels != 2 || rate != RATE) return false;
    return true;
}

// ---- the cozy loop ------------------------------------------------------------

constexpr int LOOP_BPM = 80;
constexpr int LOOP_BARS = 16;
constexpr double LOOP_BEATS = LOOP_BARS * 4.0;

enum Ch { MELODY = 0, KEYS = 1, GUITAR = 2, BASS = 3, PAD = 4, DRUMS = 9 };

// Pitch names to MIDI keys: "A4" = 69, "Bb3" = 58.
int key_of(const std::string& name) {
    static const std::map<char, int> base{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    int k = base.at(name[0]);
    std::size_t i = 1;
    if (name[i] == 'b') { --k; ++i; }
    else if (name[i] == '#') { ++k; ++i; }
    return k + 12 * (std::stoi(name.substr(i)) + 1);
}

struct Chord {
    const char* root;         // bass note
    const char* tones[4];     // a close voicing for the keys, low to high
};

// Sixteen bars in F major, one chord a bar; the last bar leads back to the first.
const Chord CHORDS[LOOP_BARS] = {
    {"F2", {"A3", "C4", "E4", "F4"}},  {"A2", {"G3", "C4", "E4", "A4"}},  {"Bb2", {"A3", "D4", "F4", "Bb4"}},
    {"C3", {"Bb3", "C4", "E4", "G4"}}, {"F2", {"A3", "C4", "E4", "F4"}},  {"D3", {"A3", "C4", "F4", "A4"}},
    {"G2", {"Bb3", "D4", "F4", "G4"}}, {"C3", {"Bb3", "E4", "G4", "C5"}}, {"Bb2", {"A3", "D4", "F4", "Bb4"}},
    {"A2", {"G3", "C4", "E4", "A4"}},  {"G2", {"F3", "Bb3", "D4", "G4"}}, {"C3", {"G3", "Bb3", "E4", "C5"}},
    {"D3", {"F3", "A3", "C4", "F4"}},  {"G2", {"F3", "Bb3", "D4", "G4"}}, {"C3", {"Bb3", "D4", "F4", "G4"}},
    {"C3", {"Bb3", "E4", "G4", "C5"}},
};

struct Note {
    const char* pitch;  // "r" for a rest
    double beats;
};

// The tune, bar by bar (each bar four beats).
const std::vector<Note> MELODY_BARS[LOOP_BARS] = {
    {{"A4", 1}, {"C5", 1}, {"E5", 1.5}, {"D5", 0.5}},
    {{"C5", 3}, {"r", 1}},
    {{"D5", 1}, {"F5", 1}, {"A5", 1.5}, {"G5", 0.5}},
    {{"F5", 1}, {"E5", 1}, {"D5", 1}, {"C5", 1}},
    {{"A4", 1}, {"C5", 1}, {"F5", 1.5}, {"E5", 0.5}},
    {{"D5", 2}, {"A4", 1}, {"C5", 1}},
    {{"Bb4", 1}, {"D5", 1}, {"F5", 1}, {"E5", 0.5}, {"D5", 0.5}},
    {{"C5", 3}, {"r", 1}},
    {{"F5", 1.5}, {"E5", 0.5}, {"D5", 1}, {"F5", 1}},
    {{"E5", 1.5}, {"D5", 0.5}, {"C5", 1}, {"E5", 1}},
    {{"D5", 1.5}, {"C5", 0.5}, {"Bb4", 1}, {"D5", 1}},
    {{"C5", 2}, {"E5", 1}, {"G5", 1}},
    {{"F5", 1.5}, {"E5", 0.5}, {"D5", 1}, {"A4", 1}},
    {{"Bb4", 1}, {"D5", 1}, {"G5", 1.5}, {"F5", 0.5}},
    {{"F5", 2}, {"D5", 1}, {"C5", 1}},
    {{"E5", 1}, {"G4", 1}, {"Bb4", 1}, {"r", 1}},
};

void write_pass(Midi& m, double at, Rng& rng) {
    auto human = [&](int v, int spread) { return v + int(rng.range(-spread, spread + 1)); };
    for (int bar = 0; bar < LOOP_BARS; ++bar) {
        const double b0 = at + bar * 4.0;
        const Chord& c = CHORDS[bar];
        const Chord& next = CHORDS[(bar + 1) % LOOP_BARS];
        // Tune.
        double t = b0;
        for (const Note& n : MELODY_BARS[bar]) {
            if (std::string(n.pitch) != "r") {
                const bool strong = std::fmod(t - b0, 2.0) == 0.0;
                m.note(MELODY, key_of(n.pitch), t, n.beats * 0.92, human(strong ? 84 : 76, 4));
            }
            t += n.beats;
        }
        // Keys: on the bar and pushed before beat three.
        for (const char* tone : c.tones) {
            m.note(KEYS, key_of(tone), b0, 2.2, human(50, 3));
            m.note(KEYS, key_of(tone), b0 + 2.5, 1.4, human(42, 3));
        }
        // Guitar: a lilting eighth-note arpeggio over the voicing.
        const int root = key_of(c.root) + 12;
        const int arp[8] = {root, key_of(c.tones[1]), key_of(c.tones[2]), key_of(c.tones[3]),
                            key_of(c.tones[2]) + 12, key_of(c.tones[3]), key_of(c.tones[2]), key_of(c.tones[1])};
        for (int k = 0; k < 8; ++k) m.note(GUITAR, arp[k], b0 + 0.5 * k, 0.9, human(k % 2 ? 40 : 50, 4));
        // Bass: root, fifth, and a step towards the next root.
        const int r = key_of(c.root), nr = key_of(next.root);
        m.note(BASS, r, b0, 1.6, human(74, 3));
        m.note(BASS, r + 7, b0 + 2.0, 1.2, human(64, 3));
        m.note(BASS, nr > r ? nr - 1 : nr + 2, b0 + 3.5, 0.45, human(56, 3));
        // Pad: the chord held softly.
        for (const char* tone : c.tones) m.note(PAD, key_of(tone), b0, 3.95, 34);
        // Brushes: soft taps on two and four, a light hi-hat on the eighths.
        m.note(DRUMS, 36, b0, 0.5, human(38, 3));
        m.note(DRUMS, 38, b0 + 1, 0.5, human(34, 3));
        m.note(DRUMS, 38, b0 + 3, 0.5, human(36, 3));
        for (int k = 0; k < 8; ++k) m.note(DRUMS, 42, b0 + 0.5 * k, 0.25, human(k % 2 ? 22 : 30, 3));
    }
}

bool make_loop(const JobContext& ctx) {
    Midi m(LOOP_BPM);
    m.program(MELODY, 11, 112, 64);  // vibraphone
    m.program(KEYS, 4, 78, 48);     // electric piano
    m.program(GUITAR, 24, 72, 84);  // nylon guitar
    m.program(BASS, 32, 84, 64);    // acoustic bass
    m.program(PAD, 89, 50, 64);     // warm pad
    m.program(DRUMS, 40, 70, 64);   // brush kit
    // The same humanised pass twice, so the kept second pass is the one that
    // follows its own twin.
    Rng a(808), b(808);
    write_pass(m, 0.0, a);
    write_pass(m, LOOP_BEATS, b);
    m.end_at(2 * LOOP_BEATS + 6.0);
    Buffer st;
    if (!render(m, ctx.work, {"reverb", "30", "60", "70", "100", "12", "-3", "treble", "+6", "3000", "bass", "-2", "120"}, st)) return false;
    const std::size_t loop = frames_of(LOOP_BEATS * 60.0 / LOOP_BPM);
    if (st.size() < 4 * loop) return false;
    Buffer kept(st.begin() + std::ptrdiff_t(2 * loop), st.begin() + std::ptrdiff_t(4 * loop));
    remove_dc(kept);
    normalize_peak(kept, MUSIC_PEAK_DB);
    return finish_buffer(ctx, kept, 2, true);
}

// ---- the jingle -----------------------------------------------------------------

bool make_jingle(const JobContext& ctx) {
    Midi m(120);
    m.program(0, 9, 100, 60);    // glockenspiel
    m.program(1, 8, 90, 70);     // celesta
    m.program(2, 48, 70, 64);    // strings
    m.program(3, 12, 90, 56);    // marimba
    const char* run[] = {"G4", "C5", "E5", "G5"};
    for (int k = 0; k < 4; ++k) {
        m.note(0, key_of(run[k]), 0.25 * k, 0.3, 84 + 4 * k);
        m.note(3, key_of(run[k]) - 12, 0.25 * k, 0.3, 70);
    }
    m.note(0, key_of("C6"), 1.0, 2.0, 104);
    m.note(1, key_of("E6"), 1.0, 2.0, 80);
    m.note(1, key_of("G6"), 1.25, 1.8, 70);
    for (const char* t : {"C4", "E4", "G4", "C5"}) m.note(2, key_of(t), 1.0, 2.4, 64);
    m.note(3, key_of("C3"), 1.0, 1.5, 80);
    m.end_at(7.0);
    Buffer st;
    if (!render(m, ctx.work, {"reverb", "40", "50", "60", "100", "8", "-2"}, st)) return false;
    st.resize(std::min(st.size(), 2 * frames_of(2.8)));
    // Stereo fade-out over the last half second.
    const std::size_t frames = st.size() / 2, fade = frames_of(0.5);
    for (std::size_t i = 0; i < fade && i < frames; ++i) {
        const float g = float(0.5 - 0.5 * std::cos(PI * double(i) / double(fade)));
        st[2 * (frames - 1 - i)] *= g;
        st[2 * (frames - 1 - i) + 1] *= g;
    }
    remove_dc(st);
    normalize_peak(st, MUSIC_PEAK_DB);
    return finish_buffer(ctx, st, 2, false);
}


// ---- the intro's story bed --------------------------------------------------------

// A soft harp and pad under the narration of intro clip `clip` (1 to 3): a
// hopeful turn for the ride home, a curious one for the first steps, and a
// settling cadence that comes home to F for the puppy falling asleep.
bool render_story_bed_impl(int clip, double seconds, const std::filesystem::path& work, Buffer& stereo) {
    static const std::vector<std::vector<const char*>> PROGRESSIONS[3] = {
        {{"F3", "A3", "C4", "F4"}, {"E3", "G3", "C4", "E4"}, {"D3", "F3", "A3", "D4"}, {"Bb2", "D3", "F3", "Bb3"}},
        {{"Bb2", "D3", "F3", "Bb3"}, {"F3", "A3", "C4", "F4"}, {"G3", "Bb3", "D4", "G4"}, {"C3", "E3", "G3", "C4"}},
        {{"F3", "A3", "C4", "F4"}, {"A2", "C3", "E3", "A3"}, {"Bb2", "D3", "F3", "Bb3"}, {"F3", "A3", "C4", "F4"}},
    };
    const auto& prog = PROGRESSIONS[std::clamp(clip, 1, 3) - 1];
    const int bpm = 72;
    const double beats = seconds * bpm / 60.0;
    const double bar_beats = beats / double(prog.size());
    Midi m(bpm);
    m.program(0, 46, 80, 52);  // harp
    m.program(1, 89, 60, 76);  // warm pad
    Rng rng(900 + uint64_t(clip));
    for (std::size_t bar = 0; bar < prog.size(); ++bar) {
        const double b0 = bar * bar_beats;
        const auto& ch = prog[bar];
        const bool last = bar + 1 == prog.size();
        for (const char* t : ch) m.note(1, key_of(t), b0, last ? bar_beats + 1.0 : bar_beats, 40);
        // Harp: a rising arpeggio in eighths across the chord and an octave.
        for (int k = 0; double(k) * 0.5 < bar_beats - 0.25; ++k) {
            const int tone = key_of(ch[std::size_t(k % 4)]) + 12 * ((k / 4) % 2);
            m.note(0, tone, b0 + 0.5 * k, 1.5, 48 + int(rng.range(0, 8)));
            if (last && k >= 7) break;  // the last chord rings out
        }
    }
    m.end_at(beats + 3.0);
    if (!render(m, work, {"reverb", "50", "50", "80", "100", "10", "-2"}, stereo)) return false;
    stereo.resize(2 * frames_of(seconds), 0.0f);
    return true;
}

}  // namespace

bool render_story_bed(int clip, double seconds, const std::filesystem::path& work, Buffer& stereo) {
    return render_story_bed_impl(clip, seconds, work, stereo);
}

namespace {
}  // namespace

void add_music_jobs(std::vector<Job>& jobs) {
    const std::string sf = std::string(SOUNDFONT) + ":" +
                           std::to_string(std::filesystem::exists(SOUNDFONT) ? std::filesystem::file_size(SOUNDFONT) : 0);
    jobs.push_back(Job{"assets/audio/music/music_gameplay_cozy_training_loop.mp3", {"music.cpp"}, sf,
                       {"fluidsynth", "sox"}, make_loop});
    jobs.push_back(Job{"assets/audio/music/jingle_achievement_command_learned.mp3", {"music.cpp"}, sf,
                       {"fluidsynth", "sox"}, make_jingle});
}

}  // namespace velmora::soundgen
