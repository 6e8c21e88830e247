// What a page turn of the care book costs beside a still page: the book at
// 936 × 696 (its box at a 1280 × 720 window) drawn by the software
// renderer, at rest on the shopping spread, and turning back and forth
// between two spreads, one frame of 1/60 s per iteration.
//
//   VELMORA_ASSETS=BUILD velmora_book_bench --benchmark_repetitions=5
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
        settle();
    }
    void frame() {
        ui.update(1.0 / 60);
        ui.layout();
        renderer->begin_frame(1, Color::hex(0xF7E7C4));
        ui.draw(*renderer, Affine{});
        renderer->end_frame();
    }
    void settle() {
        for (int i = 0; i < 60; ++i) frame();
    }
};

void BM_BookStillPage(benchmark::State& state) {
    BookScene s;
    for (auto _ : state) s.frame();
}
BENCHMARK(BM_BookStillPage)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_BookTurning)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
