// Loc: the language choice at start-up, the language switch, text lookup and
// the printf-style formatter every caller formats its texts with.
#include "services/loc.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velmora {

namespace {

// Browsers of phones and tablets name themselves with one of these words.
constexpr std::array<std::string_view, 4> MOBILE_AGENT_WORDS = {"iphone", "ipad", "ipod", "android"};

constexpr int64_t STAGE_MIN = 0;
constexpr int64_t STAGE_MAX = 3;

bool is_language_code(std::string_view code) { return code == "ru" || code == "en"; }

// Agent strings mix upper and lower case ("iPhone") while the word list is lower case, so the
// search runs on a lowered copy. One word found anywhere in it is enough.
bool is_mobile_agent(std::string_view user_agent) {
    std::string lower(user_agent);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(MOBILE_AGENT_WORDS.begin(), MOBILE_AGENT_WORDS.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

// The argument's own type decides how it prints, not the directive, so a mismatch with the text
// cannot throw here.
void append_arg(std::string& out, const FormatArg& arg) {
    if (const auto* n = std::get_if<int64_t>(&arg)) {
        out += std::to_string(*n);
    } else {
        out += std::get<std::string>(arg);
    }
}

}  // namespace

// Walks the text once, taking arguments from left to right. "%d of %s, 100%%" with 3 and "x" gives
// "3 of x, 100%"; with an empty list it gives "%d of %s, 100%".
std::string format_text(std::string_view text, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t next_arg = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A % in the last position is copied like any other character, which also keeps the read
        // of text[i + 1] below in range.
        if (c != '%' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        // Widths are not understood: "%5d" comes out unchanged and uses up no argument.
        const char directive = text[i + 1];
        if (directive == '%') {
            out += '%';
            ++i;
        } else if (directive == 's' || directive == 'd') {
            if (next_arg < args.size()) {
                append_arg(out, args[next_arg++]);
            } else {
                out += c;
                out += directive;
            }
            // Steps over the directive letter; otherwise "%d" with 3 would print "3d".
            ++i;
        } else {
            out += c;  // not a placeholder: kept, the next character follows as usual
        }
    }
    return out;
}

Loc::Loc(const PlatformInfo& platform) : platform_(platform.kind) {
    if (platform.kind == PlatformKind::web) {
        // The page address forces the language for this run, without an event.
        if (is_language_code(platform.url_lang)) {
            lang = platform.url_lang;
            url_lang_override = platform.url_lang;
        }
        is_mobile_web = is_mobile_agent(platform.user_agent);
    } else if (platform.kind == PlatformKind::android) {
        // Despite its name the flag is also set in the Android build, whatever the agent string
        // holds.
        is_mobile_web = true;
    }
}

std::string Loc::pick(const BilingualTable& table, std::string_view id, std::string_view fallback) const {
    const auto it = table.find(id);
    if (it == table.end()) return std::string(fallback);
    // Any value of `lang` other than "en" reads the Russian text.
    return lang == "en" ? it->second.en : it->second.ru;
}

std::string Loc::t(std::string_view key) const { return pick(STRINGS(), key, key); }

std::string Loc::t(std::string_view key, const std::vector<FormatArg>& args) const {
    return format_text(t(key), args);
}

void Loc::set_lang(std::string_view code) {
    if (!is_language_code(code) || code == lang) return;
    lang = std::string(code);
    // Emitted after the assignment, so a listener that calls t() already gets the new language.
    language_changed.emit(lang);
}

void Loc::toggle_lang() { set_lang(lang == "ru" ? "en" : "ru"); }

// Stage 7 looks up "stage_3" and stage -1 looks up "stage_0".
std::string Loc::stage_name(int64_t stage) const {
    return t("stage_" + std::to_string(std::clamp(stage, STAGE_MIN, STAGE_MAX)));
}

bool Loc::uses_lightweight_assets() const {
    return platform_ == PlatformKind::web || platform_ == PlatformKind::android;
}

// Built on the first call and shared by later ones. Only the pointers to the row texts are kept,
// so those texts must outlive the table.
const BilingualTable& Loc::STRINGS() {
    static const BilingualTable table = [] {
        BilingualTable t;
        // emplace keeps the first row when a key occurs twice; later ones are dropped silently.
        for (const auto& row : string_rows()) t.emplace(row.key, row.text);
        return t;
    }();
    return table;
}

std::string Loc::breed_name(std::string_view id) const { return pick(BREED_NAMES(), id, id); }
std::string Loc::breed_desc(std::string_view id) const { return pick(BREED_DESCS(), id, ""); }
std::string Loc::personality_name(std::string_view id) const { return pick(PERSONALITY_NAMES(), id, id); }
std::string Loc::personality_desc(std::string_view id) const { return pick(PERSONALITY_DESCS(), id, ""); }
std::string Loc::command_name(std::string_view id) const { return pick(COMMAND_NAMES(), id, id); }
std::string Loc::command_tip(std::string_view id) const { return pick(COMMAND_TIPS(), id, ""); }
std::string Loc::book_chapter_title(std::string_view key) const { return pick(BOOK_CHAPTER_TITLES(), key, key); }
std::string Loc::book_chapter_body(std::string_view key) const { return pick(BOOK_CHAPTER_BODIES(), key, ""); }

}  // namespace velmora
