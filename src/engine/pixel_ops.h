// Tight pixel loops of the software drawing path (built with full
// optimisation so they vectorise): laying ARGB pixels over an opaque target.
#pragma once

#include <cstdint>

namespace velmora {

// dst[i] = src[i] over dst[i], src alpha scaled by alpha/255; the result is
// opaque. Exact to the rounding of (s·a + d·(255 − a)) / 255.
void blend_row(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha);
// dst[i] = colour (alpha a, 0..255) over dst[i].
void fill_row(uint32_t* dst, int n, uint32_t rgb, uint32_t a);

}  // namespace velmora
