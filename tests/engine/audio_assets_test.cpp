// Every generated sound of the asset tree, decoded the way the game decodes
// it: present, the intended length, not silent, not clipped, no DC offset,
// one-shots starting and ending quietly, loops joining end to start without
// a seam, and the intro's voice tracks exactly as long as their clips.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/mixer_model.h"
#include "engine/audio/mp3_stream.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path build_dir() {
    const char* d = std::getenv("VELMORA_BUILD_DIR");
    return d ? fs::path(d) : fs::path(".");
}

fs::path source_dir() {
    const char* d = std::getenv("VELMORA_SOURCE_DIR");
    return d ? fs::path(d) : fs::path(".");
}

struct Expect {
    const char* path;
    double min_sec, max_sec;  // decoded length
    bool loop;
    bool steady = false;  // ambience: as loud at its end as at its start
};

const Expect SOUNDS[] = {
    {"assets/audio/sfx/ui/ui_correct_click.mp3", 0.08, 0.5, false},
    {"assets/audio/sfx/ui/ui_menu_click.mp3", 0.08, 0.5, false},
    {"assets/audio/sfx/player/player_happy_bark.mp3", 0.3, 1.0, false},
    {"assets/audio/sfx/pet/beagle_playbow_bark.mp3", 0.4, 1.2, false},
    {"assets/audio/sfx/pickup/pickup_treat_crunch.mp3", 0.4, 1.2, false},
    {"assets/audio/sfx/pet/beagle_walk_footsteps.mp3", 2.0, 4.0, false},
    {"assets/audio/music/jingle_achievement_command_learned.mp3", 1.5, 3.5, false},
    // The loop: 16 bars at 80 BPM, to the frame.
    {"assets/audio/music/music_gameplay_cozy_training_loop.mp3", 48.0, 48.0, true},
    {"assets/audio/bath/bath_idle.ogg", 8.0, 8.0, true, true},
    {"assets/audio/bath/bath_soap.ogg", 6.0, 6.0, true, true},
    {"assets/audio/bath/bath_rinse.ogg", 6.0, 6.0, true, true},
};

struct Levels {
    double peak = 0, rms = 0, dc_left = 0, dc_right = 0;
};

Levels levels_of(const std::vector<float>& s, std::size_t from, std::size_t to) {
    Levels l;
    double acc = 0;
    for (std::size_t i = from; i < to; ++i) {
        l.peak = std::max(l.peak, double(std::abs(s[i])));
        acc += double(s[i]) * s[i];
        (i % 2 ? l.dc_right : l.dc_left) += s[i];
    }
    const double frames = double(to - from) / 2;
    l.rms = std::sqrt(acc / double(to - from));
    l.dc_left /= frames;
    l.dc_right /= frames;
    return l;
}

double db(double g) { return g > 0 ? 20 * std::log10(g) : -200; }

