// The game world's router and the intro video's clips, marker and Skip.
#include <fstream>

#include "engine/button.h"
#include "engine/color_rect.h"
#include "game/game_world.h"
#include "game/intro_video.h"
#include "game/loading_screen.h"
#include "screens/onboarding_screen.h"
#include "screens/pet/pet_screen.h"
#include "shell_fixture.h"

namespace velmora::test {
namespace {

// A loading overlay whose target screens are recorded, not built.
class WithOverlay : public ShellTest {
protected:
    void make_overlay() {
        registry_.add("scenes/game_world", [this] {
            ++world_built_;
            return std::make_unique<Node>("world_stand_in");
        });
        loading_ = std::make_unique<LoadingScreen>(LoadingScreen::Deps{
            app_.ui().layers(), [this](std::unique_ptr<Node> s) { app_.ui().root().add_child(std::move(s)); },
            registry_, nullptr});
        services().loading = loading_.get();
    }
    void TearDown() override {
        loading_.reset();
        ShellTest::TearDown();
    }
    std::optional<std::string> marker() const {
        std::ifstream in(root_ / "data" / IntroVideo::INTRO_SEEN_MARKER);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    SceneRegistry registry_;
    std::unique_ptr<LoadingScreen> loading_;
    int world_built_ = 0;
};

using World = WithOverlay;

TEST_F(World, RoutesToOnboardingThenThePetAndBackOnReset) {
    start_services();
    auto* world = app_.ui().root().add<GameWorld>();
    frames(1);
    EXPECT_EQ(world->current(), GameWorld::Current::onboarding);
    auto* onboarding = dynamic_cast<OnboardingScreen*>(world->host()->children().back().get());
    ASSERT_NE(onboarding, nullptr);

    // Onboarding's `finished` shows the pet screen.
    game_->create_pet("beagle", "Рекс");
    onboarding->finished.emit();
    frames(1);
    EXPECT_EQ(world->current(), GameWorld::Current::pet_screen);
    ASSERT_EQ(world->host()->children().size(), 1u);
    auto* pet = dynamic_cast<PetScreen*>(world->host()->children().back().get());
    ASSERT_NE(pet, nullptr);

    // A reset erases the pet and shows onboarding; the room and the
    // top-right controls stay.
    pet->request_reset.emit();
    frames(1);
    EXPECT_FALSE(game_->has_save());
    EXPECT_EQ(world->current(), GameWorld::Current::onboarding);
    ASSERT_EQ(world->host()->children().size(), 1u);
    EXPECT_NE(dynamic_cast<OnboardingScreen*>(world->host()->children().back().get()), nullptr);
    EXPECT_NE(find("world_wash"), nullptr);
    EXPECT_NE(find("top_right_gear"), nullptr);
}

TEST_F(World, DebugStateChangesRouteAgain) {
    start_services();
    auto* world = app_.ui().root().add<GameWorld>();
    game_->create_pet("beagle", "Rex");
    EXPECT_EQ(world->current(), GameWorld::Current::onboarding);
    game_->fire_debug_state_changed();
    EXPECT_EQ(world->current(), GameWorld::Current::pet_screen);
    game_->reset_all();
    game_->fire_debug_state_changed();
    EXPECT_EQ(world->current(), GameWorld::Current::onboarding);
    // Once the world is gone, the event calls into nothing.
    world->queue_free();
    frames(1);
    game_->fire_debug_state_changed();
}

TEST_F(World, StartsWithThePetWhenOneIsSavedAndLayersTheControlsOnTop) {
    start_services();
    game_->create_pet("beagle", "Rex");
    start_services();  // the next program start loads it
    ASSERT_TRUE(game_->has_save());
    picture(GameWorld::ROOM_BACKGROUND, 64, 36);
    auto* world = app_.ui().root().add<GameWorld>();
    frames(1);
    EXPECT_EQ(world->current(), GameWorld::Current::pet_screen);
    // Background, wash, host, then the controls above the host.
    const auto& kids = world->children();
    ASSERT_GE(kids.size(), 4u);
    EXPECT_EQ(kids[0]->name(), "world_background");
    EXPECT_EQ(kids[1]->name(), "world_wash");
    EXPECT_EQ(kids[2]->name(), "world_host");
    EXPECT_EQ(kids[3]->name(), "top_right_gear");
    EXPECT_EQ(dynamic_cast<ColorRect*>(kids[1].get())->color, GameWorld::WARM_WASH);
    EXPECT_EQ(dynamic_cast<Picture*>(kids[0].get())->fit, Fit::cover);
}

TEST_F(World, PlaysTheGameplayMusicOnceWithItsFade) {
    if (!start_audio()) GTEST_SKIP() << "no audio output";
    sound(GameWorld::MUSIC, 2.0);
    start_services();
    app_.ui().root().add<GameWorld>();
    ASSERT_TRUE(audio_->music_player.is_playing());
    EXPECT_TRUE(audio_->music_player.is_fading());
    EXPECT_NEAR(audio_->music_player.volume_db(), AudioManager::FADE_FROM_DB, 0.5);
    const auto first = audio_->music_player.sound();
    for (int i = 0; i < 90; ++i) audio_->update(FRAME_SECONDS);
    EXPECT_NEAR(audio_->music_player.volume_db(), GameWorld::MUSIC_DB, 0.01);
    // A reset (or a second world) leaves the track running as it is.
    app_.ui().root().add<GameWorld>();
    EXPECT_EQ(audio_->music_player.sound(), first);
    EXPECT_NEAR(audio_->music_player.volume_db(), GameWorld::MUSIC_DB, 0.01);
}

using Intro = WithOverlay;

TEST_F(Intro, ClipsFollowTheirVoiceTracksAndEndWithTheMarker) {
    if (!start_audio()) GTEST_SKIP() << "no audio output";
    // ru_1: 3 frames (0.125 s) under a 1.0 s voice: the last frame is held.
    // ru_2: 30 frames (1.25 s) over a 0.5 s voice: it moves on at 0.5 s.
    // ru_3: neither frames nor voice: passed over.
    for (int i = 1; i <= 3; ++i) picture("assets/sprites/intro/ru_1/f_00" + std::to_string(i) + ".png");
    for (int i = 1; i <= 30; ++i) picture("assets/sprites/intro/ru_2/f_" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + ".png");
    sound("assets/audio/intro/ru_1.mp3", 1.0);
    sound("assets/audio/intro/ru_2.mp3", 0.5);
    start_services();
    make_overlay();
    auto* intro = app_.ui().root().add<IntroVideo>();
    EXPECT_EQ(intro->queue(), (std::vector<std::string>{"ru_1", "ru_2", "ru_3"}));
    EXPECT_EQ(intro->fps(), IntroVideo::INTRO_FPS_DESKTOP);
    EXPECT_EQ(intro->clip_index(), 0);
    EXPECT_EQ(intro->frame_shown(), 0);
    frames(6);  // 0.1 s: frame 2 of 3
    EXPECT_EQ(intro->frame_shown(), 2);
    frames(48);  // 0.9 s: still ru_1, its last frame held
    EXPECT_EQ(intro->clip_index(), 0);
    EXPECT_EQ(intro->frame_shown(), 2);
    frames(7);  // past 1.0 s: ru_2
    EXPECT_EQ(intro->clip_index(), 1);
    EXPECT_LT(intro->frame_shown(), 29);
    EXPECT_FALSE(marker());
    frames(31);  // past 0.5 s of ru_2: ru_3 is passed over, the intro ends
    EXPECT_EQ(marker(), "1");
    EXPECT_FALSE(intro->is_playing());
    EXPECT_TRUE(loading_->is_busy());
    for (int i = 0; i < 120; ++i) frames(1);
    EXPECT_EQ(world_built_, 1);
}

TEST_F(Intro, SkipWritesTheMarkerStopsTheVoiceAndGoesOn) {
    if (!start_audio()) GTEST_SKIP() << "no audio output";
    sound("assets/audio/intro/en_1.mp3", 3.0);
    start_services();
    loc_->set_lang("en");
    make_overlay();
    auto* intro = app_.ui().root().add<IntroVideo>();
    EXPECT_EQ(intro->queue(), (std::vector<std::string>{"en_1", "en_2", "en_3"}));
    auto* skip = dynamic_cast<Button*>(find("intro_skip"));
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->label(), "Skip");
    app_.advance(0);
    const Rect r = skip->global_rect();
    EXPECT_EQ(r.x, 1280 - 20 - 130);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.w, 130);
    EXPECT_EQ(r.h, 44);
    frames(3);
    skip->press();
    EXPECT_EQ(marker(), "1");
    EXPECT_FALSE(intro->is_playing());
    EXPECT_TRUE(loading_->is_busy());
    // A second press changes nothing.
    skip->press();
    for (int i = 0; i < 100; ++i) frames(1);
    EXPECT_EQ(world_built_, 1);
}

TEST_F(Intro, WebBuildsUseTheLightFoldersAtTenFramesASecond) {
    for (int i = 1; i <= 20; ++i) picture("assets/sprites/intro_web/ru_1/f_" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + ".png");
    start_services(PlatformInfo{PlatformKind::web, "", ""});
    make_overlay();
    auto* intro = app_.ui().root().add<IntroVideo>();
    EXPECT_EQ(intro->fps(), IntroVideo::INTRO_FPS_WEB);
    EXPECT_EQ(intro->frame_folder(), "assets/sprites/intro_web/");
    EXPECT_EQ(intro->frame_count(), 20u);
    frames(31);  // 0.52 s at 10 fps: frame 5
    EXPECT_EQ(intro->frame_shown(), 5);
}

TEST_F(Intro, SeenBeforeBuildsNothingAndGoesStraightOn) {
    std::ofstream(root_ / "data" / IntroVideo::INTRO_SEEN_MARKER) << "1";
    start_services();
    make_overlay();
    auto* intro = app_.ui().root().add<IntroVideo>();
    EXPECT_TRUE(intro->children().empty());
    EXPECT_TRUE(loading_->is_busy());
    for (int i = 0; i < 100; ++i) frames(1);
    EXPECT_EQ(world_built_, 1);
}

TEST_F(Intro, AMarkerThatCannotBeWrittenStillLeadsOn) {
    // The data directory is a file: nothing can be written into it.
    std::ofstream(root_ / "blocked") << "x";
    services().data_dir = root_ / "blocked";
    start_services();
    make_overlay();
    auto* intro = app_.ui().root().add<IntroVideo>();
    // No frames and no voices at all: every clip is passed over at once.
    EXPECT_FALSE(intro->is_playing());
    EXPECT_TRUE(loading_->is_busy());
    for (int i = 0; i < 100; ++i) frames(1);
    EXPECT_EQ(world_built_, 1);
}

TEST_F(Intro, AClipWithFramesButNoVoiceEndsAfterItsLastFrame) {
    for (int i = 1; i <= 12; ++i) picture("assets/sprites/intro/ru_1/f_" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + ".png");
    start_services();
    make_overlay();
    auto* intro = app_.ui().root().add<IntroVideo>();
    frames(29);  // 12 frames at 24 fps: 0.5 s
    EXPECT_EQ(intro->clip_index(), 0);
    EXPECT_EQ(intro->frame_shown(), 11);
    frames(2);
    EXPECT_EQ(marker(), "1");
}

}  // namespace
}  // namespace velmora::test
