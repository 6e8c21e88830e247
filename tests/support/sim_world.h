// The one world every simulation test runs in: a fake clock, queued
// randomness, a Loc, a fresh data folder and a GameData over them. A test
// pet is adopted through create_pet, as a player adopts one, and then
// adjusted field by field through the record's field table (the one the save
// file and velmora-sim's `set` use); internal steps run through the
// operation table, by the names scenario files use.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/clock.h"
#include "core/random.h"
#include "script/ops.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "services/notification_addon_recording.h"
#include "services/notifications.h"
#include "services/record_fields.h"

namespace velmora {

// GoogleTest prints the pet's enums by their text ids.
template <PetKind E>
std::ostream& operator<<(std::ostream& os, E value) {
    return os << '"' << id_of(value) << '"';
}

}  // namespace velmora

namespace velmora::sim_test {

inline constexpr int64_t DAY = 86400;
inline constexpr int64_t HOUR = 3600;
// 2026-06-01 10:00:00 UTC, a Monday morning.
inline constexpr int64_t T0 = 1780308000;

// A data folder of its own, removed with everything in it at the end. Every
// operation saves (and flushes): a RAM disk, where there is one, keeps long
// runs from spending seconds on the disk.
class DataFolder {
public:
    DataFolder() {
        std::string tmpl = (scratch_root() / "velmora-test-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~DataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    static std::filesystem::path scratch_root() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        if (std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0) return shm;
        return std::filesystem::temp_directory_path();
    }
    std::filesystem::path path_;
};

using Event = std::pair<std::string, nlohmann::json>;

class SimWorld {
public:
    explicit SimWorld(double start_unix = static_cast<double>(T0), int utc_offset_sec = 0, uint64_t seed = 1)
        : clock(start_unix, utc_offset_sec), rng(seed), loc_(std::make_unique<Loc>()) {}
    virtual ~SimWorld() { game_.reset(); }
    // GameData refers to what a derived world owns (a reminder facade): such
    // a world drops it first.
    void game_reset_first() {
        game_.reset();
        notifications = nullptr;
    }
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    // A program start over the data folder: the old GameData goes, a new one
    // (with the reminder facade, if one is set) loads the save, if any, and
    // catches up. The event log restarts with it.
    GameData& start() {
        game_.reset();
        clear_events();
        GameDataDeps deps{*loc_, clock, rng, folder.path(), notifications, {}};
        deps.before_load = [this](GameData& g) { listen(g); };
        game_ = std::make_unique<GameData>(deps);
        return *game_;
    }
    // A start without a save, then the adoption a player makes; the events
    // of the adoption are cleared.
    GameData& adopt(std::string_view breed = "beagle", std::string_view name = "") {
        GameData& g = game_ ? *game_ : start();
        g.create_pet(breed, name);
        clear_events();
        return g;
    }

    // What a tick runs after decay and cadences, without its closing
    // `bars_changed`: rest regeneration, the completion checks of the timed
    // activities in their fixed order, then the toilet check.
    void run_checks() {
        for (const char* step : {"_apply_rest_energy_regen", "_check_timed_activities", "_check_toilet_timer"}) {
            call(step);
        }
    }
    // Moves the adoption `seconds` into the past (so the pet is that old now).
    void age_by(int64_t seconds) { set(&PetRecord::created_unix, pet().created_unix - seconds); }
    void set_bars(double hunger, double energy, double mood, double water) {
        set(&PetRecord::hunger, hunger);
        set(&PetRecord::energy, energy);
        set(&PetRecord::mood, mood);
        set(&PetRecord::water, water);
    }
    // The walk phase: past the pad days and vaccinated.
    void walk_phase(int64_t day = 5) {
        set(&PetRecord::game_day, day);
        set(&PetRecord::vaccinated, true);
    }
    // A beagle adopted `age_sec` ago that has grown into a teen in the walk
    // phase: full bars, bond 50, nothing running or due (no routine visit,
    // reports and skips settled), every anchor, the save and the last
    // interaction at now, this morning's energy refill behind it.
    GameData& grown_teen(int64_t age_sec) {
        forget_save();
        start();
        GameData& g = adopt();
        const int64_t t = now();
        for (double PetRecord::*bar : {&PetRecord::hunger, &PetRecord::energy, &PetRecord::mood, &PetRecord::water}) {
            set(bar, 100.0);
        }
        set(&PetRecord::bond, 50.0);
        set(&PetRecord::age, AgeBucket::teen);
        set(&PetRecord::game_day, age_sec / DAY + 1);
        set(&PetRecord::stage, 2);
        set(&PetRecord::vaccinated, true);
        set(&PetRecord::created_unix, t - age_sec);
        set(&PetRecord::next_vaccination_due_unix, 0);
        set(&PetRecord::last_wake_energy_reset_unix, query("_last_wake_boundary_unix").get<int64_t>());
        set(&PetRecord::last_report_month, 12);
        set(&PetRecord::skip_last_awarded_month, 12);
        set(&PetRecord::available_skips, 0);
        set(&PetRecord::skip_welcome_bonus_pending, false);
        return g;
    }

    GameData& game() { return *game_; }
    const GameData& game() const { return *game_; }
    const PetRecord& pet() const { return game_->pet(); }