// The join of a loop: the second differences across it must look like those
// inside the sound (a step or a kink at the seam is what one hears as a
// click), and for ambience the level just before the end must match the
// level at the start (music may well start on a downbeat after a rest).
void expect_seamless(const std::vector<float>& s, const std::string& name, bool steady) {
    const std::size_t n = s.size() / 2;
    // Compared with the 5 ms on either side of the join, where a continuous
    // sound looks alike, rather than with the whole file.
    const std::size_t local = std::size_t(0.005 * AudioEngine::OUTPUT_RATE);
    for (int c = 0; c < 2; ++c) {
        auto at = [&](std::size_t i) { return double(s[2 * (i % n) + c]); };
        auto d2 = [&](std::size_t i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
        double acc = 0;
        int count = 0;
        for (std::size_t i = 2; i < local; ++i) {
            acc += d2(i) * d2(i) + d2(n - i) * d2(n - i);
            count += 2;
        }
        const double typical = std::sqrt(acc / count);
        const double seam = std::max(d2(n - 1), d2(n));
        EXPECT_LE(seam, std::max(4.0 * typical, 2e-4)) << name << " channel " << c << ": a step where the loop joins";
    }
    if (!steady) return;
    const std::size_t w = std::size_t(0.1 * AudioEngine::OUTPUT_RATE) * 2;
    const double head = levels_of(s, 0, w).rms, tail = levels_of(s, s.size() - w, s.size()).rms;
    EXPECT_NEAR(db(head), db(tail), 4.0) << name << ": the level jumps at the join";
}

// The same criterion inside one continuous signal (a loop as the mixer
// played it): no step or kink at frame `at` beyond those around it.
void expect_no_step_at(const std::vector<float>& s, std::size_t at, const std::string& name) {
    const std::size_t local = std::size_t(0.005 * AudioEngine::OUTPUT_RATE);
    ASSERT_GE(at, local + 2);
    ASSERT_LE(2 * (at + local + 2), s.size());
    for (int c = 0; c < 2; ++c) {
        auto x = [&](std::size_t i) { return double(s[2 * i + c]); };
        auto d2 = [&](std::size_t i) { return std::abs(x(i + 1) - 2 * x(i) + x(i - 1)); };
        double acc = 0;
        int count = 0;
        for (std::size_t i = 2; i < local; ++i) {
            acc += d2(at + i) * d2(at + i) + d2(at - i) * d2(at - i);
            count += 2;
        }
        const double typical = std::sqrt(acc / count);
        const double seam = std::max(d2(at - 1), d2(at));
        EXPECT_LE(seam, std::max(4.0 * typical, 2e-4)) << name << " channel " << c << ": a step where the loop joins";
    }
}

class GeneratedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(engine_.open());
    }
    SoundRef load(const std::string& path) {
        const fs::path file = build_dir() / path;
        EXPECT_TRUE(fs::is_regular_file(file)) << file << " is missing: build the velmora_sounds target";
        return engine_.load(file);
    }
    // Level checks shared by every sound.
    void expect_healthy(const Sound& s, const std::string& name, bool loop) {
        const Levels l = levels_of(s.samples(), 0, s.samples().size());
        EXPECT_LT(db(l.peak), -1.0) << name << ": clipped or too hot";
        EXPECT_GT(db(l.peak), -12.0) << name << ": too quiet";
        EXPECT_GT(db(l.rms), -32.0) << name << ": nearly silent";
        EXPECT_LT(db(l.rms), -10.0) << name << ": harshly loud";
        EXPECT_LT(std::abs(l.dc_left), 0.003) << name;
        EXPECT_LT(std::abs(l.dc_right), 0.003) << name;
        if (!loop) {
            // No step out of silence where a one-shot starts (its attack may
            // be quick, but it rises from zero), and no cut at its end.
            const auto& v = s.samples();
            EXPECT_LT(db(levels_of(v, 0, 2 * 4).peak), -26.0) << name << ": starts with a click";
            const std::size_t w = std::size_t(0.002 * AudioEngine::OUTPUT_RATE) * 2;
            EXPECT_LT(db(levels_of(v, v.size() - w, v.size()).peak), -30.0) << name << ": cut off at the end";
        }
    }
    AudioEngine engine_;
};

TEST_F(GeneratedSounds, EverySoundOfTheGameDecodesHealthyAndLoopsSeamlessly) {
    for (const Expect& e : SOUNDS) {
        SoundRef s = load(e.path);
        ASSERT_NE(s, nullptr) << e.path;
        EXPECT_GE(s->duration_sec(), e.min_sec - 1e-9) << e.path;
        EXPECT_LE(s->duration_sec(), e.max_sec + 1e-9) << e.path;
        expect_healthy(*s, e.path, e.loop);
        if (e.loop) expect_seamless(s->samples(), e.path, e.steady);
    }
}

