/*
 * Blends, tints, fills and converts rows of 32-bit pixels that hold alpha in the top byte and blue
 * in the lowest. Where the processor allows, rows go four pixels at a time, or sixteen for 24-bit
 * input, and a plain loop takes the rest or the whole row. Vector and plain blends round alike, so
 * over an opaque destination a pixel's result does not depend on which path took it. Source
 * colours carry straight alpha, and both buffers must hold n pixels, with no alignment needed
 * beyond that of their own types.
 */
#include "engine/pixel_ops.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

namespace velmora {
namespace {

// Two 8-bit lanes at once (red and blue, or green alone), divided by 255
// with rounding: (t + (t >> 8)) >> 8 for t = s·a + d·(255 − a) + 128.
inline uint32_t mix(uint32_t s, uint32_t d, uint32_t a) {
    const uint32_t na = 255 - a;
    // A lane peaks at 255 · 255 + 128 = 65153, below 65536, so blue cannot carry into red and red
    // still fits in the word. For s = 200, d = 100, a = 128 the sum is 38428, which comes out as
    // 150.
    uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = (s & 0x00FF00u) * a + (d & 0x00FF00u) * na + 0x008000u;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    // The result is marked opaque whatever alpha the destination held.
    return 0xFF000000u | rb | g;
}

#if defined(__SSE2__)
// Two pixels unpacked to 16-bit channels: s over d by per-pixel alpha a.
inline __m128i mix2(__m128i s, __m128i d, __m128i a) {
    const __m128i k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(k255, a))), k128);
    // The shift must be logical: sums above 32767 would count as negative in signed 16-bit lanes.
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// x / 255 with rounding, for 16-bit lanes holding products of two bytes.
inline __m128i div255(__m128i x) {
    // For example 100 · 50 = 5000 becomes 5128, then (5128 + 20) >> 8 = 20, the rounded value of
    // 19.6.
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// The alpha of each of two unpacked pixels, in all four of its lanes.
inline __m128i spread_alpha(__m128i px16) {
    // Alpha is the highest byte of a pixel, so after unpacking it sits in lane 3 of each half.
    __m128i a = _mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

}  // namespace

void blend_row(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i scale = _mm_set1_epi16(static_cast<short>(alpha >= 255 ? 255 : alpha)), k128 = _mm_set1_epi16(128);
    const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Text and masks are mostly clear or solid: four such pixels at once.
        const __m128i sa = _mm_and_si128(s, alpha_bits);
        // Skipping leaves dst as it is, alpha byte included, while the blend below writes alpha
        // 255; the two agree when dst is already opaque.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        // Solid pixels may be copied only at full row alpha; otherwise they still have to be
        // faded.
        if (alpha >= 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha_bits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i alo = spread_alpha(slo), ahi = spread_alpha(shi);
        if (alpha < 255) {
            // The pixel's alpha times the row's, over 255: 200 at a row alpha of 128 gives 100.
            alo = _mm_add_epi16(_mm_mullo_epi16(alo, scale), k128);
            alo = _mm_srli_epi16(_mm_add_epi16(alo, _mm_srli_epi16(alo, 8)), 8);
            ahi = _mm_add_epi16(_mm_mullo_epi16(ahi, scale), k128);
            ahi = _mm_srli_epi16(_mm_add_epi16(ahi, _mm_srli_epi16(ahi, 8)), 8);
        }
        const __m128i lo = mix2(slo, _mm_unpacklo_epi8(d, zero), alo);
        const __m128i hi = mix2(shi, _mm_unpackhi_epi8(d, zero), ahi);
        // Packing restores the pixel order, low pair first. The blended alpha lanes mean nothing,
        // so they are overwritten with 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    // Takes the last zero to three pixels, or the whole row without SSE2, continuing from the same
    // i.
    for (; i < n; ++i) {
        uint32_t a = src[i] >> 24;
        if (alpha < 255) {
            a = a * alpha + 128;
            a = (a + (a >> 8)) >> 8;
        }
        dst[i] = mix(src[i], dst[i], a);
    }
}

void blend_row_tinted(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha, uint32_t tint) {
    // The tint's top byte is not used; fading comes from alpha alone.
    const uint32_t tr = (tint >> 16) & 255, tg = (tint >> 8) & 255, tb = tint & 255;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i scale = _mm_set1_epi16(static_cast<short>(alpha >= 255 ? 255 : alpha));
    // Bytes of a pixel in memory: blue, green, red, alpha (kept as it is).
    const __m128i k = _mm_setr_epi16(static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), 255,
                                     static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), 255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // There is no shortcut for solid pixels here, since the tint changes their colours too.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha_bits), zero)) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i slo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), k));
        const __m128i shi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), k));
        // The tint's fourth factor is 255, and a · 255 divided by 255 gives back a exactly, so
        // alpha can be read from the tinted pixels.
        __m128i alo = spread_alpha(slo), ahi = spread_alpha(shi);
        if (alpha < 255) {
            alo = div255(_mm_mullo_epi16(alo, scale));
            ahi = div255(_mm_mullo_epi16(ahi, scale));
        }
        const __m128i lo = mix2(slo, _mm_unpacklo_epi8(d, zero), alo);
        const __m128i hi = mix2(shi, _mm_unpackhi_epi8(d, zero), ahi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    // Rounds exactly as div255 does, which keeps the tail of a row in step with the vector part.
    auto times = [](uint32_t c, uint32_t t) {
        const uint32_t x = c * t + 128;
        return (x + (x >> 8)) >> 8;
    };
    for (; i < n; ++i) {
        const uint32_t p = src[i];
        uint32_t a = p >> 24;
        if (alpha < 255) a = times(a, alpha);
        // Colours are tinted first and then blended with the untinted alpha; mix ignores the top
        // byte, which is left zero here.
        const uint32_t tinted = (times((p >> 16) & 255, tr) << 16) | (times((p >> 8) & 255, tg) << 8) | times(p & 255, tb);
        dst[i] = mix(tinted, dst[i], a);
    }
}

