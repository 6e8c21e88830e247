// What the puppy figure costs over time, on the review stage's three figures
// (a young puppy, a six-month puppy, an adult):
//
//   velmora_avatar_bench soak --assets BUILD [--window]
//     ten minutes of ambient behaviour, then a hundred care animations, at
//     1/60 s a frame as fast as it goes, drawn every 120th frame; prints the
//     peak resident memory of the first and the last minute of the ambient
//     part and of the first and the last ten care animations (the peak is
//     reset between them), with the frames the players hold, the longest
//     frame and the allocator's heap. --window (under xvfb-run) runs the
//     game's own frames at the 60 fps cap instead, every one drawn: ten
//     minutes of the clock, and the renderer's caches age as on the pet
//     screen.
//
//   xvfb-run -s "-screen 0 1280x720x24" velmora_avatar_bench frames --assets BUILD --frames 3600
//     the window at the 60 fps cap, a request every 1.5 s (care, rest,
//     wake, wander, play-bow); each frame's work (update, decode, draw) is
//     timed, and the frames in which a clip started are reported beside the
//     other frames that drew something (the anchor: a clip's next frame, a
//     breath) and those with nothing to draw. --one keeps only the six-month
//     puppy, as on the pet screen.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_world.h"
#include "engine/app.h"
#include "engine/frame_clip.h"
#include "game/avatar_review.h"
#include "screens/avatar/pet_avatar.h"

namespace {

using namespace velmora;

// "VmRSS" or "VmHWM" of this process, in MiB.
double status_mib(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key) + 1) / 1024.0;
    return 0;
}

std::vector<PetAvatar*> figures(App& app) {
    std::vector<PetAvatar*> out;
    for (const char* name : {"puppy_young", "puppy_grown", "adult"})
        if (auto* f = app.ui().root().find_as<PetAvatar>(name)) out.push_back(f);
    return out;
}

// Starts a new peak: the kernel's high-water mark drops to what is resident now.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What one part of the run saw: the most the players held at once, and the
// longest frame (its update, decodes included; the screenshot frames aside).
struct Phase {
    std::size_t held_max = 0;
    double longest_ms = 0;
    void reset() { *this = Phase{}; }
};

std::size_t held_now(App& app, uint64_t* decoded = nullptr) {
    std::size_t held = 0;
    for (PetAvatar* f : figures(app))
        if (f->player()) {
            held += f->player()->held_bytes();
            if (decoded) *decoded += f->player()->decoded_frames();
        }
    return held;
}

void memory_line(const char* when, App& app, const Phase& phase) {
    uint64_t decoded = 0;
    const std::size_t held = held_now(app, &decoded);
    // The allocator's side: the heap it took from the system, what of it is
    // in use and free, and the blocks it mapped by themselves.
    const struct mallinfo2 mi = mallinfo2();
    const double mib = 1048576.0;
    std::printf("%-26s rss %.1f MiB, peak %.1f MiB; players hold %.1f MiB now, at most %.1f MiB; longest frame %.1f ms; "
                "heap %.1f MiB (%.1f in use, %.1f free), mapped %.1f MiB; %llu frames decoded so far\n",
                when, status_mib("VmRSS:"), status_mib("VmHWM:"), held / mib, phase.held_max / mib, phase.longest_ms,
                mi.arena / mib, mi.uordblks / mib, mi.fordblks / mib, mi.hblkhd / mib,
                static_cast<unsigned long long>(decoded));
    std::fflush(stdout);
}

// The care requests in turn.
void request(PetAvatar& f, int k) {
    switch (k % 5) {
        case 0: f.play_feed(); break;
        case 1: f.play_play(); break;
        case 2: f.play_drink(); break;
        case 3: f.play_pet_me(); break;
        default: f.play_walk(); break;
    }
}

