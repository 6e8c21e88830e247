// What a page turn of the care book costs beside a still page: the book at
// 936 × 696 (its box at a 1280 × 720 window) drawn by the software
// renderer, one frame of 1/60 s per iteration:
//   - BookStillPage: at rest on the shopping spread (the anchor);
//   - BookTurning: turning back and forth between two spreads;
//   - BookTurningEveryPage: turning through every page to the last and back
//     again, so most turns end on a page not shown for a while.
//
//   VELMORA_ASSETS=BUILD velmora_book_bench --benchmark_repetitions=5
//
// Instructions per frame: a fixed number of frames (VELMORA_BENCH_FRAMES)
// with only the measured frames counted,
//   VELMORA_ASSETS=BUILD VELMORA_BENCH_FRAMES=320 valgrind --tool=callgrind --toggle-collect='*BookScene::frame*' velmora_book_bench --benchmark_filter=BookStillPage
// then the total divided by 320 (ten whole turns of 32 frames).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/assets.h"
#include "engine/renderer.h"
#include "engine/sdl_handles.h"
#include "engine/style.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "screens/book/pet_book.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr int W = 1280, H = 720;

struct BookScene {
    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<Renderer> renderer;
    Loc loc;
    Ui ui;
    PetBook* book = nullptr;

    BookScene() {
        if (const char* root = std::getenv("VELMORA_ASSETS")) assets().set_root(root);
        theme().load_from_assets();
        fonts().clear();
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
        sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        renderer = std::make_unique<Renderer>(sdl.get());
        renderer->set_direct_surface(surface.get());
        ui.set_viewport({W, H});
        book = ui.root().add<PetBook>(PetBookDeps{loc, nullptr, {}, false});
        book->set_rect({28, -43, 936, 696});
        book->go_to_page(3);
        for (int i = 0; i < 60; ++i) step();
    }
    void step() {
        ui.update(1.0 / 60);
        ui.layout();
        renderer->begin_frame(1, Color::hex(0xF7E7C4));
        ui.draw(*renderer, Affine{});
        renderer->end_frame();
    }
    // The measured frames (apart, so callgrind can count only them).
    [[gnu::noinline]] void frame() { step(); }
};

void BM_BookStillPage(benchmark::State& state) {
    BookScene s;
    for (auto _ : state) s.frame();
}

void BM_BookTurning(benchmark::State& state) {
    BookScene s;
    bool forward = true;
    for (auto _ : state) {
        if (!s.book->busy()) {
            s.book->go_to_page(forward ? 4 : 3);
            forward = !forward;
        }
        s.frame();
    }
}

void BM_BookTurningEveryPage(benchmark::State& state) {
    BookScene s;
    bool forward = true;
    for (auto _ : state) {
        if (!s.book->busy()) {
            if (s.book->current_page() == s.book->total_pages()) forward = false;
            if (s.book->current_page() == 1) forward = true;
            if (forward) s.book->next_page();
            else s.book->previous_page();
        }
        s.frame();
    }
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    using namespace velmora;
    const char* frames = std::getenv("VELMORA_BENCH_FRAMES");
    const long n = frames ? std::atol(frames) : 0;
    for (auto [name, fn] : {std::pair{"BM_BookStillPage", &BM_BookStillPage}, std::pair{"BM_BookTurning", &BM_BookTurning},
                            std::pair{"BM_BookTurningEveryPage", &BM_BookTurningEveryPage}}) {
        auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
        if (n > 0) b->Iterations(n);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
