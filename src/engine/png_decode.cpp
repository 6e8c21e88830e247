#include "engine/png_decode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/pixel_ops.h"

#ifdef VELMORA_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {

#ifdef VELMORA_HAVE_LIBDEFLATE
namespace {

// Pictures larger than this are left to SDL_image (none of ours come near).
constexpr uint32_t MAX_SIDE = 16384;
constexpr std::size_t MAX_FILE_BYTES = 256u << 20;
constexpr std::size_t MAX_PIXEL_BYTES = 512u << 20;

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool chunk_is(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Scratch kept between pictures: a walk frame inflates to 2.7 MB, and
// asking the allocator for that afresh 24 times a second costs page faults.
// Grows without clearing what it hands out: every byte is written before
// it is read.
class Buffer {
public:
    uint8_t* get(std::size_t n) {
        if (n > size_) {
            data_ = std::make_unique_for_overwrite<uint8_t[]>(n);
            size_ = n;
        }
        return data_.get();
    }

private:
    std::unique_ptr<uint8_t[]> data_;
    std::size_t size_ = 0;
};

struct Scratch {
    Buffer file, raw;
    std::vector<uint8_t> packed, zero_row;
    libdeflate_decompressor* inflater = nullptr;
    ~Scratch() {
        if (inflater) libdeflate_free_decompressor(inflater);
    }
};

Scratch& scratch() {
    thread_local Scratch s;
    if (!s.inflater) s.inflater = libdeflate_alloc_decompressor();
    return s;
}

#if defined(__SSE2__)
// The left-neighbour filters of 3- and 4-byte pixels, one pixel at a time in
// a register (each pixel needs the one before it fully undone).
template <std::size_t BPP>
__m128i load_px(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, BPP);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}
template <std::size_t BPP>
void store_px(uint8_t* p, __m128i x) {
    const uint32_t v = static_cast<uint32_t>(_mm_cvtsi128_si32(x));
    std::memcpy(p, &v, BPP);
}

template <std::size_t BPP>
void unfilter_sub(uint8_t* row, std::size_t n) {
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += BPP) {
        a = _mm_add_epi8(load_px<BPP>(row + i), a);
        store_px<BPP>(row + i, a);
    }
}

template <std::size_t BPP>
void unfilter_average(uint8_t* row, const uint8_t* prev, std::size_t n) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += BPP) {
        const __m128i b = load_px<BPP>(prev + i);
        // (a + b) / 2 rounded down: the rounded-up average less the odd bit.
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(load_px<BPP>(row + i), mean);
        store_px<BPP>(row + i, a);
    }
}

template <std::size_t BPP>
void unfilter_paeth(uint8_t* row, const uint8_t* prev, std::size_t n) {
    const __m128i zero = _mm_setzero_si128();
    auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    __m128i a = zero, c = zero;  // left and upper left, as 16-bit lanes
    for (std::size_t i = 0; i < n; i += BPP) {
        const __m128i b = _mm_unpacklo_epi8(load_px<BPP>(prev + i), zero);
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
        // a where pa <= pb and pa <= pc, else b where pb <= pc, else c.
        const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i not_b = _mm_cmpgt_epi16(pb, pc);
        const __m128i bc_pick = _mm_or_si128(_mm_and_si128(not_b, c), _mm_andnot_si128(not_b, b));
        const __m128i pred = _mm_or_si128(_mm_and_si128(not_a, bc_pick), _mm_andnot_si128(not_a, a));
        const __m128i x = _mm_add_epi8(load_px<BPP>(row + i), _mm_packus_epi16(pred, zero));
        store_px<BPP>(row + i, x);
        a = _mm_unpacklo_epi8(x, zero);
        c = b;
    }
}

// The upper-neighbour filter needs no order within the row: sixteen bytes at
// a time.
void unfilter_up(uint8_t* row, const uint8_t* prev, std::size_t n) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(x, b));
    }
    for (; i < n; ++i) row[i] = uint8_t(row[i] + prev[i]);
}
#endif

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int p = int(a) + int(b) - int(c);
    const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes one row's filter in place; `prev` is the row above, already
// unfiltered (zeros above the first). False for an unknown filter.
bool unfilter(uint8_t kind, uint8_t* row, const uint8_t* prev, std::size_t n, std::size_t bpp) {
#if defined(__SSE2__)
    if (kind == 2) {
        unfilter_up(row, prev, n);
        return true;
    }
    if (kind == 1 || kind == 3 || kind == 4) {
        if (bpp == 4) {
            if (kind == 1) unfilter_sub<4>(row, n);
            else if (kind == 3) unfilter_average<4>(row, prev, n);
            else unfilter_paeth<4>(row, prev, n);
            return true;
        }
        if (kind == 1) unfilter_sub<3>(row, n);
        else if (kind == 3) unfilter_average<3>(row, prev, n);
        else unfilter_paeth<3>(row, prev, n);
        return true;
    }
#endif
    switch (kind) {
        case 0: return true;
        case 1:
            for (std::size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < n; ++i) row[i] = uint8_t(row[i] + prev[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + (prev[i] >> 1));
            for (std::size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + ((unsigned(row[i - bpp]) + prev[i]) >> 1));
            return true;
        case 4:
            for (std::size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + prev[i]);
            for (std::size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp]));
            return true;
        default: return false;
    }
}

