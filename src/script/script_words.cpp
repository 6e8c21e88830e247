/*
 * Splits one script line into a command and its arguments, and reads single words as numbers.
 * parse_script_line first copies the text into the line's source, and each word keeps an end
 * offset into that copy, which rest_after uses to cut out later text unsplit; changing source
 * after parsing would break those offsets. Bad input is reported through blank, error or nullopt,
 * so a caller must check blank and error before using command, which stays empty in both cases.
 */
#include "script/script_words.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace velmora {

namespace {
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

// Works on the original text, so inner spaces and quotes survive. For `set NAME {"a": 1}` and i =
// 0, NAME ends at offset 8, the space is skipped and the result is `{"a": 1}`. An index past the
// last argument gives an empty string.
std::string ScriptLine::rest_after(size_t i) const {
    if (i >= args.size()) return {};
    size_t b = args[i].end;
    while (b < source.size() && is_space(source[b])) ++b;
    size_t e = source.size();
    while (e > b && is_space(source[e - 1])) --e;
    return source.substr(b, e - b);
}

ParsedLine parse_script_line(std::string_view text, int number) {
    ParsedLine out;
    out.line.number = number;
    out.line.source = std::string(text);
    const std::string& s = out.line.source;

    size_t i = 0;
    while (i < s.size() && is_space(s[i])) ++i;
    if (i == s.size() || s[i] == '#') {
        out.blank = true;
        return out;
    }

    std::vector<ScriptWord> words;
    while (i < s.size()) {
        while (i < s.size() && is_space(s[i])) ++i;
        if (i == s.size()) break;
        ScriptWord w;
        const size_t start = i;
        // A word that starts with a quote and whose closing quote ends it is
        // a quoted word; one with more text after its closing quote (JSON such
        // as "down"] or "A"}) is an ordinary word.
        bool quoted_word = false;
        if (s[i] == '"') {
            std::string text;
            size_t j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                const char c = s[j];
                if (c == '\\' && j + 1 < s.size() && (s[j + 1] == '"' || s[j + 1] == '\\')) {
                    text += s[j + 1];
                    j += 2;
                    continue;
                }
                if (c == '"') {
                    closed = true;
                    ++j;
                    break;
                }
                text += c;
                ++j;
            }
            if (!closed) {
                out.error = "unterminated quoted word";
                return out;
            }
            if (j == s.size() || is_space(s[j])) {
                quoted_word = true;
                w.quoted = true;
                w.text = std::move(text);
                i = j;
            }
        }
        // i is still at the opening quote if the quoted reading was dropped, so the word is read
        // again up to the next space: `"a b"]` becomes the two words `"a` and `b"]`.
        if (!quoted_word) {
            while (i < s.size() && !is_space(s[i])) ++i;
            w.text = s.substr(start, i - start);
        }
        w.raw = s.substr(start, i - start);
        w.end = i;
        words.push_back(std::move(w));
    }

    // front() needs at least one word, which the blank check above guarantees.
    out.line.command = words.front().text;
    out.line.args.assign(words.begin() + 1, words.end());
    return out;
}

std::optional<int64_t> word_to_int(std::string_view w) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

// Takes no sign at all: from_chars refuses a minus for unsigned types, and a leading plus is not
// stripped here as it is in word_to_int.
std::optional<uint64_t> word_to_uint(std::string_view w) {
    uint64_t v = 0;
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

std::optional<double> word_to_double(std::string_view w) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    double v = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    // The web build's C++ library has no floating-point from_chars; strtod
    // reads the same numbers once what it takes beyond them is refused
    // (leading spaces, hexadecimal).
    if (w.empty() || is_space(w.front()) || w.find_first_of("xXpP") != std::string_view::npos) return std::nullopt;
    const std::string text(w);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
#else
    // from_chars also accepts "inf" and "nan", hence the isfinite test.
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
#endif
    return v;
}

}  // namespace velmora
