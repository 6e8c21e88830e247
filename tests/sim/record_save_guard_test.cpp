// Saves that cannot be written or read: the failure is reported, the game
// goes on, and nothing that was on disk is ever written over before it has
// been read or set aside.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "core/log.h"
#include "support/file_guard.h"
#include "support/sim_world.h"
#include "services/save_file.h"

namespace velmora::sim_test {
namespace {

namespace fs = std::filesystem;
using test_support::LogCapture;
using test_support::within_seconds;
using json = nlohmann::json;

fs::path copy_path(const SimWorld& w, int n) { return SaveFile(w.save_path()).damaged_copy_path(n); }

TEST(SaveFailure, IsReportedTheGameGoesOnAndTheNextSaveTriesAgain) {
    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    const std::string before = w.read(w.save_path());
    std::vector<bool> changes;
    Connection conn = g->save_failing_changed.connect([&](bool failing) { changes.push_back(failing); });

    LogCapture log;
    {
        // The disk is full.
        test_support::FileSizeLimit full(64);
        w.set(&PetRecord::hunger, 5.0);
        EXPECT_FALSE(g->save_game());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(w.save_path().string()), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("File too large"), std::string::npos) << log.lines[0];
        EXPECT_EQ(w.read(w.save_path()), before);
        EXPECT_TRUE(g->is_save_failing());

        // The game goes on: actions still act (and their saves still fail,
        // with no second line for the same reason and no second notice).
        g->feed();
        EXPECT_GT(g->pet().hunger, 5.0);
        EXPECT_TRUE(g->pet().exists);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(w.read(w.save_path()), before);
        EXPECT_EQ(changes, std::vector<bool>{true});
    }
    EXPECT_TRUE(g->save_game());
    EXPECT_EQ(w.read_save()["hunger"], g->pet().hunger);
    EXPECT_FALSE(g->is_save_failing());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("written again"), std::string::npos) << log.lines[1];
}

TEST(SaveFailure, AFileSizeLimitFailsTheSaveInsteadOfEndingTheGame) {
    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    const std::string before = w.read(w.save_path());
    within_seconds([&] {
        rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
        LogCapture log;
        int failures = 0;
        if (g->save_game()) ++failures;
        if (log.lines.size() != 1) ++failures;
        if (w.read(w.save_path()) != before) ++failures;
        return failures;
    });
    EXPECT_EQ(w.read(w.save_path()), before);
}

TEST(DamagedSaveCopies, EveryDamagedSaveIsKeptOnceUnderItsOwnName) {
    SimWorld w;
    w.write_save(std::string("{\"exists\": tr"));
    w.start().create_pet("beagle", "Rex");
    w.write_save(std::string("[1, 2"));
    w.start().create_pet("beagle", "Rex");
    // The same damage found again (the game ended before saving anew) is not
    // copied twice.
    w.write_save(std::string("[1, 2"));
    w.start();
    EXPECT_EQ(w.read(copy_path(w, 1)), "{\"exists\": tr");
    EXPECT_EQ(w.read(copy_path(w, 2)), "[1, 2");
    EXPECT_FALSE(fs::exists(copy_path(w, 3)));
    EXPECT_EQ(copy_path(w, 1), w.bad_path());
}

TEST(DamagedSaveCopies, WhenNoCopyCanBeWrittenTheSaveItselfIsMovedAside) {
    SimWorld w;
    const std::string damaged = "{\"exists\": true, \"breed\": \"bea";
    w.write_save(damaged);
    LogCapture log;
    GameData* g = nullptr;
    {
        // The disk is full while the game starts: the copy cannot be written.
        test_support::FileSizeLimit full(8);
        g = &w.start();
    }
    EXPECT_FALSE(g->pet().exists);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot keep a copy"), std::string::npos) << log.lines[0];
    EXPECT_EQ(w.read(w.save_path()), damaged);
    EXPECT_FALSE(fs::exists(w.bad_path()));

    g->create_pet("beagle", "Rex");
    EXPECT_EQ(w.read(w.bad_path()), damaged);
    EXPECT_EQ(w.read_save()["exists"], true);
}

