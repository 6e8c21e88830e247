// A GameData over a fake clock and queued randomness, set up by hand as a
// newly adopted beagle in the pad phase, for the care and house-training tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/random.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora::care_test {

// 2026-06-01 12:00:00 UTC: daytime under the fixture's offset of 0.
constexpr int64_t T0 = 1780315200;

class CareFixture : public ::testing::Test {
protected:
    CareFixture()
        : dir_(make_dir()), g(GameDataDeps{loc, clock, rng, dir_, nullptr}) {
        g.exists = true;
        g.breed = "beagle";
        g.age = "puppy";
        g.game_day = 1;
        g.created_unix = T0;
        g.hunger = 25.0;
        g.energy = 30.0;
        g.mood = 20.0;
        g.hygiene = 100.0;
        g.health = 100.0;
        g.bond = 0.0;
        g.water = 25.0;
        g.vaccinated = false;
        g.available_skips = 5;
        g.last_interaction_unix = T0;
        events_conn = g.any_event.connect([this](const std::string& name, const nlohmann::json& arg) {
            if (name == "bars_changed") {
                ++bars_changed;
            } else {
                events.emplace_back(name, arg);
            }
        });
    }
    ~CareFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static std::filesystem::path make_dir() {
        static int counter = 0;
        auto d = std::filesystem::path(::testing::TempDir()) /
                 ("velmora_care_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }

    int64_t now() const { return static_cast<int64_t>(clock.now()); }
    void advance(int64_t s) { clock.advance(static_cast<double>(s)); }
    bool saved() const { return std::filesystem::exists(dir_ / GameData::SAVE_FILE_NAME); }
    void forget_save() { std::filesystem::remove(dir_ / GameData::SAVE_FILE_NAME); }
    // What a tick runs after decay and cadences: regeneration, the completion
    // checks in their fixed order, then the toilet check.
    void run_checks() {
        g._apply_rest_energy_regen();
        g._check_rest_complete();
        g._check_walk_complete();
        g._check_punish_complete();
        g._check_vet_visit_complete();
        g._check_vaccination_visit_complete();
        g._check_pad_change_complete();
        g._check_room_clean_complete();
        g._check_toilet_timer();
    }
    // Walk phase: past day 3 and vaccinated.
    void walk_phase(int64_t day = 5) {
        g.game_day = day;
        g.vaccinated = true;
    }
    void clear_events() {
        events.clear();
        bars_changed = 0;
    }

    std::filesystem::path dir_;
    FakeClock clock{static_cast<double>(T0), 0};
    Random rng{7};
    Loc loc;
    GameData g;
    int bars_changed = 0;
    std::vector<std::pair<std::string, nlohmann::json>> events;
    Connection events_conn;
};

}  // namespace velmora::care_test
