// AudioManager on SDL's dummy audio driver: music and its fade, the track
// that already plays, misses remembered, the web build's held-back music,
// the eight effect voices, pitch variation, and the settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../engine/audio_wav_fixture.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "game/game_shell.h"
#include "kit/audio_manager.h"
#include "kit/services.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* MUSIC = "assets/audio/music/music_gameplay_cozy_training_loop.mp3";
constexpr const char* OTHER_MUSIC = "assets/audio/music/other_loop.mp3";
constexpr const char* CLICK = "assets/audio/sfx/ui/ui_correct_click.mp3";
constexpr const char* BARK = "assets/audio/sfx/player/player_happy_bark.mp3";

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        root_ = fs::temp_directory_path() /
                ("velmora_am_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        data_ = root_ / "data";
        fs::create_directories(data_);
        // Long enough that the dummy device, which plays in real time, never
        // reaches their end during a test. The decoder reads the content, so
        // WAV data under the game's .mp3 names serves.
        for (const char* p : {MUSIC, OTHER_MUSIC, CLICK, BARK}) {
            ASSERT_TRUE(testing::write_test_wav(root_ / p, 3.0, 22050, 1));
        }
        ASSERT_TRUE(engine_.open());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::unique_ptr<AudioManager> make(bool web = false) {
        return std::make_unique<AudioManager>(AudioManagerDeps{engine_, root_, data_, web, &random_});
    }

    fs::path root_, data_;
    AudioEngine engine_;
    Random random_{7};
};

TEST_F(AudioManagerTest, StartMakesTheBusesAndPlayersAndStartsUnmuted) {
    auto am = make();
    EXPECT_TRUE(engine_.has_bus("Music"));
    EXPECT_TRUE(engine_.has_bus("SFX"));
    EXPECT_FALSE(am->muted());
    EXPECT_FALSE(engine_.is_bus_muted("Master"));
    EXPECT_EQ(am->sfx_players.size(), AudioManager::MAX_SFX);
    EXPECT_FALSE(am->music_player.is_playing());
    EXPECT_TRUE(am->is_unlocked());
    // A second service on the same engine finds the buses and makes no others.
    auto again = make();
    EXPECT_TRUE(engine_.has_bus("Music"));
}

TEST_F(AudioManagerTest, MusicFadesInLinearlyInDecibelsAndLoops) {
    auto am = make();
    am->play_music_path(MUSIC, -8.0, 1.2);
    ASSERT_TRUE(am->music_player.is_playing());
    EXPECT_TRUE(am->music_player.sound()->loop());
    EXPECT_DOUBLE_EQ(am->music_player.volume_db(), -40.0);
    am->update(0.6);
    EXPECT_NEAR(am->music_player.volume_db(), -24.0, 1e-9);
    am->update(0.6);
    EXPECT_NEAR(am->music_player.volume_db(), -8.0, 1e-9);
    EXPECT_FALSE(am->music_player.is_fading());
    // Without a fade the target volume applies at once.
    am->play_music_path(OTHER_MUSIC, -3.0, 0.0);
    EXPECT_DOUBLE_EQ(am->music_player.volume_db(), -3.0);
    EXPECT_EQ(am->music_player.sound()->path(), (root_ / OTHER_MUSIC).string());
}

TEST_F(AudioManagerTest, ThePumpNodeAdvancesTheFadeWithTheFrameLoop) {
    auto am = make();
    Ui ui;
    ui.root().add_child(make_audio_pump(*am));
    am->play_music_path(MUSIC, -8.0, 1.2);
    for (int i = 0; i < 36; ++i) ui.update(1.0 / 60);  // 0.6 s of frames
    EXPECT_NEAR(am->music_player.volume_db(), -24.0, 1e-6);
    for (int i = 0; i < 60; ++i) ui.update(1.0 / 60);
    EXPECT_NEAR(am->music_player.volume_db(), -8.0, 1e-9);
}

TEST_F(AudioManagerTest, TheTrackAlreadyPlayingIsLeftAloneButRestartsAfterAStop) {
    auto am = make();
    am->play_music_path(MUSIC, -8.0, 1.2);
    am->update(2.0);
    const SoundRef first = am->music_player.sound();
    am->play_music_path(MUSIC, -2.0, 1.2);  // same track, other volume
    EXPECT_TRUE(am->music_player.is_playing());
    EXPECT_EQ(am->music_player.sound(), first);
    EXPECT_DOUBLE_EQ(am->music_player.volume_db(), -8.0);
    EXPECT_FALSE(am->music_player.is_fading());
    am->play_music(first, -1.0, 0.0);
    EXPECT_DOUBLE_EQ(am->music_player.volume_db(), -8.0);

    // The bath stops the music; the same track then starts again from -40 dB.
    am->music_player.stop();
    am->play_music_path(MUSIC, -8.0, 1.2);
    EXPECT_TRUE(am->music_player.is_playing());
    EXPECT_DOUBLE_EQ(am->music_player.volume_db(), -40.0);
    EXPECT_TRUE(am->music_player.is_fading());
}

