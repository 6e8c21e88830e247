// The audio back end on a real SDL device (SDL's dummy driver in tests):
// opening, decoding files, and staying silent but harmless without a device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio_wav_fixture.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/sound_player.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path temp_dir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("velmora_audio_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(AudioDevice, OpensOnTheDummyDriverAndDecodesFilesToTheOutputRate) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine engine;
    ASSERT_TRUE(engine.open());
    EXPECT_TRUE(engine.open());  // twice is fine
    {
        AudioEngine second;  // the output has one owner
        EXPECT_FALSE(second.open());
    }
    const fs::path dir = temp_dir("decode");
    struct Case {
        const char* name;
        double seconds;
        int rate, channels;
    };
    const Case cases[] = {{"stereo.wav", 0.5, 44100, 2}, {"mono_22k.wav", 0.25, 22050, 1}, {"48k.wav", 1.0, 48000, 2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(testing::write_test_wav(dir / c.name, c.seconds, c.rate, c.channels));
        SoundRef s = engine.load(dir / c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->rate(), AudioEngine::OUTPUT_RATE);
        EXPECT_NEAR(s->duration_sec(), c.seconds, 0.01) << c.name;
        float peak = 0.0f;
        for (float x : s->samples()) peak = std::max(peak, std::abs(x));
        EXPECT_NEAR(peak, 0.5f, 0.02f) << c.name;
    }
    // A missing file, a folder and a file that is no sound give none.
    EXPECT_EQ(engine.load(dir / "missing.mp3"), nullptr);
    EXPECT_EQ(engine.load(dir), nullptr);
    std::ofstream(dir / "junk.mp3") << "this is not a sound at all, just some text";
    EXPECT_EQ(engine.load(dir / "junk.mp3"), nullptr);

    // The device consumes a playing sound in real time; the player only
    // reports it through update().
    SoundPlayer p(engine);
    p.set_sound(engine.load(dir / "stereo.wav"));
    p.play();
    EXPECT_TRUE(p.is_playing());
    p.stop();
    EXPECT_FALSE(p.is_playing());
    fs::remove_all(dir);
}

TEST(AudioDevice, WithoutADeviceEverythingIsSilentAndNothingFails) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioEngine engine;
    EXPECT_FALSE(engine.open());
    EXPECT_FALSE(engine.is_open());
    const fs::path dir = temp_dir("nodevice");
    ASSERT_TRUE(testing::write_test_wav(dir / "tone.wav", 0.1));
    EXPECT_EQ(engine.load(dir / "tone.wav"), nullptr);
    SoundPlayer p(engine, "Music");
    p.set_sound(engine.load(dir / "tone.wav"));
    p.play();
    EXPECT_FALSE(p.is_playing());
    engine.update(0.1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora
