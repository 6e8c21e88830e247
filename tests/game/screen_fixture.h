// A fresh set of services for screen tests: Loc, a GameData in its own data
// folder on a fixed clock, and a UI tree at the design size, with helpers to
// run frames and find nodes by name.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/random.h"
#include "engine/assets.h"
#include "engine/base_button.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "kit/services.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-screen-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        loc_ = std::make_unique<Loc>(PlatformInfo{});
        game_ = std::make_unique<GameData>(GameDataDeps{*loc_, clock_, random_, dir_, nullptr, {}});
        set_platform(PlatformKind::desktop);
        ui_.set_viewport({1280, 720});
    }
    void TearDown() override {
        services() = Services{};
        std::filesystem::remove_all(dir_);
    }

    // The built asset tree (VELMORA_BUILD_DIR) for the tests that draw real
    // pictures and texts, its fonts read afresh; false when there is none.
    static bool use_built_asset_tree() {
        const char* build = std::getenv("VELMORA_BUILD_DIR");
        if (!build) return false;
        assets().set_root(build);
        fonts().clear();
        return true;
    }
    static void leave_built_asset_tree() {
        assets().set_root(".");
        fonts().clear();
    }

    void set_platform(PlatformKind k) {
        PlatformInfo p;
        p.kind = k;
        services() = Services{nullptr, loc_.get(), game_.get(), nullptr, nullptr, p};
    }
    void frame() {
        ui_.update(1.0 / 60);
        ui_.layout();
    }
    template <class T = Node>
    T* node(const std::string& name) {
        return dynamic_cast<T*>(ui_.root().find(name));
    }
    bool shown(const std::string& name) {
        Node* n = node(name);
        return n && n->is_visible_in_tree();
    }
    std::string text_of(const std::string& name) {
        Node* n = node(name);
        return n ? n->display_text() : std::string("<missing>");
    }

    FakeClock clock_{1780297200.0, 3 * 3600};  // 2026-06-01 10:00 local
    Random random_{1};
    std::filesystem::path dir_;
    std::unique_ptr<Loc> loc_;
    std::unique_ptr<GameData> game_;
    Ui ui_;
};

}  // namespace velmora
