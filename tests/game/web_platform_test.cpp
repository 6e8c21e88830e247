// The web build's platform pieces that also run on the desktop: the page
// address's query, the page bridge answering "no page" off the web, the
// notice of changed per-user files (a web build writes them out to the
// browser on it), and the first press releasing held-back music.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "core/data_written.h"
#include "engine/assets.h"
#include "kit/audio_manager.h"
#include "game/game_shell.h"
#include "kit/services.h"
#include "platform/data_dir.h"
#include "platform/web_package.h"
#include "platform/web_page.h"
#include "services/save_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The process ID in the name keeps test programs running side by side out of each other's folders.
// A second call with the same name in one process returns the same path and wipes what the first
// call left there, so each test passes a name of its own.
fs::path fresh_dir(const std::string& name) {
    auto d = fs::temp_directory_path() / ("velmora-web-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(PageAddress, QueryParameterAsTheBrowserReadsIt) {
    struct Case {
        const char* query;
        const char* lang;
    };
    // The rows fix how the query is split: the leading question mark is optional, a name must
    // match whole after percent-decoding, and a missing parameter reads the same as an empty one.
    const Case cases[] = {
        {"?lang=en", "en"},
        {"?lang=ru", "ru"},
        {"lang=en", "en"},
        {"", ""},
        {"?", ""},
        {"?x=1&lang=en&y=2", "en"},
        {"?lang=en&lang=ru", "en"},      // the first one counts
        {"?language=en", ""},
        {"?xlang=en", ""},
        {"?lang", ""},
        {"?lang=", ""},
        {"?lang=EN", "EN"},              // as written: Loc decides what counts
        {"?lang=%65%6E", "en"},          // percent-decoded
        {"?l%61ng=en", "en"},
        {"?lang=e+n", "e n"},
        {"?lang=en%2", "en%2"},          // a broken escape stays as written
        {"?lang=%zz", "%zz"},
    };
    for (const Case& c : cases) EXPECT_EQ(query_parameter(c.query, "lang"), c.lang) << c.query;
}

TEST(PageBridge, OffTheWebThereIsNoPage) {
    const PlatformInfo p = host_platform();
    EXPECT_EQ(p.kind, PlatformKind::desktop);
    EXPECT_TRUE(p.url_lang.empty());
    EXPECT_TRUE(p.user_agent.empty());
    EXPECT_FALSE(navigate_page("https://example.org/"));
    EXPECT_FALSE(navigate_page("javascript:alert(1)"));
}

// Counts the notices while it lives.
struct Notices {
    int count = 0;
    // The listener is one shared slot, so this assignment replaces whatever was there, and two of
    // these objects must not overlap. The lambda holds this object's address, which is why the
    // destructor has to empty the slot: a later write would otherwise call into a dead object.
    Notices() { data_written_listener() = [this] { ++count; }; }
    ~Notices() { data_written_listener() = nullptr; }
};

TEST(DataWritten, EverySuccessfulChangeIsNoticedAndNoFailure) {
    Notices n;
    const fs::path dir = fresh_dir("notice");
    DataFiles files(dir);
    EXPECT_TRUE(files.write("intro_seen.flag", "1"));
    EXPECT_TRUE(files.append("book_debug.log", "a\n"));
    EXPECT_TRUE(files.remove("book_debug.log"));
    EXPECT_TRUE(write_file_atomically(dir / "save_velmora.json", "{}\n"));
    // Write, append, remove and atomic write make four. The count is exact, so an operation that
    // gave notice twice would fail here too.
    EXPECT_EQ(n.count, 4);

    // Failures are not changes.
    EXPECT_FALSE(files.remove("book_debug.log"));
    // The kernel lets nobody create entries directly under /proc, not even root, so these writes
    // fail whichever user runs the test.
    DataFiles nowhere("/proc/velmora-no-such-dir");
    EXPECT_FALSE(nowhere.write("x", "y"));
    EXPECT_FALSE(nowhere.append("x", "y"));
    EXPECT_FALSE(write_file_atomically("/proc/velmora-no-such-dir/save_velmora.json", "{}"));
    EXPECT_EQ(n.count, 4);
}

TEST(DataWritten, AWriteThatCannotReplaceItsFileReportsFailure) {
    // A folder in the file's place: the temporary file is written, the
    // rename over the folder fails, and the write must say so.
    Notices n;
    const fs::path dir = fresh_dir("blocked");
    // The inner folder keeps the blocking folder from being empty, so a plain remove could not
    // clear it out of the way either.
    fs::create_directories(dir / "intro_seen.flag" / "inside");
    DataFiles files(dir);
    EXPECT_FALSE(files.write("intro_seen.flag", "1"));
    // A failed write must also take its temporary file away, or leftovers would gather beside the
    // real files.
    EXPECT_FALSE(fs::exists(dir / "intro_seen.flag.tmp"));
    EXPECT_EQ(n.count, 0);
}

TEST(PackedTwins, EachListedCopyReadsAsItsOriginalAndNothingLeavesTheRoot) {
    const fs::path root = fresh_dir("twins");
    fs::create_directories(root / "assets/sprites/intro_web/ru_1");
    DataFiles(root / "assets/sprites/intro_web/ru_1").write("f_001.png", "frame one");
    DataFiles(root / "assets").write("kept.txt", "mine");
    // Each line holds the copy's path and then its original's, both relative to the root. Only the
    // first line can be carried out; the others each break one rule: the copy already exists, the
    // original is missing, the copy lies above the root, the original is absolute, or the second
    // word is absent.
    DataFiles(root).write(std::string(PACKED_LINKS_FILE),
                          "assets/sprites/intro_web/en_1/f_001.png assets/sprites/intro_web/ru_1/f_001.png\n"
                          "assets/kept.txt assets/sprites/intro_web/ru_1/f_001.png\n"   // exists: kept
                          "assets/missing.png assets/no_such_original.png\n"
                          "../outside.png assets/sprites/intro_web/ru_1/f_001.png\n"
                          "assets/x.png /etc/hostname\n"
                          "just-one-word\n");
    // The result counts the copies made, not the lines read. The en_1 folder was not created
    // above, so the call has to make it.
    EXPECT_EQ(link_packed_twins(root), 1);
    const auto copy = DataFiles(root / "assets/sprites/intro_web/en_1").read("f_001.png");
    EXPECT_EQ(copy, "frame one");
    EXPECT_TRUE(fs::is_regular_file(root / "assets/sprites/intro_web/en_1/f_001.png"));
    EXPECT_EQ(DataFiles(root / "assets").read("kept.txt"), "mine");
    EXPECT_FALSE(fs::exists(root / "assets/missing.png"));
    EXPECT_FALSE(fs::exists(root.parent_path() / "outside.png"));
    EXPECT_FALSE(fs::exists(root / "assets/x.png"));
    // A root without the list file gives zero, not an error.
    EXPECT_EQ(link_packed_twins(fresh_dir("no-links")), 0);
}

TEST(WebAudioLock, TheFirstPressOfTheShellsEventsReleasesTheMusic) {
    const fs::path root = fresh_dir("shell");
    fs::create_directories(root / "data");
    struct Case {
        Uint32 type;
        bool releases;
    };
    const Case cases[] = {
        {SDL_MOUSEMOTION, false}, {SDL_MOUSEWHEEL, false}, {SDL_TEXTINPUT, false},
        {SDL_MOUSEBUTTONDOWN, true}, {SDL_MOUSEBUTTONUP, true}, {SDL_KEYDOWN, true}, {SDL_KEYUP, true},
        {SDL_FINGERDOWN, true},
    };
    // Each case gets a shell of its own, so a release caused by one event cannot carry over to the
    // next row.
    for (const Case& c : cases) {
        GameShell shell;
        ShellOptions opt;
        opt.app.headless = true;
        opt.asset_root = root;
        opt.data_dir = root / "data";
        opt.web_build = true;
        ASSERT_TRUE(shell.init(opt));
        AudioManager* audio = services().audio;
        ASSERT_NE(audio, nullptr);
        EXPECT_FALSE(audio->is_unlocked());
        // The braces zero the whole event, so the type is the only thing that differs between the
        // cases.
        SDL_Event e{};
        e.type = c.type;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        // The pushed event waits in SDL's queue until the step takes it out, so the lock can be
        // checked only after this call.
        shell.app().step();
        EXPECT_EQ(audio->is_unlocked(), c.releases) << c.type;
    }
    // Off the web nothing is held back.
    GameShell desktop;
    ShellOptions opt;
    opt.app.headless = true;
    opt.asset_root = root;
    opt.data_dir = root / "data";
    opt.web_build = false;
    ASSERT_TRUE(desktop.init(opt));
    EXPECT_TRUE(services().audio->is_unlocked());
    // The asset root is shared and outlives this test. It is pointed elsewhere before the folder
    // is deleted, so that later tests in the same process do not look for files in a removed
    // folder.
    assets().set_root(".");
    fs::remove_all(root);
}

}  // namespace
}  // namespace velmora
