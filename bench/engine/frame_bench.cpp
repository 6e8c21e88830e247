// A typical screen in the software renderer at 1280 × 720: a full-screen
// background, 40 pictures (some rotated, some scaled), 30 labels, 20 rounded
// panels with borders and shadows, and a 300-particle burst in flight; a
// plain-SDL anchor; and a living screen like the pet screen drawn in full,
// with only a 512-px figure and a fading bubble moving, and under a
// full-screen frame clip.
//
//   velmora_engine_bench --benchmark_repetitions=9   (median frame time)
//   valgrind --tool=callgrind velmora_engine_bench --frames 110 [--scene pet|figure|clip]
//   (minus a run of --frames 10, divided by 100: instructions per frame)
//   velmora_engine_bench --window figure|clip|anchor 600   (CPU share at 60 fps
//   in a window; under Xvfb: DISPLAY of a 1280x720x24 screen)
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/damage.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/picture.h"
#include "engine/picture_button.h"
#include "engine/progress_bar.h"
#include "engine/renderer.h"
#include "engine/ui.h"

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

// A nine-patch picture stretched over the node (a header's frame).
class NinePatchNode : public Node {
public:
    explicit NinePatchNode(ImagePtr img) : img_(std::move(img)) {}
    void draw(const Painter& p) const override {
        p.r.draw_nine_patch(*img_, {16, 16, 16, 16}, {0, 0, size().x, size().y}, p.xf, p.mod);
    }

private:
    ImagePtr img_;
};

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

