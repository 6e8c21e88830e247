#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/node.h"

namespace velmora {

// A node whose look is painted once on the CPU canvas (anti-aliased shapes
// in its own units) and cached as a picture; redraw() repaints it.
class Painted : public Node {
public:
    using PaintFn = std::function<void(Canvas&, Vec2 size)>;
    explicit Painted(PaintFn fn = {}, std::string name = {});
    std::string_view kind() const override { return "Painted"; }
    void set_painter(PaintFn fn);
    void redraw() { dirty_ = true; }
    void draw(const Painter& p) const override;

private:
    PaintFn paint_;
    mutable std::shared_ptr<Image> cache_;
    mutable Vec2 cached_size_;
    mutable float cached_scale_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace velmora
