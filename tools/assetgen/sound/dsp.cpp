/*
 * Builds biquad filters, shapes and measures sample buffers, and moves them to and from WAV files.
 * Each filter factory turns frequency, Q or gain into raw coefficients and divides them by a0,
 * giving a filter with zeroed history that the caller feeds in time order. The buffer helpers work
 * in place and keep nothing between calls, so the order is the caller's: a level set by
 * normalize_peak holds only until a later step changes the samples.
 */
#include "dsp.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace velmora::soundgen {

namespace {
struct Coeffs {
    double b0, b1, b2, a0, a1, a2;
};
}  // namespace

// Dividing by a0 here lets process() work with five coefficients and no division per sample. It
// ends in a return, so it must be the last statement of a factory.
#define VELMORA_BIQUAD_FROM(c)                     \
    Biquad f;                                      \
    f.b0 = (c).b0 / (c).a0;                        \
    f.b1 = (c).b1 / (c).a0;                        \
    f.b2 = (c).b2 / (c).a0;                        \
    f.a1 = (c).a1 / (c).a0;                        \
    f.a2 = (c).a2 / (c).a0;                        \
    return f

// The b terms and the a terms both sum to 2 * (1 - cw), so a constant input passes at gain 1.
Biquad Biquad::lowpass(double freq, double q) {
    const double w = 2 * PI * freq / RATE, cw = std::cos(w), al = std::sin(w) / (2 * q);
    const Coeffs c{(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + al, -2 * cw, 1 - al};
    VELMORA_BIQUAD_FROM(c);
}

Biquad Biquad::highpass(double freq, double q) {
    const double w = 2 * PI * freq / RATE, cw = std::cos(w), al = std::sin(w) / (2 * q);
    const Coeffs c{(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + al, -2 * cw, 1 - al};
    VELMORA_BIQUAD_FROM(c);
}

// The b terms sum to zero, which blocks DC; at the centre the gain is al / al = 1, whatever q is.
Biquad Biquad::bandpass(double freq, double q) {
    const double w = 2 * PI * freq / RATE, cw = std::cos(w), al = std::sin(w) / (2 * q);
    const Coeffs c{al, 0, -al, 1 + al, -2 * cw, 1 - al};
    VELMORA_BIQUAD_FROM(c);
}

Biquad Biquad::peak(double freq, double q, double gain_db) {
    // The dB value is divided by 40, not 20, because A acts in both numerator and denominator: the
    // gain at the centre is A * A. For 4 dB, A is about 1.259 and the gain about 1.585.
    const double A = std::pow(10.0, gain_db / 40), w = 2 * PI * freq / RATE, cw = std::cos(w),
                 al = std::sin(w) / (2 * q);
    const Coeffs c{1 + al * A, -2 * cw, 1 - al * A, 1 + al / A, -2 * cw, 1 - al / A};
    VELMORA_BIQUAD_FROM(c);
}

Biquad Biquad::lowshelf(double freq, double gain_db) {
    // The sqrt(2) factor fixes the shelf slope, so there is no q to pass. Gain at DC is A * A,
    // falling to 1 far above freq.
    const double A = std::pow(10.0, gain_db / 40), w = 2 * PI * freq / RATE, cw = std::cos(w),
                 al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(A) * al;
    const Coeffs c{A * ((A + 1) - (A - 1) * cw + sa), 2 * A * ((A - 1) - (A + 1) * cw), A * ((A + 1) - (A - 1) * cw - sa),
                   (A + 1) + (A - 1) * cw + sa,       -2 * ((A - 1) + (A + 1) * cw),    (A + 1) + (A - 1) * cw - sa};
    VELMORA_BIQUAD_FROM(c);
}

Biquad Biquad::highshelf(double freq, double gain_db) {
    const double A = std::pow(10.0, gain_db / 40), w = 2 * PI * freq / RATE, cw = std::cos(w),
                 al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(A) * al;
    const Coeffs c{A * ((A + 1) + (A - 1) * cw + sa), -2 * A * ((A - 1) + (A + 1) * cw), A * ((A + 1) + (A - 1) * cw - sa),
                   (A + 1) - (A - 1) * cw + sa,       2 * ((A - 1) - (A + 1) * cw),      (A + 1) - (A - 1) * cw - sa};
    VELMORA_BIQUAD_FROM(c);
}

#undef VELMORA_BIQUAD_FROM

// Copies coefficients only. Assigning the whole filter would also zero x1..y2 and cause a jump in
// the output in mid-sound.
void Biquad::set_bandpass(double freq, double q) {
    const Biquad n = bandpass(freq, q);
    b0 = n.b0;
    b1 = n.b1;
    b2 = n.b2;
    a1 = n.a1;
    a2 = n.a2;
}

double edge_window(double t, double len, double edge) {
    if (t <= 0.0 || t >= len) return 0.0;
    if (edge <= 0.0) return 1.0;
    // Distance to the nearer end makes the window symmetric. If len is under twice the edge, the
    // two slopes meet before reaching 1.
    const double d = std::min(t, len - t);
    if (d >= edge) return 1.0;
    return 0.5 - 0.5 * std::cos(PI * d / edge);
}

void mix_into(Buffer& dst, const Buffer& src, std::size_t at, double gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += float(src[i] * gain);
}

void mix_wrapped(Buffer& dst, const Buffer& src, std::size_t at, double gain) {
    if (dst.empty()) return;
    // With 100 samples in dst, at = 98 and 5 in src, the writes land on 98, 99, 0, 1, 2. A src
    // longer than dst laps over itself.
    for (std::size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += float(src[i] * gain);
}

double peak_of(const Buffer& b) {
    double p = 0.0;
    for (float s : b) p = std::max(p, double(std::abs(s)));
    return p;
}

double rms_of(const Buffer& b) {
    if (b.empty()) return 0.0;
    double acc = 0.0;
    for (float s : b) acc += double(s) * s;
    return std::sqrt(acc / double(b.size()));
}

void scale(Buffer& b, double gain) {
    for (float& s : b) s = float(s * gain);
}

void normalize_peak(Buffer& b, double peak_db) {
    const double p = peak_of(b);
    // Silence is left as it is, since no gain could raise it. A target of -3 dB means a peak of
    // about 0.708.
    if (p > 0.0) scale(b, std::pow(10.0, peak_db / 20.0) / p);
}

void remove_dc(Buffer& b) {
    if (b.empty()) return;
    double mean = 0.0;
    for (float s : b) mean += s;
    mean /= double(b.size());
    for (float& s : b) s = float(s - mean);
}

void fade_edges(Buffer& b, double in_s, double out_s) {
    // Lengths are capped at the buffer, so on short sounds the fades overlap and multiply. A
    // zero-length fade skips its loop, and with it the division by zero.
    const std::size_t n = b.size(), fi = std::min(n, frames_of(in_s)), fo = std::min(n, frames_of(out_s));
    for (std::size_t i = 0; i < fi; ++i) b[i] *= float(0.5 - 0.5 * std::cos(PI * double(i) / double(fi)));
    for (std::size_t i = 0; i < fo; ++i) b[n - 1 - i] *= float(0.5 - 0.5 * std::cos(PI * double(i) / double(fo)));
}

namespace {
void put_u32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void put_u16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }
}  // namespace

bool write_wav16(const std::filesystem::path& file, const Buffer& samples, int channels, int rate) {
    std::vector<int16_t> pcm(samples.size());
    // The fixed seed makes equal samples give equal bytes on each run.
    Rng dither(0x5eed);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double d = (dither.uniform() - dither.uniform());  // triangular, +-1 LSB
        // Clamping comes after the dither, which can push a full-scale sample past the 16-bit
        // range.
        const double v = std::clamp(double(samples[i]) * 32767.0 + d, -32768.0, 32767.0);
        pcm[i] = int16_t(std::lround(v));
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const uint32_t bytes = uint32_t(pcm.size() * 2);
    f.write("RIFF", 4);
    // 36 counts what follows this field before the samples: 4 for WAVE, 24 for the fmt chunk, 8
    // for the data header.
    put_u32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put_u32(f, 16);
    put_u16(f, 1);
    put_u16(f, uint16_t(channels));
    put_u32(f, uint32_t(rate));
    put_u32(f, uint32_t(rate * channels * 2));
    put_u16(f, uint16_t(channels * 2));
    put_u16(f, 16);
    f.write("data", 4);
    put_u32(f, bytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
    return bool(f);
}

// Walks the chunks until the first data chunk, skipping those it doesn't know. The fmt chunk must
// come first, as it tells how to decode the samples. On failure the output arguments may already
// have been changed.
bool read_wav(const std::filesystem::path& file, Buffer& samples, int& channels, int& rate) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return false;
    std::vector<char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return false;
    // memcpy because a field may sit at an unaligned offset; neither helper checks bounds, so
    // callers must.
    auto u16 = [&](std::size_t at) { uint16_t v; std::memcpy(&v, data.data() + at, 2); return v; };
    auto u32 = [&](std::size_t at) { uint32_t v; std::memcpy(&v, data.data() + at, 4); return v; };
    int format = 0, bits = 0;
    channels = 0;
    rate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= data.size()) {
        const uint32_t len = u32(pos + 4);
        const std::size_t body = pos + 8;
        if (std::memcmp(data.data() + pos, "fmt ", 4) == 0 && body + 16 <= data.size()) {
            format = u16(body);
            channels = u16(body + 2);
            rate = int(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && body + 26 <= data.size()) format = u16(body + 24);  // extensible
        } else if (std::memcmp(data.data() + pos, "data", 4) == 0) {
            if (channels <= 0 || bits <= 0) return false;
            // Counts single samples, not frames, and trims a declared length that runs past the
            // end of the file.
            const std::size_t n = std::min<std::size_t>(len, data.size() - body) / (bits / 8);
            samples.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                const char* p = data.data() + body + i * (bits / 8);
                if (format == 3 && bits == 32) {
                    float v;
                    std::memcpy(&v, p, 4);
                    samples[i] = v;
                } else if (format == 1 && bits == 16) {
                    int16_t v;
                    std::memcpy(&v, p, 2);
                    // Dividing by 32768 maps the lowest value to exactly -1.0; the highest, 32767,
                    // gives about 0.99997.
                    samples[i] = float(v / 32768.0);
                } else if (format == 1 && bits == 24) {
                    // The three bytes fill the top of the word so that the shift back down extends
                    // the sign: FF FF FF becomes 0xFFFFFF00, then -1.
                    const int32_t v = int32_t((uint32_t(uint8_t(p[0])) << 8) | (uint32_t(uint8_t(p[1])) << 16) |
                                              (uint32_t(uint8_t(p[2])) << 24)) >> 8;
                    samples[i] = float(v / 8388608.0);
                } else if (format == 1 && bits == 32) {
                    int32_t v;
                    std::memcpy(&v, p, 4);
                    samples[i] = float(v / 2147483648.0);
                } else {
                    return false;
                }
            }
            return true;
        }
        // Chunks are padded to even length: one at 12 with len 5 has its body at 20 and the next
        // header at 26.
        pos = body + len + (len & 1);
    }
    return false;
}

}  // namespace velmora::soundgen
