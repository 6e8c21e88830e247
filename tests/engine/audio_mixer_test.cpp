// The mixer model without a device: decibel maths, bus routing and mute,
// fades over time, pitch, looping, voices ending, the effect pool.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/decibels.h"
#include "engine/audio/mixer_model.h"
#include "engine/audio/sound_player.h"
#include "engine/audio/voice_pool.h"

namespace velmora {
namespace {

constexpr int RATE = AudioEngine::OUTPUT_RATE;

// A sound whose every frame has the same value on both channels.
SoundRef constant_sound(std::size_t frames, float value, bool loop = false) {
    auto s = std::make_shared<Sound>(std::vector<float>(frames * 2, value), RATE);
    s->set_loop(loop);
    return s;
}

// A sound whose frame i holds the value i (left) and -i (right).
SoundRef ramp_sound(std::size_t frames, bool loop = false) {
    std::vector<float> v(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        v[2 * i] = float(i);
        v[2 * i + 1] = -float(i);
    }
    auto s = std::make_shared<Sound>(std::move(v), RATE);
    s->set_loop(loop);
    return s;
}

std::vector<float> render(MixerModel& m, std::size_t frames) {
    std::vector<float> out(frames * 2, 123.0f);
    m.render(out.data(), frames, RATE);
    return out;
}

TEST(AudioDecibels, ConversionsBothWays) {
    struct Case {
        double db, gain;
    };
    const Case cases[] = {{0.0, 1.0}, {-6.0206, 0.5}, {-20.0, 0.1}, {6.0206, 2.0}, {-40.0, 0.01}, {-60.0, 0.001}};
    for (const Case& c : cases) {
        EXPECT_NEAR(db_to_gain(c.db), c.gain, 1e-4) << c.db;
        EXPECT_NEAR(gain_to_db(c.gain), c.db, 1e-3) << c.gain;
    }
    // Silence: at or below the floor, minus infinity and NaN are gain 0, and
    // gain 0 or a negative gain is the floor.
    EXPECT_EQ(db_to_gain(SILENCE_DB), 0.0);
    EXPECT_EQ(db_to_gain(-120.0), 0.0);
    EXPECT_EQ(db_to_gain(-std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(db_to_gain(std::nan("")), 0.0);
    EXPECT_EQ(gain_to_db(0.0), SILENCE_DB);
    EXPECT_EQ(gain_to_db(-1.0), SILENCE_DB);
}

TEST(AudioMixer, BusesRouteToMasterAndMultiplyTheirGains) {
    MixerModel m;
    ASSERT_EQ(m.find_bus("Master"), 0);
    EXPECT_EQ(m.bus_parent(0), MixerModel::NO_BUS);
    const int music = m.ensure_bus("Music");
    const int sfx = m.ensure_bus("SFX", "Master");
    const int stray = m.ensure_bus("Ambience", "NoSuchBus");  // unknown parent: Master
    EXPECT_EQ(m.ensure_bus("Music"), music);                  // no duplicate
    EXPECT_EQ(m.bus_count(), 4u);
    EXPECT_EQ(m.bus_parent(music), 0);
    EXPECT_EQ(m.bus_parent(sfx), 0);
    EXPECT_EQ(m.bus_parent(stray), 0);
    const int sub = m.ensure_bus("Voices", "SFX");
    EXPECT_EQ(m.bus_parent(sub), sfx);

    m.set_bus_volume_db(0, -6.0206);
    m.set_bus_volume_db(sfx, -6.0206);
    m.set_bus_volume_db(sub, -20.0);
    EXPECT_NEAR(m.bus_gain(music), 0.5, 1e-4);
    EXPECT_NEAR(m.bus_gain(sfx), 0.25, 1e-4);
    EXPECT_NEAR(m.bus_gain(sub), 0.025, 1e-5);
    EXPECT_EQ(m.bus_gain(99), 0.0);

    // A voice at -6 dB on SFX with a full-scale sound: 0.5 * 0.25.
    const int v = m.allocate_voice(sfx);
    m.set_sound(v, constant_sound(64, 1.0f));
    m.set_volume_db(v, -6.0206);
    m.play(v);
    const auto out = render(m, 16);
    for (float x : out) EXPECT_NEAR(x, 0.125, 1e-4);
}

TEST(AudioMixer, MutingMasterSilencesEveryBusAndUnmutingRestores) {
    MixerModel m;
    const int music = m.ensure_bus("Music");
    const int sfx = m.ensure_bus("SFX");
    const int a = m.allocate_voice(music);
    const int b = m.allocate_voice(sfx);
    const int c = m.allocate_voice(0);  // a screen's own player on Master
    for (int v : {a, b, c}) {
        m.set_sound(v, constant_sound(RATE, 0.1f, true));
        m.play(v);
    }
    EXPECT_NEAR(render(m, 8)[0], 0.3, 1e-5);

    m.set_bus_muted(0, true);
    EXPECT_EQ(m.bus_gain(music), 0.0);
    EXPECT_EQ(m.bus_gain(sfx), 0.0);
    render(m, 256);  // the block after muting ramps down to silence
    for (float x : render(m, 64)) EXPECT_EQ(x, 0.0f);
    // Muted voices keep playing silently: they are where they were when heard again.
    EXPECT_TRUE(m.is_playing(a) && m.is_playing(b) && m.is_playing(c));

    m.set_bus_muted(0, false);
    render(m, 256);
    EXPECT_NEAR(render(m, 8)[0], 0.3, 1e-5);

    // Muting one bus leaves the others.
    m.set_bus_muted(music, true);
    render(m, 256);
    EXPECT_NEAR(render(m, 8)[0], 0.2, 1e-5);
}

TEST(AudioMixer, VolumeChangesRampAcrossOneBlockInsteadOfStepping) {
    MixerModel m;
    const int v = m.allocate_voice(0);
    m.set_sound(v, constant_sound(RATE, 1.0f, true));
    m.play(v);
    render(m, 100);
    m.set_volume_db(v, SILENCE_DB);
    const auto out = render(m, 100);
    // From 1 towards 0, strictly falling, reaching 0 at the block's end.
    EXPECT_NEAR(out[0], 0.99, 1e-6);
    for (std::size_t i = 1; i < 100; ++i) EXPECT_LT(out[2 * i], out[2 * (i - 1)]);
    EXPECT_NEAR(out[198], 0.0, 1e-6);
}

TEST(AudioMixer, FadeIsLinearInDecibelsOverTime) {
    MixerModel m;
    const int v = m.allocate_voice(0);
    m.fade(v, -40.0, -8.0, 1.2);
    EXPECT_TRUE(m.is_fading(v));
    EXPECT_DOUBLE_EQ(m.volume_db(v), -40.0);
    struct Step {
        double dt, expect_db;
        bool fading;
    };
    const Step steps[] = {{0.3, -32.0, true}, {0.3, -24.0, true}, {0.0, -24.0, true},  // dt 0: nothing moves
                          {0.5, -10.6667, true}, {0.1, -8.0, false}, {5.0, -8.0, false}};
    for (const Step& s : steps) {
        m.update(s.dt);
        EXPECT_NEAR(m.volume_db(v), s.expect_db, 1e-3);
        EXPECT_EQ(m.is_fading(v), s.fading);
    }
    // A fade down works the same way; setting a volume cancels a fade; a
    // fade of no length lands at once.
    m.fade(v, 0.0, -30.0, 3.0);
    m.update(1.0);
    EXPECT_NEAR(m.volume_db(v), -10.0, 1e-9);
    m.set_volume_db(v, -3.0);
    EXPECT_FALSE(m.is_fading(v));
    m.update(1.0);
    EXPECT_DOUBLE_EQ(m.volume_db(v), -3.0);
    m.fade(v, -40.0, -6.0, 0.0);
    EXPECT_FALSE(m.is_fading(v));
    EXPECT_DOUBLE_EQ(m.volume_db(v), -6.0);
}

TEST(AudioMixer, PitchChangesSpeedAndLength) {
    struct Case {
        double pitch;
        std::size_t frames_heard;
    };
    const Case cases[] = {{1.0, 100}, {2.0, 50}, {0.5, 200}, {1.25, 80}};
    for (const Case& c : cases) {
        MixerModel m;
        const int v = m.allocate_voice(0);
        m.set_sound(v, ramp_sound(100));
        m.set_pitch(v, c.pitch);
        m.play(v);
        const auto out = render(m, 400);
        std::size_t heard = 0;
        // Frame 0 holds 0, so count up to the last non-zero frame plus one.
        for (std::size_t i = 0; i < 400; ++i)
            if (out[2 * i] != 0.0f) heard = i + 1;
        EXPECT_EQ(heard, c.frames_heard) << c.pitch;
        EXPECT_FALSE(m.is_playing(v)) << c.pitch;
        // Output frame i reads the sound at i * pitch, interpolated.
        EXPECT_NEAR(out[2 * 10], 10.0 * c.pitch, 1e-4) << c.pitch;
        EXPECT_NEAR(out[2 * 10 + 1], -10.0 * c.pitch, 1e-4) << c.pitch;
    }
    MixerModel m;
    const int v = m.allocate_voice(0);
    m.set_pitch(v, 0.0);
    EXPECT_DOUBLE_EQ(m.pitch(v), 0.05);  // never stands still
    m.set_pitch(v, std::nan(""));
    EXPECT_DOUBLE_EQ(m.pitch(v), 1.0);
}

TEST(AudioMixer, LoopingSoundWrapsWithoutEndingAndOneShotEndsOnce) {
    MixerModel m;
    const int loop = m.allocate_voice(0);
    const int once = m.allocate_voice(0);
    m.set_sound(loop, ramp_sound(10, true));
    m.set_sound(once, constant_sound(25, 1000.0f));
    m.play(loop);
    m.play(once);
    const auto out = render(m, 35);
    for (std::size_t i = 0; i < 35; ++i) {
        const float expect = float(i % 10) + (i < 25 ? 1000.0f : 0.0f);
        EXPECT_FLOAT_EQ(out[2 * i], expect) << i;
    }
    EXPECT_TRUE(m.is_playing(loop));
    EXPECT_FALSE(m.is_playing(once));
    EXPECT_EQ(m.take_finished(), std::vector<int>{once});
    EXPECT_TRUE(m.take_finished().empty());

    // Half speed across the seam interpolates from the last frame to the first.
    m.stop(loop);
    m.set_pitch(loop, 0.5);
    m.play(loop);
    const auto slow = render(m, 22);
    EXPECT_FLOAT_EQ(slow[2 * 18], 9.0f);  // position 9: the last frame
    EXPECT_FLOAT_EQ(slow[2 * 19], 4.5f);  // position 9.5: halfway from 9 back to 0
    EXPECT_FLOAT_EQ(slow[2 * 20], 0.0f);  // position 10 is the first frame again
    EXPECT_FLOAT_EQ(slow[2 * 21], 0.5f);
}

TEST(AudioMixer, StoppedOrReplacedVoicesAreNotReportedAsFinished) {
    MixerModel m;
    const int v = m.allocate_voice(0);
    m.play(v);  // no sound: nothing happens
    EXPECT_FALSE(m.is_playing(v));
    m.set_sound(v, constant_sound(10, 1.0f));
    m.play(v);
    m.stop(v);
    render(m, 20);
    EXPECT_TRUE(m.take_finished().empty());
    m.play(v);
    m.set_sound(v, constant_sound(10, 1.0f));  // taking a new sound stops the old
    EXPECT_FALSE(m.is_playing(v));
    render(m, 20);
    EXPECT_TRUE(m.take_finished().empty());
    // A released voice is forgotten, unknown ids are ignored.
    m.play(v);
    render(m, 20);
    m.release_voice(v);
    EXPECT_TRUE(m.take_finished().empty());
    EXPECT_FALSE(m.is_voice(v));
    m.play(v);
    m.set_volume_db(42, 0.0);
    EXPECT_FALSE(m.is_playing(42));
}

// A stream over samples in memory, giving at most `chunk` frames per read
// (a decoder's uneven blocks); `rewinds` false for a source that cannot.
class ChunkedStream : public SoundStream {
public:
    ChunkedStream(std::shared_ptr<const std::vector<float>> s, std::size_t chunk, bool rewinds, int* opened)
        : s_(std::move(s)), chunk_(chunk), rewinds_(rewinds) {
        if (opened) ++*opened;
    }
    std::size_t read(float* out, std::size_t frames) override {
        const std::size_t n = std::min({frames, chunk_, s_->size() / 2 - at_});
        std::copy(s_->begin() + std::ptrdiff_t(2 * at_), s_->begin() + std::ptrdiff_t(2 * (at_ + n)), out);
        at_ += n;
        return n;
    }
    bool rewind() override {
        if (!rewinds_) return false;
        at_ = 0;
        return true;
    }

private:
    std::shared_ptr<const std::vector<float>> s_;
    std::size_t chunk_, at_ = 0;
    bool rewinds_;
};

SoundRef streamed_copy(const Sound& whole, std::size_t chunk, bool rewinds = true, int* opened = nullptr) {
    auto samples = std::make_shared<const std::vector<float>>(whole.samples());
    auto s = std::make_shared<Sound>([=] { return std::make_unique<ChunkedStream>(samples, chunk, rewinds, opened); },
                                     whole.rate(), whole.frames());
    s->set_loop(whole.loop());
    return s;
}

// Renders `total` frames of one voice in blocks of `block`, as the device does.
std::vector<float> render_voice(const SoundRef& sound, double pitch, std::size_t total, std::size_t block,
                                std::vector<int>* finished = nullptr) {
    MixerModel m;
    const int v = m.allocate_voice(0);
    m.set_sound(v, sound);
    m.set_pitch(v, pitch);
    m.play(v);
    std::vector<float> out(total * 2);
    for (std::size_t at = 0; at < total; at += block) {
        const std::size_t n = std::min(block, total - at);
        m.render(out.data() + 2 * at, n, RATE);
        if (finished) {
            for (size_t n = m.take_finished().size(); n > 0; --n) finished->push_back(int(at / block));
        }
    }
    return out;
}

// Music is streamed: a block at a time from its decoder. Whatever the
// decoder's block sizes, the device's block size and the pitch, a streamed
// voice must sound exactly like the same sound decoded whole: across the
// loop seam (no gap, no click, the first frame right after the last), at
// the end of a one-shot (ending in the same block), and over several loops.
TEST(AudioMixerStream, AStreamedVoiceSoundsExactlyLikeTheWholeSound) {
    struct Case {
        std::size_t frames, chunk, block;
        double pitch;
        bool loop;
    };
    const Case cases[] = {
        {1000, 4096, 256, 1.0, true},  {1000, 7, 256, 1.0, true},   {1000, 1, 333, 0.73, true},
        {1000, 300, 1024, 1.9, true},  {1000, 999, 100, 0.5, true}, {1000, 64, 128, 8.0, true},
        {1000, 13, 256, 1.0, false},   {1000, 4096, 333, 0.61, false}, {5, 2, 7, 0.3, true}};
    for (const Case& c : cases) {
        std::vector<float> v(c.frames * 2);
        for (std::size_t i = 0; i < c.frames; ++i) {
            v[2 * i] = std::sin(0.01 * double(i * i % 9973)) * 0.5f;
            v[2 * i + 1] = float(i % 17) / 17.0f - 0.5f;
        }
        auto whole = std::make_shared<Sound>(std::move(v), RATE);
        whole->set_loop(c.loop);
        const std::size_t total = std::size_t(3.5 * double(c.frames) / c.pitch) + 50;
        std::vector<int> ended_whole, ended_stream;
        const auto a = render_voice(whole, c.pitch, total, c.block, &ended_whole);
        const auto b = render_voice(streamed_copy(*whole, c.chunk), c.pitch, total, c.block, &ended_stream);
        const std::string what = "frames " + std::to_string(c.frames) + " chunk " + std::to_string(c.chunk) + " block " +
                                 std::to_string(c.block) + " pitch " + std::to_string(c.pitch);
        for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5) << what << " at sample " << i;
        EXPECT_EQ(ended_whole, ended_stream) << what;
        EXPECT_EQ(ended_stream.size(), c.loop ? 0u : 1u) << what;
    }
}

TEST(AudioMixerStream, StreamsAreOpenedPerPlayAndEndWhenTheyCannotLoop) {
    const SoundRef base = ramp_sound(100, true);
    int opened = 0;
    // A looping stream whose source cannot go back ends at its end, once.
    std::vector<int> ended;
    const auto out = render_voice(streamed_copy(*base, 30, false, &opened), 1.0, 300, 64, &ended);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_FLOAT_EQ(out[2 * 99], 99.0f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
    // An empty looping stream stops instead of spinning.
    auto empty = std::make_shared<Sound>(std::vector<float>{}, RATE);
    empty->set_loop(true);
    ended.clear();
    render_voice(streamed_copy(*empty, 8), 1.0, 64, 64, &ended);
    EXPECT_EQ(ended, std::vector<int>{0});
    // Each play opens its own stream from the first frame; a stop lets it go.
    MixerModel m;
    const int v = m.allocate_voice(0);
    m.set_sound(v, streamed_copy(*base, 1000, true, &opened));
    opened = 0;
    std::vector<float> buf(2 * 150);
    m.play(v);
    m.render(buf.data(), 150, RATE);
    EXPECT_FLOAT_EQ(buf[2 * 149], 49.0f);
    EXPECT_DOUBLE_EQ(m.position_frames(v), 50.0);  // within the sound, as for a whole one
    m.play(v);
    m.render(buf.data(), 3, RATE);
    EXPECT_FLOAT_EQ(buf[0], 0.0f);
    EXPECT_EQ(opened, 2);
    m.stop(v);
    EXPECT_FALSE(m.is_playing(v));
    // A source that fails to open plays nothing.
    auto broken = std::make_shared<Sound>([] { return std::unique_ptr<SoundStream>{}; }, RATE, 100);
    m.set_sound(v, broken);
    m.play(v);
    EXPECT_FALSE(m.is_playing(v));
}

TEST(AudioEffectPool, ExhaustedPoolDropsEffectsAndFreedVoicesComeBackInOrder) {
    AudioEngine engine;  // not opened: the model still runs, rendered by hand
    engine.ensure_bus("SFX");
    VoicePool pool(engine, "SFX", 8);
    ASSERT_EQ(pool.size(), 8);
    std::vector<int> ended;
    std::vector<Connection> conns;
    for (int i = 0; i < 8; ++i) conns.push_back(pool.at(i).finished.connect([&ended, i] { ended.push_back(i); }));

    // Voice i lasts 100 * (i + 1) frames.
    for (int i = 0; i < 8; ++i) {
        SoundPlayer* p = pool.first_idle();
        ASSERT_EQ(p, &pool.at(i));
        p->set_sound(constant_sound(100 * (i + 1), 0.01f));
        p->play();
    }
    EXPECT_EQ(pool.first_idle(), nullptr);
    EXPECT_EQ(pool.playing_count(), 8);

    std::vector<float> buf(2 * 250);
    engine.render(buf.data(), 250);  // voices 0 and 1 have ended
    EXPECT_TRUE(ended.empty());      // reported by the next update, on the game's thread
    engine.update(1.0 / 60);
    EXPECT_EQ(ended, (std::vector<int>{0, 1}));
    EXPECT_EQ(pool.first_idle(), &pool.at(0));
    EXPECT_EQ(pool.playing_count(), 6);
}

TEST(AudioPlayer, PlayerOnUnknownBusUsesMasterAndOutlivingTheEngineIsHarmless) {
    std::unique_ptr<SoundPlayer> survivor;
    {
        AudioEngine engine;
        engine.ensure_bus("Music");
        engine.set_bus_volume_db("Music", -6.0206);
        engine.set_bus_volume_db("Nope", -3.0);  // ignored
        EXPECT_FALSE(engine.has_bus("Nope"));
        EXPECT_NEAR(engine.bus_volume_db("Music"), -6.0206, 1e-9);

        SoundPlayer stray(engine, "Nope");
        stray.set_sound(constant_sound(64, 1.0f));
        stray.play();
        SoundPlayer music(engine, "Music");
        music.set_sound(constant_sound(64, 1.0f));
        music.play();
        std::vector<float> buf(2 * 8);
        engine.render(buf.data(), 8);
        EXPECT_NEAR(buf[0], 1.5, 1e-4);  // 1 from Master + 0.5 from Music

        engine.set_bus_muted("Master", true);
        EXPECT_TRUE(engine.is_bus_muted("Master"));
        survivor = std::make_unique<SoundPlayer>(engine, "Music");
        survivor->set_sound(constant_sound(64, 1.0f));
    }
    survivor->play();
    EXPECT_FALSE(survivor->is_playing());
    EXPECT_EQ(survivor->sound(), nullptr);
    survivor.reset();
}

}  // namespace
}  // namespace velmora
