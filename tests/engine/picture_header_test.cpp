// Pictures are judged by the size their header claims before anything is
// decoded: a few dozen bytes may claim billions of pixels.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "engine/assets.h"
#include "engine/picture_header.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// PNG stores its numbers with the high byte first: 60000 is 0xEA60 and becomes 00 00 EA 60.
// Building the string from a list of characters keeps the zero bytes.
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// WebP stores its numbers with the low byte first, in fields of two, three or four bytes: 1279 in
// three bytes is FF 04 00. More than four bytes would shift a 32-bit value too far.
std::string le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
}

uint32_t crc32_of(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        // Where char is signed, a byte such as 0x89 would be extended with ones into the upper 24
        // bits and spoil the sum; the cast prevents that.
        c ^= static_cast<unsigned char>(ch);
        // The term 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length.
std::string png_chunk(const std::string& type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32_of(type + data));
}

// A whole, valid PNG file of a few dozen bytes whose header claims w × h
// (8-bit RGBA); its one compressed row is all the data there is.
std::string tiny_png(uint32_t w, uint32_t h) {
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end at the first one.
    const std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string idat("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) + png_chunk("IDAT", idat) + png_chunk("IEND", "");
}

// The inner size counts only the payload, and the outer one everything after itself: with a
// payload of 10 that is 4 + 4 + 4 + 10 = 22.
std::string riff(const std::string& chunk, const std::string& payload) {
    std::string body = "WEBP" + chunk + le(static_cast<uint32_t>(payload.size()), 4) + payload;
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}
// This kind stores each side minus one in 24 bits, so 1 << 24 is the largest side it can claim.
std::string webp_vp8x(uint32_t w, uint32_t h) { return riff("VP8X", std::string(4, '\0') + le(w - 1, 3) + le(h - 1, 3)); }
// Both sides minus one are packed into 14 bits each, the height above the width, so 16384 (stored
// as 0x3fff) is the largest claim.
std::string webp_vp8l(uint32_t w, uint32_t h) {
    return riff("VP8L", "\x2f" + le(((w - 1) & 0x3fff) | ((h - 1) & 0x3fff) << 14, 4) + std::string(8, '\0'));
}
// Here the sides are stored as they are, not minus one. Each field has 14 bits for the size, which
// makes 16383 the largest claim.
std::string webp_vp8(uint32_t w, uint32_t h) {
    return riff("VP8 ", std::string(3, '\0') + "\x9d\x01\x2a" + le(w, 2) + le(h, 2) + std::string(8, '\0'));
}

TEST(PictureHeader, SizesAreReadFromPngAndWebpHeadersAndRefusedPastWhatTheGameNeeds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::pair<uint32_t, uint32_t>> size;  // none: no header read
        bool allowed;
    };
    // The cases hold the limit from both sides: 4096 x 2304 (9437184 pixels) passes, 4097 x 1
    // fails by its width alone, and 4096 x 4096 (16777216 pixels) fails although it is no wider
    // than the one that passes.
    const Case cases[] = {
        {"a PNG of the largest screen picture", tiny_png(1800, 600), {{1800, 600}}, true},
        {"a PNG at the largest allowed size", tiny_png(4096, 2304), {{4096, 2304}}, true},
        {"a PNG claiming 60000 x 60000", tiny_png(60000, 60000), {{60000, 60000}}, false},
        {"a PNG one pixel too wide", tiny_png(4097, 1), {{4097, 1}}, false},
        {"a PNG within each side but too many pixels", tiny_png(4096, 4096), {{4096, 4096}}, false},
        {"a PNG of no pixels", tiny_png(0, 10), {{0, 10}}, false},
        {"a PNG claiming 2^32 - 1 a side", tiny_png(0xFFFFFFFFu, 0xFFFFFFFFu), {{0xFFFFFFFFu, 0xFFFFFFFFu}}, false},
        {"a PNG cut inside its header", tiny_png(10, 10).substr(0, 20), std::nullopt, false},
        {"an extended WebP", webp_vp8x(1280, 720), {{1280, 720}}, true},
        {"an extended WebP claiming 16 million a side", webp_vp8x(1 << 24, 1 << 24), {{1u << 24, 1u << 24}}, false},
        {"a lossless WebP", webp_vp8l(640, 480), {{640, 480}}, true},
        {"a lossless WebP claiming 16384 x 16384", webp_vp8l(16384, 16384), {{16384, 16384}}, false},
        {"a lossy WebP", webp_vp8(300, 200), {{300, 200}}, true},
        {"a lossy WebP claiming 16383 x 16383", webp_vp8(16383, 16383), {{16383, 16383}}, false},
        {"a WebP of an unknown kind", riff("VP9 ", std::string(20, '\0')), std::nullopt, false},
        {"a picture of another format", std::string("GIF89a\x60\xea\x60\xea", 10) + std::string(30, '\0'), std::nullopt, false},
        {"text", "not a picture at all, but long enough", std::nullopt, false},
        {"nothing", "", std::nullopt, false},
    };
    const fs::path dir = fs::temp_directory_path() / ("velmora-picture-header-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        const std::optional<PictureHeader> h = read_picture_header(c.bytes);
        // This has to stop the test on a mismatch, because the next check dereferences the
        // expected size whenever a header was read.
        ASSERT_EQ(h.has_value(), c.size.has_value()) << c.what;
        if (h) {
            EXPECT_EQ(std::make_pair(h->width, h->height), *c.size) << c.what;
        }
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // they are judged. WebP cases get the .png name too, so their verdict cannot rest on the
        // extension.
        std::ofstream(dir / "p.png", std::ios::binary) << c.bytes;
        std::string why;
        EXPECT_EQ(picture_may_be_decoded(dir / "p.png", &why), c.allowed) << c.what;
        // A reason is given exactly when the picture is refused; an allowed one leaves the string
        // empty.
        EXPECT_EQ(why.empty(), c.allowed) << c.what << ": " << why;
    }
    // The game's own pictures, PNG and WebP, all pass.
    if (const char* build = std::getenv("VELMORA_BUILD_DIR")) {
        for (const char* p : {"assets/ui/title_poster.webp", "assets/ui/wordmark_title.png"}) {
            // A build without these pictures passes over them instead of failing.
            if (fs::exists(fs::path(build) / p)) {
                EXPECT_TRUE(picture_may_be_decoded(fs::path(build) / p, nullptr)) << p;
            }
        }
    }
    fs::remove_all(dir);
}

