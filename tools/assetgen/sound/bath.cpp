// The bath's three ambience loops, filtered noise made exactly periodic: the
// noise source repeats with the loop, every filter runs three times round the
// loop and only the last round is kept (its state then matches its own
// start), modulations make whole cycles per loop, and one-off sounds (drips,
// bubble pops) wrap round the end. So the end joins the start with no seam.
#include <cmath>

#include "jobs.h"

namespace velmora::soundgen {

namespace {

constexpr int LOOP_PASSES = 3;
// Ambience level: steady, below the effects and the voice.
constexpr double BATH_RMS_DB = -21.0;
constexpr double BATH_PEAK_LIMIT_DB = -3.0;

Buffer periodic_noise(std::size_t n, uint64_t seed) {
    Rng rng(seed);
    Buffer b(n);
    for (float& s : b) s = float(rng.bipolar());
    return b;
}

// Runs `step(i)` round the loop LOOP_PASSES times, keeping the last round.
template <class Step>
Buffer settle_loop(std::size_t n, Step step) {
    Buffer out(n, 0.0f);
    for (int pass = 0; pass < LOOP_PASSES; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const double v = step(i);
            if (pass == LOOP_PASSES - 1) out[i] = float(v);
        }
    }
    return out;
}

// Periodic slow control noise in [-1, 1]: smoothed periodic noise.
Buffer periodic_control(std::size_t n, uint64_t seed, double smooth_hz) {
    const Buffer src = periodic_noise(n, seed);
    Biquad a = Biquad::lowpass(smooth_hz), b = Biquad::lowpass(smooth_hz);
    Buffer c = settle_loop(n, [&](std::size_t i) { return b.process(a.process(src[i])); });
    const double p = peak_of(c);
    if (p > 0) scale(c, 1.0 / p);
    return c;
}

// A drop or bubble: a sine that chirps upward and dies fast.
Buffer chirp(double f_from, double f_to, double length, double decay) {
    Buffer b(frames_of(length), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / RATE;
        const double f = f_from * std::pow(f_to / f_from, std::min(1.0, t / length));
        phase += 2 * PI * f / RATE;
        b[i] = float(ad_env(t, 0.001, decay) * std::sin(phase));
    }
    return b;
}

// Stereo from two mono loops with some of each in the other side.
Buffer to_stereo(const Buffer& l, const Buffer& r, double spread) {
    Buffer s(l.size() * 2);
    for (std::size_t i = 0; i < l.size(); ++i) {
        s[2 * i] = float(l[i] * (1 - spread) + r[i] * spread);
        s[2 * i + 1] = float(r[i] * (1 - spread) + l[i] * spread);
    }
    return s;
}

void level(Buffer& stereo) {
    remove_dc(stereo);
    const double r = rms_of(stereo);
    if (r > 0) scale(stereo, std::pow(10.0, BATH_RMS_DB / 20.0) / r);
    const double limit = std::pow(10.0, BATH_PEAK_LIMIT_DB / 20.0);
    if (peak_of(stereo) > limit) normalize_peak(stereo, BATH_PEAK_LIMIT_DB);
}

double cyc(std::size_t i, std::size_t n, double cycles, double phase = 0.0) {
    return std::sin(2 * PI * (cycles * double(i) / double(n) + phase));
}

// Calm water in the tub: low lapping, a soft slosh, now and then a drip.
Buffer channel_idle(std::size_t n, uint64_t seed) {
    const Buffer noise = periodic_noise(n, seed), noise2 = periodic_noise(n, seed + 7);
    const Buffer wobble = periodic_control(n, seed + 13, 3.0);
    Biquad low = Biquad::lowpass(420.0), low2 = Biquad::lowpass(420.0);
    Biquad slosh = Biquad::bandpass(950.0, 1.3);
    Biquad hp = Biquad::highpass(70.0);
    Buffer b = settle_loop(n, [&](std::size_t i) {
        const double lap = 0.65 + 0.25 * cyc(i, n, 3) + 0.1 * cyc(i, n, 7, 0.3);
        const double sl = std::max(0.0, 0.4 + 0.6 * wobble[i]);
        return hp.process(2.2 * low2.process(low.process(noise[i])) * lap + 0.35 * slosh.process(noise2[i]) * sl);
    });
    Rng rng(seed + 99);
    const int drips = 5;
    for (int k = 0; k < drips; ++k) {
        const double at = (k + rng.range(0.1, 0.9)) / drips * double(n) / RATE;
        const double f = rng.range(650.0, 950.0);
        mix_wrapped(b, chirp(f, f * 2.1, 0.06, 0.03), frames_of(at), rng.range(0.08, 0.14));
    }
    return b;
}

// Soaping: rubbing strokes of foamy noise going back and forth, fizzing
// suds and little bubble pops over the calm water.
Buffer channel_soap(std::size_t n, uint64_t seed) {
    const Buffer noise = periodic_noise(n, seed), fizz_src = periodic_noise(n, seed + 3);
    const Buffer idle = channel_idle(n, seed + 50);
    Biquad rub_a = Biquad::bandpass(1900.0, 1.6), rub_b = Biquad::bandpass(2700.0, 1.6);
    Biquad fizz = Biquad::highpass(4500.0), fizz_lp = Biquad::lowpass(9000.0);
    // Back and forth, about 2.7 strokes a second; an even count, so the
    // two-stroke cycle of the two rubbing sounds also closes with the loop.
    const double strokes = 16.0;
    Buffer b = settle_loop(n, [&](std::size_t i) {
        const double phase = strokes * double(i) / double(n);
        const double stroke = std::pow(std::sin(PI * phase), 2.0);
        const double forth = std::pow(std::sin(0.5 * PI * phase), 2.0);
        const double rub = rub_a.process(noise[i]) * forth + rub_b.process(noise[i]) * (1.0 - forth);
        const double fz = fizz_lp.process(fizz.process(fizz_src[i])) * (0.55 + 0.15 * cyc(i, n, 4));
        return 0.9 * rub * (0.25 + 0.75 * stroke) + 0.22 * fz + 0.35 * idle[i];
    });
    Rng rng(seed + 77);
    const int pops = 22;
    for (int k = 0; k < pops; ++k) {
        const double at = (k + rng.range(0.0, 1.0)) / pops * double(n) / RATE;
        const double f = rng.range(1400.0, 2600.0);
        mix_wrapped(b, chirp(f, f * 1.8, 0.02, 0.006), frames_of(at), rng.range(0.04, 0.09));
    }
    return b;
}

// Rinsing: a shower's steady spray, water running off the fur, fine droplets.
Buffer channel_rinse(std::size_t n, uint64_t seed) {
    const Buffer noise = periodic_noise(n, seed), run_src = periodic_noise(n, seed + 5);
    const Buffer flutter = periodic_control(n, seed + 11, 12.0);
    const Buffer surge = periodic_control(n, seed + 17, 0.8);
    Biquad spray_hp = Biquad::highpass(300.0), spray_lp = Biquad::lowpass(6500.0), spray_lp2 = Biquad::lowpass(6500.0);
    Biquad tilt = Biquad::highshelf(3000.0, -4.0);
    Biquad runoff = Biquad::bandpass(700.0, 1.1), runoff_lp = Biquad::lowpass(1600.0);
    Buffer b = settle_loop(n, [&](std::size_t i) {
        const double spray = tilt.process(spray_lp2.process(spray_lp.process(spray_hp.process(noise[i]))));
        const double run = runoff_lp.process(runoff.process(run_src[i]));
        return spray * (0.8 + 0.12 * flutter[i] + 0.08 * surge[i]) + 0.9 * run * (0.7 + 0.3 * surge[i]);
    });
    Rng rng(seed + 55);
    const int drops = 60;
    for (int k = 0; k < drops; ++k) {
        const double at = (k + rng.range(0.0, 1.0)) / drops * double(n) / RATE;
        const double f = rng.range(1800.0, 4200.0);
        mix_wrapped(b, chirp(f, f * 1.5, 0.012, 0.003), frames_of(at), rng.range(0.03, 0.08));
    }
    return b;
}

using ChannelFn = Buffer (*)(std::size_t, uint64_t);

Job bath_job(const char* asset, double seconds, ChannelFn fn, uint64_t seed) {
    const std::string params = std::to_string(seconds) + "/" + std::to_string(seed);
    return Job{asset, {"bath.cpp"}, params, {}, [=](const JobContext& ctx) {
                   const std::size_t n = frames_of(seconds);
                   Buffer s = to_stereo(fn(n, seed), fn(n, seed + 1000), 0.3);
                   level(s);
                   return finish_buffer(ctx, s, 2, true);
               }};
}

}  // namespace

void add_bath_jobs(std::vector<Job>& jobs) {
    jobs.push_back(bath_job("assets/audio/bath/bath_idle.ogg", 8.0, channel_idle, 11));
    jobs.push_back(bath_job("assets/audio/bath/bath_soap.ogg", 6.0, channel_soap, 22));
    jobs.push_back(bath_job("assets/audio/bath/bath_rinse.ogg", 6.0, channel_rinse, 33));
}

}  // namespace velmora::soundgen
