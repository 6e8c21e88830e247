// The frame loop and the window: one thread; each frame polls input,
// updates the UI with the elapsed seconds (timers, tweens, processing),
// lays it out, draws and presents, then waits out the rest of 1/60 s.
// step() is one frame, so a browser's main loop can drive it later.
//
// The design space is 1280 × 720 layout units, scaled to the window keeping
// the aspect; the short side is widened (a larger window shows more), and
// drawing happens at the output's pixel size (crisp on HiDPI).
//
// Renderer: accelerated when the machine has a GPU (a render node under
// /dev/dri on Linux, and a GL that is not a CPU implementation), else the
// software one, which --software also forces.
//
// Headless: no window; a software renderer draws into a surface of the
// window's kind, through the same recording, damage and caches, whenever
// the driver presents a frame (present(); a screenshot presents first and
// saves what was presented), so scripts run game time fast.
//
// The frame check (AppOptions::frame_check): after every presented frame
// the pixels as presented (read back before they are shown, on a GPU) are
// compared with a full redraw of the same frame on a separate target; the
// first difference is kept in frame_check_failure() with its rectangle and
// the nodes drawn there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/cursor.h"
#include "engine/damage.h"
#include "engine/renderer.h"
#include "engine/sdl_handles.h"
#include "engine/ui.h"

namespace velmora {

constexpr float DESIGN_WIDTH = 1280;
constexpr float DESIGN_HEIGHT = 720;
constexpr double FRAME_SECONDS = 1.0 / 60.0;

struct AppOptions {
    bool headless = false;
    bool software = false;  // force the software renderer in a window
    int width = 1280, height = 720;
    std::string title = "Velmora";
    // Quit after this many frames (0: never); for measurements.
    int exit_after_frames = 0;
    // Check every presented frame against a full redraw (see above).
    bool frame_check = false;
};

// Layout units → pixels for an output size, and the root's size in units.
struct ViewFit {
    float scale = 1;
    Vec2 viewport{DESIGN_WIDTH, DESIGN_HEIGHT};
};
ViewFit fit_view(int pixel_w, int pixel_h);

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window and renderer (or the headless surface). false with a
    // reason in `error` when there is no display or SDL cannot start.
    bool init(const AppOptions& options, std::string* error = nullptr);
    bool headless() const { return options_.headless; }
    bool frame_check() const { return options_.frame_check; }
    bool is_software() const { return software_; }
    std::string renderer_name() const;

    Ui& ui() { return ui_; }
    Renderer& renderer() { return *renderer_; }
    // The window (null when headless), for what only a window has (its icon).
    SDL_Window* window() const { return window_.get(); }

    // One frame of the windowed loop; false once the program should end.
    bool step();
    // Runs step() until the end with the 60 fps cap.
    void run();
    void request_quit() { quit_ = true; }
    bool quitting() const { return quit_; }

    // Headless (and tests): update and layout one frame of dt seconds
    // without drawing.
    void advance(double dt);
    // Presents the current frame (drawing what changed since the last
    // presented one); false when nothing had changed.
    bool present();
    // Presents the current frame (again while it holds stand-ins, as the
    // window's next frames would) and saves the pixels presented so far as
    // a PNG; false when it cannot be written.
    bool screenshot(const std::filesystem::path& file);
    // The first presented frame that differed from its full redraw, as
    // "frame N: pixels differ in x,y wxh (nodes drawn there: a, b)"; empty
    // while none has (or without the frame check).
    const std::string& frame_check_failure() const { return frame_check_failure_; }
    uint64_t checked_frames() const { return checked_; }
    // Changes the output size (the window's, or the headless surface's).
    void resize(int w, int h);
    Vec2 output_size() const { return {static_cast<float>(out_w_), static_cast<float>(out_h_)}; }
    float view_scale() const { return fit_.scale; }
    // Window coordinates (points) to root layout units.
    Vec2 to_design(Vec2 window_point) const;

    // Seconds from init() to the first presented frame (0 before it).
    double startup_seconds() const { return startup_seconds_; }
    uint64_t presented_frames() const { return presented_; }
    // Frames whose picture did not change are not drawn again (a static
    // screen costs next to nothing); counted here. A software window draws
    // only the rectangles that changed.
    uint64_t skipped_frames() const { return skipped_; }
    // The pixel rectangles the last presented frame drew.
    const std::vector<SDL_Rect>& last_damage() const { return last_damage_; }

    Signal<> close_requested;  // the window's close button; quits unless handled by a listener
    bool close_quits = true;
    Signal<> went_background;
    Signal<> came_foreground;
    // Once, right after the window showed its first frame: start-up work
    // that the first picture does not need waits for it (opening the sound
    // device, which can take a tenth of a second).
    Signal<> first_frame_presented;
    // Every event as it is polled, before the UI handles it (the audio lock
    // of a web build waits for the first press).
    Signal<const SDL_Event&> event_polled;
    Color clear_color = Color::hex(0xF7E7C4);

private:
    AppOptions options_;
    WindowPtr window_;
    RendererPtr sdl_renderer_;
    SurfacePtr surface_;
    std::unique_ptr<Renderer> renderer_;
    Ui ui_;
    ViewFit fit_;
    int out_w_ = 1280, out_h_ = 720;
    bool software_ = false;
    bool quit_ = false;
    bool sdl_started_ = false;
    bool background_ = false;
    uint64_t last_counter_ = 0;
    uint64_t init_counter_ = 0;
    double startup_seconds_ = 0;
    uint64_t presented_ = 0;
    uint64_t skipped_ = 0;
    Redrawer redrawer_;
    SystemCursor cursor_;
    std::vector<SDL_Rect> last_damage_;
    uint64_t stepped_ = 0;
    bool must_draw_ = true;
    // The frame check's own target and renderer (a texture on a GPU).
    SurfacePtr check_surface_;
    RendererPtr check_sdl_;
    TexturePtr check_texture_;
    std::unique_ptr<Renderer> check_renderer_;
    std::string frame_check_failure_;
    uint64_t checked_ = 0;

    bool open_window(std::string* error);
    void open_headless();
    void refresh_output_size();
    void handle_event(const SDL_Event& e);
    // The surface drawn into directly (software), or null.
    SDL_Surface* target_surface();
    // Records the frame and draws what changed; false when nothing did.
    // Nothing is shown yet.
    bool draw_changes();
    // Shows what draw_changes() drew.
    void show_drawn();
    bool partial_ok() const;
    // The presented pixels as 32-bit rows in `out` (the target's own
    // format); false when they cannot be read.
    bool read_presented(SurfacePtr& out);
    void check_frame();
};

}  // namespace velmora
