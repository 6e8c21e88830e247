// The script runner shared by velmora-sim and the game's UI script runner:
// the state a script works on (ScriptContext), the table of commands, and
// the loop that runs lines and stops at the first one that cannot run.
//
// How to extend it:
//   - A concern adds its commands in its own file with a function
//     `void register_<x>_commands(CommandTable&)` and lists that function in
//     standard_commands() (commands.cpp). A command is a ScriptCommand: its
//     argument count, whether it needs `start` first, a usage text, and a
//     function that returns "" on success or the reason it cannot run.
//   - Start hooks (CommandTable::before_game / after_start) let a concern
//     set up what GameData needs at each `start` (the notification facade and
//     its fake add-on), without touching `start` itself.
//   - The UI script runner builds its own CommandTable from
//     standard_commands() plus its commands (`frames`, `click`, ...), may
//     replace `start` with one that points ctx.loc/ctx.game at the game's own
//     services (then calls listen_to_services), and feeds lines to run_line.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "core/platform.h"
#include "core/random.h"
#include "core/signal.h"
#include "script/script_words.h"

namespace velmora {

class GameData;
class Loc;
class Notifications;
struct CommandTable;

// What GameData and Loc fired since the last `events` command.
struct EventLog {
    int64_t bars_changed = 0;
    nlohmann::json events = nlohmann::json::array();  // [[name, arg], ...]
    void clear() {
        bars_changed = 0;
        events = nlohmann::json::array();
    }
};

struct ScriptContext {
    FakeClock clock;  // starts at the real time
    Random random;    // seed 1
    // What the services believe they run on at the next `start`;
    // platform.url_lang is the language a web page address forces.
    PlatformInfo platform;
    std::filesystem::path data_dir;
    std::ostream* out = nullptr;  // where printing commands write their line

    // The live services. velmora-sim's `start` owns them in owned_*; the UI
    // runner may point loc/game at the game's own instead.
    Loc* loc = nullptr;
    GameData* game = nullptr;
    std::unique_ptr<Loc> owned_loc;
    std::unique_ptr<GameData> owned_game;
    // The notification facade, if a start hook made one (android); handed to
    // GameData at `start`. shared_ptr so this header needs no definition.
    std::shared_ptr<Notifications> notifications;
    // State other concerns' commands keep between lines (a fake add-on's
    // recorded calls, ...), by a name of their choosing.
    std::map<std::string, std::shared_ptr<void>, std::less<>> extras;

    EventLog events;
    std::vector<Connection> listeners;
    const CommandTable* commands = nullptr;  // set by ScriptRunner

    ScriptContext();
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    bool started() const { return game != nullptr && loc != nullptr; }
    // Writes one line of JSON (invalid UTF-8 replaced, never thrown).
    void print_line(const nlohmann::ordered_json& value) const;
    // Destroys the services this context owns (GameData first).
    void stop_services();
};

// The result of a command: "" when it ran, else the reason it could not.
using CommandError = std::string;

struct ScriptCommand {
    int min_args = 0;
    int max_args = 0;          // -1: no upper limit
    bool needs_start = true;   // refused before the first `start`
    std::string usage;         // "advance N", shown with argument errors
    std::function<CommandError(ScriptContext&, const ScriptLine&)> run;
};

using StartHook = std::function<void(ScriptContext&)>;

struct CommandTable {
    std::map<std::string, ScriptCommand, std::less<>> commands;
    // Run by `start` after the new Loc exists and before GameData is made
    // (set ctx.notifications here), and after GameData has loaded.
    std::vector<StartHook> before_game;
    std::vector<StartHook> after_start;

    // Adds or replaces a command.
    void add(const std::string& name, ScriptCommand cmd) { commands[name] = std::move(cmd); }
};

// Every command of velmora-sim: the core commands plus each concern's.
CommandTable standard_commands();

// The command groups standard_commands() collects, one per file.
void register_core_commands(CommandTable& t);       // commands_core.cpp
void register_inspect_commands(CommandTable& t);    // commands_inspect.cpp
void register_lifecycle_commands(CommandTable& t);  // commands_lifecycle.cpp

// A program start as the game does it: drops the old services, makes a
// fresh Loc (ctx.platform), runs the before_game hooks, makes GameData
// (which loads the save file and catches up), runs the after_start hooks.
// The event log restarts, so what loading fired is in the next `events`.
void start_program(ScriptContext& ctx);

// Records GameData::any_event and Loc::language_changed into ctx.events.
void listen_to_services(ScriptContext& ctx, GameData& game);
void listen_to_loc(ScriptContext& ctx, Loc& loc);

// The end of a run's loop: 0, or, when a stop signal arrived, "line N:
// stopped by SIGTERM" on `err` and the status of a run the signal ended.
int stopped_script_status(int line_number, std::ostream& err);

class ScriptRunner {
public:
    ScriptRunner(ScriptContext& ctx, CommandTable table);
    // The context points at this runner's table: the runner stays put.
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs one line of a script. Returns "" when it ran (or was blank or a
    // comment), else the reason it could not run.
    CommandError run_line(std::string_view text, int line_number);
    // Runs one parsed line.
    CommandError run_parsed(const ScriptLine& line);
    // Runs every line until one fails; reports "line N: reason" on `err`
    // and returns 2, or returns 0 when all ran. A SIGTERM or SIGINT (see
    // stop_signals.h) ends the run after the line it arrived in.
    int run_script(std::istream& in, std::ostream& err);

    CommandTable& table() { return table_; }
    ScriptContext& context() { return ctx_; }

private:
    ScriptContext& ctx_;
    CommandTable table_;
};

}  // namespace velmora
