// The script line parser shared by velmora-sim and the UI script runner, and
// its word conversions, on any text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/script_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const ParsedLine p = parse_script_line(text.substr(pos, end - pos), ++number);
        pos = end + 1;
        if (p.blank || !p.error.empty()) continue;
        std::size_t last_end = 0;
        for (std::size_t i = 0; i < p.line.args.size(); ++i) {
            const ScriptWord& w = p.line.args[i];
            // Words come in order and inside the line.
            if (w.end < last_end || w.end > p.line.source.size()) std::abort();
            last_end = w.end;
            (void)word_to_int(w.text);
            (void)word_to_uint(w.text);
            if (const auto d = word_to_double(w.text); d && !(*d - *d == 0)) std::abort();  // finite only
            (void)p.line.rest_after(i);
        }
    }
    return 0;
}
