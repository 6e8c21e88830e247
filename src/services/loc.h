// The localization service: the current language, the platform flags that
// pick lighter assets and a phone layout, the bilingual string table and the
// content catalogue (book chapters, breeds, personalities, commands).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/platform.h"
#include "core/signal.h"
#include "services/pet_kinds.h"

namespace velmora {

struct BilingualText {
    const char* ru;
    const char* en;
};

// One row of a bilingual table, as written in the source.
struct BilingualRow {
    const char* key;
    BilingualText text;
};

using BilingualTable = std::map<std::string, BilingualText, std::less<>>;

// One argument of a printf-style text: %d takes a number, %s a text.
using FormatArg = std::variant<int64_t, std::string>;

// Formats %s, %d and %% with the arguments in order. It never reads past the
// list and never fails:
//   - a placeholder with no argument left stays as written ("%d", "%s");
//   - a number given for %s prints the number, a text given for %d prints
//     the text unchanged;
//   - any other character after % (or a % that ends the text) stays as
//     written and takes no argument;
//   - arguments left over are ignored.
std::string format_text(std::string_view text, const std::vector<FormatArg>& args);

// The rows of the string table, in table order (strings.cpp).
std::span<const BilingualRow> string_rows();
// The care book's chapter texts (content_book.cpp).
std::span<const BilingualRow> book_chapter_body_rows();

class Loc {
public:
    explicit Loc(const PlatformInfo& platform = {});
    Loc(const Loc&) = delete;
    Loc& operator=(const Loc&) = delete;

    std::string lang = "ru";
    std::string url_lang_override;
    bool is_mobile_web = false;

    // Raised by set_lang after `lang` changed, with the new code.
    Signal<std::string> language_changed;

    // The row's text in the current language; a key the table lacks yields
    // the key itself.
    std::string t(std::string_view key) const;
    // The same, formatted with format_text.
    std::string t(std::string_view key, const std::vector<FormatArg>& args) const;
    // Only "ru" and "en" are taken; the current code or any other does nothing.
    void set_lang(std::string_view code);
    void toggle_lang();
    // The stage's name, the stage clamped to 0..3.
    std::string stage_name(int64_t stage) const;
    // Web builds and Android load the lighter `_web` frame folders.
    bool uses_lightweight_assets() const;

    // Content catalogue. Names and titles fall back to the id, descriptions,
    // tips and bodies to "".
    std::string breed_name(std::string_view id) const;
    std::string breed_desc(std::string_view id) const;
    std::string personality_name(std::string_view id) const;
    std::string personality_desc(std::string_view id) const;
    std::string personality_name(Personality p) const { return personality_name(id_of(p)); }
    std::string personality_desc(Personality p) const { return personality_desc(id_of(p)); }
    std::string command_name(std::string_view id) const;
    std::string command_tip(std::string_view id) const;
    std::string book_chapter_title(std::string_view key) const;
    std::string book_chapter_body(std::string_view key) const;

    // The string table by key.
    static const BilingualTable& STRINGS();
    // Breed display names by breed id, both languages.
    static const BilingualTable& BREED_NAMES();
    static const BilingualTable& BREED_DESCS();
    static const BilingualTable& PERSONALITY_NAMES();
    static const BilingualTable& PERSONALITY_DESCS();
    static const BilingualTable& COMMAND_NAMES();
    static const BilingualTable& COMMAND_TIPS();
    static const BilingualTable& BOOK_CHAPTER_TITLES();
    static const BilingualTable& BOOK_CHAPTER_BODIES();
    // The care book's chapter keys in reading order.
    static const std::vector<std::string>& BOOK_CHAPTERS();

    PlatformKind platform() const { return platform_; }

private:
    // The text of the current language in `table`, or `fallback` when the
    // table lacks the id.
    std::string pick(const BilingualTable& table, std::string_view id, std::string_view fallback) const;

    PlatformKind platform_ = PlatformKind::desktop;
};

}  // namespace velmora
