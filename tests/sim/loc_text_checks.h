// Text checks shared by the string table and content catalogue tests: UTF-8
// decoding, placeholder sequences and words that mix Latin and Cyrillic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::loc_test {

// The code points of `s`, or nullopt when it is not valid UTF-8.
inline std::optional<std::vector<char32_t>> decode_utf8(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return std::nullopt;
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

inline std::size_t char_count(std::string_view s) {
    auto cps = decode_utf8(s);
    return cps ? cps->size() : 0;
}

inline bool is_latin(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_cyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }

// Words (runs of Latin or Cyrillic letters) that hold letters of both
// alphabets, as UTF-8: "энергия" spelt with a Latin "e" shows up here.
inline std::vector<std::string> mixed_script_words(std::string_view s) {
    std::vector<std::string> bad;
    std::size_t start = 0;
    bool latin = false, cyr = false;
    std::size_t i = 0;
    auto flush = [&](std::size_t end) {
        if (latin && cyr) bad.emplace_back(s.substr(start, end - start));
        latin = cyr = false;
    };
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        auto cp = decode_utf8(s.substr(i, len));
        const char32_t c = cp && cp->size() == 1 ? (*cp)[0] : 0;
        if (is_latin(c) || is_cyrillic(c)) {
            if (!latin && !cyr) start = i;
            latin = latin || is_latin(c);
            cyr = cyr || is_cyrillic(c);
        } else {
            flush(i);
        }
        i += len;
    }
    flush(s.size());
    return bad;
}

// The placeholders of a printf-style text in order ("%s", "%d", "%%"), and
// any other use of % as "%?" so that a stray sign is caught too.
inline std::vector<std::string> placeholders(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if (next == 's' || next == 'd' || next == '%') {
            out.push_back(std::string("%") + next);
            ++i;
        } else {
            out.push_back("%?");
        }
    }
    return out;
}

}  // namespace velmora::loc_test
