#include "engine/app.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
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
    // What the renderer is decides how it is drawn, not how it was asked
    // for: SDL_RENDER_DRIVER may hand a GPU renderer to a software request.
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(sdl_renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    refresh_output_size();
    last_counter_ = SDL_GetPerformanceCounter();
    return true;
}

void App::open_headless() {
    software_ = true;
    out_w_ = std::max(1, options_.width);
    out_h_ = std::max(1, options_.height);
    // The kind of surface a desktop window gives (32-bit, no alpha).
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, out_w_, out_h_, 32, SDL_PIXELFORMAT_RGB888));
    sdl_renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    redrawer_.forget();
    must_draw_ = true;
}

bool App::open_window(std::string* error) {
#ifdef __EMSCRIPTEN__
    // In the browser the window is sized in device pixels by the page's
    // frame loop (platform/web_loop.cpp).
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
#else
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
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

SDL_Surface* App::target_surface() {
    if (!software_) return nullptr;
    return options_.headless ? surface_.get() : SDL_GetWindowSurface(window_.get());
}

bool App::draw_changes() {
    renderer_->set_direct_surface(target_surface());
    // A GPU's back buffer is not kept: a frame with any change is drawn
    // whole there, and one without any stays as it was shown.
    std::vector<SDL_Rect> drawn =
        redrawer_.draw(ui_, *renderer_, fit_.scale, out_w_, out_h_, clear_color, must_draw_, !partial_ok());
    if (drawn.empty()) {
        // The check's renderer keeps the same count of frames (what it
        // prepares is made on the same frames as the window's).
        if (check_renderer_) ui_.record(*check_renderer_, Affine::scale({fit_.scale, fit_.scale}), out_w_, out_h_);
        return false;
    }
    must_draw_ = false;
    last_damage_ = std::move(drawn);
    ++presented_;
    if (options_.frame_check && frame_check_failure_.empty()) check_frame();
    return true;
}

void App::show_drawn() {
    if (options_.headless) {
        SDL_RenderFlush(sdl_renderer_.get());
        return;
    }
    const bool whole = last_damage_.size() == 1 && last_damage_[0].w >= out_w_ && last_damage_[0].h >= out_h_;
    if (whole || !partial_ok()) {
        SDL_RenderPresent(sdl_renderer_.get());
    } else {
        // Only what changed goes to the screen.
        SDL_RenderFlush(sdl_renderer_.get());
        SDL_UpdateWindowSurfaceRects(window_.get(), last_damage_.data(), static_cast<int>(last_damage_.size()));
    }
}

bool App::present() {
    if (!renderer_) return false;
    if (!draw_changes()) return false;
    show_drawn();
    return true;
}

bool App::partial_ok() const {
    // A software target keeps its pixels between frames; a GPU's back
    // buffer does not.
    return software_;
}

bool App::read_presented(SurfacePtr& out) {
    SDL_RenderFlush(sdl_renderer_.get());
    if (SDL_Surface* target = target_surface()) {
        out.reset(SDL_DuplicateSurface(target));
        return out != nullptr;
    }
    out.reset(SDL_CreateRGBSurfaceWithFormat(0, out_w_, out_h_, 32, SDL_PIXELFORMAT_ARGB8888));
    return out && SDL_RenderReadPixels(sdl_renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) == 0;
}

namespace {

constexpr int CHECK_TILE = 16;

// The rectangle of the first difference between two pictures of one size
// and format, outside `skip`: the differing pixels of the tiles that touch
// the first differing tile, and those that touch them, and so on. Empty
// when equal.
SDL_Rect first_difference(const SDL_Surface* a, const SDL_Surface* b, const std::vector<SDL_Rect>& skip) {
    const int w = a->w, h = a->h, tw = (w + CHECK_TILE - 1) / CHECK_TILE, th = (h + CHECK_TILE - 1) / CHECK_TILE;
    std::vector<SDL_Rect> tiles(static_cast<std::size_t>(tw) * th, SDL_Rect{0, 0, 0, 0});
    bool any = false;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
        if (std::memcmp(ra, rb, static_cast<std::size_t>(w) * 4) == 0) continue;
        for (int x = 0; x < w; ++x) {
            if (((ra[x] ^ rb[x]) & 0xFFFFFFu) == 0) continue;
            const SDL_Point at{x, y};
            if (std::any_of(skip.begin(), skip.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&at, &r); })) continue;
            any = true;
            SDL_Rect& t = tiles[static_cast<std::size_t>(y / CHECK_TILE) * tw + x / CHECK_TILE];
            const SDL_Rect px{x, y, 1, 1};
            if (t.w == 0) t = px;
            else SDL_UnionRect(&t, &px, &t);
        }
    }
    if (!any) return {0, 0, 0, 0};
    std::size_t first = 0;
    while (tiles[first].w == 0) ++first;
    std::vector<bool> seen(tiles.size(), false);
    std::vector<std::size_t> todo{first};
    seen[first] = true;
    SDL_Rect out = tiles[first];
    while (!todo.empty()) {
        const std::size_t i = todo.back();
        todo.pop_back();
        SDL_UnionRect(&out, &tiles[i], &out);
        const int tx = static_cast<int>(i % tw), ty = static_cast<int>(i / tw);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = tx + dx, ny = ty + dy;
                if (nx < 0 || ny < 0 || nx >= tw || ny >= th) continue;
                const std::size_t j = static_cast<std::size_t>(ny) * tw + nx;
                if (!seen[j] && tiles[j].w > 0) {
                    seen[j] = true;
                    todo.push_back(j);
                }
            }
        }
    }
    return out;
}

}  // namespace

