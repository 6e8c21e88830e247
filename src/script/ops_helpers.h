// Shorthands for filling the operation table from GameData's own members:
// an action (no arguments, no result), an action answering a bool, and a
// query printed as its value.
#pragma once

#include <string>
#include <vector>

#include "script/ops.h"
#include "services/game_data.h"

namespace velmora::ops {

using Args = std::vector<nlohmann::json>;

inline void action(OpRegistry& r, const std::string& name, void (GameData::*fn)()) {
    r.op(name, {}, [fn](GameData& g, Loc&, const Args&) -> std::optional<nlohmann::json> {
        (g.*fn)();
        return std::nullopt;
    });
}

inline void bool_action(OpRegistry& r, const std::string& name, bool (GameData::*fn)()) {
    r.op(name, {}, [fn](GameData& g, Loc&, const Args&) -> std::optional<nlohmann::json> { return (g.*fn)(); });
}

template <typename T>
void query(OpRegistry& r, const std::string& name, T (GameData::*fn)() const) {
    r.query(name, [fn](const GameData& g, const Loc&) { return nlohmann::json((g.*fn)()); });
}

}  // namespace velmora::ops
