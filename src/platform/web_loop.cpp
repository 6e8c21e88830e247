#include "platform/web_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/app.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

velmora::App* g_app = nullptr;
velmora::Connection g_resized;

// The window holds one pixel for each of the screen's device pixels: the
// canvas's CSS size times the device pixel ratio. The page's style keeps
// the canvas at the browser window's CSS size, so the picture is drawn at
// the screen's own resolution (sharp at a phone's ratio of 3) and SDL maps
// the pointer and touches into the same pixels. SDL's own high-DPI mode
// does not serve here: its software surface stays at the CSS size while
// the canvas grows, and the picture fills only the top-left part of it.
void fit_window_to_device_pixels() {
    SDL_Window* window = g_app ? g_app->window() : nullptr;
    double css_w = 0, css_h = 0;
    if (!window || emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(window, &now_w, &now_h);
    if (now_w != w || now_h != h) SDL_SetWindowSize(window, w, h);
}
bool g_hidden = false;
bool g_held = false;
bool g_first_frame_told = false;

// A screen at rest (nothing drawn for IDLE_AFTER_FRAMES frames in a row) is
// stepped by a timer IDLE_STEP_MS apart instead of on every animation frame:
// the browser then composes no frames for it, which is most of what an idle
// page costs. The first frame that draws anything goes back to the
// animation frames. Input waits at most one idle step.
constexpr int IDLE_AFTER_FRAMES = 12;
constexpr int IDLE_STEP_MS = 33;
int g_quiet_frames = 0;
bool g_idle_timing = false;
uint64_t g_presented = 0;

void pace_after_step() {
    const uint64_t presented = g_app->presented_frames();
    const bool drew = presented != g_presented;
    g_presented = presented;
    g_quiet_frames = drew ? 0 : g_quiet_frames + 1;
    if (drew && g_idle_timing) {
        g_idle_timing = false;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    } else if (!g_idle_timing && g_quiet_frames >= IDLE_AFTER_FRAMES) {
        g_idle_timing = true;
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, IDLE_STEP_MS);
    }
}

void frame(void*) {
    // Held (the page asks the player to turn the phone): nothing moves or
    // is drawn; the pet's clock is the wall clock, so the next frame after
    // the hold catches up as after any pause.
    if (g_held) return;
    if (!g_app->step()) {
        emscripten_cancel_main_loop();
        return;
    }
    pace_after_step();
    if (!g_first_frame_told && g_app->presented_frames() > 0) {
        // The page takes the time of the first picture (and hides its
        // loading bar).
        g_first_frame_told = true;
        EM_ASM({ if (Module["velmoraFirstFrame"]) Module["velmoraFirstFrame"](); });
    }
}

}  // namespace

extern "C" {

// Called by the page: 1 when it went out of sight or is being left, 0 when
// it is seen again.
EMSCRIPTEN_KEEPALIVE void velmora_page_hidden(int hidden) {
    if (!g_app) return;
    if (hidden && !g_hidden) {
        g_hidden = true;
        g_app->went_background.emit();
    } else if (!hidden && g_hidden) {
        g_hidden = false;
        g_app->came_foreground.emit();
    }
}

// Called by the page: 1 while the game is held behind a prompt of the page
// (a phone held upright), 0 when it goes on. A held game saves as a game in
// the background does.
EMSCRIPTEN_KEEPALIVE void velmora_page_held(int held) {
    if (!g_app || (held != 0) == g_held) return;
    g_held = held != 0;
    velmora_page_hidden(g_held ? 1 : 0);
}

// 1 while held (for the page's tests).
EMSCRIPTEN_KEEPALIVE int velmora_page_is_held() { return g_held ? 1 : 0; }
}

// clang-format off
EM_JS(void, velmora_watch_page, (), {
    document.addEventListener("visibilitychange", function() {
        Module["_velmora_page_hidden"](document.visibilityState === "hidden" ? 1 : 0);
    });
    window.addEventListener("pagehide", function() { Module["_velmora_page_hidden"](1); });
    window.addEventListener("pageshow", function(e) { if (e.persisted) Module["_velmora_page_hidden"](0); });
});

EM_JS(int, velmora_inner_width, (), { return window.innerWidth | 0; });
EM_JS(int, velmora_inner_height, (), { return window.innerHeight | 0; });
// clang-format on

namespace velmora {

void run_in_browser(App& app) {
    g_app = &app;
    velmora_watch_page();
    // SDL answers the browser's resize with the canvas's CSS size; the
    // window goes back to device pixels at once.
    fit_window_to_device_pixels();
    g_resized = app.event_polled.connect([](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESIZED) fit_window_to_device_pixels();
    });
    // 0 fps: the browser's animation frames; simulate an endless loop so
    // that main never returns.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 1);
    std::abort();  // not reached
}

void browser_window_size(int* width, int* height) {
    *width = velmora_inner_width() > 0 ? velmora_inner_width() : 1280;
    *height = velmora_inner_height() > 0 ? velmora_inner_height() : 720;
}

}  // namespace velmora

#else

namespace velmora {

void run_in_browser(App&) { std::abort(); }

void browser_window_size(int* width, int* height) {
    *width = 1280;
    *height = 720;
}

}  // namespace velmora

#endif