TEST_F(AudioManagerTest, MissingAssetsPlayNothingAndAreNotLookedUpAgain) {
    auto am = make();
    const char* late = "assets/audio/sfx/ui/ui_menu_click.mp3";
    am->play_music_path(late);
    am->play_sfx_path(late);
    am->play_music(nullptr);
    EXPECT_FALSE(am->music_player.is_playing());
    EXPECT_EQ(am->sfx_players.playing_count(), 0);
    // The file appearing later changes nothing in this run...
    ASSERT_TRUE(testing::write_test_wav(root_ / late, 1.0));
    am->play_music_path(late);
    am->play_sfx_path(late);
    EXPECT_FALSE(am->music_player.is_playing());
    EXPECT_EQ(am->sfx_players.playing_count(), 0);
    // ...but the next run finds it; a file that is no sound plays nothing.
    auto next = make();
    next->play_sfx_path(late);
    EXPECT_EQ(next->sfx_players.playing_count(), 1);
    std::ofstream(root_ / "assets/audio/sfx/broken.mp3") << "not audio";
    next->play_sfx_path("assets/audio/sfx/broken.mp3");
    EXPECT_EQ(next->sfx_players.playing_count(), 1);
}

TEST_F(AudioManagerTest, ScreensGetTheirOwnSoundsAndOneShotPlayersThatGoAwayWhenDone) {
    auto am = make();
    SoundRef bath = am->load_sound(BARK);
    ASSERT_NE(bath, nullptr);
    EXPECT_EQ(am->load_sound(BARK), bath);  // loaded once per path
    EXPECT_EQ(am->load_sound("assets/audio/bath/missing.ogg"), nullptr);
    // A screen's own player: the bath sets its loop on the sound.
    bath->set_loop(true);
    SoundPlayer own(engine_);
    own.set_sound(bath);
    own.play();
    EXPECT_TRUE(own.is_playing());

    am->play_oneshot_path(CLICK, -4.0);
    am->play_oneshot_path("assets/audio/sfx/ui/ui_missing_click.mp3", -4.0);
    EXPECT_EQ(am->oneshot_count(), 1);
    EXPECT_EQ(am->sfx_players.playing_count(), 0);  // not one of the pool's voices
    am->update(0.016);
    EXPECT_EQ(am->oneshot_count(), 1);  // still sounding
    // A sound that has ended is let go of by the next update.
    ASSERT_TRUE(testing::write_test_wav(root_ / "assets/audio/sfx/tick.mp3", 0.01));
    auto other = make();
    other->play_oneshot_path("assets/audio/sfx/tick.mp3");
    EXPECT_EQ(other->oneshot_count(), 1);
    std::vector<float> buf(2 * 1024);
    engine_.render(buf.data(), 1024);  // play past its end without waiting for the device
    other->update(0.016);
    EXPECT_EQ(other->oneshot_count(), 0);
}

TEST_F(AudioManagerTest, NineEffectsInOneFrameEightPlayAndTheNinthIsDropped) {
    auto am = make();
    for (int i = 0; i < 8; ++i) am->play_sfx_path(CLICK, -6.0);
    EXPECT_EQ(am->sfx_players.playing_count(), 8);
    am->play_sfx_path(BARK, -4.0);
    // No voice was taken from a playing sound: all eight still hold the click.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(am->sfx_players.at(i).sound()->path(), (root_ / CLICK).string()) << i;
        EXPECT_DOUBLE_EQ(am->sfx_players.at(i).volume_db(), -6.0);
    }
    // A freed voice is taken again, first in pool order.
    am->sfx_players.at(3).stop();
    am->play_sfx_path(BARK, -4.0);
    EXPECT_EQ(am->sfx_players.at(3).sound()->path(), (root_ / BARK).string());
    EXPECT_DOUBLE_EQ(am->sfx_players.at(3).volume_db(), -4.0);
}

TEST_F(AudioManagerTest, PitchVariationIsAUniformFactorAroundOne) {
    auto am = make();
    struct Case {
        double variation, draw, pitch;
    };
    const Case cases[] = {{0.1, 0.25, 0.95}, {0.1, 0.0, 0.9}, {0.2, 0.5, 1.0}, {0.05, 0.999, 1.0499}};
    int voice = 0;
    for (const Case& c : cases) {
        random_.queue(c.draw);
        am->play_sfx_path(BARK, 0.0, c.variation);
        EXPECT_NEAR(am->sfx_players.at(voice).pitch(), c.pitch, 1e-4) << c.variation << " " << c.draw;
        ++voice;
    }
    // No variation: exactly 1, and no draw is used.
    random_.queue(0.0);
    am->play_sfx_path(BARK);
    EXPECT_DOUBLE_EQ(am->sfx_players.at(voice).pitch(), 1.0);
    EXPECT_EQ(random_.queued(), 1u);
}

