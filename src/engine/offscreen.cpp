/*
 * Draws into an SDL surface in memory and hands the result out as a separate picture. begin() gets
 * the target from renderer(), which rebuilds the surface, the SDL renderer and the Renderer
 * together when the size changes, and opens a clear frame. finish() ends that frame, so it belongs
 * after begin(), and copies the pixels; the target stays for the next round.
 */
#include "engine/offscreen.h"

#include <algorithm>

namespace velmora {

Renderer* Offscreen::begin(int w, int h, float view_scale) {
    Renderer* r = renderer(w, h, view_scale);
    if (!r) return nullptr;
    // No direct writes: they assume an opaque screen beneath, and this
    // target starts clear.
    r->set_direct_surface(nullptr);
    r->begin_frame(view_scale, Color::transparent());
    return r;
}

Renderer* Offscreen::renderer(int w, int h, float) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (!surface_ || surface_->w != w || surface_->h != h) {
        // Torn down from the top: the SDL renderer draws into the surface, so it must go before
        // the surface does.
        renderer_.reset();
        sdl_.reset();
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) return nullptr;
        sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!sdl_) return nullptr;
        renderer_ = std::make_unique<Renderer>(sdl_.get());
    }
    return renderer_.get();
}

std::shared_ptr<Image> Offscreen::finish() {
    if (!surface_ || !renderer_) return nullptr;
    renderer_->end_frame();
    SDL_RenderFlush(sdl_.get());
    // Blending onto a clear target leaves the colours multiplied by their
    // alpha; pictures keep straight alpha.
    SurfacePtr out{SDL_DuplicateSurface(surface_.get())};
    if (!out) return nullptr;
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            // Alpha 0 would divide by zero below, and at 255 the colours are already right.
            if (a == 0 || a == 255) continue;
            // c · 255 / a, rounded: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
            // cap keeps a channel that exceeds its alpha from spilling into its neighbour.
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
        }
    }
    return std::make_shared<Image>(std::move(out));
}

}  // namespace velmora
