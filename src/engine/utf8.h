// UTF-8 helpers for text input and wrapping: counting, slicing and editing
// by characters (code points), never by bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Number of code points; a stray continuation byte counts as one character.
std::size_t utf8_length(std::string_view s);
// Byte offset of the character with index `chars` (s.size() past the end).
std::size_t utf8_offset(std::string_view s, std::size_t chars);
// The first `chars` characters.
std::string utf8_prefix(std::string_view s, std::size_t chars);
// Byte length of the character starting at byte `pos` (at least 1).
std::size_t utf8_char_len(std::string_view s, std::size_t pos);

}  // namespace velmora