// The 60000 x 60000 PNG (14 GB once decoded) in the asset tree, loaded under
// a memory limit: refused from its header with one log line, no decoding
// tried, and treated as a missing picture, also when asked for again.
TEST(PictureHeader, AHugeClaimIsRefusedBeforeDecodingUnderAMemoryLimit) {
    const fs::path root = fs::temp_directory_path() / ("velmora-picture-huge-" + std::to_string(::getpid()));
    fs::create_directories(root / "assets/ui");
    const std::string png = tiny_png(60000, 60000);
    // The file is 8 + 25 + 21 + 12 = 66 bytes long, so its size on disk gives no hint of the
    // claim.
    ASSERT_LT(png.size(), 100u);
    std::ofstream(root / "assets/ui/huge.png", std::ios::binary) << png;
    // The memory limit and the alarm must hold for a child process only, since they would
    // otherwise stay in force for the tests that follow. The child leaves through _exit, so it
    // never returns into the test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
#ifndef __SANITIZE_ADDRESS__
        // Room for the game's own needs, none for the picture's 14 GB (the
        // address sanitizer's shadow memory rules this limit out there).
        rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        std::vector<std::string> lines;
        // Each line is copied into a string, since the view is only known to be good during the
        // call.
        set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
        AssetStore store(root);
        int failed = 0;
        failed += store.image("assets/ui/huge.png") != nullptr;
        failed += store.pixels("assets/ui/huge.png") != nullptr;
        // Two requests through two different calls must leave a single line between them: the
        // refusal is remembered, not logged again.
        failed += (lines.size() != 1) << 1;
        // With nothing logged there is no first line to look into, hence the guard.
        if (!lines.empty()) failed += (lines[0].find("assets/ui/huge.png") == std::string::npos ||
                                       lines[0].find("60000 x 60000") == std::string::npos) << 2;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status only means something after a normal exit, so this is asserted before the
    // status is read. A child killed by a signal is reported here.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << " (an alarm: decoding took too long)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a picture came back; 2: not one log line; 4: the line does not name it";
    fs::remove_all(root);
}

}  // namespace
}  // namespace velmora
