// Shared helpers of the engine tests: a UI tree with a fixed viewport and a
// software renderer drawing into a surface whose pixels can be read.
#pragma once

#include <gtest/gtest.h>

#include "engine/renderer.h"
#include "engine/sdl_handles.h"
#include "engine/ui.h"

namespace velmora::test {

// A software renderer on a w × h surface.
struct Canvas2D {
    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<Renderer> renderer;
    // direct: blended copies written straight into the surface, as the
    // game's software renderer does; false: all through SDL.
    Canvas2D(int w, int h, bool direct = true) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        renderer = std::make_unique<Renderer>(sdl.get());
        if (direct) renderer->set_direct_surface(surface.get());
    }
    Color at(int x, int y) const {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        const uint32_t p = row[x];
        return Color::rgb8((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24);
    }
};

inline void expect_rect(const Node& n, Rect r, const char* what = "") {
    EXPECT_NEAR(n.position().x, r.x, 0.01) << what;
    EXPECT_NEAR(n.position().y, r.y, 0.01) << what;
    EXPECT_NEAR(n.size().x, r.w, 0.01) << what;
    EXPECT_NEAR(n.size().y, r.h, 0.01) << what;
}

inline void expect_color(Color actual, Color expected, float tol = 2.5f / 255) {
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
    EXPECT_NEAR(actual.a, expected.a, tol);
}

}  // namespace velmora::test