SDL_Event event_of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST_F(AudioManagerTest, WebBuildHoldsMusicUntilTheFirstPressAndPlaysOnlyTheLatestRequest) {
    auto am = make(true);
    EXPECT_FALSE(am->is_unlocked());
    am->play_music_path(OTHER_MUSIC, -3.0, 1.2);
    am->play_music_path(MUSIC, -8.0, 1.2);
    EXPECT_FALSE(am->music_player.is_playing());
    am->play_sfx_path(CLICK);  // effects are never held back
    EXPECT_EQ(am->sfx_players.playing_count(), 1);

    for (Uint32 t : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEWHEEL), Uint32(SDL_WINDOWEVENT)}) {
        am->on_input_event(event_of(t));
        EXPECT_FALSE(am->is_unlocked()) << t;
    }
    am->on_input_event(event_of(SDL_MOUSEBUTTONDOWN));
    ASSERT_TRUE(am->is_unlocked());
    ASSERT_TRUE(am->music_player.is_playing());
    EXPECT_EQ(am->music_player.sound()->path(), (root_ / MUSIC).string());
    EXPECT_DOUBLE_EQ(am->music_player.volume_db(), -40.0);
    am->update(0.5);  // the release fades in over 1.0 s to the remembered -8 dB
    EXPECT_NEAR(am->music_player.volume_db(), -24.0, 1e-9);
    am->update(0.5);
    EXPECT_NEAR(am->music_player.volume_db(), -8.0, 1e-9);
    // The pending request is spent: later input restarts nothing.
    am->on_input_event(event_of(SDL_KEYDOWN));
    EXPECT_FALSE(am->music_player.is_fading());

    // Every press kind unlocks, released as well as pressed.
    for (Uint32 t : {Uint32(SDL_MOUSEBUTTONUP), Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP), Uint32(SDL_FINGERDOWN),
                     Uint32(SDL_FINGERUP)}) {
        auto fresh = make(true);
        fresh->on_input_event(event_of(t));
        EXPECT_TRUE(fresh->is_unlocked()) << t;
        EXPECT_FALSE(fresh->music_player.is_playing());  // nothing was pending
    }
}

TEST_F(AudioManagerTest, MuteSilencesTheMainOutputAndSurvivesARestart) {
    auto am = make();
    am->set_muted(true);
    EXPECT_TRUE(am->muted());
    EXPECT_TRUE(engine_.is_bus_muted("Master"));
    EXPECT_EQ(read_audio_settings_muted(data_ / "audio_settings.cfg"), std::optional<bool>(true));
    am.reset();

    am = make();  // restart: muted
    EXPECT_TRUE(am->muted());
    EXPECT_TRUE(engine_.is_bus_muted("Master"));
    am->toggle_muted();
    EXPECT_FALSE(am->muted());
    EXPECT_FALSE(engine_.is_bus_muted("Master"));
    am->toggle_muted();
    am.reset();

    fs::remove(data_ / "audio_settings.cfg");  // deleting the file: unmuted
    engine_.set_bus_muted("Master", true);      // the start applies the state even then
    am = make();
    EXPECT_FALSE(am->muted());
    EXPECT_FALSE(engine_.is_bus_muted("Master"));
}

TEST(AudioSettingsFile, ReadsOnlyTheMutedKeyOfTheAudioSection) {
    const fs::path file = fs::temp_directory_path() / ("velmora_audio_cfg_" + std::to_string(::getpid()));
    struct Case {
        const char* text;
        bool muted;
    };
    const Case cases[] = {
        {"[audio]\n\nmuted=true\n", true},
        {"[audio]\nmuted=false\n", false},
        {"  [ audio ]  \r\n  muted =  TRUE \r\n", true},
        {"; a comment\n[audio]\nvolume=3\nmuted=1\n", true},
        {"[audio]\n", false},                       // key missing
        {"", false},                                // empty file
        {"muted=true\n", false},                    // outside any section
        {"[video]\nmuted=true\n", false},           // another section
        {"[audio]\nmuted=maybe\n", false},          // not a bool
        {"[audio\nmuted=true\n", false},            // broken section header
        {"\x01\x02\xff\xfe garbage\n=\n[", false},  // junk
        {"[audio]\nmuted=true\n[other]\nmuted=false\n", true},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary) << c.text;
        EXPECT_EQ(read_audio_settings_muted(file), std::optional<bool>(c.muted)) << c.text;
    }
    // A file that cannot be read gives nothing; a write round-trips.
    fs::remove(file);
    EXPECT_EQ(read_audio_settings_muted(file), std::nullopt);
    for (bool m : {true, false}) {
        ASSERT_TRUE(write_audio_settings(file, m));
        EXPECT_EQ(read_audio_settings_muted(file), std::optional<bool>(m));
    }
    fs::remove(file);
}