// An ARGB surface whose pixels are left as they come: the decoder writes
// every one of them, so SDL's clearing of a fresh surface would be wasted.
SurfacePtr uncleared_surface(int w, int h) {
    const int pitch = w * 4;
    void* pixels = SDL_SIMDAlloc(static_cast<std::size_t>(pitch) * h);
    if (!pixels) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        SDL_SIMDFree(pixels);
        return nullptr;
    }
    // The surface owns its pixels from here, as one SDL allocated itself.
    s->flags = (s->flags & ~Uint32(SDL_PREALLOC)) | SDL_SIMD_ALIGNED;
    return SurfacePtr{s};
}

}  // namespace

bool quick_png_decoder_available() { return true; }

DecodedPng decode_png(std::span<const uint8_t> file) {
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 + 25 || std::memcmp(file.data(), SIGNATURE, 8) != 0) return {};
    const uint8_t* p = file.data() + 8;
    const uint8_t* const end = file.data() + file.size();

    // The header comes first; only 8-bit RGB and RGBA without interlacing
    // are taken.
    if (be32(p) != 13 || !chunk_is(p + 4, "IHDR")) return {};
    const uint32_t w = be32(p + 8), h = be32(p + 12);
    const uint8_t depth = p[16], colour = p[17], method = p[18], filter = p[19], interlace = p[20];
    if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) return {};
    if (depth != 8 || (colour != 2 && colour != 6) || method != 0 || filter != 0 || interlace != 0) return {};
    const std::size_t bpp = colour == 6 ? 4 : 3;
    const std::size_t stride = std::size_t(w) * bpp;
    const std::size_t raw_size = (stride + 1) * h;
    if (raw_size > MAX_PIXEL_BYTES) return {};
    p += 8 + 13 + 4;

    // The compressed stream: one IDAT is inflated where it lies, several
    // (libpng writes them 8 KiB each) are joined first.
    Scratch& s = scratch();
    if (!s.inflater) return {};
    const uint8_t* stream = nullptr;
    std::size_t stream_size = 0;
    int idats = 0;
    bool ended = false;
    while (end - p >= 12) {
        const uint32_t len = be32(p);
        const uint8_t* type = p + 4;
        if (len > std::size_t(end - p) - 12) return {};
        const uint8_t* data = p + 8;
        if (chunk_is(type, "IDAT")) {
            if (idats == 0) {
                stream = data;
                stream_size = len;
            } else {
                if (idats == 1) s.packed.assign(stream, stream + stream_size);
                s.packed.insert(s.packed.end(), data, data + len);
            }
            ++idats;
        } else if (chunk_is(type, "IEND")) {
            ended = true;
            break;
        } else if (chunk_is(type, "tRNS") || (!(type[0] & 0x20) && !chunk_is(type, "PLTE"))) {
            // A colour key (SDL_image turns it into alpha), or a critical
            // chunk this decoder does not know.
            return {};
        }
        p += 12 + std::size_t(len);
    }
    if (idats == 0 || !ended) return {};
    if (idats > 1) {
        stream = s.packed.data();
        stream_size = s.packed.size();
    }

    // The zlib wrapper: deflate with a window of at most 32 KiB, no preset
    // dictionary. Its closing Adler-32 is not checked (as libpng can be told
    // not to): the deflate stream itself must still be whole and inflate to
    // exactly the rows, and the pictures come from our own read-only tree.
    if (stream_size < 2 + 4) return {};
    const uint8_t cmf = stream[0], flg = stream[1];
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (flg & 0x20) || ((cmf << 8) | flg) % 31 != 0) return {};
    uint8_t* const raw = s.raw.get(raw_size);
    std::size_t used = 0, got = 0;
    if (libdeflate_deflate_decompress_ex(s.inflater, stream + 2, stream_size - 2, raw, raw_size, &used, &got) !=
            LIBDEFLATE_SUCCESS ||
        got != raw_size)
        return {};

    SurfacePtr out = uncleared_surface(int(w), int(h));
    if (!out) return {};
    s.zero_row.assign(stride, 0);
    const uint8_t* prev = s.zero_row.data();
    uint32_t all = 0xFF;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* line = raw + std::size_t(y) * (stride + 1);
        uint8_t* row = line + 1;
        if (!unfilter(line[0], row, prev, stride, bpp)) return {};
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + std::ptrdiff_t(y) * out->pitch);
        if (bpp == 3) rgb24_to_argb_row(dst, row, int(w));
        else all &= rgba32_to_argb_row(dst, row, int(w));
        prev = row;
    }
    return {std::move(out), all == 0xFF};
}

std::span<const uint8_t> read_picture_file(const std::filesystem::path& file, std::size_t limit) {
    // One open, one size query and one read: a clip frame is read 24 times
    // a second.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::span<const uint8_t> out;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && std::size_t(st.st_size) <= limit) {
        const std::size_t size = std::size_t(st.st_size);
        uint8_t* bytes = scratch().file.get(size);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, bytes + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
        if (got == size) out = {bytes, size};
    }
    ::close(fd);
    return out;
}

DecodedPng decode_png_file(const std::filesystem::path& file) {
    const std::span<const uint8_t> bytes = read_picture_file(file, MAX_FILE_BYTES);
    if (bytes.empty()) return {};
    return decode_png(bytes);
}

#else

bool quick_png_decoder_available() { return false; }
DecodedPng decode_png(std::span<const uint8_t>) { return {}; }
DecodedPng decode_png_file(const std::filesystem::path&) { return {}; }
std::span<const uint8_t> read_picture_file(const std::filesystem::path&, std::size_t) { return {}; }

#endif

}  // namespace velmora