TEST(DamagedSaveCopies, WithEveryCopyTakenTheOldestMakesRoomAndSavingGoesOn) {
    SimWorld w;
    // Twenty copies kept already, copy 7 the oldest of them.
    const auto now = fs::file_time_type::clock::now();
    for (int n = 1; n <= SaveFile::MAX_DAMAGED_COPIES; ++n) {
        std::ofstream(copy_path(w, n)) << "old damage " << n;
        fs::last_write_time(copy_path(w, n), now - std::chrono::hours(n == 7 ? 500 : 100 - n));
    }
    const std::string damaged = "not a save";
    w.write_save(damaged);
    LogCapture log;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    EXPECT_TRUE(g->pet().exists);
    g->feed();
    EXPECT_FALSE(g->is_save_failing());
    EXPECT_EQ(w.read_save()["exists"], true) << "the game saves again";
    EXPECT_EQ(w.read(copy_path(w, 7)), damaged) << "the newest damage is kept in the oldest one's place";
    for (int n = 1; n <= SaveFile::MAX_DAMAGED_COPIES; ++n) {
        if (n != 7) {
            EXPECT_EQ(w.read(copy_path(w, n)), "old damage " + std::to_string(n));
        }
    }
    EXPECT_FALSE(fs::exists(copy_path(w, SaveFile::MAX_DAMAGED_COPIES + 1)));
    ASSERT_EQ(log.lines.size(), 1u) << "one line for the copy dropped";
    EXPECT_NE(log.lines[0].find(copy_path(w, 7).string()), std::string::npos) << log.lines[0];

    // A save that cannot be read, with every name taken again: it is moved
    // into the place of the oldest copy, and the save is written.
    fs::remove(w.save_path());
    fs::create_directory(w.save_path());
    fs::last_write_time(copy_path(w, 12), now - std::chrono::hours(900));
    GameData* again = &w.start();
    again->create_pet("beagle", "Rex");
    EXPECT_TRUE(fs::is_directory(copy_path(w, 12)));
    EXPECT_EQ(w.read_save()["exists"], true);
}

// Saves that are there but cannot be read: loading leaves them be, the first
// save moves them aside whole, and only then writes.
TEST(UnreadableSave, IsMovedAsideBeforeTheFirstSave) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        std::function<bool(const fs::path&)> kept;
    };
    const std::string long_save = "{\"exists\": true, \"breed\": \"beagle\"" + std::string(SaveFile::MAX_BYTES, ' ') + "}";
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); fs::create_directory(p / "inside"); },
         [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
        {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a file past the size cap", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << long_save; },
         [&](const fs::path& p) { return fs::file_size(p) == long_save.size(); }},
    };
    for (const Case& c : cases) {
        SimWorld w;
        c.plant(w.save_path());
        within_seconds([&] {
            LogCapture log;
            GameData* g = &w.start();  // returns at once, a FIFO included
            int failures = 0;
            if (g->pet().exists || fs::exists(w.bad_path()) || log.lines.size() != 1) ++failures;
            if (log.lines.size() == 1 && log.lines[0].find(w.save_path().string()) == std::string::npos) ++failures;
            g->create_pet("beagle", "Rex");
            if (!c.kept(w.bad_path())) ++failures;
            if (!w.read_save().is_object() || w.read_save()["exists"] != true) ++failures;
            return failures;
        });
        EXPECT_TRUE(c.kept(w.bad_path())) << c.what;
    }
}


