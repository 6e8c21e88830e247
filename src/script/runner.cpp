/*
 * Runs a script line by line against a live game. A line is parsed, its command is looked up and
 * checked for argument count and for a started program, and then it acts on the shared
 * ScriptContext. Starting builds Loc, then what the hooks add, then GameData, and a stop tears
 * them down in reverse order. Signals from Loc and the game collect in the context's event log
 * until it is cleared.
 */
#include "script/runner.h"

#include <istream>
#include <ostream>

#include "script/stop_signals.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

ScriptContext::ScriptContext() : clock(SystemClock().now(), 0) {}

ScriptContext::~ScriptContext() { stop_services(); }

void ScriptContext::print_line(const nlohmann::ordered_json& value) const {
    if (!out) return;
    *out << value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out->flush();
}

void ScriptContext::stop_services() {
    // The connections are dropped before the objects they listen to.
    listeners.clear();
    // GameData refers to Loc and the notification facade: it goes first.
    game = nullptr;
    owned_game.reset();
    notifications.reset();
    loc = nullptr;
    owned_loc.reset();
}

void listen_to_services(ScriptContext& ctx, GameData& game) {
    ctx.listeners.push_back(game.any_event.connect([&ctx](std::string name, nlohmann::json arg) {
        if (name == "bars_changed") {
            ++ctx.events.bars_changed;
        } else {
            ctx.events.events.push_back(nlohmann::json::array({std::move(name), std::move(arg)}));
        }
    }));
}

void listen_to_loc(ScriptContext& ctx, Loc& loc) {
    ctx.listeners.push_back(loc.language_changed.connect([&ctx](std::string code) {
        ctx.events.events.push_back(nlohmann::json::array({"language_changed", std::move(code)}));
    }));
}

void start_program(ScriptContext& ctx) {
    // Makes a repeated start work: the old game is gone before new services appear, and ctx.game
    // is null while the before_game hooks run.
    ctx.stop_services();
    ctx.events.clear();
    ctx.owned_loc = std::make_unique<Loc>(ctx.platform);
    ctx.loc = ctx.owned_loc.get();
    listen_to_loc(ctx, *ctx.loc);
    if (ctx.commands) {
        for (const auto& hook : ctx.commands->before_game) hook(ctx);
    }
    GameDataDeps deps{*ctx.loc, ctx.clock, ctx.random, ctx.data_dir, ctx.notifications.get(), {}};
    // ctx.game is not set until the constructor has returned, so this callback uses the game it is
    // handed.
    deps.before_load = [&ctx](GameData& g) { listen_to_services(ctx, g); };
    ctx.owned_game = std::make_unique<GameData>(deps);
    ctx.game = ctx.owned_game.get();
    if (ctx.commands) {
        for (const auto& hook : ctx.commands->after_start) hook(ctx);
    }
}

ScriptRunner::ScriptRunner(ScriptContext& ctx, CommandTable table) : ctx_(ctx), table_(std::move(table)) {
    // The context points into this runner, so start_program may use the table only while the
    // runner lives.
    ctx_.commands = &table_;
}

CommandError ScriptRunner::run_line(std::string_view text, int line_number) {
    const ParsedLine parsed = parse_script_line(text, line_number);
    if (!parsed.error.empty()) return parsed.error;
    if (parsed.blank) return {};
    return run_parsed(parsed.line);
}

CommandError ScriptRunner::run_parsed(const ScriptLine& line) {
    const auto it = table_.commands.find(line.command);
    if (it == table_.commands.end()) return "unknown command '" + line.command + "'";
    const ScriptCommand& cmd = it->second;
    const int n = static_cast<int>(line.args.size());
    // A negative max_args means no upper limit: with {1, -1} three arguments pass, with {1, 1}
    // they are refused.
    if (n < cmd.min_args || (cmd.max_args >= 0 && n > cmd.max_args)) {
        return "wrong number of arguments for '" + line.command + "' (usage: " + cmd.usage + ")";
    }
    if (cmd.needs_start && !ctx_.started()) return "'" + line.command + "' before start";
    return cmd.run(ctx_, line);
}

int ScriptRunner::run_script(std::istream& in, std::ostream& err) {
    std::string text;
    int number = 0;
    while (!script_stop_signal() && std::getline(in, text)) {
        ++number;
        const CommandError e = run_line(text, number);
        // Checked again before the error, so a command cut short by a signal is reported as
        // stopped, not as failed with 2.
        if (script_stop_signal()) break;
        if (!e.empty()) {
            err << "line " << number << ": " << e << '\n';
            return 2;
        }
    }
    return stopped_script_status(number, err);
}

int stopped_script_status(int line_number, std::ostream& err) {
    const int signal_number = script_stop_signal();
    // Without a signal the script simply reached its end, which is success.
    if (!signal_number) return 0;
    err << "line " << line_number << ": " << script_stop_reason() << '\n';
    return stopped_run_status(signal_number);
}

}  // namespace velmora
