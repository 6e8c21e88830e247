// The quick PNG decoder against SDL_image: PNGs built here byte by byte
// (every row filter, split compressed streams, the layouts it must leave
// alone, damaged files), and a real walk frame of the asset tree.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/image.h"
#include "engine/pixel_ops.h"
#include "engine/png_decode.h"

namespace velmora {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t crc32_of(const uint8_t* p, std::size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The shift has to be signed: the loop ends when s drops from 0 to -8, which an unsigned counter
// would never reach.
void put32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // The start is kept as an index because the inserts below may move the buffer. It lies after
    // the length, which the checksum must leave out.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32_of(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks (no compression), with its Adler-32.
Bytes zlib_stored(const Bytes& raw) {
    // The two header bytes read as one number must divide by 31: 0x7801 is 30721 = 31 * 991.
    Bytes z{0x78, 0x01};
    std::size_t i = 0;
    // The body runs at least once, so empty input still yields the final block a stream must have.
    do {
        // A stored block keeps its length in 16 bits, so longer input is spread over several
        // blocks.
        const std::size_t n = std::min<std::size_t>(raw.size() - i, 65535);
        // The flag marks the last block only; the zero bits above it say that the block is stored,
        // not compressed.
        z.push_back(i + n == raw.size() ? 1 : 0);
        z.push_back(n & 0xFF);
        z.push_back(n >> 8);
        // The length is followed by its complement, low byte first: 222 is written DE 00 and then
        // 21 FF.
        z.push_back(~n & 0xFF);
        z.push_back((~n >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(i), raw.begin() + static_cast<std::ptrdiff_t>(i + n));
        i += n;
    } while (i < raw.size());
    // Adler-32 starts from a = 1 and b = 0. Reducing after each byte keeps both sums below 65521,
    // so they cannot overflow and fit the 16 bits each gets in the result.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

// Picks whichever of left, above and above-left is nearest to a + b - c; on a tie left wins, then
// above. For 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and the result is 15.
// The sums are done in int because the estimate can leave the range of a byte.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The tests set fields by name, and such initializers must follow the order of declaration, so
// moving a field here breaks them.
struct PngShape {
    int w = 7, h = 5;
    uint8_t colour = 6;  // 2 RGB, 6 RGBA (3 palette, 0 grey: left to SDL_image)
    uint8_t depth = 8, interlace = 0;
    std::vector<uint8_t> filters{0, 1, 2, 3, 4};  // one per row, repeating
    std::size_t idat_piece = 0;                    // split the stream into pieces this long (0: one chunk)
    bool opaque = false;                           // RGBA with every alpha at 255
    bool trns = false;                             // a colour key on RGB
};

// Pixels that exercise every filter: gradients, noise and an alpha ramp.
uint8_t sample(int x, int y, int c) { return static_cast<uint8_t>((x * 37 + y * 91 + c * 53 + ((x * y) ^ (c * 29))) & 0xFF); }

// Makes the plain rows first, then filters them, wraps them in a zlib stream and cuts that into
// chunks. Samples are written as single bytes whatever depth says; that field only reaches the
// header.
Bytes make_png(const PngShape& s) {
    const int bpp = s.colour == 6 ? 4 : s.colour == 2 ? 3 : 1;
    const std::size_t stride = static_cast<std::size_t>(s.w) * bpp;
    std::vector<Bytes> rows(static_cast<std::size_t>(s.h), Bytes(stride));
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            for (int c = 0; c < bpp; ++c) {
                uint8_t v = sample(x, y, c);
                // The ramp runs from 0 at the left to 255 at the right edge. At width 1 the max
                // avoids a division by zero and the single alpha is 0.
                if (c == 3) v = s.opaque ? 255 : static_cast<uint8_t>(x * 255 / std::max(1, s.w - 1));
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x * bpp + c)] = v;
            }
    Bytes raw;
    const Bytes zero(stride, 0);
    for (int y = 0; y < s.h; ++y) {
        const Bytes& cur = rows[static_cast<std::size_t>(y)];
        // The row above the first one counts as all zeros, as the PNG filters define it.
        const Bytes& up = y ? rows[static_cast<std::size_t>(y - 1)] : zero;
        // The list starts over when it is shorter than the picture: with five filters the sixth
        // row uses the first again.
        const uint8_t f = s.filters[static_cast<std::size_t>(y) % s.filters.size()];
        raw.push_back(f);
        for (std::size_t i = 0; i < stride; ++i) {
            // Left means the same channel one pixel back, so bpp bytes and not one; before the
            // first pixel it counts as 0. The neighbours are the unfiltered bytes, which is what a
            // decoder has restored by then.
            const int a = i >= static_cast<std::size_t>(bpp) ? cur[i - bpp] : 0, b = up[i],
                      c = i >= static_cast<std::size_t>(bpp) ? up[i - bpp] : 0;
            // A filter number outside 0 to 4 predicts 0 here, but it has already been written at
            // the head of the row, which is how the unknown filter case is made.
            const int pred = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? paeth(a, b, c) : 0;
            // The difference wraps around at 256: 3 - 250 is stored as 9, and 9 + 250 gives 3
            // again when decoded.
            raw.push_back(static_cast<uint8_t>(cur[i] - pred));
        }
    }
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32(ihdr, static_cast<uint32_t>(s.w));
    put32(ihdr, static_cast<uint32_t>(s.h));
    ihdr.insert(ihdr.end(), {s.depth, s.colour, 0, 0, s.interlace});
    chunk(png, "IHDR", ihdr);
    if (s.colour == 3) {
        Bytes plte;
        for (int i = 0; i < 256; ++i) plte.insert(plte.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
        chunk(png, "PLTE", plte);
    }
    // The key has 16 bits per channel, hence the zero before each sample. It is the colour of the
    // top left pixel, so at least one pixel matches it.
    if (s.trns) chunk(png, "tRNS", Bytes{0, sample(0, 0, 0), 0, sample(0, 0, 1), 0, sample(0, 0, 2)});
    // A chunk that carries no picture data sits before the first IDAT, so a decoder has to step
    // over it by its length.
    chunk(png, "tEXt", Bytes{'a', 0, 'b'});
    const Bytes z = zlib_stored(raw);
    const std::size_t piece = s.idat_piece ? s.idat_piece : z.size();
    for (std::size_t i = 0; i < z.size(); i += piece)
        chunk(png, "IDAT", Bytes(z.begin() + static_cast<std::ptrdiff_t>(i),
                                 z.begin() + static_cast<std::ptrdiff_t>(std::min(z.size(), i + piece))));
    chunk(png, "IEND", {});
    return png;
}

// SDL_image's reading of the same bytes, in the engine's ARGB.
SurfacePtr reference(const Bytes& png) {
    // The last argument makes SDL_image close the stream itself. The stream only points at the
    // bytes, which live until the call is over.
    SurfacePtr s{IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1)};
    if (!s) return nullptr;
    return SurfacePtr{SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
}

// Empty when equal, else the first differing pixel.
std::string compare(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            // The pitch is in bytes and may be larger than the row, so each surface is walked with
            // its own.
            const uint32_t pa = static_cast<const uint32_t*>(a->pixels)[y * a->pitch / 4 + x];
            const uint32_t pb = static_cast<const uint32_t*>(b->pixels)[y * b->pitch / 4 + x];
            if (pa != pb) return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return {};
}

class QuickPng : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests on this fixture may take the
    // decoder for granted. The row conversions below are tested without the fixture and run in
    // either build.
    void SetUp() override {
        if (!quick_png_decoder_available()) GTEST_SKIP() << "this build decodes every picture through SDL_image";
    }
};

TEST_F(QuickPng, DecodesWhatSdlImageDecodesForEveryFilterLayoutAndWidth) {
    struct Case {
        const char* what;
        PngShape shape;
    };
    std::vector<Case> cases;
    // Each filter runs alone and then all five together, at widths around 16 where a step of
    // sixteen pixels leaves different remainders.
    for (uint8_t colour : {uint8_t(2), uint8_t(6)})
        for (int w : {1, 3, 15, 16, 17, 33, 64})
            for (std::vector<uint8_t> f : {std::vector<uint8_t>{0}, {1}, {2}, {3}, {4}, {4, 3, 2, 1, 0}})
                cases.push_back({"filters", PngShape{.w = w, .h = 6, .colour = colour, .filters = f}});
    cases.push_back({"stream split into one-byte chunks", PngShape{.w = 9, .h = 4, .colour = 2, .idat_piece = 1}});
    // The stream is 40 * 1201 bytes of rows plus 11 of framing, 48051 in all, so it arrives in six
    // chunks with cuts in the middle of rows.
    cases.push_back({"stream split in 8 KiB chunks", PngShape{.w = 300, .h = 40, .colour = 6, .idat_piece = 8192}});
    cases.push_back({"RGBA whose alphas are all full", PngShape{.w = 20, .h = 3, .colour = 6, .opaque = true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " colour " + std::to_string(c.shape.colour) + " width " + std::to_string(c.shape.w) +
                     " first filter " + std::to_string(c.shape.filters[0]));
        const Bytes png = make_png(c.shape);
        const SurfacePtr want = reference(png);
        // The reference has to be readable first; otherwise the case would say nothing about the
        // decoder.
        ASSERT_NE(want, nullptr) << IMG_GetError();
        DecodedPng got = decode_png(png);
        ASSERT_NE(got.surface, nullptr);
        EXPECT_EQ(got.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(compare(got.surface.get(), want.get()), "");
        // RGB has no alpha and counts as opaque. The RGBA ramp always holds an alpha below 255,
        // even at width 1, so only the all-full case is opaque.
        EXPECT_EQ(got.opaque, c.shape.colour == 2 || c.shape.opaque);
    }
}

TEST_F(QuickPng, LeavesOtherLayoutsAndDamagedFilesToSdlImage) {
    struct Case {
        const char* what;
        Bytes png;
    };
    // Each of the six rows takes 1 + 12 * 3 = 37 bytes, so the 222 bytes fit one stored block in
    // one IDAT. The fixed offsets below depend on that.
    const Bytes good = make_png(PngShape{.w = 12, .h = 6, .colour = 2});
    auto damaged = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // The first IDAT's data starts after the signature, IHDR (25 bytes),
    // tEXt (15 bytes) and the IDAT's own length and type.
    const std::size_t idat_data = 8 + 25 + 15 + 8;
    const Case cases[] = {
        {"a palette", make_png(PngShape{.colour = 3, .filters = {0}})},
        {"grey", make_png(PngShape{.colour = 0, .filters = {0}})},
        {"16 bits a channel", [] {
             PngShape s{.w = 4, .h = 2, .colour = 6};
             Bytes b = make_png(s);
             // The depth byte follows the signature (8), the chunk's length and type (8) and the
             // two sides (8), at offset 24.
             b[8 + 8 + 8] = 16;
             return b;
         }()},
        {"interlaced", make_png(PngShape{.colour = 2, .interlace = 1})},
        {"a colour key", make_png(PngShape{.colour = 2, .trns = true})},
        {"not a PNG", Bytes(64, 0x42)},
        {"cut inside the stream", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat_data + 20))},
        {"without its end chunk", Bytes(good.begin(), good.end() - 12)},
        {"an unknown row filter", make_png(PngShape{.w = 12, .h = 6, .colour = 2, .filters = {0, 5}})},
        {"a stream that ends early", damaged([&](Bytes& b) {
             // The stored block claims fewer bytes than the rows need.
             b[idat_data + 3] = static_cast<uint8_t>(b[idat_data + 3] - 4);
             // The complement is set to match the shortened length, so the block itself stays well
             // formed and only the rows run short: 222 becomes 218, DE turns into DA and its
             // complement into 25.
             b[idat_data + 5] = static_cast<uint8_t>(~b[idat_data + 3]);
         })},
        {"a stream not deflated", damaged([&](Bytes& b) { b[idat_data] = 0x79; })},
        // 0x78 0x20 passes the header's check and names a preset dictionary.
        {"a preset dictionary", damaged([&](Bytes& b) { b[idat_data + 1] = 0x20; })},
        {"a chunk longer than the file", damaged([&](Bytes& b) { b[idat_data - 8] = 0x7F; })},
        {"zero width", damaged([&](Bytes& b) { std::fill(b.begin() + 16, b.begin() + 20, 0); })},
        {"a side over 16384", damaged([&](Bytes& b) {
             b[16] = 0;
             // The width is held in bytes 16 to 19, high byte first, so 00 01 00 00 claims 65536.
             b[17] = 1;
             b[18] = 0;
             b[19] = 0;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty surface is how the decoder says that it leaves a file alone.
        EXPECT_EQ(decode_png(c.png).surface, nullptr);
    }
    // The store still shows what SDL_image can read of those.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quick_png";
    std::filesystem::create_directories(dir / "assets");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // store reads it. The palette picture must stay the first case, since it is picked by index
    // here and below.
    std::ofstream(dir / "assets/palette.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(cases[0].png.data()), static_cast<std::streamsize>(cases[0].png.size()));
    AssetStore store(dir);
    const auto img = store.pixels("assets/palette.png");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(compare(img->surface(), reference(cases[0].png).get()), "");
}

// The conversions the decoder ends each row with, at every width around
// their sixteen- and four-pixel steps.
TEST(PixelOps, PictureRowConversionsMatchTheByteOrderAtEveryWidth) {
    // Zero is included: an empty row must write nothing. Going up to 40 covers two steps of
    // sixteen and each possible remainder of the steps of four.
    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE("width " + std::to_string(n));
        Bytes rgb(static_cast<std::size_t>(n) * 3), rgba(static_cast<std::size_t>(n) * 4);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) {
                if (c < 3) rgb[static_cast<std::size_t>(i * 3 + c)] = sample(i, 1, c);
                // The alphas run from 250 to 255 and repeat, so their common bits fall short of
                // 255, except at width 40, where all are full.
                rgba[static_cast<std::size_t>(i * 4 + c)] = c == 3 ? static_cast<uint8_t>(n == 40 ? 255 : 250 + i % 6) : sample(i, 2, c);
            }
        // One extra element holds a marker that shows a write past the end of the row.
        std::vector<uint32_t> out(static_cast<std::size_t>(n) + 1, 0xDEADBEEFu);
        rgb24_to_argb_row(out.data(), rgb.data(), n);
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = &rgb[static_cast<std::size_t>(i) * 3];
            ASSERT_EQ(out[static_cast<std::size_t>(i)], 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) << i;
        }
        EXPECT_EQ(out[static_cast<std::size_t>(n)], 0xDEADBEEFu);  // nothing written past the row
        // Refilled so that pixels left by the first conversion cannot pass for output of the
        // second.
        std::fill(out.begin(), out.end(), 0xDEADBEEFu);
        // The result is the AND of the row's alphas, which is 255 only when each of them is. For
        // an empty row it is expected to be 255 too; for alphas 250 and 251 it is 250.
        const uint32_t all = rgba32_to_argb_row(out.data(), rgba.data(), n);
        uint32_t want_all = 0xFF;
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = &rgba[static_cast<std::size_t>(i) * 4];
            want_all &= p[3];
            ASSERT_EQ(out[static_cast<std::size_t>(i)], uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) << i;
        }
        EXPECT_EQ(out[static_cast<std::size_t>(n)], 0xDEADBEEFu);
        EXPECT_EQ(all, want_all);
    }
}

// A frame of the generated walk, where the build has its asset tree.
TEST_F(QuickPng, AWalkFrameComesOutAsSdlImageReadsIt) {
    // Without the variable the path starts at the current directory, and a missing frame skips the
    // test instead of failing it.
    const char* build = std::getenv("VELMORA_BUILD_DIR");
    const std::filesystem::path frame = std::filesystem::path(build ? build : ".") / "assets/sprites/walk/scene1/f_001.png";
    if (!std::filesystem::exists(frame)) GTEST_SKIP() << "no asset tree at " << frame;
    std::ifstream in(frame, std::ios::binary);
    const Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The decoder opens the file itself, while the reference gets the bytes read above, so reading
    // from disk is covered as well.
    DecodedPng got = decode_png_file(frame);
    ASSERT_NE(got.surface, nullptr);
    EXPECT_EQ(compare(got.surface.get(), reference(png).get()), "");
    EXPECT_TRUE(got.opaque);
}

}  // namespace
}  // namespace velmora