// The anchor: plain SDL clearing the screen, copying a full-screen picture
// and blending a full-screen translucent one over it.
void BM_PlainSdl(benchmark::State& state) {
    SurfacePtr screen{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888)};
    const ImagePtr bg = background();
    SurfacePtr wash{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_FillRect(wash.get(), nullptr, 0x60F7E7C4u);
    SDL_SetSurfaceBlendMode(bg->surface(), SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(wash.get(), SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_FillRect(screen.get(), nullptr, 0xFF000000u);
        SDL_BlitSurface(bg->surface(), nullptr, screen.get(), nullptr);
        SDL_BlitSurface(wash.get(), nullptr, screen.get(), nullptr);
        benchmark::DoNotOptimize(screen->pixels);
    }
}
BENCHMARK(BM_PlainSdl)->Unit(benchmark::kMillisecond);

// A screen like the pet screen: a full-screen picture under a warm wash, a
// nine-patch header, six rounded needs bars with labels, a toolbar of
// picture buttons; a 512-px figure playing a clip and a thought bubble
// fading. Drawn as the window draws it (only what changed) or in full.
struct LivingScreen {
    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<Renderer> renderer;
    Ui ui;
    Redrawer redrawer;
    std::vector<ImagePtr> frames;
    Picture* figure = nullptr;
    Panel* bubble = nullptr;
    Picture* scene = nullptr;
    std::vector<ImagePtr> scene_frames;
    int tick = 0;

    SDL_Window* window = nullptr;

    // Offscreen, or in a window (the software renderer on its surface).
    explicit LivingScreen(bool full_screen_clip, SDL_Window* win = nullptr) : window(win) {
        if (window) {
            sdl.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
            renderer = std::make_unique<Renderer>(sdl.get());
            renderer->set_direct_surface(SDL_GetWindowSurface(window));
        } else {
            surface.reset(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
            sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
            renderer = std::make_unique<Renderer>(sdl.get());
            renderer->set_direct_surface(surface.get());
        }
        ui.set_viewport({W, H});
        Node& root = ui.root();
        root.add<Picture>(background(), Fit::cover)->place(Anchor::full_rect);
        root.add<ColorRect>(Color::hex(0xF7E7C4).with_alpha(0.35f))->place(Anchor::full_rect);
        // The header: a nine-patch panel across the top.
        auto patch = std::make_shared<Image>(48, 48);
        Canvas pc(*patch);
        pc.fill_rounded_rect({0, 0, 48, 48}, {14, 14, 14, 14}, Color::hex(0xC9A46A));
        pc.fill_rounded_rect({3, 3, 42, 42}, {11, 11, 11, 11}, Color::hex(0xFBF0D9));
        patch->touch();
        auto* head = root.add<NinePatchNode>(patch);
        head->place(Anchor::top_wide, {0, 96}, {16, 12});
        auto* bars = root.add<VBox>(10);
        bars->place(Anchor::top_left, {300, 240}, {24, 130});
        for (int i = 0; i < 6; ++i) {
            auto* row = bars->add<HBox>(8);
            row->add<Label>("Сытость", 16)->set_min_size({90, 28});
            auto* bar = row->add<ProgressBar>();
            bar->h_flags.expand = true;
            bar->set_min_size({0, 26});
            bar->track = StyleBox::flat(Color::hex(0xFFFFFF), 13).with_border(2, Color::hex(0x4A3B2A));
            bar->fill = StyleBox::flat(Color::hex(i % 2 ? 0x7FC6A4 : 0xE9B872), 11);
            bar->set_value(20 + i * 13);
        }
        auto* tools = root.add<HBox>(14);
        tools->place(Anchor::bottom_centre, {9 * 96 + 8 * 14, 96}, {0, 16});
        const ImagePtr icon = sprite();
        for (int i = 0; i < 9; ++i) tools->add<PictureButton>(icon)->set_min_size({96, 96});
        // The figure's clip: 12 frames of 512 px, each a little different.
        for (int f = 0; f < 12; ++f) {
            auto img = std::make_shared<Image>(512, 512);
            Canvas c(*img);
            c.fill_circle({256.f + f * 3, 300}, 180, Color::hex(0xE9B872));
            c.fill_circle({200.f + f * 3, 240}, 30, Color::hex(0x4A3B2A));
            c.fill_circle({310.f + f * 3, 240}, 30, Color::hex(0x4A3B2A));
            img->touch();
            frames.push_back(img);
        }
        figure = root.add<Picture>(frames[0], Fit::contain);
        figure->place(Anchor::bottom_centre, {512, 512}, {0, 110});
        bubble = root.add<Panel>(StyleBox::flat(Color::white(), 18).with_border(2, Color::hex(0x4A3B2A)));
        bubble->place(Anchor::top_left, {260, 80}, {760, 150});
        bubble->add<Label>("Хочу гулять!", 20)->place(Anchor::centre, {200, 40});
        if (full_screen_clip) {
            for (int f = 0; f < 12; ++f) {
                auto img = std::make_shared<Image>(W, H);
                SDL_FillRect(img->surface(), nullptr, 0xFF000000u | (0x30u + f * 8) << 16 | 0x9070u);
                Canvas c(*img);
                c.fill_circle({200.f + f * 60, 400}, 150, Color::hex(0x7FC6A4));
                img->touch();
                scene_frames.push_back(img);
            }
            scene = root.add<Picture>(scene_frames[0], Fit::cover);
            scene->place(Anchor::full_rect);
        }
        ui.layout();
        ui.layout();
    }
    // One 60 fps frame: the 12 fps clip moves on every fifth, the bubble
    // fades a little every frame.
    void advance() {
        ++tick;
        if (tick % 5 == 0) {
            figure->set_image(frames[(tick / 5) % frames.size()]);
            if (scene) scene->set_image(scene_frames[(tick / 5) % scene_frames.size()]);
        }
        bubble->set_opacity(0.5f + 0.5f * std::sin(tick * 0.05f));
        ui.update(1.0 / 60);
        ui.layout();
    }
    void draw(bool full) {
        const std::vector<SDL_Rect> drawn = redrawer.draw(ui, *renderer, 1, W, H, Color::black(), full);
        if (!window || drawn.empty()) return;
        // As the game's window shows a frame: only what changed goes out.
        SDL_RenderFlush(sdl.get());
        SDL_UpdateWindowSurfaceRects(window, drawn.data(), static_cast<int>(drawn.size()));
    }
};

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A scene in a 1280 × 720 window at the 60 fps cap for `frames` frames: the
// process's CPU time over the wall time is its share of one core. The
// anchor is plain SDL in the same window showing, whenever a 12 fps clip
// moves on, a full-screen picture made beforehand (the least a clip costs).
int window_run(const char* which, int frames) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, W, H, 0);
    if (!win) return 1;
    const bool anchor = std::strcmp(which, "anchor") == 0;
    std::unique_ptr<LivingScreen> s;
    SDL_Renderer* plain = nullptr;
    SDL_Texture* tex = nullptr;
    std::vector<ImagePtr> pics;
    if (anchor) {
        plain = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        tex = SDL_CreateTexture(plain, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, W, H);
        for (int f = 0; f < 12; ++f) {
            auto img = std::make_shared<Image>(W, H);
            SDL_FillRect(img->surface(), nullptr, 0xFF000000u | (0x30u + f * 8) << 16 | 0x9070u);
            pics.push_back(img);
        }
    } else {
        s = std::make_unique<LivingScreen>(std::strcmp(which, "clip") == 0, win);
        s->draw(true);
    }
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = cpu_seconds();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        if (anchor) {
            if (i % 5 == 0) {
                const SDL_Surface* p = pics[static_cast<std::size_t>(i / 5) % pics.size()]->surface();
                SDL_UpdateTexture(tex, nullptr, p->pixels, p->pitch);
                SDL_RenderCopy(plain, tex, nullptr, nullptr);
                SDL_RenderPresent(plain);
            }
        } else {
            s->advance();
            s->draw(false);
        }
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    const double cpu = cpu_seconds() - c0;
    std::printf("%s: %d frames at the 60 fps cap, wall %.2f s, cpu %.2f s, cpu share %.1f %%\n", which, frames, wall, cpu,
                100.0 * cpu / wall);
    s.reset();
    if (tex) SDL_DestroyTexture(tex);
    if (plain) SDL_DestroyRenderer(plain);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}

