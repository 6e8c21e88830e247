// Files in the data directory, the INI-style settings file and the web
// address guard.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <filesystem>
#include <unistd.h>

#include "platform/data_dir.h"
#include "platform/ini_file.h"
#include "platform/open_url.h"

namespace velmora {
namespace {

// The process id in the name keeps test runs going on at the same time apart. Whatever an earlier
// call with the same name left is deleted first, so the folder comes back empty, and a second call
// within one test wipes what the first one held.
std::filesystem::path fresh_dir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("velmora-platform-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(DataFiles, WriteReadAppendRemove) {
    DataFiles files(fresh_dir("files"));
    EXPECT_FALSE(files.exists("intro_seen.flag"));
    EXPECT_EQ(files.read("intro_seen.flag"), std::nullopt);
    EXPECT_TRUE(files.write("intro_seen.flag", "1"));
    EXPECT_EQ(files.read("intro_seen.flag"), "1");
    EXPECT_TRUE(files.write("intro_seen.flag", "22"));  // replaced whole
    EXPECT_EQ(files.read("intro_seen.flag"), "22");
    // Two successful writes must leave no temporary sibling behind, only the file itself.
    EXPECT_FALSE(std::filesystem::exists(files.path("intro_seen.flag.tmp")));
    EXPECT_TRUE(files.append("book_debug.log", "a\n"));
    EXPECT_TRUE(files.append("book_debug.log", "b\n"));
    EXPECT_EQ(files.read("book_debug.log"), "a\nb\n");
    EXPECT_TRUE(files.remove("book_debug.log"));
    // The first removal took the file away, so a second one has nothing to remove and reports
    // false.
    EXPECT_FALSE(files.remove("book_debug.log"));
    // The kernel's /proc takes no new folders, not even from root, so both calls fail whatever
    // account runs the tests.
    DataFiles nowhere("/proc/velmora-no-such-dir");
    EXPECT_FALSE(nowhere.write("x", "y"));
    EXPECT_FALSE(nowhere.append("x", "y"));
}

TEST(DataDir, CommandLineThenEnvironmentThenThePreferencePath) {
    // fresh_dir makes only the parent; "nested" does not exist until resolve_data_dir creates it.
    const auto cli = fresh_dir("cli") / "nested";
    const auto env = fresh_dir("env");
    // The variable is set before both calls: the first shows that an explicit argument beats it,
    // the second that it counts once no argument is given.
    setenv("VELMORA_DATA_DIR", env.c_str(), 1);
    EXPECT_EQ(resolve_data_dir(cli.string()), cli);
    EXPECT_TRUE(std::filesystem::is_directory(cli));  // made on the way
    EXPECT_EQ(resolve_data_dir(), env);
    unsetenv("VELMORA_DATA_DIR");
    setenv("HOME", fresh_dir("home").c_str(), 1);
    // This second fresh_dir("home") returns the same path as the line above, so HOME is the parent
    // of "share", which does not exist yet.
    setenv("XDG_DATA_HOME", (fresh_dir("home") / "share").c_str(), 1);
    const auto pref = resolve_data_dir();
    EXPECT_NE(pref.string().find("velmora"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(pref));
}

// Sets (or with null unsets) an environment variable for a test's span.
struct EnvValue {
    std::string name;
    // Empty means the variable was not set at all, which the destructor must tell apart from set
    // to an empty string.
    std::optional<std::string> previous;
    EnvValue(std::string n, const char* value) : name(std::move(n)) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // outlive a change to the environment.
        if (const char* v = std::getenv(name.c_str())) previous = v;
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }
    ~EnvValue() {
        if (previous) ::setenv(name.c_str(), previous->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

// Every way the data folder can be missing or wrong: the game either finds
// a folder of its own (by the XDG rules) or has none and says why; never the
// working directory, never a folder made at the root of the file system.
TEST(DataDir, NeverTheWorkingDirectoryByAccident) {
    namespace fs = std::filesystem;
    const fs::path base = fresh_dir("table");
    const fs::path home = base / "home";
    fs::create_directories(home);
    // The link's target "gone" is never created here, so if it exists later, something followed
    // the link and made it.
    fs::create_symlink(base / "gone", base / "dangling");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before any case uses it.
    std::ofstream(base / "plain_file") << "x";
    const fs::path work = base / "work";  // the working directory
    fs::create_directories(work);
    // Expected when HOME is usable and XDG_DATA_HOME is relative or empty: both values are passed
    // over in favour of the default below HOME.
    const fs::path xdg_share = home / ".local" / "share" / "drevant" / "velmora";

    struct Case {
        const char* what;
        const char* cli;
        const char* home;
        const char* xdg;
        std::optional<fs::path> expected;  // none: no usable folder
        // A fragment the reported reason must contain; it is read only for rows that expect no
        // folder.
        const char* why = "";
    };
    // These strings own the text the table's bare pointers refer to, so they must live as long as
    // the cases do.
    const std::string dangling = (base / "dangling").string(), plain = (base / "plain_file").string();
    const std::string home_s = home.string(), xdg_abs = (base / "xdg").string();
    // Null and "" differ for the variables: null unsets one, "" sets it to nothing. The relative
    // row passes "given" and expects work / "given", an absolute path built on the working
    // directory.
    const Case cases[] = {
        {"--data-dir a dangling link", dangling.c_str(), home_s.c_str(), nullptr, std::nullopt, "link"},
        {"--data-dir a plain file", plain.c_str(), home_s.c_str(), nullptr, std::nullopt, "not a folder"},
        {"--data-dir relative", "given", home_s.c_str(), nullptr, work / "given"},
        {"HOME unset", nullptr, nullptr, nullptr, std::nullopt, "HOME"},
        {"HOME empty", nullptr, "", nullptr, std::nullopt, "HOME"},
        {"HOME relative", nullptr, "somewhere", nullptr, std::nullopt, "HOME"},
        {"XDG_DATA_HOME relative", nullptr, home_s.c_str(), "rel/share", xdg_share},
        {"XDG_DATA_HOME empty", nullptr, home_s.c_str(), "", xdg_share},
        {"XDG_DATA_HOME absolute", nullptr, home_s.c_str(), xdg_abs.c_str(), base / "xdg" / "drevant" / "velmora"},
        {"HOME unset, XDG_DATA_HOME absolute", nullptr, nullptr, xdg_abs.c_str(), base / "xdg" / "drevant" / "velmora"},
    };
    const fs::path cwd_before = fs::current_path();
    // Moving into an empty folder lets the loop spot any stray entry, and gives the relative
    // argument a known base. It must come before the first resolve_data_dir call.
    fs::current_path(work);
    EnvValue no_override("VELMORA_DATA_DIR", nullptr);
    for (const Case& c : cases) {
        // Both guards end with each pass, so no row sees the variables of the row before it.
        EnvValue h("HOME", c.home), x("XDG_DATA_HOME", c.xdg);
        std::string why;
        // A null pointer cannot be turned into a string, so a row without an argument passes an
        // empty one, which counts as none given.
        const fs::path got = resolve_data_dir(c.cli ? c.cli : "", &why);
        if (c.expected) {
            EXPECT_EQ(got, *c.expected) << c.what << " (" << why << ")";
            EXPECT_TRUE(fs::is_directory(got)) << c.what;
            EXPECT_TRUE(got.is_absolute()) << c.what;
        } else {
            EXPECT_TRUE(got.empty()) << c.what << ": " << got;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
            // The reason has to fit on one line.
            EXPECT_EQ(why.find('\n'), std::string::npos) << c.what;
        }
        // Nothing made in the working directory but what was asked for by name.
        for (const auto& e : fs::directory_iterator(work)) {
            // The folder made by the relative row stays for the rows after it, so its name is
            // accepted in every pass.
            EXPECT_EQ(e.path().filename(), "given") << c.what << ": " << e.path();
        }
        // This is where the default path would land if an empty HOME were simply joined with it.
        EXPECT_FALSE(fs::exists("/.local/share/drevant")) << c.what;
        EXPECT_FALSE(fs::exists(base / "gone")) << c.what << ": made the folder a dangling link names";
    }
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(cwd_before);
}

// One game per data folder: the second is refused while the first holds the
// folder; the lock goes with the holder, however it ends.
TEST(DataDirLock, OneHolderAtATimeAndNoneAfterItEnds) {
    const auto dir = fresh_dir("lock");
    std::string why;
    DataDirLock first = DataDirLock::take(dir, &why);
    ASSERT_TRUE(first.held()) << why;
    // Another process finds it taken (the lock is the process's, not the file's).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status alone: 0 when it was refused, saw the lock as busy
    // and got the expected message. _exit skips the exit handlers and buffered output inherited
    // from the parent.
    if (child == 0) {
        std::string w;
        const DataDirLock second = DataDirLock::take(dir, &w);
        ::_exit(!second.held() && second.busy() && w.find("already running") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second holder was let in";

    // A holder that dies without a word (kill -9) leaves nothing that blocks.
    first = DataDirLock();
    // The parent has just replaced its own lock with an empty one; otherwise this child could not
    // become the holder.
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // SIGKILL cannot be caught, so the destructor of this lock never runs and only the system
        // can release it.
        const DataDirLock mine = DataDirLock::take(dir);
        ::raise(SIGKILL);
        ::_exit(mine.held() ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    // This confirms that the child died by a signal and did not reach its _exit.
    EXPECT_TRUE(WIFSIGNALED(status));
    const DataDirLock after = DataDirLock::take(dir, &why);
    EXPECT_TRUE(after.held()) << why;
    // A lock file planted as a link is not followed.
    const auto other = fresh_dir("lock-link");
    // The target does not exist, so opening the lock file through the link with creation allowed
    // would make it; the check at the end looks for that.
    std::filesystem::create_symlink(other / "target", other / DataDirLock::LOCK_FILE_NAME);
    const DataDirLock linked = DataDirLock::take(other, &why);
    EXPECT_FALSE(linked.held());
    EXPECT_FALSE(std::filesystem::exists(other / "target"));
}

TEST(IniFile, ReadsSectionsSkipsJunkAndWritesBack) {
    // The sample mixes a comment, spaces around the equals sign, a quoted value, a line without an
    // equals sign, an empty key and Windows line ends. The same key stands in two sections, so a
    // lookup that ignored the section would fail.
    const IniFile ini = IniFile::parse(
        "; the player's audio choice\n"
        "[audio]\n"
        "muted = true\n"
        "volume=\"0.5\"\n"
        "garbage line\n"
        "=no key\n"
        "[other]\r\n"
        "muted=off\r\n");
    EXPECT_EQ(ini.get_bool("audio", "muted"), true);
    EXPECT_EQ(ini.get("audio", "volume"), "0.5");
    EXPECT_EQ(ini.get_bool("other", "muted"), false);
    // The text is there but is no boolean, so the answer is empty rather than false, and a caller
    // can apply its own default.
    EXPECT_EQ(ini.get_bool("audio", "volume"), std::nullopt);  // not a boolean
    EXPECT_EQ(ini.get("audio", "missing"), std::nullopt);
    EXPECT_EQ(ini.get("nowhere", "muted"), std::nullopt);

    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    for (const Case& c : {Case{"TRUE", true}, Case{"1", true}, Case{"yes", true}, Case{"No", false}, Case{"0", false},
                          Case{"maybe", std::nullopt}}) {
        IniFile one;
        one.set("audio", "muted", c.text);
        EXPECT_EQ(one.get_bool("audio", "muted"), c.expected) << c.text;
    }

    const auto dir = fresh_dir("ini");
    IniFile out;
    out.set_bool("audio", "muted", true);
    out.set_bool("audio", "muted", false);  // replaced, not repeated
    out.set("video", "scale", "2");
    ASSERT_TRUE(out.save(dir / "audio_settings.cfg"));
    const IniFile back = IniFile::load(dir / "audio_settings.cfg");
    EXPECT_EQ(back.get_bool("audio", "muted"), false);
    EXPECT_EQ(back.get("video", "scale"), "2");
    // The exact text is fixed: no spaces around the equals sign, a blank line between sections,
    // and a single muted line holding the later value.
    EXPECT_EQ(out.to_string(), "[audio]\nmuted=false\n\n[video]\nscale=2\n");
    // Loading a file that does not exist gives an object without values instead of an error.
    EXPECT_EQ(IniFile::load(dir / "none.cfg").get("audio", "muted"), std::nullopt);
}

TEST(OpenUrl, OnlyWebAddressesGoToTheSystem) {
    // Accepted addresses go only to is_web_address, so running the test opens no browser.
    EXPECT_TRUE(is_web_address("https://example.org/help?page=1"));
    EXPECT_TRUE(is_web_address("http://example.org"));
    // Besides other schemes, the list has a space, a line break, an empty string, a missing colon
    // and a leading dash, which a command could take for an option.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "https://a b", "https://x\n--y", "",
                            "HTTPS//x", "-https://x"}) {
        EXPECT_FALSE(is_web_address(bad)) << bad;
        // open_url must refuse these by itself, without relying on its caller to have asked
        // is_web_address first.
        EXPECT_FALSE(open_url(bad)) << bad;
    }
}

}  // namespace
}  // namespace velmora
