// The localization service: the current language, the platform flags that
// pick lighter assets and a phone layout, the bilingual string table and the
// content catalogue (book chapters, breeds, personalities, commands).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/platform.h"
#include "core/signal.h"

namespace velmora {

struct BilingualText {
    const char* ru;
    const char* en;
};

// One argument of a printf-style text: %d takes a number, %s a text.
using FormatArg = std::variant<int64_t, std::string>;

// Formats %s, %d and %%; a placeholder without an argument, or an argument
// of the other kind, never reads past the list or crashes.
std::string format_text(std::string_view text, const std::vector<FormatArg>& args);

class Loc {
public:
    explicit Loc(const PlatformInfo& platform = {});

    std::string lang = "ru";
    std::string url_lang_override;
    bool is_mobile_web = false;

    // Raised by set_lang after `lang` changed, with the new code.
    Signal<std::string> language_changed;

    std::string t(std::string_view key) const;
    std::string t(std::string_view key, const std::vector<FormatArg>& args) const;
    void set_lang(std::string_view code);
    void toggle_lang();
    std::string stage_name(int64_t stage) const;
    bool uses_lightweight_assets() const;

    // Content catalogue.
    std::string breed_name(std::string_view id) const;
    std::string breed_desc(std::string_view id) const;
    std::string personality_name(std::string_view id) const;
    std::string personality_desc(std::string_view id) const;
    std::string command_name(std::string_view id) const;
    std::string command_tip(std::string_view id) const;
    std::string book_chapter_title(std::string_view key) const;
    std::string book_chapter_body(std::string_view key) const;

    // Breed display names by breed id, both languages.
    static const std::map<std::string, BilingualText, std::less<>>& BREED_NAMES();

    PlatformKind platform() const { return platform_; }

private:
    PlatformKind platform_ = PlatformKind::desktop;
};

}  // namespace velmora
