/*
 * Paints a node's look through a callback into a CPU picture and draws that picture until it goes
 * stale. draw() repaints when the dirty flag is set, no picture exists, or the size or scale has
 * changed. set_painter() only sets the flag, so the callback first runs at the next draw with a
 * positive size.
 */
#include "engine/painted.h"

#include <algorithm>
#include <cmath>

namespace velmora {

Painted::Painted(PaintFn fn, std::string name) : Node(std::move(name)), paint_(std::move(fn)) {}

void Painted::set_painter(PaintFn fn) {
    paint_ = std::move(fn);
    dirty_ = true;
}

void Painted::draw(const Painter& p) const {
    if (!paint_ || size().x <= 0 || size().y <= 0) return;
    float s = transform_scale(p.xf);
    const float vs = p.r.view_scale();
    // At a view scale of 2, scales between 1.6 and 2.5 all paint at 2.
    if (s > vs * 0.8f && s < vs * 1.25f) s = vs;  // hover bumps reuse the picture
    if (dirty_ || !cache_ || cached_size_ != size() || std::fabs(cached_scale_ - s) > 1e-3f) {
        const int w = std::max(1, static_cast<int>(std::ceil(size().x * s)));
        const int h = std::max(1, static_cast<int>(std::ceil(size().y * s)));
        cache_ = std::make_shared<Image>(w, h);
        Canvas canvas(*cache_, s);
        paint_(canvas, size());
        cache_->touch();
        cached_size_ = size();
        cached_scale_ = s;
        dirty_ = false;
    }
    // The pixel size was rounded up, so dividing it by s, not using size(), keeps the picture
    // unsqueezed: 10.5 units at scale 1 draw as 11.
    p.image(*cache_, {0, 0, cache_->width() / s, cache_->height() / s});
}

}  // namespace velmora