    // One record field, typed by its member: a misspelt field does not compile.
    template <class T>
    void set(T PetRecord::*field, std::type_identity_t<T> value) {
        for (const FieldInfo& f : record_fields()) {
            const auto* p = std::get_if<T PetRecord::*>(&f.ptr);
            if (p && *p == field) {
                set(f.name, to_json(value));
                return;
            }
        }
        ADD_FAILURE() << "a member that is not in the field table";
    }
    // One record field by name, as velmora-sim's `set` writes it.
    void set(std::string_view name, const nlohmann::json& value) {
        if (!game_->set_field(name, value)) ADD_FAILURE() << "cannot set " << name << " to " << value.dump();
    }

    // An operation of the table by name (the private steps included), with
    // its arguments; its result, or null.
    nlohmann::json call(std::string_view name, std::vector<nlohmann::json> args = {}) {
        const OpRegistry& reg = OpRegistry::standard();
        const auto it = reg.ops.find(name);
        if (it == reg.ops.end()) {
            ADD_FAILURE() << "no operation " << name;
            return nullptr;
        }
        return it->second.fn(*game_, *loc_, args).value_or(nullptr);
    }
    // A query of the table by name.
    nlohmann::json query(std::string_view name) const {
        const OpRegistry& reg = OpRegistry::standard();
        const auto it = reg.queries.find(name);
        if (it == reg.queries.end()) {
            ADD_FAILURE() << "no query " << name;
            return nullptr;
        }
        return it->second(*game_, *loc_);
    }

    int64_t now() const { return static_cast<int64_t>(clock.now()); }
    void advance(int64_t seconds) { clock.advance(static_cast<double>(seconds)); }
    void set_local(int y, int mo, int d, int h, int mi, int s) { clock.set_local(LocalTime{y, mo, d, h, mi, s}); }

    const std::filesystem::path& data_dir() const { return folder.path(); }
    std::filesystem::path save_path() const { return folder.path() / GameData::SAVE_FILE_NAME; }
    std::filesystem::path bad_path() const { return folder.path() / GameData::DAMAGED_SAVE_FILE_NAME; }
    bool saved() const { return std::filesystem::exists(save_path()); }
    void forget_save() const {
        std::error_code ec;
        std::filesystem::remove(save_path(), ec);
    }
    void write_save(const std::string& bytes) const {
        std::ofstream f(save_path(), std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    void write_save(const nlohmann::json& j) const { write_save(j.dump()); }
    static std::string read(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    nlohmann::json read_save() const { return nlohmann::json::parse(read(save_path()), nullptr, false); }

    // What GameData fired since the last clear_events(), bars_changed
    // counted apart.
    void clear_events() {
        events.clear();
        bars_changed = 0;
    }

    Loc& loc() { return *loc_; }
    // A fresh Loc for the next start, as a program start makes one. The
    // GameData that refers to the old one goes first.
    void new_loc(const PlatformInfo& platform = {}) {
        game_.reset();
        loc_ = std::make_unique<Loc>(platform);
    }

    FakeClock clock;
    Random rng;
    DataFolder folder;
    // Handed to every GameData that start() makes; absent by default.
    Notifications* notifications = nullptr;
    int bars_changed = 0;
    std::vector<Event> events;

private:
    template <class T>
    static nlohmann::json to_json(const T& v) {
        if constexpr (std::is_same_v<T, Point2>) {
            return nlohmann::json::array({v.x, v.y});
        } else if constexpr (PetKind<T>) {
            return nlohmann::json(id_of(v));
        } else {
            return nlohmann::json(v);
        }
    }
    void listen(GameData& g) {
        listener_ = g.any_event.connect([this](const std::string& name, const nlohmann::json& arg) {
            if (name == "bars_changed") {
                ++bars_changed;
            } else {
                events.emplace_back(name, arg);
            }
        });
    }

    std::unique_ptr<Loc> loc_;
    Connection listener_;
    std::unique_ptr<GameData> game_;
};

// A GoogleTest fixture over the world.
class SimTest : public ::testing::Test, public SimWorld {
protected:
    using SimWorld::SimWorld;
};

// A teen of fifteen days at 15:00 on a June afternoon (UTC+3, no daylight
// saving), with plenty of "no" answers queued for the hourly rolls so that
// illness and mischief stay out of the way; the clock's and catch-up's tests.
class GrownTeenTest : public SimTest {
protected:
    static constexpr int TEST_UTC_OFFSET = 3 * 3600;
    GrownTeenTest() : SimTest(0.0, TEST_UTC_OFFSET, 7) {
        set_local(2026, 6, 10, 15, 0, 0);
        grown_teen(15 * DAY);
        // The adoption's own save is set aside: a test sees whether a step saves.
        forget_save();
        for (int i = 0; i < 4000; ++i) rng.queue(0.999);
    }
    ~GrownTeenTest() override { game_reset_first(); }

    // Android with a recording add-on, for the reminder tests.
    void use_android_notifications() {
        facade = std::make_unique<Notifications>(loc(), PlatformKind::android, &addon);
        facade->start();
        addon.take_calls();
        notifications = facade.get();
        game().set_notifications(facade.get());
    }

    RecordingNotificationAddon addon;
    std::unique_ptr<Notifications> facade;
};

}  // namespace velmora::sim_test
