// Shared set-up of the start-up flow tests: a headless App, a small asset
// tree of our own in a temporary folder (pictures drawn on the spot, voice
// tracks as WAV data), fresh Loc and GameData, and the global services
// pointed at them.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../engine/audio_wav_fixture.h"
#include "core/clock.h"
#include "core/random.h"
#include "engine/app.h"
#include "engine/assets.h"
#include "engine/audio/audio_engine.h"
#include "kit/audio_manager.h"
#include "kit/services.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora::test {

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string id = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        root_ = fs::temp_directory_path() / ("velmora-shell-" + id + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        assets().set_root(root_);
        AppOptions o;
        o.headless = true;
        ASSERT_TRUE(app_.init(o));
        services() = Services{};
        services().app = &app_;
        services().data_dir = root_ / "data";
    }
    void TearDown() override {
        while (!app_.ui().root().children().empty()) app_.ui().root().children().back()->detach();
        services() = Services{};
        game_.reset();
        loc_.reset();
        audio_.reset();
        engine_.reset();
        assets().set_root(".");
        fs::remove_all(root_);
    }

    // Loc and GameData, as a program start makes them.
    void start_services(PlatformInfo platform = {}) {
        game_.reset();
        loc_ = std::make_unique<Loc>(platform);
        game_ = std::make_unique<GameData>(GameDataDeps{*loc_, clock_, random_, root_ / "data", nullptr, {}});
        services().loc = loc_.get();
        services().game_data = game_.get();
        services().platform = platform;
    }
    // The sound service on the dummy output; false when no output opens.
    bool start_audio() {
        engine_ = std::make_unique<AudioEngine>();
        if (!engine_->open()) return false;
        audio_ = std::make_unique<AudioManager>(AudioManagerDeps{*engine_, root_, root_ / "data", false, &random_});
        services().audio = audio_.get();
        return true;
    }

    // A w × h picture of one colour at the asset path.
    void picture(const std::string& path, int w = 8, int h = 8, uint32_t argb = 0xFFE9B872) {
        fs::create_directories((root_ / path).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        IMG_SavePNG(s, (root_ / path).string().c_str());
        SDL_FreeSurface(s);
    }
    void file(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    void sound(const std::string& path, double seconds) { ASSERT_TRUE(testing::write_test_wav(root_ / path, seconds)); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app_.advance(FRAME_SECONDS);
    }
    Node* find(std::string_view name) { return app_.ui().root().find(name); }

    fs::path root_;
    App app_;
    FakeClock clock_{1772445600, 0};
    Random random_;
    std::unique_ptr<Loc> loc_;
    std::unique_ptr<GameData> game_;
    std::unique_ptr<AudioEngine> engine_;
    std::unique_ptr<AudioManager> audio_;
};

}  // namespace velmora::test
