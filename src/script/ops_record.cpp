// The record's operations and queries, by name, for the tools.
#include "script/ops.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

namespace {

// The breed and age rows as the tools print them.
nlohmann::json breed_json(const BreedRow& r) {
    // Used by both the operation and the query, so call and print show the same four keys.
    return {{"train", r.train}, {"reps", r.reps}, {"calm", r.calm}, {"treat", r.treat}};
}
nlohmann::json age_json(const AgeRow& r) {
    return {{"decay", r.decay}, {"focus", r.focus}, {"distract", r.distract}, {"start_growth", r.start_growth}};
}

}  // namespace

void register_record_ops(OpRegistry& r) {
    using Args = std::vector<nlohmann::json>;
    using Result = std::optional<nlohmann::json>;
    const auto text = ArgKind::text;

    // The name may be left out: an unnamed pet is called by its breed.
    r.op("create_pet", {text, text}, [](GameData& g, Loc&, const Args& a) -> Result {
        // With one argument a[1] does not exist, so the size is checked first and an empty name is
        // passed instead; the 1 after the lambda lets callers leave it out.
        g.create_pet(a.at(0).get<std::string>(), a.size() > 1 ? a[1].get<std::string>() : std::string());
        return std::nullopt;
    }, 1);
    r.op("reset_all", {}, [](GameData& g, Loc&, const Args&) -> Result {
        g.reset_all();
        return std::nullopt;
    });
    r.op("save_game", {}, [](GameData& g, Loc&, const Args&) -> Result {
        g.save_game();
        return std::nullopt;
    });
    // Loads into the running game: unlike start_program, this entry makes no new GameData, Loc or
    // listener.
    r.op("load_game", {}, [](GameData& g, Loc&, const Args&) -> Result {
        g.load_game();
        return std::nullopt;
    });
    r.op("set_pet_name", {text}, [](GameData& g, Loc&, const Args& a) -> Result {
        g.set_pet_name(a.at(0).get<std::string>());
        return std::nullopt;
    });
    // These take no arguments and answer with a value; the same names are registered below as
    // queries, in a separate map, so neither entry replaces the other.
    r.op("has_save", {}, [](GameData& g, Loc&, const Args&) -> Result { return g.has_save(); });
    r.op("breed_data", {}, [](GameData& g, Loc&, const Args&) -> Result { return breed_json(g.breed_data()); });
    r.op("age_data", {}, [](GameData& g, Loc&, const Args&) -> Result { return age_json(g.age_data()); });
    r.op("_now", {}, [](GameData& g, Loc&, const Args&) -> Result { return g._now(); });
    r.op("pet_name", {}, [](GameData& g, Loc&, const Args&) -> Result { return g.pet_name(); });

    // print tries record fields before queries, so a query is reached only if no record field has
    // its name.
    r.query("pet_name", [](const GameData& g, const Loc&) -> nlohmann::json { return g.pet_name(); });
    r.query("has_save", [](const GameData& g, const Loc&) -> nlohmann::json { return g.has_save(); });
    r.query("breed_data", [](const GameData& g, const Loc&) -> nlohmann::json { return breed_json(g.breed_data()); });
    r.query("age_data", [](const GameData& g, const Loc&) -> nlohmann::json { return age_json(g.age_data()); });
    // The dump command fetches this entry with at() to stamp last_seen_unix, so removing or
    // renaming it would make dump throw.
    r.query("_now", [](const GameData& g, const Loc&) -> nlohmann::json { return g._now(); });
}

}  // namespace velmora
