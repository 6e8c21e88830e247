// Saves that cannot be written or read: the failure is reported, the game
// goes on, and nothing that was on disk is ever written over before it has
// been read or set aside.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "core/log.h"
#include "support/file_guard.h"
#include "support/sim_world.h"
#include "services/save_file.h"

namespace velmora::sim_test {
namespace {

namespace fs = std::filesystem;
using test_support::LogCapture;
using test_support::within_seconds;

fs::path copy_path(const SimWorld& w, int n) { return SaveFile(w.save_path()).damaged_copy_path(n); }

TEST(SaveFailure, IsReportedTheGameGoesOnAndTheNextSaveTriesAgain) {
    SimWorld w;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    const std::string before = w.read(w.save_path());

    // The data folder takes no new file: a folder stands where the temporary
    // file of every save goes.
    fs::path tmp = w.save_path();
    tmp += ".tmp";
    fs::create_directory(tmp);
    LogCapture log;
    w.set(&PetRecord::hunger, 5.0);
    EXPECT_FALSE(g->save_game());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(w.save_path().string()), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("Is a directory"), std::string::npos) << log.lines[0];
    EXPECT_EQ(w.read(w.save_path()), before);

    // The game goes on: actions still act (and their saves still fail, with
    // no second line for the same reason).
    g->feed();
    EXPECT_GT(g->pet().hunger, 5.0);
    EXPECT_TRUE(g->pet().exists);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(w.read(w.save_path()), before);

    fs::remove(tmp);
    EXPECT_TRUE(g->save_game());
    EXPECT_EQ(w.read_save()["hunger"], g->pet().hunger);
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
    fs::path blocked = w.bad_path();
    blocked += ".tmp";
    fs::create_directory(blocked);  // the copy's temporary file cannot be made
    LogCapture log;
    GameData* g = &w.start();
    EXPECT_FALSE(g->pet().exists);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot keep a copy"), std::string::npos) << log.lines[0];
    EXPECT_EQ(w.read(w.save_path()), damaged);

    g->create_pet("beagle", "Rex");
    EXPECT_EQ(w.read(w.bad_path()), damaged);
    EXPECT_EQ(w.read_save()["exists"], true);
}

TEST(DamagedSaveCopies, WithEveryCopyTakenTheGameRunsWithoutSaving) {
    SimWorld w;
    for (int n = 1; n <= SaveFile::MAX_DAMAGED_COPIES; ++n) {
        std::ofstream(copy_path(w, n)) << "old damage " << n;
    }
    const std::string damaged = "not a save";
    w.write_save(damaged);
    LogCapture log;
    GameData* g = &w.start();
    g->create_pet("beagle", "Rex");
    EXPECT_TRUE(g->pet().exists);
    g->feed();
    EXPECT_EQ(w.read(w.save_path()), damaged);
    for (int n = 1; n <= SaveFile::MAX_DAMAGED_COPIES; ++n) EXPECT_EQ(w.read(copy_path(w, n)), "old damage " + std::to_string(n));
    EXPECT_FALSE(fs::exists(copy_path(w, SaveFile::MAX_DAMAGED_COPIES + 1)));
    ASSERT_EQ(log.lines.size(), 2u) << "one line at loading, one for the saves that fail";
    EXPECT_NE(log.lines[1].find("without saving"), std::string::npos) << log.lines[1];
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

}  // namespace
}  // namespace velmora::sim_test