void fill_row(uint32_t* dst, int n, uint32_t rgb, uint32_t a) {
    if (a >= 255) {
        // Plain stores, which stay in the cache for what is drawn over them
        // next (SDL's own fill streams past the cache).
        const uint32_t px = 0xFF000000u | rgb;
        int i = 0;
#if defined(__SSE2__)
        const __m128i v = _mm_set1_epi32(static_cast<int>(px));
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
#endif
        std::fill_n(dst + i, n - i, px);
        return;
    }
    // Past this point a lies between 1 and 254, so 255 − a cannot wrap around.
    if (a == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // All four pixels are the same colour, so unpacking the low two serves both halves of a step.
    const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero);
    // The colour's share, s·a + 128, is the same for every pixel.
    const __m128i base = _mm_add_epi16(_mm_mullo_epi16(s, _mm_set1_epi16(static_cast<short>(a))), _mm_set1_epi16(128));
    const __m128i na = _mm_set1_epi16(static_cast<short>(255 - a));
    auto over = [&](__m128i d16) {
        // Only the destination's share is left to compute; the rounding 128 is already in base and
        // must not be added twice.
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, na), base);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = over(_mm_unpacklo_epi8(d, zero));
        const __m128i hi = over(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; ++i) dst[i] = mix(rgb, dst[i], a);
}

namespace {

void rgb24_to_argb_plain(uint32_t* dst, const uint8_t* src, int n) {
    for (int i = 0; i < n; ++i, src += 3) {
        dst[i] = 0xFF000000u | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen pixels (48 bytes) a step: each quarter of them is one byte
// shuffle of the bytes R, G, B into B, G, R, A. Every x86-64 processor of the
// last fifteen years has the shuffle (SSSE3); the plain loop serves others.
__attribute__((target("ssse3"))) void rgb24_to_argb_ssse3(uint32_t* dst, const uint8_t* src, int n) {
    // An index of −1 makes the shuffle write a zero byte, the place where the opaque mask then
    // puts alpha.
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    // A step loads exactly 48 bytes, so it does not read past the end of the row.
    for (; i + 16 <= n; i += 16, src += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(a, order), opaque));
        // Pixels 4 to 7 are bytes 12 to 23, which straddle two loads: alignr joins the last four
        // bytes of a to the first twelve of b.
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), order), opaque));
        // Pixels 8 to 11, from byte 24: the last eight bytes of b, then the start of c.
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), order), opaque));
        // Pixels 12 to 15 are bytes 36 to 47, all in c, moved down by four to meet the same
        // shuffle order.
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_shuffle_epi8(_mm_srli_si128(c, 4), order), opaque));
    }
    // src has moved along with i, so the plain loop picks up the remaining zero to fifteen pixels.
    rgb24_to_argb_plain(dst + i, src, n - i);
}
#endif

}  // namespace

void rgb24_to_argb_row(uint32_t* dst, const uint8_t* src, int n) {
#if defined(__x86_64__) && defined(__GNUC__)
    // Asked once and kept. The SSSE3 version must run only after this check, because the processor
    // may lack its instructions.
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    if (shuffle) return rgb24_to_argb_ssse3(dst, src, n);
#endif
    rgb24_to_argb_plain(dst, src, n);
}

uint32_t rgba32_to_argb_row(uint32_t* dst, const uint8_t* src, int n) {
    // Collects the AND of the alphas, so the return value is 255 exactly when every pixel is
    // opaque, and also for an empty row. Any other value says only that some pixel is not: 0x80
    // and 0x7F together give 0.
    uint32_t all = 0xFF;
    int i = 0;
#if defined(__SSE2__)
    // R, G, B, A to B, G, R, A: the first and third byte of each pixel swap.
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    __m128i alphas = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        const __m128i swapped = _mm_or_si128(_mm_and_si128(p, keep),
                                             _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16),
                                                          _mm_and_si128(_mm_srli_epi32(p, 16), low)));
        // The unswapped pixels will do, as alpha stays in the top byte either way.
        alphas = _mm_and_si128(alphas, p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), swapped);
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), alphas);
    // Folds the four lanes into one; the colour bytes were ANDed along with alpha and are dropped
    // by the shift.
    all &= (lanes[0] & lanes[1] & lanes[2] & lanes[3]) >> 24;
#endif
    // The vector loop indexes src without moving it, so the bytes it used are stepped over here.
    for (src += 4 * i; i < n; ++i, src += 4) {
        all &= src[3];
        dst[i] = (uint32_t(src[3]) << 24) | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    }
    return all;
}

}  // namespace velmora
