/*
 * Steps through UTF-8 text by lead byte and trailing continuation bytes, without checking that
 * sequences are valid.
 */
#include "engine/utf8.h"

namespace velmora {
namespace {
// Continuation bytes have 10 as their top two bits.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Returns 0 only at or past the end, so loops must test the position first.
std::size_t utf8_char_len(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    std::size_t n = 1;
    while (pos + n < s.size() && is_continuation(static_cast<unsigned char>(s[pos + n]))) ++n;
    return n;
}

std::size_t utf8_length(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += utf8_char_len(s, i)) ++count;
    return count;
}

std::size_t utf8_offset(std::string_view s, std::size_t chars) {
    std::size_t i = 0;
    while (chars > 0 && i < s.size()) {
        i += utf8_char_len(s, i);
        --chars;
    }
    return i;
}

std::string utf8_prefix(std::string_view s, std::size_t chars) { return std::string(s.substr(0, utf8_offset(s, chars))); }

}  // namespace velmora
