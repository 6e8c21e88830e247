// The renderer's recording pass: each draw call folded into a command with
// the pixels it may touch, so frames can be compared and only what changed
// drawn again.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/renderer.h"

namespace velmora {

void Renderer::begin_record(float view_scale, int w, int h) {
    // A recorded frame is a frame: what it prepares (smooth copies of
    // pictures) counts from it, whether or not all of it is drawn.
    ++frame_;
    draw_calls_ = 0;
    recording_ = true;
    view_scale_ = view_scale;
    record_area_ = {0, 0, std::max(0, w), std::max(0, h)};
    commands_.clear();
    points_.clear();
    quads_.clear();
    chars_.clear();
    styles_.clear();
    clips_.clear();
    owner_ = nullptr;
}

std::vector<DrawCommand> Renderer::end_record() {
    recording_ = false;
    clips_.clear();
    return std::move(commands_);
}

std::vector<SDL_Rect> Renderer::take_provisional() { return std::exchange(provisional_, {}); }

namespace {

SDL_Rect bounds_of(const Rect& local, const Affine& xf, float pad) {
    const Vec2 c[4] = {xf.apply(local.pos()), xf.apply({local.right(), local.y}), xf.apply({local.right(), local.bottom()}),
                       xf.apply({local.x, local.bottom()})};
    float l = c[0].x, t = c[0].y, r = l, b = t;
    for (const Vec2& p : c) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    const int x0 = static_cast<int>(std::floor(l - pad)), y0 = static_cast<int>(std::floor(t - pad));
    const int x1 = static_cast<int>(std::ceil(r + pad)), y1 = static_cast<int>(std::ceil(b + pad));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

DrawCommand& Renderer::record_pixels(DrawKind kind, const StateHash& h, SDL_Rect px) {
    SDL_Rect area = clips_.empty() ? record_area_ : clips_.back();
    SDL_Rect full = record_area_, cut{0, 0, 0, 0};
    SDL_Rect limit{0, 0, 0, 0};
    if (!SDL_IntersectRect(&area, &full, &limit) || !SDL_IntersectRect(&px, &limit, &cut)) cut = {0, 0, 0, 0};
    DrawCommand& d = commands_.emplace_back();
    d.hash = h.h;
    d.bounds = cut;
    d.kind = kind;
    d.owner = owner_;
    return d;
}

DrawCommand& Renderer::record(DrawKind kind, const StateHash& h, const Rect& local, const Affine& xf, float pad) {
    return record_pixels(kind, h, bounds_of(local, xf, pad));
}

void Renderer::mark_provisional(const Rect& local, const Affine& xf) {
    provisional_.push_back(bounds_of(local, xf, 2));
}

}  // namespace velmora
