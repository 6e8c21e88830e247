// Splitting a script line into words (a word with spaces is written in
// double quotes, with \" and \\ inside), and reading words as numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ScriptWord {
    std::string text;    // the word as meant: quotes removed, escapes resolved
    std::string raw;     // the word as written, quotes included
    bool quoted = false;
    size_t end = 0;      // offset just past the word in the line
};

struct ScriptLine {
    int number = 0;            // 1-based line number, for messages
    std::string source;        // the line as written
    std::string command;       // the first word
    std::vector<ScriptWord> args;

    // The text of the line after argument `i`, trimmed (for a JSON value
    // that may contain spaces, as in `set NAME {"a": 1}`).
    std::string rest_after(size_t i) const;
};

struct ParsedLine {
    bool blank = false;  // empty or a comment: nothing to run
    std::string error;   // non-empty when the line cannot be split
    ScriptLine line;
};

ParsedLine parse_script_line(std::string_view text, int number);

// Whole-word conversions; nothing when the word is not exactly such a value.
std::optional<int64_t> word_to_int(std::string_view w);
std::optional<uint64_t> word_to_uint(std::string_view w);
std::optional<double> word_to_double(std::string_view w);  // finite only

}  // namespace velmora
