#include "frame_png.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace velmora::art {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Straight (not premultiplied) rows of 3 or 4 bytes a pixel.
struct Rows {
    int w = 0, h = 0, channels = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* row(int y) const { return &bytes[static_cast<std::size_t>(y) * w * channels]; }
};

// Cairo keeps colour premultiplied by alpha; PNG stores it straight. The
// rounding is cairo's own, so a picture reads back as cairo wrote it.
Rows straight_rows(cairo_surface_t* s, int channels) {
    Rows r;
    r.w = cairo_image_surface_get_width(s);
    r.h = cairo_image_surface_get_height(s);
    r.channels = channels;
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const bool has_alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    r.bytes.resize(static_cast<std::size_t>(r.w) * r.h * channels);
    for (int y = 0; y < r.h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        uint8_t* o = &r.bytes[static_cast<std::size_t>(y) * r.w * channels];
        for (int x = 0; x < r.w; ++x, o += channels) {
            const uint32_t p = in[x];
            const uint32_t a = has_alpha ? p >> 24 : 255;
            uint32_t red = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a == 0) red = g = b = 0;
            else if (a != 255) {
                red = (red * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            o[0] = static_cast<uint8_t>(red);
            o[1] = static_cast<uint8_t>(g);
            o[2] = static_cast<uint8_t>(b);
            if (channels == 4) o[3] = static_cast<uint8_t>(a);
        }
    }
    return r;
}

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

inline int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row i's byte under filter f (0 none, 1 sub, 2 up, 3 average, 4 Paeth).
inline uint8_t filter_byte(int f, int x, int a, int b, int c) {
    const int pred = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? paeth(a, b, c) : 0;
    return static_cast<uint8_t>(x - pred);
}

inline int magnitude(uint8_t v) { return std::abs(static_cast<int>(static_cast<int8_t>(v))); }

// Each row behind its filter byte. With `choose`, every row takes the filter
// whose output has the smallest sum of magnitudes (the usual rule, and what
// libpng does by default); else rows are left unfiltered.
std::vector<uint8_t> filtered(const Rows& r, bool choose) {
    const std::size_t bpp = static_cast<std::size_t>(r.channels), n = static_cast<std::size_t>(r.w) * bpp;
    std::vector<uint8_t> out((n + 1) * static_cast<std::size_t>(r.h));
    const std::vector<uint8_t> zero(n + bpp, 0);
    std::vector<uint8_t> left(n + bpp), upleft(n + bpp);
    for (int y = 0; y < r.h; ++y) {
        const uint8_t* cur = r.row(y);
        const uint8_t* up = y ? r.row(y - 1) : zero.data();
        uint8_t* o = &out[static_cast<std::size_t>(y) * (n + 1)];
        if (!choose) {
            o[0] = 0;
            std::copy(cur, cur + n, o + 1);
            continue;
        }
        // The neighbours as rows of their own, so the cost loops run straight.
        std::fill(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(bpp), 0);
        std::fill(upleft.begin(), upleft.begin() + static_cast<std::ptrdiff_t>(bpp), 0);
        std::copy(cur, cur + n - bpp, left.begin() + static_cast<std::ptrdiff_t>(bpp));
        std::copy(up, up + n - bpp, upleft.begin() + static_cast<std::ptrdiff_t>(bpp));
        uint32_t cost[5] = {};
        for (std::size_t i = 0; i < n; ++i) {
            const int x = cur[i], a = left[i], b = up[i], c = upleft[i];
            cost[0] += magnitude(static_cast<uint8_t>(x));
            cost[1] += magnitude(static_cast<uint8_t>(x - a));
            cost[2] += magnitude(static_cast<uint8_t>(x - b));
            cost[3] += magnitude(static_cast<uint8_t>(x - (a + b) / 2));
            cost[4] += magnitude(static_cast<uint8_t>(x - paeth(a, b, c)));
        }
        int best = 0;
        for (int f = 1; f < 5; ++f)
            if (cost[f] < cost[best]) best = f;
        o[0] = static_cast<uint8_t>(best);
        for (std::size_t i = 0; i < n; ++i) o[1 + i] = filter_byte(best, cur[i], left[i], up[i], upleft[i]);
    }
    return out;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t len) {
    put32(out, static_cast<uint32_t>(len));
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
    thread_local Owner owner;
    return owner.c;
}

bool write_rows(const Rows& r, bool choose_filters, const std::string& path) {
    if (r.w <= 0 || r.h <= 0) return false;
    const std::vector<uint8_t> raw = filtered(r, choose_filters);
    libdeflate_compressor* z = compressor();
    if (!z) return false;
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(z, raw.size()));
    const std::size_t packed_size = libdeflate_zlib_compress(z, raw.data(), raw.size(), packed.data(), packed.size());
    if (packed_size == 0) return false;

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(r.w));
    put32(ihdr, static_cast<uint32_t>(r.h));
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(r.channels == 4 ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", ihdr.data(), ihdr.size());
    chunk(png, "IDAT", packed.data(), packed_size);
    chunk(png, "IEND", nullptr, 0);

    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size()) return false;
    return std::fflush(f.get()) == 0;
}

}  // namespace

bool write_frame_png(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32 || !cairo_image_surface_get_data(s)) return false;
    return write_rows(straight_rows(s, all_opaque(s) ? 3 : 4), false, path);
}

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
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Cairo's own premultiplication, so a picture read here is the one cairo's
// reader would give.
inline uint32_t premultiplied(uint32_t alpha, uint32_t colour) {
    const uint32_t t = alpha * colour + 0x80;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

cairo_surface_t* read_picture_png(const std::string& path) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) return nullptr;
    std::vector<uint8_t> file;
    uint8_t buf[1 << 16];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) file.insert(file.end(), buf, buf + n);
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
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
    for (p += 25; end - p >= 12;) {
        const uint32_t len = be32(p);
        if (len > std::size_t(end - p) - 12) return nullptr;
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
    if (res != LIBDEFLATE_SUCCESS || got != raw.size()) return nullptr;

    cairo_surface_t* s = cairo_image_surface_create(bpp == 4 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, int(w), int(h));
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
        const uint8_t kind = *row++;
        if (kind > 4) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
            const int pred = kind == 1 ? a : kind == 2 ? b : kind == 3 ? (a + b) / 2 : kind == 4 ? paeth(a, b, c) : 0;
            row[i] = static_cast<uint8_t>(row[i] + pred);
        }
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
        up = row;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace velmora::art
