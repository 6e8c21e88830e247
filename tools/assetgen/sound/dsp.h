// Small signal-processing kit of the sound generator: a seeded generator that
// gives the same numbers everywhere, biquad filters, envelopes, buffers, and
// 16-bit / float WAV files. Mono buffers unless a name says stereo.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::soundgen {

inline constexpr int RATE = 44100;
inline constexpr double PI = 3.14159265358979323846;

using Buffer = std::vector<float>;

// splitmix64: portable, so a seed gives the same sound on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }  // [-1, 1)

private:
    uint64_t s_;
};

// RBJ cookbook biquad, direct form I in double precision.
class Biquad {
public:
    static Biquad lowpass(double freq, double q = 0.7071);
    static Biquad highpass(double freq, double q = 0.7071);
    static Biquad bandpass(double freq, double q);  // 0 dB peak gain
    static Biquad peak(double freq, double q, double gain_db);
    static Biquad lowshelf(double freq, double gain_db);
    static Biquad highshelf(double freq, double gain_db);

    double process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void run(Buffer& buf) {
        for (float& s : buf) s = float(process(s));
    }
    // Re-tunes a band-pass without resetting its state (for moving formants).
    void set_bandpass(double freq, double q);

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One-pole smoother (for envelopes and control signals).
struct OnePole {
    double a = 0.0, y = 0.0;
    static OnePole lowpass(double freq) { return OnePole{std::exp(-2.0 * PI * freq / RATE), 0.0}; }
    double process(double x) { return y = x + a * (y - x); }
};

inline std::size_t frames_of(double seconds) { return std::size_t(std::llround(seconds * RATE)); }

// Attack-decay envelope: linear rise over `attack` s, then exponential decay
// with time constant `decay` s.
inline double ad_env(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Smooth 0..1..0 window over [0, len] with raised-cosine edges of `edge` s.
double edge_window(double t, double len, double edge);

// Adds `src` into `dst` at frame `at`, scaled; grows `dst` as needed.
void mix_into(Buffer& dst, const Buffer& src, std::size_t at, double gain = 1.0);
// Adds into a circular buffer (frames past the end wrap to the start).
void mix_wrapped(Buffer& dst, const Buffer& src, std::size_t at, double gain = 1.0);

double peak_of(const Buffer& b);
double rms_of(const Buffer& b);
void scale(Buffer& b, double gain);
// Scales so the peak sits at `peak_db` dBFS.
void normalize_peak(Buffer& b, double peak_db);
// Removes the mean (no DC offset).
void remove_dc(Buffer& b);
// Fades the first `in_s` and last `out_s` seconds (raised cosine).
void fade_edges(Buffer& b, double in_s, double out_s);

// 16-bit PCM with triangular dither from a fixed seed (mono or stereo interleaved).
bool write_wav16(const std::filesystem::path& file, const Buffer& samples, int channels, int rate = RATE);
// Reads 16/24/32-bit PCM or 32-bit float WAV as interleaved floats.
bool read_wav(const std::filesystem::path& file, Buffer& samples, int& channels, int& rate);

}  // namespace velmora::soundgen
