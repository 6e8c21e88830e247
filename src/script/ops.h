// The table of GameData and Loc operations and queries that tools reach by
// name: velmora-sim's `call` and `print`, the UI script runner, the debug
// panel. Each concern registers its own entries in its ops_*.cpp file.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora {

class GameData;
class Loc;

// How a script word is read for an argument: text (as written), integer,
// number, boolean (true/false) or json (any JSON value).
enum class ArgKind { text, integer, number, boolean, json };

struct OpEntry {
    std::vector<ArgKind> args;
    int optional_args = 0;  // how many trailing args may be left out
    // Returns the value to print as {"OP": value}, or nullopt for none.
    std::function<std::optional<nlohmann::json>(GameData&, Loc&, const std::vector<nlohmann::json>&)> fn;
};

// A query or property without arguments, for `print NAME`.
using QueryFn = std::function<nlohmann::json(const GameData&, const Loc&)>;

struct OpRegistry {
    std::map<std::string, OpEntry, std::less<>> ops;        // "feed", "Loc.stage_name"
    std::map<std::string, QueryFn, std::less<>> queries;   // "is_night", "pet_name"

    void op(const std::string& name, std::vector<ArgKind> args, decltype(OpEntry::fn) fn, int optional_args = 0) {
        ops[name] = OpEntry{std::move(args), optional_args, std::move(fn)};
    }
    void query(const std::string& name, QueryFn fn) { queries[name] = std::move(fn); }

    // Every entry of every concern.
    static const OpRegistry& standard();
};

void register_record_ops(OpRegistry& r);
void register_loc_ops(OpRegistry& r);
void register_clock_ops(OpRegistry& r);
void register_care_ops(OpRegistry& r);
void register_toilet_ops(OpRegistry& r);
void register_health_ops(OpRegistry& r);
void register_calendar_ops(OpRegistry& r);
void register_reports_ops(OpRegistry& r);

}  // namespace velmora
