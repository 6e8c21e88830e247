#include "engine/app.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cstring>
#include <filesystem>

#include "engine/assets.h"
#include "engine/damage.h"
#include "engine/text.h"

namespace velmora {
namespace {

// GL implementations that run on the CPU: an "accelerated" renderer on them
// costs a full core and much memory, so the software renderer is used.
bool is_cpu_gl() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GL_RENDERER = 0x1F01;
    if (!SDL_GL_GetCurrentContext()) return false;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const auto* name = reinterpret_cast<const char*>(get(GL_RENDERER));
    if (!name) return false;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software") ||
           std::strstr(name, "SWR");
}

// Linux lists a render node per GPU driver; with none there is no GPU, and
// trying GL first would only load a CPU implementation (tens of megabytes).
bool has_gpu_device() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (e.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

ViewFit fit_view(int pw, int ph) {
    ViewFit f;
    if (pw <= 0 || ph <= 0) return f;
    f.scale = std::min(pw / DESIGN_WIDTH, ph / DESIGN_HEIGHT);
    f.viewport = {pw / f.scale, ph / f.scale};
    return f;
}

App::App() = default;

App::~App() {
    renderer_.reset();
    sdl_renderer_.reset();
    window_.reset();
    surface_.reset();
    fonts().clear();
    if (sdl_started_) {
        TTF_Quit();
        IMG_Quit();
    }
}

bool App::init(const AppOptions& options, std::string* error) {
    options_ = options;
    init_counter_ = SDL_GetPerformanceCounter();
    // The window opens before SDL's timer thread starts: once a second
    // thread runs, libX11 reads its Compose table through locked getc, some
    // seven times slower.
    if (!options_.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
    } else {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    sdl_started_ = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
    if (!TTF_WasInit()) TTF_Init();
    if (options_.headless) {
        open_headless();
    } else if (!open_window(error)) {
        return false;
    }
    SDL_InitSubSystem(SDL_INIT_TIMER);
    renderer_ = std::make_unique<Renderer>(sdl_renderer_.get());
    refresh_output_size();
    last_counter_ = SDL_GetPerformanceCounter();
    return true;
}

void App::open_headless() {
    software_ = true;
    out_w_ = std::max(1, options_.width);
    out_h_ = std::max(1, options_.height);
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, out_w_, out_h_, 32, SDL_PIXELFORMAT_ARGB8888));
    sdl_renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
}

bool App::open_window(std::string* error) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    auto make_window = [&] {
        window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options_.width, options_.height, flags));
        return window_ != nullptr;
    };
    auto make_software = [&] {
        // Without this SDL routes the software window through OpenGL on the
        // CPU: far more memory and a busy core.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        software_ = true;
        if (!make_window()) return false;
        sdl_renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        return sdl_renderer_ != nullptr;
    };
    bool ok = false;
    if (options_.software || !has_gpu_device()) {
        ok = make_software();
    } else {
        if (make_window()) {
            sdl_renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
            if (sdl_renderer_ && is_cpu_gl()) sdl_renderer_.reset();
            ok = sdl_renderer_ != nullptr;
        }
        if (!ok) {
            sdl_renderer_.reset();
            window_.reset();
            ok = make_software();
        }
    }
    if (!ok) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_StopTextInput();
    return true;
}

std::string App::renderer_name() const {
    SDL_RendererInfo info{};
    if (sdl_renderer_ && SDL_GetRendererInfo(sdl_renderer_.get(), &info) == 0 && info.name) return info.name;
    return {};
}

void App::refresh_output_size() {
    if (sdl_renderer_ && !options_.headless) SDL_GetRendererOutputSize(sdl_renderer_.get(), &out_w_, &out_h_);
    fit_ = fit_view(out_w_, out_h_);
    ui_.set_viewport(fit_.viewport);
}

void App::resize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (options_.headless) {
        options_.width = w;
        options_.height = h;
        renderer_.reset();
        open_headless();
        renderer_ = std::make_unique<Renderer>(sdl_renderer_.get());
    } else if (window_) {
        SDL_SetWindowSize(window_.get(), w, h);
    }
    refresh_output_size();
}

Vec2 App::to_design(Vec2 pt) const {
    float ratio = 1;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_.get(), &ww, &wh);
        if (ww > 0) ratio = static_cast<float>(out_w_) / static_cast<float>(ww);
    }
    return pt * (ratio / fit_.scale);
}