// The game's music is decoded as it plays: played by the mixer from its
// stream, it must be the whole decode frame for frame, and the second pass
// must follow the first without a gap or a click at the seam.
TEST_F(GeneratedSounds, TheMusicStreamedAsItPlaysIsTheWholeTrackAndLoopsSeamlessly) {
    if (!mp3_streams_supported()) GTEST_SKIP() << "this build decodes music whole";
    const char* path = "assets/audio/music/music_gameplay_cozy_training_loop.mp3";
    SoundRef whole = load(path);
    ASSERT_NE(whole, nullptr);
    SoundRef streamed = engine_.load_streamed(build_dir() / path);
    ASSERT_NE(streamed, nullptr);
    ASSERT_TRUE(streamed->streamed());
    EXPECT_TRUE(streamed->samples().empty());  // nothing decoded is held
    ASSERT_EQ(streamed->frames(), whole->frames());
    ASSERT_EQ(streamed->rate(), AudioEngine::OUTPUT_RATE);
    streamed->set_loop(true);

    const std::size_t n = whole->frames(), extra = 2 * AudioEngine::OUTPUT_RATE;
    MixerModel m;
    const int v = m.allocate_voice(0);
    m.set_sound(v, streamed);
    m.play(v);
    std::vector<float> out(2 * (n + extra));
    for (std::size_t at = 0; at < n + extra; at += 1024) m.render(out.data() + 2 * at, std::min<std::size_t>(1024, n + extra - at), AudioEngine::OUTPUT_RATE);
    EXPECT_TRUE(m.is_playing(v));

    const std::vector<float>& w = whole->samples();
    double worst = 0;
    for (std::size_t i = 0; i < 2 * n; ++i) worst = std::max(worst, double(std::abs(out[i] - w[i])));
    EXPECT_LT(worst, 1e-4) << "the stream differs from the whole decode";
    for (std::size_t i = 0; i < 2 * extra; ++i) ASSERT_EQ(out[2 * n + i], out[i]) << "the second pass at sample " << i;
    expect_no_step_at(out, n, path);
}

TEST_F(GeneratedSounds, BathLoopsCarryLoopTagsForTheWholeFile) {
    for (const char* p : {"assets/audio/bath/bath_idle.ogg", "assets/audio/bath/bath_soap.ogg", "assets/audio/bath/bath_rinse.ogg"}) {
        SoundRef s = load(p);
        ASSERT_NE(s, nullptr) << p;
        std::ifstream f(build_dir() / p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NE(bytes.find("LOOPSTART=0"), std::string::npos) << p;
        EXPECT_NE(bytes.find("LOOPLENGTH=" + std::to_string(s->frames())), std::string::npos) << p;
    }
}

TEST_F(GeneratedSounds, IntroVoiceTracksLastExactlyAsLongAsTheirClips) {
    std::ifstream f(source_dir() / "tools/assetgen/sound/intro_story.json");
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const nlohmann::json story = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(story.is_object());
    int tracks = 0;
    for (const auto& clip : story["clips"]) {
        const double duration = clip["duration_sec"].get<double>();
        for (const char* lang : {"ru", "en"}) {
            const std::string path = "assets/audio/intro/" + clip["keys"][lang].get<std::string>() + ".mp3";
            SoundRef s = load(path);
            ASSERT_NE(s, nullptr) << path;
            EXPECT_EQ(s->frames(), std::size_t(std::llround(duration * AudioEngine::OUTPUT_RATE))) << path;
            // The intro streams its voice tracks: the clip lasts as long
            // that way too.
            if (mp3_streams_supported()) {
                SoundRef streamed = engine_.load_streamed(build_dir() / path);
                ASSERT_NE(streamed, nullptr) << path;
                EXPECT_TRUE(streamed->streamed()) << path;
                EXPECT_EQ(streamed->frames(), s->frames()) << path;
                EXPECT_EQ(streamed->rate(), AudioEngine::OUTPUT_RATE) << path;
            }
            expect_healthy(*s, path, false);
            // The words start where the story says and end before the tail.
            const auto& v = s->samples();
            const double start = clip["speech_start_sec"].get<double>();
            const std::size_t lead = std::size_t(start * 0.8 * AudioEngine::OUTPUT_RATE) * 2;
            EXPECT_LT(db(levels_of(v, 0, lead).rms), db(levels_of(v, 0, v.size()).rms) - 12.0) << path << ": no quiet lead-in";
            ++tracks;
        }
    }
    EXPECT_EQ(tracks, 6);  // three clips, two languages
}

}  // namespace
}  // namespace velmora
