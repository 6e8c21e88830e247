// A beagle puppy on a fake clock with queued randomness, for the tests of
// health, the calendar and the reports. The pet is set up field by field (as
// a fresh adoption leaves it) so these tests do not lean on the save code.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/random.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora::testing {

// 2026-06-01 10:00:00 UTC, a Monday morning.
inline constexpr int64_t T0 = 1780308000;
inline constexpr int64_t DAY = 86400;

class PetFixture : public ::testing::Test {
protected:
    PetFixture()
        : dir_(scratch_root() /
               ("velmora_health_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)))),
          clock(static_cast<double>(T0), 0),
          g(GameDataDeps{loc, clock, rng, make_dir(dir_), nullptr, {}}) {
        events_conn = g.any_event.connect([this](const std::string& name, const nlohmann::json& arg) {
            if (name == "bars_changed") {
                ++bars_changed;
            } else {
                events.emplace_back(name, arg);
            }
        });
    }
    ~PetFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A new beagle, adopted now, as create_pet leaves it before the calendar.
    void adopt(const std::string& breed = "beagle") {
        g.exists = true;
        g.breed = breed;
        g.hunger = 25;
        g.energy = 30;
        g.mood = 20;
        g.hygiene = 100;
        g.health = 100;
        g.bond = 0;
        g.water = 25;
        g.vaccinated = false;
        const int64_t now = g._now();
        g.created_unix = g.last_seen_unix = g.last_interaction_unix = now;
        g.last_15min_unix = g.last_hour_unix = g.last_day_unix = g._last_continuous_tick_unix = now;
        g.next_vaccination_due_unix = now + GameData::ROUTINE_VET_INTERVAL_YOUNG_SEC;
        g.recompute_calendar();
        clear_events();
    }
    // Moves the adoption `seconds` into the past (so the pet is that old now).
    void age_by(int64_t seconds) { g.created_unix -= seconds; }
    void set_bars(double hunger, double energy, double mood, double water) {
        g.hunger = hunger;
        g.energy = energy;
        g.mood = mood;
        g.water = water;
    }
    void clear_events() {
        events.clear();
        bars_changed = 0;
    }
    bool saved_file() const { return std::filesystem::exists(dir_ / GameData::SAVE_FILE_NAME); }

    std::filesystem::path dir_;
    Loc loc;
    FakeClock clock;
    Random rng;
    GameData g;
    Connection events_conn;
    std::vector<std::pair<std::string, nlohmann::json>> events;
    int bars_changed = 0;

private:
    // Every operation saves; a RAM disk, where there is one, keeps the
    // flushes of long runs from costing seconds.
    static std::filesystem::path scratch_root() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        if (std::filesystem::is_directory(shm, ec)) {
            const auto probe = shm / "velmora_health_probe";
            if (std::filesystem::create_directories(probe, ec) || std::filesystem::is_directory(probe, ec)) {
                std::filesystem::remove(probe, ec);
                return shm;
            }
        }
        return std::filesystem::temp_directory_path();
    }
    static std::filesystem::path make_dir(const std::filesystem::path& p) {
        std::filesystem::create_directories(p);
        return p;
    }
};

}  // namespace velmora::testing
