// The cost of the simulation's two drivers: one frame tick when nothing is
// due (what every frame pays), alone and with listeners on its events as the
// pet screen has them, and the start-up catch-up after ten days away (500
// quarter-hour, 200 hourly and 10 daily steps, plus the bulk decay) and after
// seventy (every cap reached: 760 steps). Medians of repetitions. The tick
// benchmarks also count the heap allocations per tick (`allocs_per_tick`),
// through the counting operator new below.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "core/clock.h"
#include "core/random.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "services/record_fields.h"

// Every allocation of the program is counted.
namespace {
std::atomic<uint64_t> g_allocations{0};

void* counted_alloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted_alloc(size); }
void* operator new[](std::size_t size) { return counted_alloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace velmora {
namespace {

constexpr int64_t DAY = 86400;

struct SimSet {
    SimSet() : clock(0.0, 3 * 3600), random(42) {
        dir = std::filesystem::temp_directory_path() / ("velmora_bench_tick_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        clock.set_local(LocalTime{2026, 6, 10, 15, 0, 0});
        game = std::make_unique<GameData>(GameDataDeps{loc, clock, random, dir, nullptr, {}});
        // A beagle teen of fifteen days in the walk phase with full bars, every
        // anchor at now and nothing due, set through the record's field table.
        game->create_pet("beagle", "");
        const int64_t t = static_cast<int64_t>(clock.now());
        const std::pair<const char*, nlohmann::json> fields[] = {
            {"hunger", 100.0},
            {"energy", 100.0},
            {"mood", 100.0},
            {"water", 100.0},
            {"age", "teen"},
            {"vaccinated", true},
            {"created_unix", t - 15 * DAY},
            {"next_vaccination_due_unix", 0},
            {"last_report_month", 12},
            {"skip_last_awarded_month", 12},
            {"last_wake_energy_reset_unix", t},
        };
        for (const auto& [name, value] : fields) game->set_field(name, value);
    }
    ~SimSet() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    FakeClock clock;
    Random random;
    Loc loc;
    std::filesystem::path dir;
    std::unique_ptr<GameData> game;
};

// Frame ticks; the allocations they made, per tick.
void run_ticks(benchmark::State& state, SimSet& s) {
    s.game->tick();
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        s.game->tick(1.0 / 60.0);
        benchmark::DoNotOptimize(s.game->pet().hunger);
    }
    const uint64_t made = g_allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}

void BM_TickNothingDue(benchmark::State& state) {
    SimSet s;
    run_ticks(state, s);
}
BENCHMARK(BM_TickNothingDue)->Repetitions(9)->ReportAggregatesOnly(true);

// The same with the listeners the pet screen and the tools keep: one on
// bars_changed (every tick fires it) and one on the event log.
void BM_TickWithListeners(benchmark::State& state) {
    SimSet s;
    int bars = 0, events = 0;
    Connection on_bars = s.game->bars_changed.connect([&bars] { ++bars; });
    Connection on_any = s.game->any_event.connect([&events](const std::string&, const nlohmann::json&) { ++events; });
    run_ticks(state, s);
    benchmark::DoNotOptimize(bars + events);
    if (bars == 0) state.SkipWithError("the tick fired no bars_changed");
}
BENCHMARK(BM_TickWithListeners)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CatchUpDaysAway(benchmark::State& state) {
    const int64_t days = state.range(0);
    SimSet s;
    const PetRecord start = s.game->pet();
    const int64_t t = static_cast<int64_t>(s.clock.now());
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the starting record, then away for `days`.
        GameData& g = *s.game;
        for (const FieldInfo& f : record_fields()) g.set_field(f.name, field_to_json(start, f));
        for (const char* anchor : {"last_seen_unix", "last_interaction_unix", "last_15min_unix", "last_hour_unix",
                                   "last_day_unix"}) {
            g.set_field(anchor, t - days * DAY);
        }
        g.set_field("created_unix", t - (15 + days) * DAY);
        s.random.seed(42);
        state.ResumeTiming();
        g.apply_offline_decay();
        benchmark::DoNotOptimize(g.pet().bond);
    }
}
BENCHMARK(BM_CatchUpDaysAway)->Arg(10)->Arg(70)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