// What stands beside the save or in its place: nothing planted there makes a
// save fail or sends a write outside the data folder, and a save that is a
// link is written through to its file or left alone.
TEST(SaveBeside, PlantedFilesAndLinksAreNeverWrittenThrough) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& save, const fs::path& outside)> plant;
        bool saves;                // the pet reaches a file
        bool outside_is_the_save;  // ...and that file is the one outside
    };
    const Case cases[] = {
        {"the old temporary name is a folder",
         [](const fs::path& save, const fs::path&) { fs::create_directory(fs::path(save.string() + ".tmp")); }, true, false},
        {"the old temporary name is a link out of the folder",
         [](const fs::path& save, const fs::path& outside) {
             fs::create_symlink(outside, fs::path(save.string() + ".tmp"));
         },
         true, false},
        {"the save is a link to a file outside",
         [](const fs::path& save, const fs::path& outside) { fs::create_symlink(outside, save); }, true, true},
        {"the save is a link to nothing",
         [](const fs::path& save, const fs::path& outside) { fs::create_symlink(outside.string() + ".gone", save); },
         false, false},
        {"the save is a link to a folder",
         [](const fs::path& save, const fs::path& outside) { fs::create_symlink(outside.parent_path(), save); }, false,
         false},
    };
    for (const Case& c : cases) {
        SimWorld w;
        DataFolder elsewhere;
        const fs::path outside = elsewhere.path() / "kept_elsewhere.json";
        const std::string outside_before = "{\"exists\": false, \"lang\": \"en\"}";
        std::ofstream(outside) << outside_before;
        c.plant(w.save_path(), outside);
        const bool was_link = fs::is_symlink(w.save_path());
        LogCapture log;
        GameData* g = &w.start();
        g->create_pet("beagle", "Rex");
        EXPECT_EQ(g->is_save_failing(), !c.saves) << c.what;
        EXPECT_EQ(fs::is_symlink(w.save_path()), was_link) << c.what << ": a link was replaced by a plain file";
        const std::string outside_now = w.read(outside);
        if (c.outside_is_the_save) {
            EXPECT_EQ(json::parse(outside_now, nullptr, false)["exists"], true) << c.what;
        } else {
            EXPECT_EQ(outside_now, outside_before) << c.what << ": written outside the data folder";
        }
        if (c.saves) {
            EXPECT_EQ(w.read_save()["exists"], true) << c.what;
        } else {
            ASSERT_FALSE(log.lines.empty()) << c.what;
            EXPECT_NE(log.lines.back().find("left as it is"), std::string::npos) << c.what << ": " << log.lines.back();
        }
        // No temporary file is left anywhere.
        for (const fs::path& dir : {w.data_dir(), elsewhere.path()}) {
            for (const auto& e : fs::directory_iterator(dir)) {
                EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << c.what << ": " << e.path();
            }
        }
    }
}

