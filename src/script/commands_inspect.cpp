// The scenario commands that look without changing anything: `print`,
// `text`, `dump` and `events`.
#include "script/ops.h"
#include "script/runner.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "services/record_fields.h"

namespace velmora {

namespace {

nlohmann::ordered_json to_ordered(const nlohmann::json& j) {
    return nlohmann::ordered_json::parse(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), nullptr, false);
}

// A name as `print` reads it: a record field, a query, a Loc property, then
// a save-file key.
std::optional<nlohmann::json> lookup_print_name(const ScriptContext& ctx, std::string_view name) {
    const GameData& g = *ctx.game;
    if (const FieldInfo* f = find_record_field(name)) return field_to_json(g.pet(), *f);
    const OpRegistry& reg = OpRegistry::standard();
    if (const auto it = reg.queries.find(name); it != reg.queries.end()) return it->second(g, *ctx.loc);
    if (name == "Loc.lang") return ctx.loc->lang;
    if (name == "Loc.url_lang_override") return ctx.loc->url_lang_override;
    if (name == "Loc.is_mobile_web") return ctx.loc->is_mobile_web;
    const nlohmann::json saved = g.to_save_json();
    if (const auto it = saved.find(name); it != saved.end()) return *it;
    return std::nullopt;
}

CommandError cmd_print(ScriptContext& ctx, const ScriptLine& line) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (const ScriptWord& w : line.args) {
        const auto v = lookup_print_name(ctx, w.text);
        if (!v) return "unknown name '" + w.text + "'";
        o[w.text] = to_ordered(*v);
    }
    ctx.print_line(o);
    return {};
}

CommandError cmd_text(ScriptContext& ctx, const ScriptLine& line) {
    std::vector<FormatArg> args;
    for (size_t i = 1; i < line.args.size(); ++i) {
        const ScriptWord& w = line.args[i];
        // A bare whole number is a number; anything else (a quoted word too) is text.
        const auto n = w.quoted ? std::nullopt : word_to_int(w.text);
        if (n) args.emplace_back(*n);
        else args.emplace_back(w.text);
    }
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o["text"] = ctx.loc->t(line.args[0].text, args);
    ctx.print_line(o);
    return {};
}

CommandError cmd_dump(ScriptContext& ctx, const ScriptLine&) {
    // What save_game would write now: it stamps the save time first.
    nlohmann::json j = ctx.game->to_save_json();
    j["last_seen_unix"] = OpRegistry::standard().queries.at("_now")(*ctx.game, *ctx.loc);
    ctx.print_line(to_ordered(j));
    return {};
}

CommandError cmd_events(ScriptContext& ctx, const ScriptLine&) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o["bars_changed"] = ctx.events.bars_changed;
    o["events"] = to_ordered(ctx.events.events);
    ctx.print_line(o);
    ctx.events.clear();
    return {};
}

}  // namespace

void register_inspect_commands(CommandTable& t) {
    t.add("print", {1, -1, true, "print NAME [NAME ...]", cmd_print});
    t.add("text", {1, -1, true, "text KEY [ARG ...]", cmd_text});
    t.add("dump", {0, 0, true, "dump", cmd_dump});
    t.add("events", {0, 0, true, "events", cmd_events});
}

}  // namespace velmora