void App::check_frame() {
    ++checked_;
    // A software target is compared where it is; a GPU's is read back.
    SurfacePtr read_back;
    SDL_RenderFlush(sdl_renderer_.get());
    SDL_Surface* shown = target_surface();
    if (!shown) {
        if (!read_presented(read_back)) return;
        shown = read_back.get();
    }
    // The same frame drawn whole by a renderer of its own, on a target of
    // its own: what a window that never drew partially would show.
    if (!check_renderer_ || !check_surface_ || check_surface_->w != out_w_ || check_surface_->h != out_h_) {
        check_renderer_.reset();
        check_texture_.reset();
        check_sdl_.reset();
        check_surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, out_w_, out_h_, 32, shown->format->format));
        if (!check_surface_) return;
        if (software_) {
            check_sdl_.reset(SDL_CreateSoftwareRenderer(check_surface_.get()));
            if (!check_sdl_) return;
            check_renderer_ = std::make_unique<Renderer>(check_sdl_.get());
        } else {
            check_texture_.reset(SDL_CreateTexture(sdl_renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out_w_, out_h_));
            if (!check_texture_) return;
            check_renderer_ = std::make_unique<Renderer>(sdl_renderer_.get());
        }
    }
    Renderer& ref = *check_renderer_;
    if (software_) {
        ref.set_direct_surface(check_surface_.get());
        ref.begin_frame(fit_.scale, clear_color);
        ui_.draw(ref, Affine::scale({fit_.scale, fit_.scale}));
        ref.end_frame();
        SDL_RenderFlush(check_sdl_.get());
    } else {
        SDL_SetRenderTarget(sdl_renderer_.get(), check_texture_.get());
        ref.begin_frame(fit_.scale, clear_color);
        ui_.draw(ref, Affine::scale({fit_.scale, fit_.scale}));
        ref.end_frame();
        SDL_RenderReadPixels(sdl_renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, check_surface_->pixels, check_surface_->pitch);
        SDL_SetRenderTarget(sdl_renderer_.get(), nullptr);
    }
    // A stand-in (a picture scaled coarsely until its smooth copy is made)
    // is drawn again by the next frame, which is checked too: its pixels
    // count from then.
    const std::vector<SDL_Rect> stand_ins = ref.take_provisional();
    const SDL_Rect bad = first_difference(shown, check_surface_.get(), stand_ins);
    if (bad.w == 0) return;
    if (const char* dir = std::getenv("VELMORA_FRAME_CHECK_PICTURES")) {
        // Both pictures, for a look at what differs.
        IMG_SavePNG(shown, (std::string(dir) + "/presented.png").c_str());
        IMG_SavePNG(check_surface_.get(), (std::string(dir) + "/redrawn.png").c_str());
    }
    // The nodes whose drawing reaches into it, in drawing order.
    std::string names;
    std::vector<const Node*> listed;
    for (const DrawCommand& d : redrawer_.last()) {
        const auto* n = static_cast<const Node*>(d.owner);
        if (!n || d.bounds.w <= 0 || !SDL_HasIntersection(&d.bounds, &bad)) continue;
        if (std::find(listed.begin(), listed.end(), n) != listed.end()) continue;
        listed.push_back(n);
        if (listed.size() > 12) {
            names += ", …";
            break;
        }
        if (!names.empty()) names += ", ";
        names += n->name().empty() ? std::string(n->kind()) : n->name();
    }
    frame_check_failure_ = "frame " + std::to_string(presented_) + ": the presented pixels differ from a full redraw in " +
                           std::to_string(bad.x) + "," + std::to_string(bad.y) + " " + std::to_string(bad.w) + "x" +
                           std::to_string(bad.h) + " (nodes drawn there: " + (names.empty() ? "none" : names) + ")";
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
        if (!present()) {
            ++skipped_;
            return !quit_;
        }
        if (!frame_check_failure_.empty()) quit_ = true;
        if (presented_ == 1) {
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
    SurfacePtr shot;
    if (software_) {
        present();
        for (int i = 0; i < 2 && redrawer_.stand_ins(); ++i) present();
        if (!read_presented(shot)) return false;
    } else {
        // A GPU's back buffer is gone once shown: the frame is drawn whole
        // and read back before it is.
        must_draw_ = true;
        if (!draw_changes() || !read_presented(shot)) return false;
        show_drawn();
    }
    return IMG_SavePNG(shot.get(), file.string().c_str()) == 0;
}

}  // namespace velmora