void BM_PetScreenFullRedraw(benchmark::State& state) {
    LivingScreen s(false);
    s.draw(true);
    s.draw(true);
    for (auto _ : state) {
        s.draw(true);
        benchmark::DoNotOptimize(s.surface->pixels);
    }
}
BENCHMARK(BM_PetScreenFullRedraw)->Unit(benchmark::kMillisecond);

// The living screen as the window draws it, frame after frame: with only
// the figure and the bubble moving, or under a full-screen clip.
void animated(benchmark::State& state, bool full_screen_clip) {
    LivingScreen s(full_screen_clip);
    s.draw(true);
    for (int i = 0; i < 30; ++i) {  // every clip frame seen once, caches warm
        s.advance();
        s.draw(false);
    }
    for (auto _ : state) {
        s.advance();
        s.draw(false);
        benchmark::DoNotOptimize(s.surface->pixels);
    }
}

void BM_AnimatedFigure(benchmark::State& state) { animated(state, false); }
BENCHMARK(BM_AnimatedFigure)->Unit(benchmark::kMillisecond);

void BM_FullScreenClip(benchmark::State& state) { animated(state, true); }
BENCHMARK(BM_FullScreenClip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    // --window figure|clip|anchor N: the scene in a window at 60 fps.
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) return velmora::window_run(argv[i + 1], std::atoi(argv[i + 2]));
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            const int n = std::atoi(argv[i + 1]);
            // --scene typical | pet | figure | clip (for callgrind)
            const char* which = i + 3 < argc && std::strcmp(argv[i + 2], "--scene") == 0 ? argv[i + 3] : "typical";
            if (std::strcmp(which, "typical") == 0) {
                velmora::Scene scene;
                for (int f = 0; f < n; ++f) scene.frame();
                return 0;
            }
            velmora::LivingScreen s(std::strcmp(which, "clip") == 0);
            s.draw(true);
            for (int f = 0; f < n; ++f) {
                if (std::strcmp(which, "pet") == 0) {
                    s.draw(true);
                } else {
                    s.advance();
                    s.draw(false);
                }
            }
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
