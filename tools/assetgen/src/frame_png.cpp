/*
 * Turns cairo image surfaces into PNG files and back, with libdeflate for the zlib stream. On the
 * way out the pixels become tight rows of straight colour, each row gets a filter byte, and the
 * whole is compressed in one go, wrapped in chunks and written to disk. Reading runs those steps
 * backwards and gives null for a PNG it does not handle. Both directions share the filter numbers
 * and the Paeth rule, so a change on one side must be matched on the other. The one state kept
 * between calls is a compressor per thread.
 */
#include "frame_png.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::art {

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Straight (not premultiplied) rows of 3 or 4 bytes a pixel.
struct Rows {
    int w = 0, h = 0, channels = 0;
    std::vector<uint8_t> bytes;
    // The cast comes first so the whole product is computed in size_t, not int.
    const uint8_t* row(int y) const { return &bytes[static_cast<std::size_t>(y) * w * channels]; }
};

// Cairo keeps colour premultiplied by alpha; PNG stores it straight. The
// rounding is cairo's own, so a picture reads back as cairo wrote it.
template <int CHANNELS, bool ALPHA>
void straight_row(const uint32_t* in, uint8_t* o, int w) {
    for (int x = 0; x < w; ++x, o += CHANNELS) {
        const uint32_t p = in[x];
        // The top byte of an RGB24 pixel is undefined in cairo, so without ALPHA it is ignored and
        // the pixel counts as opaque.
        const uint32_t a = ALPHA ? p >> 24 : 255;
        uint32_t red = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Zero alpha is taken out first because the division below would be by zero; the colour
        // becomes black.
        if (a == 0) red = g = b = 0;
        else if (a != 255) {
            // With a = 128 a stored 64 gives (64 * 255 + 64) / 128 = 128. The result fits a byte
            // as long as the stored colour is no larger than alpha, which premultiplied pixels
            // guarantee.
            red = (red * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        o[0] = static_cast<uint8_t>(red);
        o[1] = static_cast<uint8_t>(g);
        o[2] = static_cast<uint8_t>(b);
        // In a three-byte row o[3] is the next pixel's red, or lies past the end after the last
        // pixel.
        if constexpr (CHANNELS == 4) o[3] = static_cast<uint8_t>(a);
    }
}

Rows straight_rows(cairo_surface_t* s, int channels) {
    Rows r;
    r.w = cairo_image_surface_get_width(s);
    r.h = cairo_image_surface_get_height(s);
    r.channels = channels;
    // The stride is in bytes and may be larger than four times the width, so source rows are found
    // by stride while the output rows are packed without gaps.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const bool has_alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    r.bytes.resize(static_cast<std::size_t>(r.w) * r.h * channels);
    for (int y = 0; y < r.h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        uint8_t* o = &r.bytes[static_cast<std::size_t>(y) * r.w * channels];
        // The format is settled once per row here, so the pixel loop is compiled for fixed values
        // and does not test them for each pixel.
        if (channels == 4) has_alpha ? straight_row<4, true>(in, o, r.w) : straight_row<4, false>(in, o, r.w);
        else has_alpha ? straight_row<3, true>(in, o, r.w) : straight_row<3, false>(in, o, r.w);
    }
    return r;
}

// Stops at the first pixel that is not fully opaque. The top byte means alpha in ARGB32 alone, so
// callers check the format before asking.
bool all_opaque(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Picks whichever of left, up and upper left is nearest to a + b - c. For a = 10, b = 20, c = 12
// the distances are 8, 2 and 6, so b wins. Ties go to a, then b; PNG decoders rely on that order.
inline int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row i's byte under filter f (0 none, 1 sub, 2 up, 3 average, 4 Paeth).
inline uint8_t filter_byte(int f, int x, int a, int b, int c) {
    // The sum for the average is made in int, so 200 and 100 give 150 with no lost carry.
    const int pred = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? paeth(a, b, c) : 0;
    // The difference wraps modulo 256: x = 5 with pred = 10 is stored as 251, and adding 10 when
    // reading wraps back to 5.
    return static_cast<uint8_t>(x - pred);
}

// 251 reads as -5 and counts 5. Widening to int before abs lets -128 become 128.
inline int magnitude(uint8_t v) { return std::abs(static_cast<int>(static_cast<int8_t>(v))); }

#if defined(__SSE2__)
// Sixteen bytes of each filter's output at once, with the sum of their
// magnitudes (a byte read as signed) added to `cost`.
struct Filtered16 {
    // Indexed by filter number, in the same order as filter_byte.
    __m128i out[5];
};

inline __m128i magnitudes(__m128i v) {
    // |v| of a signed byte is the smaller of v and 256 - v read unsigned.
    return _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
}

// Works on eight 16-bit lanes, since the differences reach 255 either way and their sum 510, too
// wide for bytes. It must pick the same neighbour as paeth, because one row may be made partly by
// each.
inline __m128i paeth16(__m128i a, __m128i b, __m128i c) {
    auto abs16 = [](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); };
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
    // The strict comparisons are the exact opposite of the <= tests in paeth, so ties still fall
    // to a, then b.
    const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i not_b = _mm_cmpgt_epi16(pb, pc);
    // Each mask lane is all ones or all zeros, so and, andnot and or together select one value per
    // lane without a branch.
    const __m128i bc_pick = _mm_or_si128(_mm_and_si128(not_b, c), _mm_andnot_si128(not_b, b));
    return _mm_or_si128(_mm_and_si128(not_a, bc_pick), _mm_andnot_si128(not_a, a));
}

// Reads sixteen bytes from each pointer, with no alignment needed; the caller makes sure that many
// remain.
inline Filtered16 filter16(const uint8_t* x8, const uint8_t* a8, const uint8_t* b8, const uint8_t* c8) {
    // The lowest bit of a ^ b is set when a + b is odd: 3 and 4 average up to 4, and taking off 1
    // gives 3.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x8));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a8));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b8));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c8));
    // (a + b) / 2 rounded down: the rounded-up average less the odd bit.
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
    const __m128i lo = paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
    const __m128i hi = paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
    // Packing low then high restores the byte order that unpacking split. The values are copies of
    // a, b or c, so saturation changes nothing.
    return {{x, _mm_sub_epi8(x, a), _mm_sub_epi8(x, b), _mm_sub_epi8(x, mean),
             _mm_sub_epi8(x, _mm_packus_epi16(lo, hi))}};
}
#endif

// Each row behind its filter byte. With `choose`, every row takes the filter
// whose output has the smallest sum of magnitudes (the usual rule, and what
// libpng does by default; the first of equal ones); else rows are left
// unfiltered. All five outputs of a row are made side by side, sixteen bytes
// at a time where the machine has SSE2, and the best one is kept.
std::vector<uint8_t> filtered(const Rows& r, bool choose) {
    const std::size_t bpp = static_cast<std::size_t>(r.channels), n = static_cast<std::size_t>(r.w) * bpp;
    std::vector<uint8_t> out((n + 1) * static_cast<std::size_t>(r.h));
    // Stands in for the row above the first one, which PNG counts as zeros.
    const std::vector<uint8_t> zero(n + bpp, 0);
    // trial holds the five candidate rows end to end, filter k starting at k * n.
    std::vector<uint8_t> left(n + bpp), upleft(n + bpp), trial(5 * n);
    for (int y = 0; y < r.h; ++y) {
        const uint8_t* cur = r.row(y);
        const uint8_t* up = y ? r.row(y - 1) : zero.data();
        uint8_t* o = &out[static_cast<std::size_t>(y) * (n + 1)];
        if (!choose) {
            o[0] = 0;
            std::copy(cur, cur + n, o + 1);
            continue;
        }
        // The neighbours as rows of their own, so the loops run straight.
        std::fill(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(bpp), 0);
        std::fill(upleft.begin(), upleft.begin() + static_cast<std::ptrdiff_t>(bpp), 0);
        // Shifting by one pixel makes left[i] equal cur[i - bpp], and upleft does the same for the
        // row above. The width must be at least 1 or n - bpp would wrap; write_rows turns empty
        // pictures away.
        std::copy(cur, cur + n - bpp, left.begin() + static_cast<std::ptrdiff_t>(bpp));
        std::copy(up, up + n - bpp, upleft.begin() + static_cast<std::ptrdiff_t>(bpp));
        uint64_t cost[5] = {};
        // Shared by both loops: with n = 40 the SSE2 loop covers 32 bytes and the plain loop the
        // last 8. Without SSE2 the plain loop does the whole row.
        std::size_t i = 0;
#if defined(__SSE2__)
        {
            const __m128i zero16 = _mm_setzero_si128();
            __m128i sums[5] = {zero16, zero16, zero16, zero16, zero16};
            for (; i + 16 <= n; i += 16) {
                const Filtered16 f = filter16(cur + i, left.data() + i, up + i, upleft.data() + i);
                for (std::size_t k = 0; k < 5; ++k) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(&trial[k * n + i]), f.out[k]);
                    // The sum of absolute differences against zero adds up eight bytes into each
                    // 64-bit half, so the totals cannot overflow.
                    sums[k] = _mm_add_epi64(sums[k], _mm_sad_epu8(magnitudes(f.out[k]), zero16));
                }
            }
            for (std::size_t k = 0; k < 5; ++k) {
                // _mm_store_si128 needs a 16-byte aligned address.
                alignas(16) uint64_t halves[2];
                _mm_store_si128(reinterpret_cast<__m128i*>(halves), sums[k]);
                cost[k] = halves[0] + halves[1];
            }
        }
#endif
        for (; i < n; ++i) {
            for (int f = 0; f < 5; ++f) {
                const uint8_t v = filter_byte(f, cur[i], left[i], up[i], upleft[i]);
                trial[static_cast<std::size_t>(f) * n + i] = v;
                cost[f] += static_cast<uint64_t>(magnitude(v));
            }
        }
        int best = 0;
        for (int f = 1; f < 5; ++f)
            if (cost[f] < cost[best]) best = f;
        o[0] = static_cast<uint8_t>(best);
        const uint8_t* chosen = &trial[static_cast<std::size_t>(best) * n];
        std::copy(chosen, chosen + n, o + 1);
    }
    return out;
}

