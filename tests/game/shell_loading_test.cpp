// The loading overlay: the preload's steps and its once-per-run rule, the
// minimum display times, the dropped second request, skipped and failed
// assets, the wordmark's language and the accent colour.
#include <fstream>

#include "game/loading_screen.h"
#include "shell_fixture.h"

namespace velmora::test {
namespace {

class Loading : public ShellTest {
protected:
    void make(AudioManager* audio = nullptr) {
        layer_ = app_.ui().root().add<Node>("layer");
        layer_->place(Anchor::full_rect);
        registry_.add("scenes/main", [this] {
            ++built_main_;
            return std::make_unique<Node>("menu_screen");
        });
        registry_.add("scenes/game_world", [this] {
            ++built_world_;
            return std::make_unique<Node>("world_screen");
        });
        loading_ = std::make_unique<LoadingScreen>(LoadingScreen::Deps{
            app_.ui().layers(),
            [this](std::unique_ptr<Node> s) {
                for (const auto& c : layer_->children()) c->queue_free();
                layer_->add_child(std::move(s));
            },
            registry_, audio, arrived_});
        services().loading = loading_.get();
    }
    void TearDown() override {
        loading_.reset();
        ShellTest::TearDown();
    }
    std::string status() const { return loading_->status_text(); }
    bool up() const { return loading_->overlay().visible(); }
    // Frames until the overlay hides (the frame that hides it counted).
    int frames_until_hidden(std::vector<std::string>* statuses = nullptr) {
        for (int n = 1; n <= 600; ++n) {
            frames(1);
            if (statuses) statuses->push_back(status());
            if (!up()) return n;
        }
        return -1;
    }

