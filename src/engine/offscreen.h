// Drawing into a picture instead of the screen: a software target of its own
// (with its own texture caches) whose result is handed out as an Image with
// straight alpha, ready to be drawn like any picture.
#pragma once

#include <memory>

#include "engine/image.h"
#include "engine/renderer.h"
#include "engine/sdl_handles.h"

namespace velmora {

class Offscreen {
public:
    // A transparent target of w × h pixels (kept while the size stays),
    // cleared for drawing.
    Renderer* begin(int w, int h, float view_scale);
    // The target's renderer without clearing it (for recording).
    Renderer* renderer(int w, int h, float view_scale);
    // The pixels drawn since begin(), as a new picture.
    std::shared_ptr<Image> finish();
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }

private:
    SurfacePtr surface_;
    RendererPtr sdl_;
    std::unique_ptr<Renderer> renderer_;
};

// What a node drawn as one picture keeps between frames.
struct SubtreeCache {
    Offscreen target;
    std::shared_ptr<Image> image;
    uint64_t drawn_hash = 0;
    float drawn_scale = 0;
    uint64_t renders = 0;  // how many times the picture was drawn anew
};

}  // namespace velmora
