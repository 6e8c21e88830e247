// What a save and a start cost: the whole record is rewritten (and flushed
// to the disk) on every action, and read back at every program start.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/clock.h"
#include "core/random.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

struct BenchWorld {
    std::filesystem::path dir;
    FakeClock clock{1780308000.0, 0};
    Random random{1};
    Loc loc;
    BenchWorld() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
    }
    ~BenchWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::unique_ptr<GameData> make() { return std::make_unique<GameData>(GameDataDeps{loc, clock, random, dir, nullptr, {}}); }
};

// A pet a year old: twelve monthly reports in its history.
void fill_history(GameData& g) {
    nlohmann::json history = nlohmann::json::array();
    for (int m = 3; m <= 14; ++m) {
        history.push_back(
            {{"month", m}, {"grade", "B"}, {"illness", 1}, {"accidents", 2}, {"vet_visits", 1}, {"mood_avg", 71.5}});
    }
    g.set_field("monthly_reports_history", history);
    g.set_field("commands_done", {"sit", "down", "paw", "stay", "come"});
}

void BM_SaveGame(benchmark::State& state) {
    BenchWorld w;
    auto g = w.make();
    g->create_pet("beagle", "Rex");
    fill_history(*g);
    for (auto _ : state) g->save_game();
}
BENCHMARK(BM_SaveGame);

void BM_SaveJsonOnly(benchmark::State& state) {
    BenchWorld w;
    auto g = w.make();
    g->create_pet("beagle", "Rex");
    fill_history(*g);
    for (auto _ : state) benchmark::DoNotOptimize(g->to_save_json().dump(2));
}
BENCHMARK(BM_SaveJsonOnly);

void BM_StartWithASave(benchmark::State& state) {
    BenchWorld w;
    {
        auto g = w.make();
        g->create_pet("beagle", "Rex");
        fill_history(*g);
        g->save_game();
    }
    for (auto _ : state) benchmark::DoNotOptimize(w.make());
}
BENCHMARK(BM_StartWithASave);

}  // namespace
}  // namespace velmora
