// A fresh set of services over a temporary data directory, for the record's
// tests: fake clock, queued randomness, a Loc, and GameData made on demand.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "core/random.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora::testing {

// 2026-06-01 10:00:00 UTC.
inline constexpr double RECORD_TEST_T0 = 1780308000.0;

// Owns one uniquely named directory for as long as the object lives and deletes it with everything
// inside at the end, so tests never see each other's saves.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-record-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why the template is a mutable string; path_
        // stays empty if it fails.
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        // With an error_code, remove_all reports filesystem errors there instead of throwing out
        // of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct RecordWorld {
    TempDir dir;
    FakeClock clock{RECORD_TEST_T0, 0};
    Random random{1};
    std::unique_ptr<Loc> loc = std::make_unique<Loc>();

    // Games made from one world share its directory and clock, so a later one starts from what an
    // earlier one saved.
    std::unique_ptr<GameData> make() { return std::make_unique<GameData>(GameDataDeps{*loc, clock, random, dir.path(), nullptr, {}}); }
    std::filesystem::path save_path() const { return dir.path() / GameData::SAVE_FILE_NAME; }
    std::filesystem::path bad_path() const { return dir.path() / GameData::DAMAGED_SAVE_FILE_NAME; }

    // Takes raw bytes so a test can plant text that is not valid JSON.
    void write_save(const std::string& bytes) const {
        std::ofstream f(save_path(), std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    void write_save(const nlohmann::json& j) const { write_save(j.dump()); }
    std::string read(const std::filesystem::path& p) const {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // With exceptions off, a missing or broken save yields a discarded value instead of a throw.
    nlohmann::json read_save() const { return nlohmann::json::parse(read(save_path()), nullptr, false); }
};

}  // namespace velmora::testing
