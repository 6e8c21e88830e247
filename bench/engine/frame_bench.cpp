// A typical screen in the software renderer at 1280 × 720: a full-screen
// background, 40 pictures (some rotated, some scaled), 30 labels, 20 rounded
// panels with borders and shadows, and a 300-particle burst in flight.
//
//   velmora_engine_bench --benchmark_repetitions=9   (median frame time)
//   valgrind --tool=callgrind velmora_engine_bench --frames 110  (minus a
//   run of --frames 10, divided by 100: instructions per frame)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/containers.h"
#include "engine/particles.h"
#include "engine/renderer.h"
#include "engine/ui.h"
#include "engine/widgets.h"

namespace velmora {
namespace {

constexpr int W = 1280, H = 720;

ImagePtr background() {
    auto img = std::make_shared<Image>(W, H);
    SDL_Surface* s = img->surface();
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < W; ++x) {
            const uint32_t r = 0xF7 - y / 12, g = 0xE7 - y / 14, b = 0xC4 - (x / 40) % 8;
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    img->touch();
    return img;
}

ImagePtr sprite() {
    auto img = std::make_shared<Image>(128, 128);
    Canvas c(*img);
    c.fill_circle({64, 64}, 56, Color::hex(0xE9B872));
    c.fill_circle({48, 52}, 10, Color::hex(0x4A3B2A));
    c.fill_circle({80, 52}, 10, Color::hex(0x4A3B2A));
    c.fill_rounded_rect({40, 78, 48, 16}, {8, 8, 8, 8}, Color::hex(0xD98C7A));
    img->touch();
    return img;
}

struct Scene {
    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<Renderer> renderer;
    Ui ui;
    ParticleEmitter* burst = nullptr;

    Scene() {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
        sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        renderer = std::make_unique<Renderer>(sdl.get());
        if (!std::getenv("VELMORA_BENCH_SDL_ONLY")) renderer->set_direct_surface(surface.get());
        ui.set_viewport({W, H});
        Node& root = ui.root();
        const char* only_env = std::getenv("VELMORA_BENCH_ONLY");
        const std::string only = only_env ? only_env : "";
        auto want = [&](const char* part) { return only.empty() || only == part; };
        auto* bg = root.add<Picture>(background(), Fit::cover);
        bg->place(Anchor::full_rect);
        bg->set_visible(want("background"));

        for (int i = 0; i < (want("panels") ? 20 : 0); ++i) {
            StyleBox s = StyleBox::flat(Color::hex(i % 2 ? 0xFBF0D9 : 0xF7E7C4).with_alpha(i % 4 ? 1.f : 0.92f), 18)
                             .with_border(3, Color::hex(0xC9A46A))
                             .with_shadow({0, 0, 0, 0.2f}, 8, {0, 4});
            auto* p = root.add<Panel>(s);
            p->place(Anchor::top_left, {180.f + (i % 4) * 30, 110.f + (i % 3) * 20},
                     {20.f + (i % 5) * 250, 20.f + (i / 5) * 170});
        }
        const ImagePtr spr = sprite();
        for (int i = 0; i < (want("pictures") ? 40 : 0); ++i) {
            auto* p = root.add<Picture>(spr, Fit::contain);
            p->place(Anchor::top_left, {96, 96}, {30.f + (i % 10) * 122, 40.f + (i / 10) * 165});
            p->set_pivot({48, 48});
            if (i % 4 == 1) p->set_rotation(0.26f * (1 + i % 3));
            if (i % 3 == 2) p->set_scale({1.25f, 1.25f});
        }
        for (int i = 0; i < (want("labels") ? 30 : 0); ++i) {
            auto* l = root.add<Label>("Щенок хочет гулять · " + std::to_string(i), 18.f + (i % 3) * 4,
                                      Color::hex(0x4A3B2A));
            l->place(Anchor::top_left, {300, 30}, {40.f + (i % 3) * 410, 30.f + (i / 3) * 68});
        }
        ParticleParams pp;
        pp.amount = want("particles") ? 300 : 0;
        pp.lifetime = 5;
        pp.lifetime_random = 0;
        pp.gravity = {0, 120};
        burst = root.add<ParticleEmitter>(pp);
        burst->place(Anchor::centre, {10, 10});
        ui.layout();
        burst->burst();
        ui.update(0.3);  // the burst spread out
        ui.layout();
    }

    void frame() {
        renderer->begin_frame(1, Color::black());
        ui.draw(*renderer, Affine{});
        renderer->end_frame();
    }
};

void BM_TypicalScreen(benchmark::State& state) {
    Scene scene;
    scene.frame();  // caches warm, as in play
    for (auto _ : state) {
        scene.frame();
        benchmark::DoNotOptimize(scene.surface->pixels);
    }
    state.counters["draw_calls"] = scene.renderer->draw_calls();
}
BENCHMARK(BM_TypicalScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            const int n = std::atoi(argv[i + 1]);
            velmora::Scene scene;
            for (int f = 0; f < n; ++f) scene.frame();
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