int soak(App& app) {
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "velmora-avatar-bench.png";
    int frame = 0;
    Phase phase;
    // Headless: 1/60 s a frame as fast as it goes, drawn every 120th frame.
    // In a window: the game's own frame (update, then the changed parts
    // drawn) at the 60 fps cap, every frame drawn as on the pet screen.
    const bool windowed = !app.headless();
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            if (windowed) app.step();
            else app.advance(FRAME_SECONDS);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            phase.held_max = std::max(phase.held_max, held_now(app));
            if (windowed) {
                phase.longest_ms = std::max(phase.longest_ms, ms);
                if (ms < FRAME_SECONDS * 1000) SDL_Delay(static_cast<Uint32>(FRAME_SECONDS * 1000 - ms));
            } else if (frame % 120 == 0) {
                app.screenshot(shot);
            } else {
                phase.longest_ms = std::max(phase.longest_ms, ms);
            }
        }
    };
    auto start_phase = [&] {
        reset_peak();
        phase.reset();
    };
    const int minute = 60 * 60;
    start_phase();
    run(minute);
    memory_line("ambient, first minute", app, phase);
    run(8 * minute);
    start_phase();
    run(minute);
    memory_line("ambient, tenth minute", app, phase);
    std::vector<PetAvatar*> figs = figures(app);
    auto care = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            for (PetAvatar* f : figs) request(*f, k);
            // until every figure has finished its animation
            for (int guard = 0; guard < 60 * 30; ++guard) {
                bool busy = false;
                for (PetAvatar* f : figs) busy = busy || f->machine().state() == AvatarState::care;
                if (!busy) break;
                run(1);
            }
        }
    };
    start_phase();
    care(0, 10);
    memory_line("care animations 1-10", app, phase);
    care(10, 90);
    start_phase();
    care(90, 100);
    memory_line("care animations 91-100", app, phase);
    std::filesystem::remove(shot);
    return 0;
}

int frames(App& app, int count) {
    std::vector<PetAvatar*> figs = figures(app);
    std::vector<uint64_t> serial(figs.size(), 0);
    std::vector<double> changing, drawn, still;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const auto s = std::chrono::steady_clock::now();
        const uint64_t presented = app.presented_frames();
        if (i % 90 == 45) {
            for (PetAvatar* f : figs) {
                switch (k % 9) {
                    case 5: f->set_resting(true); break;
                    case 6: f->set_resting(false); break;
                    case 7: f->machine()._act_wander(1); break;
                    case 8: f->machine()._act_playbow(); break;
                    default: request(*f, k); break;
                }
            }
            ++k;
        }
        if (!app.step()) break;
        const double ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - s).count() * 1000;
        bool started = false;
        for (std::size_t j = 0; j < figs.size(); ++j) {
            const uint64_t now = figs[j]->machine().segment().serial;
            if (now != serial[j]) started = true;
            serial[j] = now;
        }
        (started ? changing : app.presented_frames() != presented ? drawn : still).push_back(ms);
        if (ms < FRAME_SECONDS * 1000) SDL_Delay(static_cast<Uint32>(FRAME_SECONDS * 1000 - ms));
    }
    auto line = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        if (v.empty()) return;
        std::printf("%-34s %5zu frames: median %.2f ms, p99 %.2f ms, longest %.2f ms\n", what, v.size(), v[v.size() / 2],
                    v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back());
    };
    line("frames in which a clip started", changing);
    line("other frames that drew (anchor)", drawn);
    line("frames with nothing to draw", still);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "soak";
    std::string asset_root = ".";
    int count = 3600;
    bool one = false, window = false;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--one")) one = true;
        if (!std::strcmp(argv[i], "--window")) window = true;
        if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) asset_root = argv[++i];
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) count = std::atoi(argv[++i]);
    }
    bench::BenchWorld world("avatar bench", asset_root);
    world.publish();
    App app;
    if (!world.open(app, mode == "soak" && !window)) return 1;
    app.ui().root().add_child(build_avatar_review());
    if (one)
        for (const char* name : {"puppy_young", "adult"})
            if (Node* n = app.ui().root().find(name)) n->queue_free();
    app.advance(0);
    const int rc = mode == "soak" ? soak(app) : mode == "frames" ? frames(app, count) : 2;
    if (rc == 2) std::fprintf(stderr, "avatar bench: soak or frames\n");
    return rc;
}
