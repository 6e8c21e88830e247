// The scenario runner: splitting lines into words, the errors that stop a
// script with the line's number, the event log, and extending the table.
#include <gtest/gtest.h>

#include <sstream>

#include "support/sim_world.h"
#include "script/runner.h"

namespace velmora::sim_test {
namespace {

using nlohmann::json;

// Words are compared after unquoting, with the command put back in front of its arguments because
// the parser keeps the two apart.
TEST(ScriptWords, SplitsLinesIntoWords) {
    struct Case {
        const char* line;
        std::vector<std::string> words;  // command first
        bool blank = false;
    };
    // Quotes that open a word are removed, keep inner spaces, and may enclose nothing at all;
    // inside them a backslash escapes a quote or another backslash. Quotes further inside a word
    // are ordinary characters, so the unquoted JSON list splits at its space into two words that
    // still hold theirs. A trailing carriage return is dropped.
    const Case cases[] = {
        {"call create_pet beagle Rex", {"call", "create_pet", "beagle", "Rex"}},
        {"  call   feed  ", {"call", "feed"}},
        {"call create_pet beagle \"  Big Rex \"", {"call", "create_pet", "beagle", "  Big Rex "}},
        {"text k \"say \\\"hi\\\"\" \"a\\\\b\"", {"text", "k", "say \"hi\"", "a\\b"}},
        {"call create_pet beagle \"\"", {"call", "create_pet", "beagle", ""}},
        {"set commands_done [\"sit\", \"down\"]", {"set", "commands_done", "[\"sit\",", "\"down\"]"}},
        {"print pet_name\r", {"print", "pet_name"}},
        {"# a comment", {}, true},
        {"   # indented comment", {}, true},
        {"", {}, true},
        {" \t ", {}, true},
    };
    for (const Case& c : cases) {
        const ParsedLine p = parse_script_line(c.line, 1);
        EXPECT_TRUE(p.error.empty()) << c.line << ": " << p.error;
        EXPECT_EQ(p.blank, c.blank) << c.line;
        // Blank and comment lines are no error, but they have no command to compare.
        if (c.blank) continue;
        std::vector<std::string> got{p.line.command};
        for (const ScriptWord& w : p.line.args) got.push_back(w.text);
        EXPECT_EQ(got, c.words) << c.line;
    }
    // rest_after(0) returns the raw text behind argument 0, the field name, with its quotes and
    // inner spaces intact and the trailing space gone. That is how a JSON value containing spaces
    // survives the splitting into words.
    EXPECT_EQ(parse_script_line("set _pending_monthly_report {\"a\": \"b c\"} ", 1).line.rest_after(0), "{\"a\": \"b c\"}");
    EXPECT_FALSE(parse_script_line("call create_pet beagle \"Rex", 1).error.empty());
}

// In these tests status is 0 when the script ran to its end and 2 when a line stopped it; err then
// holds the line number and reason.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Builds a new context and runner for each call, so the only thing two calls can share is the data
// folder passed in.
RunResult run(const std::string& script, const std::filesystem::path& dir) {
    ScriptContext ctx;
    std::ostringstream out, err;
    ctx.out = &out;
    ctx.data_dir = dir;
    ScriptRunner runner(ctx, standard_commands());
    std::istringstream in(script);
    const int status = runner.run_script(in, err);
    return {status, out.str(), err.str()};
}

TEST(ScriptRunner, ALineThatCannotRunStopsWithItsNumberAndReason) {
    struct Case {
        std::string script;
        int line;
        const char* reason;
    };
    const std::string started = "clock 2026-06-01T10:00:00\nstart\n";
    const Case cases[] = {
        {"fly away\n", 1, "unknown command 'fly'"},
        {started + "call fly\n", 3, "unknown operation 'fly'"},
        {started + "print hunger wings\n", 3, "unknown name 'wings'"},
        {started + "set wings 2\n", 3, "unknown record field 'wings'"},
        {started + "set hunger \"full\"\n", 3, "wrong kind of value for 'hunger'"},
        {started + "set hunger {oops\n", 3, "not a JSON value"},
        {"print hunger\n", 1, "'print' before start"},
        {"# comment\n\ncall create_pet beagle\n", 3, "'call' before start"},
        {"tick\n", 1, "'tick' before start"},
        {"advance\n", 1, "wrong number of arguments for 'advance'"},
        {"advance soon\n", 1, "not a number of seconds"},
        {"advance inf\n", 1, "not a number of seconds"},
        {"tz 03:00\n", 1, "not a UTC offset"},
        {"clock 2026-13-01T10:00:00\n", 1, "not a local time"},
        {"rng 0.5 1.0\n", 1, "not a value in [0, 1)"},
        {"seed -3\n", 1, "not a seed"},
        {"platform phone\n", 1, "unknown platform 'phone'"},
        {"url_lang de\n", 1, "not ru, en or none"},
        {started + "run 10 0\n", 3, "not a step above 0"},
        {started + "run -5\n", 3, "not a number of seconds from 0"},
        {started + "call create_pet\n", 3, "'create_pet' takes 1 to 2 argument(s), 0 given"},
        {started + "call create_pet a b c\n", 3, "'create_pet' takes 1 to 2 argument(s), 3 given"},
        {started + "call reset_all now\n", 3, "'reset_all' takes 0 argument(s), 1 given"},
        {started + "call create_pet beagle \"Rex\n", 3, "unterminated quoted word"},
        {started + "dump extra\n", 3, "wrong number of arguments for 'dump'"},
        {started + "start now\n", 3, "wrong number of arguments for 'start'"},
    };
    for (const Case& c : cases) {
        // A new folder for every case, so no script starts from a save left by an earlier one.
        DataFolder dir;
        const RunResult r = run(c.script, dir.path());
        EXPECT_EQ(r.status, 2) << c.script;
        // The colon and space close the number, so an expected 1 cannot match a reported 11.
        EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ": "), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.script << " -> " << r.err;
    }
}

// No line asks for a save, so has_save being true shows that create_pet saved by itself. The
// failing call ends the script: the last print adds nothing to the output, yet the second run
// finds the pet in the same folder.
TEST(ScriptRunner, WhatWasSavedBeforeAFailingLineStaysSaved) {
    DataFolder dir;
    const RunResult r = run("clock 2026-06-01T10:00:00\nstart\ncall create_pet beagle Rex\nprint has_save\ncall fly\nprint has_save\n", dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "{\"has_save\":true}\n");
    const RunResult again = run("start\nprint has_save pet_name\n", dir.path());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "{\"has_save\":true,\"pet_name\":\"Rex\"}\n");
}

