// The Loc operations and queries that velmora-sim, the UI script runner and
// the debug panel reach by name, all with the prefix "Loc.".
#include "script/ops.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

namespace {

using Args = std::vector<nlohmann::json>;
using LookupFn = std::string (Loc::*)(std::string_view) const;

// Lenient reading: a missing argument becomes an empty string, and a value that is not a string
// becomes its JSON text, so 5 gives "5" and true gives "true".
std::string text_arg(const Args& a, std::size_t i) {
    if (i >= a.size()) return {};
    return a[i].is_string() ? a[i].get<std::string>() : a[i].dump();
}

// The string from text_arg is a temporary, but it lives until the call is over, so the string_view
// the member receives stays valid throughout.
void register_lookup(OpRegistry& r, const std::string& name, LookupFn fn) {
    r.op("Loc." + name, {ArgKind::text}, [fn](GameData&, Loc& loc, const Args& a) -> std::optional<nlohmann::json> {
        return (loc.*fn)(text_arg(a, 0));
    });
}

// An id maps to an object with both languages. nlohmann::json sorts object keys, so "en" is
// printed before "ru" whatever the order written here.
nlohmann::json table_json(const BilingualTable& table) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [id, text] : table) out[id] = {{"ru", text.ru}, {"en", text.en}};
    return out;
}

}  // namespace

void register_loc_ops(OpRegistry& r) {
    r.op("Loc.t", {ArgKind::text}, [](GameData&, Loc& loc, const Args& a) -> std::optional<nlohmann::json> {
        return loc.t(text_arg(a, 0));
    });
    r.op("Loc.set_lang", {ArgKind::text}, [](GameData&, Loc& loc, const Args& a) -> std::optional<nlohmann::json> {
        loc.set_lang(text_arg(a, 0));
        return std::nullopt;
    });
    r.op("Loc.toggle_lang", {}, [](GameData&, Loc& loc, const Args&) -> std::optional<nlohmann::json> {
        loc.toggle_lang();
        return std::nullopt;
    });
    // A missing or non-numeric argument counts as stage 0, and a fraction is cut off, so 2.7 asks
    // for stage 2.
    r.op("Loc.stage_name", {ArgKind::integer}, [](GameData&, Loc& loc, const Args& a) -> std::optional<nlohmann::json> {
        const int64_t stage = !a.empty() && a[0].is_number() ? a[0].get<int64_t>() : 0;
        return loc.stage_name(stage);
    });
    // Registered again below as a query, since operations and queries live in separate maps.
    r.op("Loc.uses_lightweight_assets", {}, [](GameData&, Loc& loc, const Args&) -> std::optional<nlohmann::json> {
        return loc.uses_lightweight_assets();
    });

    // LookupFn fixes what may be listed here: a const member taking one string_view and returning
    // a string. The "Loc." prefix is added by register_lookup.
    register_lookup(r, "breed_name", &Loc::breed_name);
    register_lookup(r, "breed_desc", &Loc::breed_desc);
    register_lookup(r, "personality_name", &Loc::personality_name);
    register_lookup(r, "personality_desc", &Loc::personality_desc);
    register_lookup(r, "command_name", &Loc::command_name);
    register_lookup(r, "command_tip", &Loc::command_tip);
    register_lookup(r, "book_chapter_title", &Loc::book_chapter_title);
    register_lookup(r, "book_chapter_body", &Loc::book_chapter_body);

    r.query("Loc.lang", [](const GameData&, const Loc& loc) -> nlohmann::json { return loc.lang; });
    r.query("Loc.url_lang_override", [](const GameData&, const Loc& loc) -> nlohmann::json { return loc.url_lang_override; });
    r.query("Loc.is_mobile_web", [](const GameData&, const Loc& loc) -> nlohmann::json { return loc.is_mobile_web; });
    r.query("Loc.uses_lightweight_assets",
            [](const GameData&, const Loc& loc) -> nlohmann::json { return loc.uses_lightweight_assets(); });
    r.query("Loc.platform", [](const GameData&, const Loc& loc) -> nlohmann::json { return platform_name(loc.platform()); });
    // The tables come from static members, so the answer does not depend on the game or Loc passed
    // in.
    r.query("Loc.BOOK_CHAPTERS", [](const GameData&, const Loc&) -> nlohmann::json { return Loc::BOOK_CHAPTERS(); });
    r.query("Loc.BREED_NAMES", [](const GameData&, const Loc&) -> nlohmann::json { return table_json(Loc::BREED_NAMES()); });
}

}  // namespace velmora
