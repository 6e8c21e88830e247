/*
 * Reads a Color from hex text and measures how much an affine transform enlarges.
 */
#include "engine/math.h"

#include <charconv>
#include <cmath>

namespace velmora {

std::optional<Color> Color::parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // from_chars stops at the first character that is not a hex digit, so "12345G" fails on end.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (text.size() == 6) return Color::hex(v);
    return Color::rgb8((v >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255);
}

// Mirroring makes the determinant negative, hence fabs; scales 2 and 8 give 4.
float transform_scale(const Affine& xf) { return std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c)); }

}  // namespace velmora