// PNG numbers go most significant byte first, so 13 becomes 0, 0, 0, 13.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t len) {
    put32(out, static_cast<uint32_t>(len));
    // An index, not a pointer, because the inserts below may move the buffer. The CRC covers type
    // and data but not the length, so it starts here.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (len) out.insert(out.end(), data, data + len);
    put32(out, static_cast<uint32_t>(libdeflate_crc32(0, out.data() + start, out.size() - start)));
}

// One compressor per worker thread (its tables are a few megabytes).
libdeflate_compressor* compressor() {
    struct Owner {
        libdeflate_compressor* c = libdeflate_alloc_compressor(6);
        ~Owner() { libdeflate_free_compressor(c); }
    };
    // Built on a thread's first call and freed when that thread ends, so callers must not free it.
    // A compressor may not be used by two threads at once.
    thread_local Owner owner;
    return owner.c;
}

bool write_rows(const Rows& r, bool choose_filters, const std::string& path) {
    if (r.w <= 0 || r.h <= 0) return false;
    const std::vector<uint8_t> raw = filtered(r, choose_filters);
    libdeflate_compressor* z = compressor();
    if (!z) return false;
    // The bound is the worst case for this input size, so the packed stream fits.
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(z, raw.size()));
    const std::size_t packed_size = libdeflate_zlib_compress(z, raw.data(), raw.size(), packed.data(), packed.size());
    if (packed_size == 0) return false;

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(r.w));
    put32(ihdr, static_cast<uint32_t>(r.h));
    // Eight bits a channel, colour type 6 (RGBA) or 2 (RGB), then standard compression, standard
    // filtering and no interlacing.
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(r.channels == 4 ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", ihdr.data(), ihdr.size());
    chunk(png, "IDAT", packed.data(), packed_size);
    chunk(png, "IEND", nullptr, 0);

    // Opened once the whole PNG is ready in memory, so a failed compression leaves an existing
    // file at this path untouched.
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size()) return false;
    // fwrite may have left bytes in the stream's buffer; flushing brings a late failure, such as a
    // full disk, into the result.
    return std::fflush(f.get()) == 0;
}

}  // namespace

