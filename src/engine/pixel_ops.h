// Tight pixel loops of the software drawing path (built with full
// optimisation so they vectorise): laying ARGB pixels over an opaque target.
#pragma once

#include <cstdint>

namespace velmora {

// dst[i] = src[i] over dst[i], src alpha scaled by alpha/255; the result is
// opaque. Exact to the rounding of (s·a + d·(255 − a)) / 255.
void blend_row(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha);
// As blend_row with src's colour first multiplied by `tint` (0xRRGGBB, each
// byte /255): a tinted picture.
void blend_row_tinted(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha, uint32_t tint);
// dst[i] = colour (alpha a, 0..255) over dst[i]; at 255 a plain fill.
void fill_row(uint32_t* dst, int n, uint32_t rgb, uint32_t a);
// Decoded picture rows into ARGB: bytes R, G, B (opaque), and bytes R, G,
// B, A; the second returns the AND of the alphas (255: the row is opaque).
void rgb24_to_argb_row(uint32_t* dst, const uint8_t* src, int n);
uint32_t rgba32_to_argb_row(uint32_t* dst, const uint8_t* src, int n);

}  // namespace velmora
