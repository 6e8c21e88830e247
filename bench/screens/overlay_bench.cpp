// What the walk screen and the bath cost: each plays its full-screen frames
// in a software-rendered window at the 60 fps cap for a number of frames,
// and the process's CPU time over the wall time is its share of one core.
// The anchor is a plain SDL loop showing the walk's frames decoded
// beforehand, uploaded and copied to the window whenever the 24 fps clip
// moves on.
//
//   xvfb-run -s "-screen 0 1280x720x24" velmora_overlay_bench walk --assets BUILD --frames 600
//   ... bath | anchor
// Prints one line: mode, frames, wall s, CPU s, CPU share, median and 95th
// percentile of the work per frame (ms).
//
// `pet` is the pet screen in the game world with the puppy idling; with
// --count-allocs it also counts the allocations of its refresh pass and of
// its whole frames.
#include <sys/resource.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <new>

#include "bench_world.h"
#include "engine/app.h"
#include "engine/containers.h"

#include "game/game_world.h"
#include "kit/services.h"
#include "screens/pet/pet_screen.h"
#include "screens/pet/overlays/bath_overlay.h"
#include "screens/pet/overlays/walk_screen.h"
#include "services/game_data.h"
#include "services/loc.h"

// Every allocation of the process is counted, so the pet mode can say how
// many its refresh pass makes.
std::size_t g_allocations = 0;

namespace {

using velmora::Vec2;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    std::vector<double> work_ms;
    std::vector<double> drawn_ms;  // the frames that drew a new picture
    double wall = 0, cpu = 0;
};

double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* mode, const Timing& t) {
    std::vector<double> w = t.work_ms;
    std::sort(w.begin(), w.end());
    const double median = w.empty() ? 0 : w[w.size() / 2];
    const double p95 = w.empty() ? 0 : w[std::min(w.size() - 1, w.size() * 95 / 100)];
    std::printf("%s: %zu frames, wall %.2f s, cpu %.2f s, cpu share %.1f %%, work per frame median %.2f ms, p95 %.2f ms; "
                "%zu frames drew a new picture, median %.2f ms each\n",
                mode, w.size(), t.wall, t.cpu, 100.0 * t.cpu / std::max(1e-9, t.wall), median, p95, t.drawn_ms.size(),
                median_of(t.drawn_ms));
}

// The frame loop of App::run, timed: each frame's work, then the wait.
// `step` answers false to stop and sets `drew` when it drew a new picture.
template <class Step>
Timing run_capped(int frames, Step step) {
    Timing t;
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = cpu_seconds();
    for (int i = 0; i < frames; ++i) {
        const auto s = std::chrono::steady_clock::now();
        bool drew = false;
        if (!step(drew)) break;
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - s).count();
        t.work_ms.push_back(spent * 1000);
        if (drew) t.drawn_ms.push_back(spent * 1000);
        if (spent < velmora::FRAME_SECONDS) SDL_Delay(static_cast<Uint32>((velmora::FRAME_SECONDS - spent) * 1000));
    }
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    t.cpu = cpu_seconds() - c0;
    return t;
}

// Runs the walk screen's frame step each frame on a fresh snapshot, as the
// pet screen's frame does.
class WalkDriver : public velmora::Node {
public:
    WalkDriver(velmora::WalkScreen& walk, const velmora::GameData& game, const velmora::Loc& loc,
               velmora::PetSnapshot& snap)
        : walk_(walk), game_(game), loc_(loc), snap_(snap) {}
    void process(double dt) override {
        velmora::take_snapshot(game_, loc_, snap_);
        if (walk_.visible()) walk_.frame_step(dt);
    }

private:
    velmora::WalkScreen& walk_;
    const velmora::GameData& game_;
    const velmora::Loc& loc_;
    velmora::PetSnapshot& snap_;
};

// The same picture work with nothing of ours: 24 frames of the walk decoded
// once beforehand, uploaded and copied to the window when the 24 fps clip
// moves on, checked at every 60 fps frame.
int anchor(int frames, const std::string& asset_root) {
    SDL_Window* win = SDL_CreateWindow("anchor", 0, 0, 1280, 720, 0);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* tex = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 1280, 720) : nullptr;
    if (!tex) {
        std::fprintf(stderr, "anchor: no window (%s)\n", SDL_GetError());
        return 1;
    }
    std::vector<SDL_Surface*> clip;
    for (int i = 1; i <= 24; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/assets/sprites/walk/scene1/f_%03d.png", i);
        SDL_Surface* loaded = IMG_Load((asset_root + name).c_str());
        if (!loaded) continue;
        clip.push_back(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_FreeSurface(loaded);
    }
    if (clip.empty()) {
        std::fprintf(stderr, "anchor: no walk frames under %s\n", asset_root.c_str());
        return 1;
    }
    int k = 0, shown = -1;
    const Timing t = run_capped(frames, [&](bool& drew) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const int want = static_cast<int>(k++ * 24 / 60) % static_cast<int>(clip.size());
        // Like the engine, a frame whose picture did not change is not drawn.
        if (want == shown) return true;
        shown = want;
        drew = true;
        SDL_UpdateTexture(tex, nullptr, clip[static_cast<std::size_t>(want)]->pixels, clip[static_cast<std::size_t>(want)]->pitch);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, tex, nullptr, nullptr);
        SDL_RenderPresent(r);
        return true;
    });
    report("anchor", t);
    for (SDL_Surface* c : clip) SDL_FreeSurface(c);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    return 0;
}

}  // namespace