    SceneRegistry registry_;
    std::function<double(std::string_view)> arrived_;
    std::unique_ptr<LoadingScreen> loading_;
    Node* layer_ = nullptr;
    int built_main_ = 0, built_world_ = 0;
};

TEST_F(Loading, PreloadClimbsOnePathPerFrameTo92ThenShowsTheScreenAt100) {
    make();
    ASSERT_TRUE(loading_->preload_and_change_scene("scenes/game_world"));
    EXPECT_TRUE(up());
    EXPECT_EQ(status(), "Loading... 0%");
    std::vector<std::string> seen;
    const int n = frames_until_hidden(&seen);
    // Two lead-in frames, 88 paths, the switch, two more frames: 93 frames
    // (1.55 s, already past the 1.5 s minimum).
    EXPECT_EQ(n, 93);
    ASSERT_EQ(seen.size(), 93u);
    EXPECT_EQ(seen[0], "Loading... 0%");
    EXPECT_EQ(seen[1], "Loading... 0%");
    EXPECT_EQ(seen[2], "Loading... 1%");     // 1/88 × 92 = 1.05
    EXPECT_EQ(seen[45], "Loading... 46%");   // the 44th path: 44/88 × 92 = 46
    EXPECT_EQ(seen[89], "Loading... 92%");
    EXPECT_EQ(seen[90], "Loading... 100%");
    EXPECT_TRUE(loading_->is_preloaded());
    EXPECT_EQ(built_world_, 1);
    EXPECT_NE(layer_->find("world_screen"), nullptr);
    // The two screens of the list are cached as builders.
    EXPECT_TRUE(loading_->cache().contains("scenes/game_world"));
    EXPECT_TRUE(loading_->cache().contains("scenes/main"));
}

TEST_F(Loading, LaterChangesDoNotPreloadButKeepTheirMinimumTimes) {
    make();
    loading_->preload_and_change_scene("scenes/main");
    frames_until_hidden();
    // With the preload already done: 0 % up to the switch, then 100 %, held
    // to 1.5 s (90 frames).
    ASSERT_TRUE(loading_->preload_and_change_scene("scenes/game_world"));
    std::vector<std::string> seen;
    EXPECT_EQ(frames_until_hidden(&seen), 90);
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_TRUE(seen[i] == "Loading... 0%" || seen[i] == "Loading... 100%") << i << ": " << seen[i];
    }
    // change_scene: 0.6 s (36 frames).
    ASSERT_TRUE(loading_->change_scene("scenes/main"));
    EXPECT_EQ(frames_until_hidden(), 36);
    // Custom minimum.
    ASSERT_TRUE(loading_->change_scene("scenes/main", 0.0));
    EXPECT_EQ(frames_until_hidden(), 5);
}

// A browser fetches the files of later screens after the first frame: a
// change into a screen whose files are still on their way waits under the
// overlay, the bar following their arrival, and builds the screen only once
// they are all in.
TEST_F(Loading, AScreenWhoseFilesAreOnTheirWayWaitsForThemUnderTheOverlay) {
    double world_in = 0;
    arrived_ = [&world_in](std::string_view scene) { return scene == "scenes/game_world" ? world_in : 1.0; };
    make();
    ASSERT_TRUE(loading_->preload_and_change_scene("scenes/game_world"));
    frames(300);  // five seconds with nothing in
    EXPECT_TRUE(up());
    EXPECT_EQ(built_world_, 0);
    EXPECT_FALSE(loading_->is_preloaded());
    EXPECT_TRUE(loading_->cache().empty());
    EXPECT_EQ(status(), "Loading... 0%");
    world_in = 0.5;
    frames(1);
    EXPECT_EQ(status(), "Loading... 25%");  // half of the arrival's share, 0.5
    world_in = 1;
    std::vector<std::string> seen;
    const int n = frames_until_hidden(&seen);
    // The arrival's frame, the 88 paths climbing from 50 % to 92 %, the
    // switch and two more frames.
    EXPECT_EQ(n, 92);
    EXPECT_EQ(seen[0], "Loading... 50%");
    EXPECT_EQ(seen[44], "Loading... 71%");  // 50 + 44/88 × 42
    EXPECT_EQ(seen[88], "Loading... 92%");
    EXPECT_EQ(seen[89], "Loading... 100%");
    EXPECT_EQ(built_world_, 1);
    EXPECT_TRUE(loading_->is_preloaded());

    // Without a preload the arrival fills the bar to 92 %; a screen whose
    // files are in (the menu) does not wait at all.
    world_in = 0.5;
    ASSERT_TRUE(loading_->change_scene("scenes/game_world"));
    frames(60);
    EXPECT_EQ(status(), "Loading... 46%");
    EXPECT_EQ(built_world_, 1);
    world_in = 1;
    frames_until_hidden();
    EXPECT_EQ(built_world_, 2);
    ASSERT_TRUE(loading_->change_scene("scenes/main", 0.0));
    EXPECT_EQ(frames_until_hidden(), 5);
    EXPECT_EQ(built_main_, 1);
}

// The pet screen's own screens (the walk, the bath, the book) wait the same
// way without a scene change: the overlay stays up until their files are
// in, then goes, and the screen that asked goes on.
TEST_F(Loading, AWaitForFilesHoldsUnderTheOverlayUntilTheyAreIn) {
    double walk_in = 0.25;
    arrived_ = [&walk_in](std::string_view screen) { return screen == "pet/walk" ? walk_in : 1.0; };
    make();
    int went_on = 0;
    // Files already in: nothing waits.
    EXPECT_FALSE(loading_->wait_for_files("pet/bath", [&went_on] { ++went_on; }));
    EXPECT_FALSE(up());
    EXPECT_EQ(went_on, 0);

    ASSERT_TRUE(loading_->wait_for_files("pet/walk", [&went_on] { ++went_on; }));
    EXPECT_TRUE(up());
    EXPECT_TRUE(loading_->is_busy());
    // A scene change asked meanwhile is dropped, as during any change.
    EXPECT_FALSE(loading_->change_scene("scenes/main"));
    frames(120);
    EXPECT_TRUE(up());
    EXPECT_EQ(went_on, 0);
    EXPECT_EQ(status(), "Loading... 23%");  // 0.25 of the bar's 92 %
    walk_in = 1;
    frames(1);
    EXPECT_FALSE(up());
    EXPECT_FALSE(loading_->is_busy());
    EXPECT_EQ(went_on, 1);
    EXPECT_EQ(built_main_, 0);  // no screen was changed
    frames(30);
    EXPECT_EQ(went_on, 1);
    // Once in, the next ask goes on at once.
    EXPECT_FALSE(loading_->wait_for_files("pet/walk", [&went_on] { ++went_on; }));
}

TEST_F(Loading, ASecondRequestWhileBusyIsDropped) {
    make();
    EXPECT_TRUE(loading_->preload_and_change_scene("scenes/game_world"));
    EXPECT_FALSE(loading_->preload_and_change_scene("scenes/game_world"));
    frames(10);
    EXPECT_FALSE(loading_->change_scene("scenes/main"));
    frames_until_hidden();
    EXPECT_EQ(built_world_, 1);
    EXPECT_EQ(built_main_, 0);
    EXPECT_FALSE(loading_->is_busy());
    // Once it is over a new request runs.
    EXPECT_TRUE(loading_->change_scene("scenes/main"));
}

TEST_F(Loading, MissingAssetsAreSkippedSilentlyAndBrokenOnesLogged) {
    picture("assets/ui/panel_card.png");
    file("assets/ui/panel_main.png", "not a picture");
    file("assets/ui/theme.json", "[1, 2]");           // not an object: a resource that fails
    file("assets/ui/btn_play.json", R"({"type": "texture", "texture": "assets/ui/btn_play.png"})");
    make();
    // The warnings go to standard error, none to standard output (a script's
    // JSON lines).
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    loading_->preload_and_change_scene("scenes/main");
    frames_until_hidden();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(log,
              "velmora: the picture assets/ui/panel_main.png is not used (not a PNG or WebP picture)\n"
              "LoadingScreen preload failed: assets/ui/panel_main.png\n"
              "LoadingScreen preload failed: assets/ui/theme.json\n");
    EXPECT_TRUE(loading_->cache().contains("assets/ui/panel_card.png"));
    EXPECT_TRUE(loading_->cache().contains("assets/ui/btn_play.json"));
    EXPECT_FALSE(loading_->cache().contains("assets/ui/panel_main.png"));
    EXPECT_FALSE(loading_->cache().contains("assets/sprites/items/dog_bowl.png"));
    // The change went on all the same.
    EXPECT_EQ(built_main_, 1);
    // A preloaded picture is the one the asset store hands out later.
    const auto& cached = std::get<ImagePtr>(loading_->cache().at("assets/ui/panel_card.png"));
    EXPECT_EQ(assets().image("assets/ui/panel_card.png"), cached);
}

TEST_F(Loading, AnUnknownTargetLeavesTheScreenAndStillEnds) {
    make();
    loading_->change_scene("scenes/nowhere");
    EXPECT_EQ(frames_until_hidden(), 36);
    EXPECT_TRUE(layer_->children().empty());
}

TEST_F(Loading, WordmarkFollowsTheLanguageAlsoWhileUp) {
    picture("assets/ui/wordmark_title.png", 30, 10);
    picture("assets/ui/wordmark_title_en.png", 30, 10);
    start_services();
    make();
    loading_->start_run(loc_.get(), true);
    auto* mark = dynamic_cast<AssetPicture*>(find("loading_wordmark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->asset(), "assets/ui/wordmark_title.png");
    loading_->preload_and_change_scene("scenes/main");
    frames(10);
    loc_->set_lang("en");
    EXPECT_EQ(mark->asset(), "assets/ui/wordmark_title_en.png");
    app_.advance(0);
    const Rect r = mark->global_rect();
    EXPECT_EQ(r.x, 640 - 450);
    EXPECT_EQ(r.y, 80);
    EXPECT_EQ(r.w, 900);
    EXPECT_EQ(r.h, 300);
    loc_->set_lang("ru");
    EXPECT_EQ(mark->asset(), "assets/ui/wordmark_title.png");
}

TEST_F(Loading, WithoutAnEnglishWordmarkTheRussianOneStays) {
    picture("assets/ui/wordmark_title.png", 30, 10);
    start_services();
    make();
    loading_->start_run(loc_.get(), true);
    loc_->set_lang("en");
    EXPECT_EQ(dynamic_cast<AssetPicture*>(find("loading_wordmark"))->asset(), "assets/ui/wordmark_title.png");
}

TEST_F(Loading, WithoutPicturesTheOverlayIsBlackWithTheBand) {
    make();
    EXPECT_EQ(find("loading_background"), nullptr);
    EXPECT_EQ(find("loading_wordmark"), nullptr);
    loading_->change_scene("scenes/main");
    app_.advance(0);
    const Rect band = find("loading_band")->global_rect();
    EXPECT_EQ(band.x, 640 - 360);
    EXPECT_EQ(band.w, 720);
    EXPECT_EQ(band.y, 720 - 160);
    EXPECT_EQ(band.h, 120);
    auto* bar = dynamic_cast<ProgressBar*>(find("loading_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->size().y, 22);
    EXPECT_EQ(bar->track.bg, LoadingScreen::DEFAULT_BG);
    EXPECT_EQ(bar->fill.bg, LoadingScreen::DEFAULT_ACCENT);
    EXPECT_EQ(bar->fill.radii[0], 6);
    EXPECT_FALSE(bar->show_percentage);
}

TEST_F(Loading, AccentComesFromTheStyleThenTheThemeThenTheDefault) {
    struct Case {
        const char* style;  // null: no file
        const char* theme;
        Color expected;
    };
    const Case cases[] = {
        {R"({"type": "flat", "bg_color": "#F2B45A"})", nullptr, Color::hex(0xF2B45A)},
        {R"({"type": "flat", "bg": "#102030"})", R"({"progress": {"fill": {"type": "flat", "bg": "#FFFFFF"}}})",
         Color::hex(0x102030)},
        // A picture style is not a flat colour: the theme's fill is used.
        {R"({"type": "texture", "texture": "x.png"})", R"({"progress_bar": {"fill": {"type": "flat", "bg_color": "#3FA7A0"}}})",
         Color::hex(0x3FA7A0)},
        {nullptr, R"({"progress": {"fill": {"type": "flat", "bg": "#AA0000"}}})", Color::hex(0xAA0000)},
        {nullptr, R"({"panels": {}})", LoadingScreen::DEFAULT_ACCENT},
        {"not json", nullptr, LoadingScreen::DEFAULT_ACCENT},
        {nullptr, nullptr, LoadingScreen::DEFAULT_ACCENT},
    };
    make();
    for (const Case& c : cases) {
        fs::remove(root_ / LoadingScreen::ACCENT_STYLE);
        fs::remove(root_ / LoadingScreen::THEME);
        if (c.style) file(LoadingScreen::ACCENT_STYLE, c.style);
        if (c.theme) file(LoadingScreen::THEME, c.theme);
        EXPECT_EQ(loading_->accent(), c.expected) << (c.style ? c.style : "-") << " / " << (c.theme ? c.theme : "-");
    }
}

TEST_F(Loading, SetProgressClampsAndShowsTheWholePercent) {
    make();
    const std::pair<double, const char*> cases[] = {
        {-0.5, "Loading... 0%"}, {0.0, "Loading... 0%"}, {0.456, "Loading... 45%"},
        {0.999, "Loading... 99%"}, {1.0, "Loading... 100%"}, {3.0, "Loading... 100%"},
    };
    for (const auto& [p, text] : cases) {
        loading_->set_progress(p);
        EXPECT_EQ(status(), text) << p;
        EXPECT_DOUBLE_EQ(dynamic_cast<ProgressBar*>(find("loading_bar"))->value(), std::clamp(p, 0.0, 1.0));
    }
}

TEST_F(Loading, AFreshRunPreloadsAgain) {
    make();
    loading_->preload_and_change_scene("scenes/main");
    frames_until_hidden();
    loading_->start_run(nullptr, true);
    EXPECT_FALSE(loading_->is_preloaded());
    EXPECT_TRUE(loading_->cache().empty());
    loading_->preload_and_change_scene("scenes/main");
    EXPECT_EQ(frames_until_hidden(), 93);
}

}  // namespace
}  // namespace velmora::test
