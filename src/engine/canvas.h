// A small anti-aliased painter on the CPU: fills and strokes shapes into a
// picture by their distance fields. Used once per shape for the renderer's
// cached box textures and for drawn icons (speaker, padlock), never per frame.
#pragma once

#include <array>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

namespace velmora {

// Corner radii in the order top-left, top-right, bottom-right, bottom-left.
using CornerRadii = std::array<float, 4>;

// Signed distance from p to a rounded rectangle (negative inside).
float rounded_rect_distance(Vec2 p, const Rect& r, const CornerRadii& radii);

class Canvas {
public:
    // Paints into `target`; coordinates are in the picture's pixels, scaled
    // by `scale` (so an icon can be described in layout units).
    explicit Canvas(Image& target, float scale = 1.f) : target_(target), scale_(scale) {}

    void clear(Color c = Color::transparent());
    void fill_rect(const Rect& r, Color c);
    void fill_rounded_rect(const Rect& r, const CornerRadii& radii, Color c);
    void fill_circle(Vec2 centre, float radius, Color c);
    // Any simple polygon (even-odd rule).
    void fill_polygon(const std::vector<Vec2>& points, Color c);
    // A straight stroke with round ends.
    void stroke_line(Vec2 a, Vec2 b, float width, Color c);
    // A circular arc from angle a0 to a1 (radians, y down), drawn as
    // `segments` straight pieces like a polyline, with round ends.
    void stroke_arc(Vec2 centre, float radius, float a0, float a1, float width, int segments, Color c);
    void stroke_polyline(const std::vector<Vec2>& points, float width, Color c);

    // Lays `coverage(x, y)` (0..1 for the pixel centre x+.5, y+.5 in picture
    // pixels) over the picture in colour c, within the bounding box.
    template <class F>
    void paint(const Rect& bounds_px, Color c, F coverage);

private:
    Image& target_;
    float scale_;
    void blend(int x, int y, Color c, float coverage);
};

template <class F>
void Canvas::paint(const Rect& b, Color c, F coverage) {
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y)));
    const int x1 = std::min(target_.width(), static_cast<int>(std::ceil(b.right())));
    const int y1 = std::min(target_.height(), static_cast<int>(std::ceil(b.bottom())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cov = coverage(x + 0.5f, y + 0.5f);
            if (cov > 0) blend(x, y, c, std::min(1.f, cov));
        }
    }
}

}  // namespace velmora