void App::handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            close_requested.emit();
            if (close_quits) quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    refresh_output_size();
                    must_draw_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: must_draw_ = true; break;
                case SDL_WINDOWEVENT_LEAVE: ui_.pointer_leave(); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!background_) {
                        background_ = true;
                        went_background.emit();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (background_) {
                        background_ = false;
                        came_foreground.emit();
                    }
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION: ui_.pointer_move(to_design({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)})); break;
        case SDL_MOUSEBUTTONDOWN:
            ui_.pointer_down(to_design({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), e.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            ui_.pointer_up(to_design({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), e.button.button);
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            ui_.pointer_wheel(to_design({static_cast<float>(x), static_cast<float>(y)}), e.wheel.preciseY);
            break;
        }
        case SDL_KEYDOWN: {
            KeyEvent k;
            k.key = e.key.keysym.sym;
            k.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            k.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            k.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            k.repeat = e.key.repeat != 0;
            ui_.key(k);
            break;
        }
        case SDL_TEXTINPUT: ui_.text(e.text.text); break;
        case SDL_TEXTEDITING: ui_.compose(e.edit.text); break;
        default: break;
    }
}

void App::advance(double dt) {
    ui_.update(dt);
    ui_.layout();
    // A wrapped label learns its width in the first pass and its height in
    // the second; settle within the frame.
    for (int i = 0; i < 2; ++i) ui_.layout();
}

void App::draw_frame() {
    if (software_) renderer_->set_direct_surface(options_.headless ? surface_.get() : SDL_GetWindowSurface(window_.get()));
    renderer_->begin_frame(fit_.scale, clear_color);
    ui_.draw(*renderer_, Affine::scale({fit_.scale, fit_.scale}));
    renderer_->end_frame();
}

bool App::draw_changes() {
    if (software_) renderer_->set_direct_surface(SDL_GetWindowSurface(window_.get()));
    const bool full = must_draw_ || !partial_ok();
    std::vector<SDL_Rect> drawn = redrawer_.draw(ui_, *renderer_, fit_.scale, out_w_, out_h_, clear_color, full);
    if (drawn.empty()) return false;
    must_draw_ = false;
    const bool whole = drawn.size() == 1 && drawn[0].w >= out_w_ && drawn[0].h >= out_h_;
    last_damage_ = std::move(drawn);
    if (whole || !partial_ok()) {
        SDL_RenderPresent(sdl_renderer_.get());
    } else {
        // Only what changed goes to the screen.
        SDL_RenderFlush(sdl_renderer_.get());
        SDL_UpdateWindowSurfaceRects(window_.get(), last_damage_.data(), static_cast<int>(last_damage_.size()));
    }
    return true;
}

bool App::partial_ok() const {
    // Only a software window keeps its pixels between frames; a GPU's back
    // buffer does not.
    return software_ && window_ && !options_.headless;
}

bool App::step() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = std::clamp(static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency()),
                                 0.0, 0.25);
    last_counter_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        event_polled.emit(e);
        handle_event(e);
    }
    if (quit_) return false;
    advance(dt);
    // After the layout, which re-checks what the pointer is over.
    if (window_) cursor_.show(cursor_for(ui_.hovered()));
    ++stepped_;
    if (options_.exit_after_frames > 0 && stepped_ >= static_cast<uint64_t>(options_.exit_after_frames)) quit_ = true;
    if (!options_.headless) {
        if (!draw_changes()) {
            ++skipped_;
            return !quit_;
        }
        if (++presented_ == 1) {
            startup_seconds_ = static_cast<double>(SDL_GetPerformanceCounter() - init_counter_) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
            first_frame_presented.emit();
        }
    }
    return !quit_;
}

void App::run() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        const uint64_t start = SDL_GetPerformanceCounter();
        if (!step()) break;
        // The frame cap: vsync is not honoured by every renderer (the
        // software one under X ignores it).
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        if (spent < FRAME_SECONDS) SDL_Delay(static_cast<Uint32>((FRAME_SECONDS - spent) * 1000));
    }
}

bool App::screenshot(const std::filesystem::path& file) {
    if (!renderer_) return false;
    draw_frame();
    if (options_.headless) {
        return IMG_SavePNG(surface_.get(), file.string().c_str()) == 0;
    }
    SurfacePtr shot{SDL_CreateRGBSurfaceWithFormat(0, out_w_, out_h_, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!shot || SDL_RenderReadPixels(sdl_renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        return false;
    }
    return IMG_SavePNG(shot.get(), file.string().c_str()) == 0;
}

}  // namespace velmora
