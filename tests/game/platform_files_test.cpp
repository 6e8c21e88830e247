// Files in the data directory, the INI-style settings file and the web
// address guard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/data_dir.h"
#include "platform/ini_file.h"
#include "platform/open_url.h"

namespace velmora {
namespace {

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
    EXPECT_FALSE(std::filesystem::exists(files.path("intro_seen.flag.tmp")));
    EXPECT_TRUE(files.append("book_debug.log", "a\n"));
    EXPECT_TRUE(files.append("book_debug.log", "b\n"));
    EXPECT_EQ(files.read("book_debug.log"), "a\nb\n");
    EXPECT_TRUE(files.remove("book_debug.log"));
    EXPECT_FALSE(files.remove("book_debug.log"));
    DataFiles nowhere("/proc/velmora-no-such-dir");
    EXPECT_FALSE(nowhere.write("x", "y"));
    EXPECT_FALSE(nowhere.append("x", "y"));
}

TEST(DataDir, CommandLineThenEnvironmentThenThePreferencePath) {
    const auto cli = fresh_dir("cli") / "nested";
    const auto env = fresh_dir("env");
    setenv("VELMORA_DATA_DIR", env.c_str(), 1);
    EXPECT_EQ(resolve_data_dir(cli.string()), cli);
    EXPECT_TRUE(std::filesystem::is_directory(cli));  // made on the way
    EXPECT_EQ(resolve_data_dir(), env);
    unsetenv("VELMORA_DATA_DIR");
    setenv("HOME", fresh_dir("home").c_str(), 1);
    setenv("XDG_DATA_HOME", (fresh_dir("home") / "share").c_str(), 1);
    const auto pref = resolve_data_dir();
    EXPECT_NE(pref.string().find("velmora"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(pref));
}

TEST(IniFile, ReadsSectionsSkipsJunkAndWritesBack) {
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
    EXPECT_EQ(out.to_string(), "[audio]\nmuted=false\n\n[video]\nscale=2\n");
    EXPECT_EQ(IniFile::load(dir / "none.cfg").get("audio", "muted"), std::nullopt);
}

TEST(OpenUrl, OnlyWebAddressesGoToTheSystem) {
    EXPECT_TRUE(is_web_address("https://example.org/help?page=1"));
    EXPECT_TRUE(is_web_address("http://example.org"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "https://a b", "https://x\n--y", "",
                            "HTTPS//x", "-https://x"}) {
        EXPECT_FALSE(is_web_address(bad)) << bad;
        EXPECT_FALSE(open_url(bad)) << bad;
    }
}

}  // namespace
}  // namespace velmora