// The global allocation functions, counted, over malloc and free. Where gcc
// inlines a sized delete it takes this pairing for a mismatch; it is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    using namespace velmora;
    std::string mode = argc > 1 ? argv[1] : "walk";
    std::string asset_root = ".";
    int frames = 600;
    bool headless = false;
    bool count_allocs = false;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) asset_root = argv[++i];
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--headless")) headless = true;
        else if (!std::strcmp(argv[i], "--count-allocs")) count_allocs = true;
    }
    if (mode == "anchor") {
        SDL_Init(SDL_INIT_VIDEO);
        const int rc = anchor(frames, asset_root);
        SDL_Quit();
        return rc;
    }

    bench::BenchWorld setup("overlay bench", asset_root);
    Loc& loc = setup.loc;
    GameData& game = setup.game;
    Random ui_random(1);

    App app;
    if (!setup.open(app, headless)) return 1;
    auto snapshot = std::make_shared<PetSnapshot>();
    take_snapshot(game, loc, *snapshot);
    OverlayContext ctx{{loc}, snapshot, PetActions{&game}, ui_random};
    // The walk's popups, each on the root and answered at once, so the
    // measurement is of the walk screen itself.
    ctx.open_popup = [&app](Vec2, std::string name, bool) {
        auto* layer = app.ui().root().add<Node>(std::move(name));
        auto* column = layer->add<VBox>(16);
        layer->after_frames(1, [r = layer->ref()] {
            if (Node* n = r.get()) n->queue_free();
        });
        return OverlayPopup{layer, nullptr, column};
    };
    if (mode == "walk") {
        auto* walk = app.ui().root().add<WalkScreen>(ctx, [](std::string_view clip) {
            return "assets/sprites/character_clips/beagle_puppy_" + std::string(clip) + "/";
        });
        game.start_walk();
        take_snapshot(game, loc, *snapshot);
        walk->_open_walk_screen(true);
        app.ui().root().add<WalkDriver>(*walk, game, loc, *snapshot);
    } else if (mode == "bath") {
        auto* bath = app.ui().root().add<BathOverlay>(ctx);
        bath->_open_bath();
        bath->_on_bath_soap_pressed();
    } else if (mode == "pet") {
        // The puppy idles with its needs comfortable: nothing pending, no popup.
        game.set_field("skip_welcome_bonus_pending", false);
        for (const char* bar : {"hunger", "energy", "mood", "bond", "water"}) game.set_field(bar, 80);
        setup.publish(&app);
        auto* world = app.ui().root().add<GameWorld>();
        PetScreen* pet = world->pet_screen();
        for (int i = 0; i < 30; ++i) app.step();
        if (count_allocs && pet) {
            const int passes = 1000;
            pet->_refresh_all();
            const std::size_t before = g_allocations;
            for (int i = 0; i < passes; ++i) pet->_refresh_all();
            const std::size_t refresh = g_allocations - before;
            PetSnapshot snap;
            take_snapshot(game, loc, snap);
            const std::size_t before_snap = g_allocations;
            for (int i = 0; i < passes; ++i) take_snapshot(game, loc, snap);
            std::printf("pet: %zu allocations in %d refresh passes, %zu of them in the snapshot's reads of the simulation\n",
                        refresh, passes, g_allocations - before_snap);
        }
    } else {
        std::fprintf(stderr, "overlay bench: walk, bath, pet or anchor\n");
        return 2;
    }
    const std::size_t allocations_before = g_allocations;
    const Timing t = run_capped(frames, [&](bool& drew) {
        const uint64_t before = app.presented_frames();
        const bool go = app.step();
        drew = app.presented_frames() != before;
        return go;
    });
    report(mode.c_str(), t);
    // Whole frames as the game runs them (tick, refresh, bubble, layout,
    // drawing), beside the refresh pass alone above.
    if (count_allocs) {
        std::printf("%s: %zu allocations in %zu whole frames\n", mode.c_str(), g_allocations - allocations_before,
                    t.work_ms.size());
    }
    std::printf("%s: %llu frames drawn, %llu unchanged\n", mode.c_str(),
                static_cast<unsigned long long>(app.presented_frames()), static_cast<unsigned long long>(app.skipped_frames()));
    return 0;
}