// Takes ARGB32 surfaces alone and leaves rows unfiltered, which saves the five trial passes. An
// opaque frame drops its alpha channel.
bool write_frame_png(cairo_surface_t* s, const std::string& path) {
    // Cairo asks for a flush before its pixel memory is read directly.
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32 || !cairo_image_surface_get_data(s)) return false;
    return write_rows(straight_rows(s, all_opaque(s) ? 3 : 4), false, path);
}

// Tries all filters on each row, and hands surfaces other than ARGB32 and RGB24 to cairo's own
// writer.
bool write_picture_png(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) || !cairo_image_surface_get_data(s))
        return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    const bool alpha = format == CAIRO_FORMAT_ARGB32 && !all_opaque(s);
    return write_rows(straight_rows(s, alpha ? 4 : 3), true, path);
}

namespace {

uint32_t be32(const uint8_t* p) {
    // Each byte is widened to unsigned before shifting, so a high top byte does not run into an
    // int's sign bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Cairo's own premultiplication, so a picture read here is the one cairo's
// reader would give.
inline uint32_t premultiplied(uint32_t alpha, uint32_t colour) {
    // Divides by 255 with rounding but no division: alpha 128 and colour 128 give 16512, then
    // (16512 + 64) >> 8 = 64, which straight_row turns back into 128.
    const uint32_t t = alpha * colour + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Undoes one row's filter in place (`up`: the row above, already undone),
// one loop per kind so each runs without a choice per byte. The first pixel
// has no left neighbour (nor upper left), which counts as zero.
void unfilter_row(uint8_t kind, uint8_t* row, const uint8_t* up, std::size_t n, std::size_t bpp) {
    const std::size_t first = std::min(bpp, n);
    switch (kind) {
        case 1:
            // Must run left to right, because row[i - bpp] has to be restored already.
            for (std::size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            break;
        case 2:
            for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + up[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<uint8_t>(row[i] + up[i] / 2);
            for (std::size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + (row[i - bpp] + up[i]) / 2);
            break;
        case 4:
            // With left and upper left both zero the Paeth choice comes out as the byte above, so
            // plain addition is enough.
            for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<uint8_t>(row[i] + up[i]);
            for (std::size_t i = bpp; i < n; ++i)
                row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - bpp], up[i], up[i - bpp]));
            break;
        // Kind 0 is stored as it is; the caller refuses kinds above 4.
        default: break;
    }
}

}  // namespace

// The caller owns the returned surface and must destroy it. Null covers an unreadable file as well
// as any PNG other than 8-bit, non-interlaced RGB or RGBA.
cairo_surface_t* read_picture_png(const std::string& path) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) return nullptr;
    std::vector<uint8_t> file;
    uint8_t buf[1 << 16];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) file.insert(file.end(), buf, buf + n);
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 8 bytes of signature and 25 of IHDR (length, type, 13 of data, CRC) must be there before the
    // fixed offsets below are read.
    if (file.size() < 8 + 25 || !std::equal(SIGNATURE, SIGNATURE + 8, file.begin())) return nullptr;
    const uint8_t* p = file.data() + 8;
    const uint8_t* const end = file.data() + file.size();
    if (be32(p) != 13 || !std::equal(p + 4, p + 8, "IHDR")) return nullptr;
    const uint32_t w = be32(p + 8), h = be32(p + 12);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || p[16] != 8 || (p[17] != 2 && p[17] != 6) || p[18] || p[19] || p[20])
        return nullptr;
    const std::size_t bpp = p[17] == 6 ? 4 : 3, n = std::size_t(w) * bpp;
    std::vector<uint8_t> packed;
    bool ended = false;
    // The smallest chunk takes 12 bytes: length, type and CRC around no data.
    for (p += 25; end - p >= 12;) {
        const uint32_t len = be32(p);
        // Comparing with what remains, rather than adding to len, keeps a huge length from
        // wrapping. The loop condition keeps the subtraction from going below zero.
        if (len > std::size_t(end - p) - 12) return nullptr;
        // The IDAT chunks are pieces of one zlib stream, so they are joined in file order before
        // decompression.
        if (std::equal(p + 4, p + 8, "IDAT")) packed.insert(packed.end(), p + 8, p + 8 + len);
        else if (std::equal(p + 4, p + 8, "IEND")) {
            ended = true;
            break;
        } else if (!(p[4] & 0x20)) return nullptr;  // a critical chunk other than these: cairo's reader decides
        p += 12 + std::size_t(len);
    }
    if (!ended || packed.empty()) return nullptr;
    std::vector<uint8_t> raw((n + 1) * h);
    std::size_t got = 0;
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) return nullptr;
    const libdeflate_result res = libdeflate_zlib_decompress(d, packed.data(), packed.size(), raw.data(), raw.size(), &got);
    libdeflate_free_decompressor(d);
    // A stream that ends early can still decompress successfully, so its size is checked too;
    // otherwise the last rows would be missing.
    if (res != LIBDEFLATE_SUCCESS || got != raw.size()) return nullptr;

    cairo_surface_t* s = cairo_image_surface_create(bpp == 4 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, int(w), int(h));
    // Cairo reports failure through an error surface, not null, and that one is to be destroyed as
    // well.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const std::vector<uint8_t> zero(n, 0);
    const uint8_t* up = zero.data();
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = &raw[std::size_t(y) * (n + 1)];
        // Steps past the filter byte, so row then points at the first pixel.
        const uint8_t kind = *row++;
        if (kind > 4) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        unfilter_row(kind, row, up, n, bpp);
        auto* out = reinterpret_cast<uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* px = row + x * bpp;
            const uint32_t alpha = bpp == 4 ? px[3] : 255;
            if (alpha == 255) out[x] = 0xFF000000u | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
            else if (alpha == 0) out[x] = 0;
            else
                out[x] = alpha << 24 | premultiplied(alpha, px[0]) << 16 | premultiplied(alpha, px[1]) << 8 |
                         premultiplied(alpha, px[2]);
        }
        // Rows are undone in place in raw, so the next row sees restored straight bytes, not the
        // premultiplied pixels written to the surface.
        up = row;
    }
    // Tells cairo the pixels were changed behind its back, so it drops anything cached from
    // before.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace velmora::art
