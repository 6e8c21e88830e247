// Short effects, synthesised: the UI clicks, the puppy's happy yips and the
// adult's play-bow woofs (formant voices), the treat crunch (noise grains)
// and the beagle's footsteps on a wooden floor.
#include <algorithm>
#include <cmath>

#include "jobs.h"

namespace velmora::soundgen {

namespace {

// Peak level of every effect: room for the MP3 encoder's overshoot below -1 dBFS.
constexpr double EFFECT_PEAK_DB = -3.0;

// A formant: centre frequency, bandwidth and gain, each moving from the onset
// value to the body value over the first `open` seconds (the mouth opening).
struct Formant {
    double onset_hz, body_hz, bandwidth, gain;
};

struct VoiceShape {
    double duration;                   // seconds
    double f0_start, f0_peak, f0_end;  // pitch contour: rise to the peak, then fall
    double peak_at;                    // fraction of the duration where the pitch peaks
    double attack, release;            // amplitude envelope, seconds
    double open;                       // seconds for the formants to open
    double breath;                     // share of breathy noise
    double tilt;                       // harmonic roll-off exponent
    Formant formants[4];
};

double resonance(double f, double centre, double bandwidth) {
    const double x = (f - centre) / (0.5 * bandwidth);
    return 1.0 / (1.0 + x * x);
}

// One bark: harmonics of a gliding pitch shaped by moving formants, plus a
// little breath noise through the same formants. Additive, so nothing aliases.
Buffer voice(const VoiceShape& v, Rng& rng) {
    const std::size_t n = frames_of(v.duration);
    Buffer out(n, 0.0f);
    double phase = 0.0;
    OnePole jitter = OnePole::lowpass(30.0);
    Biquad breath_f2 = Biquad::bandpass(v.formants[1].body_hz, 2.0);
    Biquad breath_f3 = Biquad::bandpass(v.formants[2].body_hz, 2.5);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double u = t / v.duration;
        // Pitch: smooth rise to the peak, smooth fall after it.
        double f0;
        if (u < v.peak_at) {
            const double s = std::sin(0.5 * PI * u / v.peak_at);
            f0 = v.f0_start + (v.f0_peak - v.f0_start) * s;
        } else {
            const double s = (u - v.peak_at) / (1.0 - v.peak_at);
            f0 = v.f0_peak + (v.f0_end - v.f0_peak) * s * s;
        }
        f0 *= 1.0 + 0.012 * jitter.process(rng.bipolar());
        phase += 2.0 * PI * f0 / RATE;
        if (phase > 2.0 * PI * 64.0) phase -= 2.0 * PI * 64.0;
        const double open = std::min(1.0, t / v.open);
        const double env = std::min(1.0, t / v.attack) * std::min(1.0, (v.duration - t) / v.release) *
                           (0.75 + 0.25 * std::cos(PI * u));
        double s = 0.0;
        for (int k = 1; k * f0 < 9000.0; ++k) {
            const double fk = k * f0;
            double a = 0.0;
            for (const Formant& fm : v.formants) {
                const double centre = fm.onset_hz + (fm.body_hz - fm.onset_hz) * open;
                a += fm.gain * resonance(fk, centre, fm.bandwidth);
            }
            a = (0.08 + a) * std::pow(double(k), -v.tilt);
            s += a * std::sin(k * phase);
        }
        const double noise = rng.bipolar();
        const double breath = 0.6 * breath_f2.process(noise) + 0.4 * breath_f3.process(noise);
        // Breath is strongest at the onset: the "huff" that starts a bark.
        const double breath_env = v.breath * (0.5 + 1.5 * std::exp(-t / 0.03));
        out[i] = float(env * (s + breath_env * breath * 6.0));
    }
    return out;
}

// A small room: a few early reflections, darker than the direct sound.
void add_room(Buffer& b, double amount) {
    const std::size_t taps[] = {frames_of(0.011), frames_of(0.019), frames_of(0.029), frames_of(0.043)};
    const double gains[] = {0.5, 0.35, 0.25, 0.15};
    const std::size_t tail = frames_of(0.08);
    Buffer wet(b.size() + tail, 0.0f);
    for (int k = 0; k < 4; ++k) mix_into(wet, b, taps[k], gains[k] * amount);
    Biquad dark = Biquad::lowpass(3500.0);
    dark.run(wet);
    b.resize(wet.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += wet[i];
}

// Rounds off the highest peaks (tanh), so sparse, spiky sounds carry more
// body at the same peak level.
void soft_limit(Buffer& b, double drive) {
    normalize_peak(b, 0.0);
    const double norm = std::tanh(drive);
    for (float& s : b) s = float(std::tanh(drive * s) / norm);
}

Buffer finish(Buffer b, double fade_out, double drive = 0.0) {
    Biquad hp = Biquad::highpass(60.0);
    hp.run(b);
    if (drive > 0.0) soft_limit(b, drive);
    remove_dc(b);
    fade_edges(b, 0.001, fade_out);
    normalize_peak(b, EFFECT_PEAK_DB);
    return b;
}

// The puppy's happy bark: two bright, rising yips.
Buffer happy_bark() {
    Rng rng(101);
    const Formant puppy[4] = {{550, 1050, 350, 1.0}, {1300, 1950, 450, 0.8}, {2900, 3300, 600, 0.45}, {4300, 4600, 800, 0.2}};
    VoiceShape a{0.13, 640, 1080, 720, 0.35, 0.006, 0.04, 0.03, 0.10, 0.55, {puppy[0], puppy[1], puppy[2], puppy[3]}};
    VoiceShape b{0.17, 700, 1180, 760, 0.30, 0.006, 0.06, 0.03, 0.10, 0.55, {puppy[0], puppy[1], puppy[2], puppy[3]}};
    Buffer out;
    mix_into(out, voice(a, rng), frames_of(0.01), 1.0);
    mix_into(out, voice(b, rng), frames_of(0.20), 1.0);
    out.resize(frames_of(0.52), 0.0f);
    add_room(out, 0.35);
    return finish(std::move(out), 0.05);
}

// The adult's play-bow bark: two round, playful woofs, lower and fuller.
Buffer playbow_bark() {
    Rng rng(202);
    const Formant adult[4] = {{320, 700, 260, 1.0}, {800, 1300, 380, 0.75}, {2300, 2650, 500, 0.35}, {3400, 3700, 700, 0.15}};
    VoiceShape a{0.21, 250, 390, 240, 0.28, 0.008, 0.06, 0.05, 0.16, 0.75, {adult[0], adult[1], adult[2], adult[3]}};
    VoiceShape b{0.19, 270, 420, 250, 0.25, 0.008, 0.06, 0.05, 0.16, 0.75, {adult[0], adult[1], adult[2], adult[3]}};
    Buffer out;
    mix_into(out, voice(a, rng), frames_of(0.01), 1.0);
    mix_into(out, voice(b, rng), frames_of(0.33), 0.9);
    out.resize(frames_of(0.70), 0.0f);
    Biquad chest = Biquad::lowshelf(250.0, 3.0);
    chest.run(out);
    add_room(out, 0.4);
    return finish(std::move(out), 0.06);
}

// A tone whose pitch glides from f_from to f_to in `glide` seconds and dies
// away with time constant `decay`.
void add_tone(Buffer& b, double at, double f_from, double f_to, double glide, double decay, double gain) {
    double phase = 0.0;
    const std::size_t start = frames_of(at);
    for (std::size_t i = start; i < b.size(); ++i) {
        const double t = double(i - start) / RATE;
        const double g = std::min(1.0, t / glide);
        const double f = f_from + (f_to - f_from) * (1.0 - (1.0 - g) * (1.0 - g));
        phase += 2.0 * PI * f / RATE;
        b[i] += float(gain * ad_env(t, 0.0015, decay) * std::sin(phase));
    }
}

void add_noise_burst(Buffer& b, Rng& rng, double at, double decay, Biquad filter, double gain) {
    const std::size_t start = frames_of(at), len = frames_of(decay * 7.0);
    for (std::size_t i = 0; i < len && start + i < b.size(); ++i) {
        const double t = double(i) / RATE;
        b[start + i] += float(gain * ad_env(t, 0.0004, decay) * filter.process(rng.bipolar()));
    }
}

// The UI's "correct" click: a soft, rising bubble pop with a glassy overtone.
Buffer correct_click() {
    Rng rng(303);
    Buffer b(frames_of(0.16), 0.0f);
    add_tone(b, 0.0, 880, 1320, 0.025, 0.030, 1.0);
    add_tone(b, 0.0, 1760, 2640, 0.025, 0.012, 0.22);
    add_noise_burst(b, rng, 0.0, 0.0015, Biquad::highpass(3000.0), 0.18);
    return finish(std::move(b), 0.04);
}

// The menu's click: a warm wooden tock.
Buffer menu_click() {
    Rng rng(404);
    Buffer b(frames_of(0.2), 0.0f);
    add_tone(b, 0.0, 760, 560, 0.02, 0.045, 1.0);
    add_tone(b, 0.0, 1540, 1150, 0.02, 0.015, 0.25);
    add_noise_burst(b, rng, 0.0, 0.002, Biquad::bandpass(1800.0, 3.0), 0.5);
    return finish(std::move(b), 0.05);
}

// The treat crunch: three bites, each a soft thump and a burst of crackling
// grains of filtered noise that thins out.
Buffer treat_crunch() {
    Rng rng(505);
    Buffer b(frames_of(0.7), 0.0f);
    const double bites[] = {0.0, 0.19, 0.41};
    const double bite_gain[] = {1.0, 0.85, 0.7};
    for (int k = 0; k < 3; ++k) {
        add_tone(b, bites[k] + 0.004, 170, 110, 0.02, 0.028, 0.35 * bite_gain[k]);
        const int grains = 10 + int(rng.range(0, 6));
        for (int g = 0; g < grains; ++g) {
            const double u = double(g) / grains;
            const double at = bites[k] + 0.095 * u + rng.range(0.0, 0.012);
            const double centre = rng.range(1400.0, 4800.0);
            const double amp = bite_gain[k] * rng.range(0.35, 1.0) * (1.0 - 0.6 * u);
            add_noise_burst(b, rng, at, rng.range(0.0015, 0.006), Biquad::bandpass(centre, 1.4), amp);
            if (rng.uniform() < 0.4)
                add_noise_burst(b, rng, at + 0.002, 0.004, Biquad::bandpass(rng.range(500.0, 1100.0), 1.2), 0.5 * amp);
        }
    }
    Biquad soften = Biquad::lowpass(7500.0);
    soften.run(b);
    add_room(b, 0.2);
    return finish(std::move(b), 0.06, 1.5);
}

// Footsteps: a trot of soft paw pads on wood with faint claw ticks, in the
// gait's pairs, fading in and out over three seconds.
Buffer footsteps() {
    Rng rng(606);
    const double length = 3.0;
    Buffer b(frames_of(length + 0.1), 0.0f);
    const double cycle = 0.5;
    const double offsets[] = {0.0, 0.1, 0.25, 0.36};
    for (double base = 0.05; base < length - 0.1; base += cycle) {
        for (int k = 0; k < 4; ++k) {
            const double at = base + offsets[k] + rng.range(-0.008, 0.008);
            if (at >= length - 0.05) break;
            const double level = edge_window(at, length, 0.45) * rng.range(0.7, 1.0) * (k % 2 ? 0.8 : 1.0);
            add_noise_burst(b, rng, at, 0.016, Biquad::lowpass(700.0), 1.6 * level);
            add_tone(b, at, 210, 150, 0.01, 0.022, 0.25 * level);
            if (rng.uniform() < 0.7)
                add_noise_burst(b, rng, at + rng.range(0.003, 0.012), 0.0012, Biquad::highpass(3800.0), 0.35 * level);
        }
    }
    Biquad floor = Biquad::peak(320.0, 1.5, 4.0);
    floor.run(b);
    add_room(b, 0.3);
    return finish(std::move(b), 0.2, 1.5);
}

Job effect_job(const char* asset, Buffer (*make)()) {
    return Job{asset, {"effects.cpp"}, "", {}, [make](const JobContext& ctx) {
                   return finish_buffer(ctx, make(), 1, false);
               }};
}

}  // namespace

void add_effect_jobs(std::vector<Job>& jobs) {
    jobs.push_back(effect_job("assets/audio/sfx/ui/ui_correct_click.mp3", correct_click));
    jobs.push_back(effect_job("assets/audio/sfx/ui/ui_menu_click.mp3", menu_click));
    jobs.push_back(effect_job("assets/audio/sfx/player/player_happy_bark.mp3", happy_bark));
    jobs.push_back(effect_job("assets/audio/sfx/pet/beagle_playbow_bark.mp3", playbow_bark));
    jobs.push_back(effect_job("assets/audio/sfx/pickup/pickup_treat_crunch.mp3", treat_crunch));
    jobs.push_back(effect_job("assets/audio/sfx/pet/beagle_walk_footsteps.mp3", footsteps));
}

}  // namespace velmora::soundgen
