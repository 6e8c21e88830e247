// The game's own files when something else stands in their place: a folder,
// a FIFO, an endless device or a file far too long. Each reads as missing
// (the default holds), never blocks the start, never throws, and says so in
// one log line naming the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/log.h"
#include "kit/app_settings.h"
#include "kit/audio_manager.h"
#include "platform/data_dir.h"
#include "platform/ini_file.h"
#include "platform/open_url.h"
#include "support/file_guard.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test_support::LogCapture;
using test_support::within_seconds;

// The process id in the name keeps parallel runs apart, and clearing first removes what an earlier
// process with the same id left behind. A second call with the same name in one process wipes the
// first folder, so callers pass distinct names.
fs::path fresh_dir(const std::string& name) {
    auto d = fs::temp_directory_path() / ("velmora-own-files-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// What can stand where a file of the game should be.
enum class Intruder { folder, fifo, endless_device, too_long };

// The path must be vacant and its parent must exist: mkfifo fails and create_symlink throws on an
// occupied path. A failed ASSERT here returns from this helper alone; the calling test goes on.
void plant(const fs::path& p, Intruder kind, std::size_t too_long_bytes) {
    switch (kind) {
        case Intruder::folder: fs::create_directories(p); break;
        case Intruder::fifo: ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); break;
        // Reading through this link never reaches an end, so a reader that waits for end of file
        // would not come back.
        case Intruder::endless_device: fs::create_symlink("/dev/zero", p); break;
        case Intruder::too_long: {
            std::ofstream f(p, std::ios::binary);
            // These are valid settings that differ from the defaults. A reader that took the first
            // part of an oversized file instead of refusing it would report a host or a muted flag
            // and be caught.
            const std::string line = "[update]\nversion_host=https://x.example\n[audio]\nmuted=true\n";
            // n holds the bytes already written, and the loop stops once it passes the limit, so
            // the file is at least one byte too long. The line is 59 bytes: a limit of 100 gives
            // two lines, 118 bytes, and a limit of exactly 118 gives a third.
            for (std::size_t n = 0; n <= too_long_bytes; n += line.size()) f << line;
            break;
        }
    }
}

// Pairs three readers with four intruders, twelve cases in all, and runs each read under a time
// limit because a wrong one may hang rather than fail.
TEST(OwnFiles, AnythingButASmallRegularFileReadsAsMissingWithOneLogLine) {
    struct Reader {
        const char* file;
        std::size_t limit;
        // Reads the file the way the game does; true when the game's default
        // came back.
        std::function<bool(const fs::path& dir)> reads_default;
    };
    const Reader readers[] = {
        {"audio_settings.cfg", IniFile::MAX_FILE_BYTES,
         [](const fs::path& dir) { return !read_audio_settings_muted(dir / "audio_settings.cfg").has_value(); }},
        {AppSettings::FILE_NAME, IniFile::MAX_FILE_BYTES,
         [](const fs::path& dir) { return AppSettings::load(dir / AppSettings::FILE_NAME).version_host.empty(); }},
        {"intro_seen.flag", DataFiles::MAX_READ_BYTES,
         [](const fs::path& dir) { return !DataFiles(dir).read("intro_seen.flag").has_value(); }},
    };
    const std::pair<Intruder, const char*> intruders[] = {{Intruder::folder, "a folder"},
                                                          {Intruder::fifo, "a FIFO"},
                                                          {Intruder::endless_device, "a link to an endless device"},
                                                          {Intruder::too_long, "a file past the size cap"}};
    int n = 0;
    for (const Reader& r : readers) {
        for (const auto& [kind, what] : intruders) {
            SCOPED_TRACE(std::string(r.file) + " as " + what);
            // The running number gives folders intruder-0 to intruder-11, so plant() finds its
            // path vacant in each case.
            const fs::path dir = fresh_dir("intruder-" + std::to_string(n++));
            plant(dir / r.file, kind, r.limit);
            within_seconds([&] {
                // The capture starts after planting and covers a single read, so the line count
                // below belongs to that read alone.
                LogCapture log;
                int failures = 0;
                if (!r.reads_default(dir)) ++failures;
                // The count is tested first, which keeps lines[0] from being read when nothing was
                // logged. The line must hold the full path, not just the file name.
                if (log.lines.size() != 1 || log.lines[0].find((dir / r.file).string()) == std::string::npos) ++failures;
                return failures;
            });
        }
    }
}

// The order matters: the first read needs the file absent, and the write then creates it for the
// second. One capture spans all three calls, so a log line from any of them fails the test.
TEST(OwnFiles, AMissingFileIsSilentAndAGoodOneReads) {
    const fs::path dir = fresh_dir("good");
    LogCapture log;
    EXPECT_EQ(read_audio_settings_muted(dir / "audio_settings.cfg"), std::nullopt);
    EXPECT_TRUE(write_audio_settings(dir / "audio_settings.cfg", true));
    EXPECT_EQ(read_audio_settings_muted(dir / "audio_settings.cfg"), true);
    EXPECT_TRUE(log.lines.empty());
}

// Opening a FIFO for writing normally waits for a reader, and none exists here. The two results
// are added as integers, so the sum is 0 only when both appends are refused.
TEST(OwnFiles, AppendingToAFifoNeitherBlocksNorWrites) {
    const fs::path dir = fresh_dir("append");
    ASSERT_EQ(::mkfifo((dir / "book_debug.log").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.log");
    within_seconds([&] {
        const DataFiles files(dir);
        return int(files.append("book_debug.log", "x\n")) + int(files.append("folder.log", "x\n"));
    });
}

// What the writer puts down reads back as the same values.
TEST(IniFile, WhatItWritesReadsBackTheSame) {
    // The values hold what an INI parser could strip or misread: outer blanks, quotes, an equals
    // sign, comment marks, a section header and nothing at all.
    const std::vector<std::string> values = {"plain", " leading space", "trailing tab\t", "\"quoted\"", "\"\"",
                                             "\"", "a = b", "; not a comment", "# nor this", "[not a section]", ""};
    IniFile out;
    for (std::size_t i = 0; i < values.size(); ++i) out.set("s", "k" + std::to_string(i), values[i]);
    // Set after section s already has keys, so the writer must still keep it out of [s] for the
    // read below to find it.
    out.set("", "top", " x ");  // keys before any section
    const IniFile back = IniFile::parse(out.to_string());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(back.get("s", "k" + std::to_string(i)), values[i]) << "[" << values[i] << "] written as\n"
                                                                    << out.to_string();
    }
    EXPECT_EQ(back.get("", "top"), " x ");

    // A section without a name after a named one stays its own.
    const IniFile mixed = IniFile::parse("[a]\nk=1\n[]\nj=2\n");
    // A second round trip through text: were the empty header lost in writing, j would land under
    // [a], which the last check rules out.
    const IniFile again = IniFile::parse(mixed.to_string());
    EXPECT_EQ(again.get("a", "k"), "1");
    EXPECT_EQ(again.get("", "j"), "2");
    EXPECT_EQ(again.get("a", "j"), std::nullopt);
}

TEST(OpenUrl, TheSchemeIsReadInAnyCase) {
    for (const char* url : {"HTTPS://example.org/velmora.apk", "Https://example.org", "HTTP://example.org"}) {
        EXPECT_TRUE(is_web_address(url)) << url;
    }
    // The colon is missing, so starting with the right letters is not enough.
    EXPECT_FALSE(is_web_address("HTTPS//example.org"));
}

}  // namespace
}  // namespace velmora
