// A pet set up by hand for the clock tests: a teen in the walk phase at a
// daytime hour, every anchor at now, plenty of "no" answers queued for the
// hourly rolls so that illness and mischief stay out of the way.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/random.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "services/notification_addon_recording.h"
#include "services/notifications.h"

namespace velmora::testing {

inline constexpr int64_t DAY = 86400;
inline constexpr int64_t HOUR = 3600;
// UTC+3, no daylight saving.
inline constexpr int TEST_UTC_OFFSET = 3 * 3600;

class ClockTest : public ::testing::Test {
protected:
    ClockTest() : clock_(0.0, TEST_UTC_OFFSET), random_(7) {
        // One folder per test and process: ctest runs tests side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_dir_ = std::filesystem::temp_directory_path() /
                    ("velmora_clock_" + std::to_string(::getpid()) + "_" + (info ? info->name() : "test"));
        std::filesystem::remove_all(data_dir_);
        std::filesystem::create_directories(data_dir_);
        set_local(2026, 6, 10, 15, 0, 0);
        game_ = std::make_unique<GameData>(GameDataDeps{loc_, clock_, random_, data_dir_, nullptr, {}});
        adopt_by_hand(15 * DAY);
        game_->any_event.connect_forever([this](const std::string& name, const nlohmann::json&) {
            if (name == "bars_changed") ++bars_changed_;
        });
        for (int i = 0; i < 4000; ++i) random_.queue(0.999);
    }
    ~ClockTest() override {
        std::error_code ec;
        std::filesystem::remove_all(data_dir_, ec);
    }

    int64_t now() const { return static_cast<int64_t>(clock_.now()); }
    void set_local(int y, int mo, int d, int h, int mi, int s) { clock_.set_local(LocalTime{y, mo, d, h, mi, s}); }
    void advance(int64_t seconds) { clock_.advance(static_cast<double>(seconds)); }

    // A fresh record for a teen of `age_sec`: vaccinated (walk phase), full
    // bars, bond 50, nothing running, every anchor and the last interaction
    // at now.
    void adopt_by_hand(int64_t age_sec) {
        GameData& g = *game_;
        const int64_t t = now();
        static_cast<PetRecord&>(g) = PetRecord{};
        g.exists = true;
        g.bond = 50;
        g.breed = "beagle";
        g.age = "teen";
        g.game_day = age_sec / DAY + 1;
        g.stage = 2;
        g.vaccinated = true;
        g.created_unix = t - age_sec;
        g.last_seen_unix = t;
        g._last_continuous_tick_unix = t;
        g.last_15min_unix = t;
        g.last_hour_unix = t;
        g.last_day_unix = t;
        g.last_interaction_unix = t;
        // This morning's refill is already behind us.
        g.last_wake_energy_reset_unix = g._last_wake_boundary_unix();
        g.last_report_month = 12;
        g.skip_last_awarded_month = 12;
        g.skip_welcome_bonus_given = true;
    }

    // Android with a recording add-on, for the reminder tests.
    void use_android_notifications() {
        notifications_ = std::make_unique<Notifications>(loc_, PlatformKind::android, &addon_);
        notifications_->start();
        addon_.take_calls();
        game_->set_notifications(notifications_.get());
    }

    FakeClock clock_;
    Random random_;
    Loc loc_;
    std::filesystem::path data_dir_;
    std::unique_ptr<GameData> game_;
    RecordingNotificationAddon addon_;
    std::unique_ptr<Notifications> notifications_;
    int bars_changed_ = 0;
};

}  // namespace velmora::testing