// Two writers on one save at once, many times over: every read of the live
// file finds one whole save of one of them, never an empty or spliced one.
TEST(SaveBeside, TwoWritersAtOnceNeverLeaveAnInvalidLiveSave) {
    SimWorld w;
    w.start().create_pet("beagle", "Rex");
    const fs::path save = w.save_path();
    const auto save_text = [](int writer, int round) {
        nlohmann::json j = {{"exists", true}, {"writer", writer}, {"round", round}};
        j["padding"] = std::string(static_cast<std::size_t>(20000 + 997 * writer), 'x');
        return j.dump() + "\n";
    };
    constexpr int ROUNDS = 300;
    pid_t writers[2];
    for (int writer = 0; writer < 2; ++writer) {
        writers[writer] = ::fork();
        ASSERT_GE(writers[writer], 0);
        if (writers[writer] == 0) {
            ::alarm(60);
            SaveFile file(save);
            int failed = 0;
            for (int round = 0; round < ROUNDS; ++round) failed += !file.write(save_text(writer, round));
            ::_exit(failed > 0 ? 1 : 0);
        }
    }
    int reads = 0, invalid = 0;
    std::string example;
    for (int running = 2; running > 0;) {
        const FileRead r = read_regular_file(save, SaveFile::MAX_BYTES);
        ++reads;
        const json j = r.ok() ? json::parse(r.bytes, nullptr, false) : json();
        const bool whole = j.is_object() && j.contains("writer") &&
                           r.bytes == save_text(j["writer"].get<int>(), j["round"].get<int>());
        const bool first = j.is_object() && !j.contains("writer");  // the pet's own save, not yet replaced
        if (!whole && !first) {
            ++invalid;
            if (example.empty()) example = r.bytes.substr(0, 80);
        }
        running = 0;
        for (pid_t& p : writers) {
            if (p <= 0) continue;
            int status = 0;
            if (::waitpid(p, &status, WNOHANG) == p) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed to save";
                p = 0;
            } else {
                ++running;
            }
        }
    }
    EXPECT_EQ(invalid, 0) << "of " << reads << " reads, e.g. '" << example << "'";
    for (const auto& e : fs::directory_iterator(w.data_dir())) {
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// A save the game writes is one it will load: a record past the loader's
// limits is not written; the old save stays and the failure is told.
TEST(SaveLimits, TheWriterKeepsTheLoadersLimits) {
    struct Case {
        const char* what;
        std::function<void(GameData&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"longer than a save may be",
         [](GameData& g) {
             nlohmann::json big = nlohmann::json::array();
             for (int i = 0; i < 9; ++i) big.push_back({{"note", std::string(1 << 20, 'a' + i)}});
             ASSERT_TRUE(g.set_field("monthly_reports_history", big));
         },
         "bytes, more than"},
        {"nested deeper than the loader reads",
         [](GameData& g) {
             nlohmann::json deep = 1;
             for (int i = 0; i < GameData::SAVE_MAX_NESTING + 5; ++i) deep = nlohmann::json::array({deep});
             ASSERT_TRUE(g.set_field("_pending_monthly_report", nlohmann::json{{"deep", deep}}));
         },
         "nested deeper"},
    };
    for (const Case& c : cases) {
        SimWorld w;
        GameData* g = &w.start();
        g->create_pet("beagle", "Rex");
        w.set(&PetRecord::treats, 77);
        ASSERT_TRUE(g->save_game());
        const std::string before = w.read(w.save_path());
        LogCapture log;
        c.spoil(*g);
        EXPECT_FALSE(g->save_game()) << c.what;
        EXPECT_TRUE(g->is_save_failing()) << c.what;
        EXPECT_EQ(w.read(w.save_path()), before) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << c.what << ": " << log.lines[0];
        // The next start finds the pet as last saved.
        GameData* again = &w.start();
        EXPECT_TRUE(again->pet().exists) << c.what;
        EXPECT_EQ(again->pet().treats, 77) << c.what;
    }
}

// A write killed before its rename leaves its temporary file: the next start
// clears old ones, never a fresh one (another write may be under way), a
// link or a folder.
TEST(SaveBeside, LeftoverTemporaryFilesAreClearedAtTheNextStart) {
    SimWorld w;
    const fs::path old_tmp = w.save_path().string() + ".tmp.AbC123";
    const fs::path fresh_tmp = w.save_path().string() + ".tmp.XyZ789";
    const fs::path link_tmp = w.save_path().string() + ".tmp.LiNk00";
    const fs::path folder_tmp = w.save_path().string() + ".tmp.DiR000";
    std::ofstream(old_tmp) << "{\"exists\": tr";
    std::ofstream(fresh_tmp) << "{\"exists\": tr";
    fs::create_symlink(old_tmp, link_tmp);
    fs::create_directory(folder_tmp);
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(old_tmp, long_ago);
    fs::last_write_time(folder_tmp, long_ago);
    w.start();
    EXPECT_FALSE(fs::exists(old_tmp));
    EXPECT_TRUE(fs::exists(fresh_tmp));
    EXPECT_TRUE(fs::is_symlink(link_tmp));
    EXPECT_TRUE(fs::is_directory(folder_tmp));
}


// The temporary file of every write is the game's own, but the save it
// becomes has the permissions any new file gets (the umask's), and a save
// that is there keeps its own.
TEST(SaveBeside, ANewSaveHasTheUsualPermissionsAndAnOldOneKeepsItsOwn) {
    struct Case {
        mode_t umask_value;
        std::optional<mode_t> existing;
        mode_t expected;
    };
    const Case cases[] = {{022, std::nullopt, 0644}, {077, std::nullopt, 0600}, {022, 0640, 0640}, {077, 0664, 0664}};
    for (const Case& c : cases) {
        SimWorld w;
        if (c.existing) {
            std::ofstream(w.save_path()) << "{\"exists\": false}";
            fs::permissions(w.save_path(), static_cast<fs::perms>(*c.existing));
        }
        const mode_t previous = ::umask(c.umask_value);
        EXPECT_TRUE(SaveFile(w.save_path()).write("{\"exists\": false}\n"));
        ::umask(previous);
        struct stat st {};
        ASSERT_EQ(::stat(w.save_path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << "umask " << c.umask_value;
    }
}

}  // namespace
}  // namespace velmora::sim_test