TEST(ScriptRunner, ClockCommandsMoveTheWallClock) {
    DataFolder dir;
    // _now gives whole seconds while the clock keeps the fraction: the first half second leaves
    // 1780297200 unchanged and the second makes it 1780297201. Going back 7200 gives 1780290001.
    // The final run covers exactly 90 seconds, from 1780327800 to 1780327890, although 90 is no
    // multiple of its step of 60.
    const RunResult r = run(
        "tz +03:00\nclock 2026-06-01T10:00:00\nstart\ncall _now\nadvance 0.5\ncall _now\nadvance 0.5\ncall _now\n"
        "advance -7200\ncall _now\ntz -05:30\nclock 2026-06-01T10:00:00\ncall _now\nrun 90 60\ncall _now\n",
        dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // 10:00 at +03:00 is 07:00 UTC; 10:00 at -05:30 is 15:30 UTC.
    EXPECT_EQ(r.out,
              "{\"_now\":1780297200}\n{\"_now\":1780297200}\n{\"_now\":1780297201}\n{\"_now\":1780290001}\n"
              "{\"_now\":1780327800}\n{\"_now\":1780327890}\n");
}

TEST(ScriptRunner, StartListensToWhatLoadingFires) {
    DataFolder dir;
    const RunResult r = run("clock 2026-06-01T10:00:00\nstart\nlang en\ncall create_pet beagle Rex\nevents\nstart\nevents\n", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // Each events command prints one line, so the first line belongs to the time before the second
    // start and the second to the time after it.
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const json before = json::parse(first, nullptr, false);
    const json after = json::parse(second, nullptr, false);
    EXPECT_EQ(before["events"].front(), json({"language_changed", "en"}));
    // The second start: a fresh Loc in Russian, the save switches it to
    // English, then the loaded pet's state_loaded comes last.
    ASSERT_TRUE(after["events"].is_array());
    EXPECT_EQ(after["events"].front(), json({"language_changed", "en"}));
    EXPECT_EQ(after["events"].back(), json({"state_loaded", nullptr}));
}

// Follows the order of a start: before_game hooks run when the Loc exists but the game does not,
// after_start hooks once the game is there.
TEST(ScriptRunner, OtherConcernsAddCommandsAndStartHooks) {
    DataFolder dir;
    ScriptContext ctx;
    std::ostringstream out;
    ctx.out = &out;
    ctx.data_dir = dir.path();
    CommandTable table = standard_commands();
    int hooks = 0;
    table.before_game.push_back([&](ScriptContext& c) {
        EXPECT_NE(c.loc, nullptr);
        EXPECT_EQ(c.game, nullptr);
        ++hooks;
    });
    table.after_start.push_back([&](ScriptContext& c) {
        EXPECT_NE(c.game, nullptr);
        ++hooks;
    });
    // The handler uses c.game without a check, relying on the runner to refuse the command before
    // start. Returning an empty error means success.
    table.add("wag", {1, 1, true, "wag N", [](ScriptContext& c, const ScriptLine& l) -> CommandError {
                          c.print_line({{"wag", l.args[0].text}, {"exists", c.game->pet().exists}});
                          return {};
                      }});
    // The table is moved into the runner, so commands and hooks have to be added before this
    // point.
    ScriptRunner runner(ctx, std::move(table));
    EXPECT_EQ(runner.run_line("wag 3", 1), "'wag' before start");
    EXPECT_EQ(runner.run_line("start", 2), "");
    // One start ran each hook once, and the refused line before it ran neither.
    EXPECT_EQ(hooks, 2);
    EXPECT_EQ(runner.run_line("wag \"a b\"", 3), "");
    EXPECT_EQ(runner.run_line("# nothing", 4), "");
    // A single line is expected: the refused wag and the comment print nothing. The quoted "a b"
    // arrived as one argument, and exists is false because start alone creates no pet.
    EXPECT_EQ(out.str(), "{\"wag\":\"a b\",\"exists\":false}\n");
}

// Nothing moves the clock between dump and save_game, so the two records must match down to their
// time stamps.
TEST(ScriptRunner, DumpIsWhatTheNextSaveWrites) {
    DataFolder dir;
    const RunResult r = run("clock 2026-06-01T10:00:00\nstart\ncall create_pet beagle Rex\nadvance 30\ndump\ncall save_game\n", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole output is parsed as one document, so a line printed by any other command would
    // make the parse fail.
    const json dumped = json::parse(r.out, nullptr, false);
    // This world is never started; it only lends its read helper for a file in the other folder.
    SimWorld reader;
    const json saved = json::parse(reader.read(dir.path() / GameData::SAVE_FILE_NAME), nullptr, false);
    EXPECT_EQ(dumped, saved);
    // The start time 1780308000 plus the 30 seconds advanced: dump stamps the current time, not
    // that of the save made by create_pet.
    EXPECT_EQ(dumped["last_seen_unix"], 1780308030);
}

}  // namespace
}  // namespace velmora::sim_test
