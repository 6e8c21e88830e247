// The scenario commands that set up the world and act on the pet: the
// clock, randomness and platform, `start`, ticks, operations and `set`.
#include <cmath>
#include <cstdio>

#include "script/ops.h"
#include "script/runner.h"
#include "script/stop_signals.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "services/record_fields.h"

namespace velmora {

namespace {

// Reads "+HH:MM" / "-HH:MM" as seconds east of UTC.
std::optional<int> parse_utc_offset(std::string_view w) {
    // The length test comes first, so the fixed positions read after it exist. "+05:30" gives 5 *
    // 3600 + 30 * 60 = 19800, and "-03:00" gives -10800.
    if (w.size() != 6 || (w[0] != '+' && w[0] != '-') || w[3] != ':') return std::nullopt;
    const auto hh = word_to_int(w.substr(1, 2));
    const auto mm = word_to_int(w.substr(4, 2));
    // The tests below zero matter because a two-character part could carry its own sign, as in
    // "+-5:00".
    if (!hh || !mm || *hh < 0 || *hh > 14 || *mm < 0 || *mm > 59) return std::nullopt;
    const int secs = static_cast<int>(*hh * 3600 + *mm * 60);
    return w[0] == '-' ? -secs : secs;
}

// Reads "YYYY-MM-DDTHH:MM:SS".
std::optional<LocalTime> parse_local_time(std::string_view w) {
    // Exactly 19 characters, so a fraction of a second or a zone suffix is refused. The fields are
    // then cut out by position.
    if (w.size() != 19 || w[4] != '-' || w[7] != '-' || w[10] != 'T' || w[13] != ':' || w[16] != ':') return std::nullopt;
    const auto part = [&](size_t at, size_t len) { return word_to_int(w.substr(at, len)); };
    const auto y = part(0, 4), mo = part(5, 2), d = part(8, 2), h = part(11, 2), mi = part(14, 2), s = part(17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    // 24:00:00 and a leap second written as 60 are both refused.
    if (*mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h < 0 || *h > 23 || *mi < 0 || *mi > 59 || *s < 0 || *s > 59) {
        return std::nullopt;
    }
    return LocalTime{static_cast<int>(*y), static_cast<int>(*mo), static_cast<int>(*d),
                     static_cast<int>(*h), static_cast<int>(*mi), static_cast<int>(*s)};
}

// The returned words finish the "must be a ..." message in cmd_call().
const char* arg_kind_name(ArgKind k) {
    switch (k) {
        case ArgKind::text: return "text";
        case ArgKind::integer: return "integer";
        case ArgKind::number: return "number";
        case ArgKind::boolean: return "true or false";
        case ArgKind::json: return "JSON value";
    }
    return "value";
}

// One script word read as an operation argument of the given kind.
std::optional<nlohmann::json> convert_arg(const ScriptWord& w, ArgKind kind) {
    // Quoting marks a word as text, so a quoted number or boolean is refused for those kinds
    // instead of being converted quietly.
    switch (kind) {
        case ArgKind::text: return nlohmann::json(w.text);
        case ArgKind::integer:
            if (w.quoted) return std::nullopt;
            if (auto v = word_to_int(w.text)) return nlohmann::json(*v);
            return std::nullopt;
        case ArgKind::number:
            if (w.quoted) return std::nullopt;
            if (auto v = word_to_double(w.text)) return nlohmann::json(*v);
            return std::nullopt;
        case ArgKind::boolean:
            if (w.quoted) return std::nullopt;
            if (w.text == "true") return nlohmann::json(true);
            if (w.text == "false") return nlohmann::json(false);
            return std::nullopt;
        case ArgKind::json: {
            // Exceptions are switched off in this parse, so malformed JSON comes back as a
            // discarded value and becomes an ordinary argument error.
            nlohmann::json v = nlohmann::json::parse(w.raw, nullptr, false);
            if (v.is_discarded()) return std::nullopt;
            return v;
        }
    }
    return std::nullopt;
}

// The first word names the operation and the rest are its arguments. The table entry for `call`
// requires at least one word, which makes args[0] valid here.
CommandError cmd_call(ScriptContext& ctx, const ScriptLine& line) {
    const std::string& name = line.args[0].text;
    const OpRegistry& reg = OpRegistry::standard();
    const auto it = reg.ops.find(name);
    if (it == reg.ops.end()) return "unknown operation '" + name + "'";
    const OpEntry& op = it->second;
    const size_t given = line.args.size() - 1;
    const size_t most = op.args.size();
    // Optional arguments are the trailing ones. With three declared and one optional, 2 to 3 are
    // accepted. The cap at `most` keeps the unsigned subtraction from wrapping round.
    const size_t least = most - static_cast<size_t>(std::min<int>(op.optional_args, static_cast<int>(most)));
    if (given < least || given > most) {
        return "'" + name + "' takes " + (least == most ? std::to_string(most) : std::to_string(least) + " to " + std::to_string(most)) +
               " argument(s), " + std::to_string(given) + " given";
    }
    std::vector<nlohmann::json> args;
    // Every argument is converted before the operation runs, so a bad one leaves the game
    // unchanged. The offset of one skips the operation's name.
    for (size_t i = 0; i < given; ++i) {
        auto v = convert_arg(line.args[i + 1], op.args[i]);
        if (!v) {
            return "argument " + std::to_string(i + 1) + " of '" + name + "' must be a " + arg_kind_name(op.args[i]) +
                   ", not " + line.args[i + 1].raw;
        }
        args.push_back(std::move(*v));
    }
    // Omitted optional arguments are not filled in: the operation gets a shorter list and has to
    // check its size.
    const std::optional<nlohmann::json> result = op.fn(*ctx.game, *ctx.loc, args);
    if (result) {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        // Going through text converts the result to the ordered JSON type. The `replace` handler
        // turns invalid UTF-8 into the replacement character, where the default would throw.
        o[name] = nlohmann::ordered_json::parse(result->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), nullptr, false);
        ctx.print_line(o);
    }
    return {};
}

CommandError cmd_set(ScriptContext& ctx, const ScriptLine& line) {
    const std::string& name = line.args[0].text;
    const FieldInfo* field = find_record_field(name);
    if (!field) return "unknown record field '" + name + "'";
    // Takes the rest of the line and not just the second word, so a JSON value containing spaces
    // needs no extra quoting.
    const std::string text = line.rest_after(0);
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return "not a JSON value: " + text;
    if (!ctx.game->set_field(name, value)) return "wrong kind of value for '" + name + "': " + text;
    return {};
}

// Expects a step above zero, which the `run` command checks. Running 2.5 seconds at step 1 gives
// two ticks of 1 and one of 0.5. The clock moves before each tick, so the game sees the time at
// the end of the step.
void run_ticks(ScriptContext& ctx, double seconds, double step) {
    // Whole steps, then one shorter step for what is left over.
    const double whole = std::floor(seconds / step + 1e-9);
    // The small tolerance absorbs rounding: 0.3 / 0.1 comes out just under 3 in floating point,
    // and a plain floor would give 2 steps.
    const auto n = static_cast<int64_t>(whole);
    for (int64_t i = 0; i < n; ++i) {
        // Checked before every whole step so a long run can be interrupted; returning here also
        // skips the shorter last step.
        if (script_stop_signal()) return;
        ctx.clock.advance(step);
        ctx.game->tick(step);
    }
    const double rest = seconds - whole * step;
    // The same tolerance keeps a rounding remnant, which can even be slightly negative, from
    // causing an extra tick.
    if (rest > 1e-9) {
        ctx.clock.advance(rest);
        ctx.game->tick(rest);
    }
}

}  // namespace

// The two numbers in an entry bound its argument count, with -1 for no upper limit. The flag after
// them is true for exactly those commands here that use ctx.game or ctx.loc directly; keep to that
// when adding one. A handler returns an error text, or {} for success.
void register_core_commands(CommandTable& t) {
    t.add("tz", {1, 1, false, "tz +HH:MM", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                     const auto off = parse_utc_offset(l.args[0].text);
                     if (!off) return "not a UTC offset (+HH:MM): " + l.args[0].text;
                     ctx.clock.set_utc_offset(*off);
                     return {};
                 }});
    t.add("clock", {1, 1, false, "clock YYYY-MM-DDTHH:MM:SS", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                        const auto lt = parse_local_time(l.args[0].text);
                        if (!lt) return "not a local time (YYYY-MM-DDTHH:MM:SS): " + l.args[0].text;
                        ctx.clock.set_local(*lt);
                        return {};
                    }});
    // Moves the clock without ticking the game, unlike `run`, so the next tick meets the whole
    // jump at once.
    t.add("advance", {1, 1, false, "advance SECONDS", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                          const auto s = word_to_double(l.args[0].text);
                          if (!s) return "not a number of seconds: " + l.args[0].text;
                          ctx.clock.advance(*s);
                          return {};
                      }});
    t.add("seed", {1, 1, false, "seed N", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                       const auto s = word_to_uint(l.args[0].text);
                       if (!s) return "not a seed (a whole number from 0): " + l.args[0].text;
                       ctx.random.seed(*s);
                       return {};
                   }});
    t.add("rng", {1, -1, false, "rng V [V ...]", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                      std::vector<double> values;
                      for (const ScriptWord& w : l.args) {
                          const auto v = word_to_double(w.text);
                          if (!v || *v < 0.0 || *v >= 1.0) return "not a value in [0, 1): " + w.text;
                          values.push_back(*v);
                      }
                      // Queued in a second pass, once every value has been checked: "rng 0.2 1.5"
                      // fails without leaving 0.2 in the queue.
                      for (double v : values) ctx.random.queue(v);
                      return {};
                  }});
    t.add("platform", {1, 1, false, "platform desktop|web|android", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                           const std::string& w = l.args[0].text;
                           if (w == "desktop") ctx.platform.kind = PlatformKind::desktop;
                           else if (w == "web") ctx.platform.kind = PlatformKind::web;
                           else if (w == "android") ctx.platform.kind = PlatformKind::android;
                           else return "unknown platform '" + w + "'";
                           return {};
                       }});
    t.add("url_lang", {1, 1, false, "url_lang ru|en|none", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                           const std::string& w = l.args[0].text;
                           if (w != "ru" && w != "en" && w != "none") return "not ru, en or none: " + w;
                           ctx.platform.url_lang = w == "none" ? "" : w;
                           return {};
                       }});
    t.add("start", {0, 0, false, "start", [](ScriptContext& ctx, const ScriptLine&) -> CommandError {
                        start_program(ctx);
                        return {};
                    }});
    t.add("tick", {0, 0, true, "tick", [](ScriptContext& ctx, const ScriptLine&) -> CommandError {
                       // A lone frame: the clock has not moved by itself.
                       ctx.game->tick(0.0);
                       return {};
                   }});
    t.add("run", {1, 2, true, "run SECONDS [STEP]", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                      const auto s = word_to_double(l.args[0].text);
                      if (!s || *s < 0) return "not a number of seconds from 0: " + l.args[0].text;
                      double step = 1.0;
                      if (l.args.size() > 1) {
                          const auto st = word_to_double(l.args[1].text);
                          if (!st || *st <= 0) return "not a step above 0 seconds: " + l.args[1].text;
                          step = *st;
                      }
                      // A run of more frames than this is a mistake in the script, not a plan.
                      constexpr double MAX_FRAMES = 1e8;
                      // Refused before any tick runs: "run 3600 0.00001" would need 360 million
                      // frames. The limit also keeps the step count well within the int64_t that
                      // run_ticks() converts it to.
                      if (*s / step > MAX_FRAMES) return "too many frames for one run: " + l.args[0].text + " / " + std::to_string(step);
                      run_ticks(ctx, *s, step);
                      return {};
                  }});
    t.add("call", {1, -1, true, "call OP [ARG ...]", cmd_call});
    t.add("set", {2, -1, true, "set NAME JSON", cmd_set});
    t.add("lang", {1, 1, true, "lang CODE", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                       ctx.loc->set_lang(l.args[0].text);
                       return {};
                   }});
}

}  // namespace velmora