TEST_F(AudioManagerTest, AFailedSettingsWriteKeepsTheChoiceForThisRun) {
    fs::remove_all(data_);
    std::ofstream(data_) << "a file where the data folder should be";
    auto am = make();
    EXPECT_FALSE(am->muted());
    am->set_muted(true);
    EXPECT_TRUE(am->muted());
    EXPECT_TRUE(engine_.is_bus_muted("Master"));
    fs::remove(data_);
}

// A window opens the device only after its first frame: what was asked for
// before that is neither lost nor remembered as missing.
TEST(AudioManagerLateDevice, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path root = fs::temp_directory_path() / ("velmora_am_late_" + std::to_string(::getpid()));
    for (const char* p : {MUSIC, OTHER_MUSIC, CLICK}) ASSERT_TRUE(testing::write_test_wav(root / p, 3.0));
    AudioEngine engine;
    AudioManager am(AudioManagerDeps{engine, root, root, false, nullptr});
    am.device_opened();  // nothing asked for yet: nothing happens
    am.play_music_path(OTHER_MUSIC, -3.0, 0.0);
    am.play_music_path(MUSIC, -8.0, 1.2);  // the later request wins
    am.play_sfx_path(CLICK);
    EXPECT_FALSE(am.music_player.is_playing());
    EXPECT_EQ(am.sfx_players.playing_count(), 0);

    ASSERT_TRUE(engine.open());
    am.device_opened();
    ASSERT_TRUE(am.music_player.is_playing());
    EXPECT_EQ(am.music_player.sound()->path(), (root / MUSIC).string());
    EXPECT_TRUE(am.music_player.sound()->loop());
    EXPECT_DOUBLE_EQ(am.music_player.volume_db(), -40.0);
    EXPECT_TRUE(am.music_player.is_fading());
    am.update(1.2);
    EXPECT_NEAR(am.music_player.volume_db(), -8.0, 1e-9);
    am.device_opened();  // spent: no restart, no new fade
    EXPECT_FALSE(am.music_player.is_fading());
    // The effect tried before the device was there is found now.
    am.play_sfx_path(CLICK);
    EXPECT_EQ(am.sfx_players.playing_count(), 1);
    fs::remove_all(root);
}

// A window a script drives presents no frame, so the device that waits for
// the first one would never open and every sound the loading overlay
// preloads would fail: the preload opens the device itself (here SDL's
// dummy driver, in a window of its dummy video driver).
TEST(AudioManagerLateDevice, APreloadBeforeTheFirstFrameOpensTheDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path root = fs::temp_directory_path() / ("velmora_am_window_" + std::to_string(::getpid()));
    ASSERT_TRUE(testing::write_test_wav(root / CLICK, 0.5));
    ASSERT_TRUE(testing::write_test_wav(root / MUSIC, 0.5));
    {
        GameShell shell;
        ShellOptions o;
        o.app.headless = false;
        o.app.width = 320;
        o.app.height = 200;
        o.asset_root = root;
        o.data_dir = root / "data";
        std::string error;
        ASSERT_TRUE(shell.init(o, &error)) << error;
        AudioManager* am = services().audio;
        ASSERT_NE(am, nullptr);
        EXPECT_FALSE(am->engine().is_open()) << "no frame is presented yet";
        EXPECT_NE(am->preload_sfx(CLICK), nullptr);
        EXPECT_TRUE(am->engine().is_open());
        EXPECT_NE(am->preload_music(MUSIC), nullptr);
    }
    fs::remove_all(root);
}

TEST(AudioManagerNoDevice, EverythingIsSilentAndNothingFails) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    const fs::path root = fs::temp_directory_path() / ("velmora_am_nodev_" + std::to_string(::getpid()));
    ASSERT_TRUE(testing::write_test_wav(root / MUSIC, 1.0));
    AudioEngine engine;
    EXPECT_FALSE(engine.open());
    AudioManager am(AudioManagerDeps{engine, root, root, false, nullptr});
    am.play_music_path(MUSIC, -8.0, 1.2);
    am.play_sfx_path(MUSIC);
    am.update(0.1);
    EXPECT_FALSE(am.music_player.is_playing());
    EXPECT_EQ(am.sfx_players.playing_count(), 0);
    am.set_muted(true);
    EXPECT_TRUE(am.muted());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::remove_all(root);
}

}  // namespace
}  // namespace velmora
