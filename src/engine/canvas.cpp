/*
 * Paints shapes by signed distance. Each public call scales its layout coordinates to pixels and
 * gives paint() a bounding box and a coverage function; paint() samples that function at pixel
 * centres, and blend() mixes the colour into the target. Lines and arcs all end in
 * stroke_polyline(), while plain rectangles are rounded ones with zero radii.
 */
#include "engine/canvas.h"

#include <cmath>

namespace velmora {
namespace {

// Turns distance into a one-pixel soft edge: -0.5 or less is full coverage, 0 is half, 0.5 or more
// is none.
float coverage_of(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Clamping t to 0..1 measures past the ends to the end point itself, which gives strokes their
    // round ends. Coinciding points take t = 0 and avoid a division by zero.
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).length();
}

Rect bounds_of(const std::vector<Vec2>& pts, float pad) {
    if (pts.empty()) return {};
    float l = pts[0].x, t = pts[0].y, r = l, b = t;
    for (const Vec2& p : pts) {
        l = std::min(l, p.x); r = std::max(r, p.x);
        t = std::min(t, p.y); b = std::max(b, p.y);
    }
    return {l - pad, t - pad, r - l + 2 * pad, b - t + 2 * pad};
}

}  // namespace

// Picks the radius of p's quadrant, then measures from the rectangle shrunk by that radius. For a
// 10 by 10 box with radius 2, the middle of the right edge gives q = (2, -3), so 2 + 0 - 2 = 0:
// exactly on the outline.
float rounded_rect_distance(Vec2 p, const Rect& r, const CornerRadii& radii) {
    const Vec2 c = r.centre();
    const Vec2 half{r.w / 2, r.h / 2};
    const Vec2 d{p.x - c.x, p.y - c.y};
    // Top-left, top-right, bottom-right, bottom-left by quadrant.
    float rad = d.x < 0 ? (d.y < 0 ? radii[0] : radii[3]) : (d.y < 0 ? radii[1] : radii[2]);
    // A radius over half the shorter side is cut to it, so oversized radii give a pill shape.
    rad = std::clamp(rad, 0.f, std::min(half.x, half.y));
    const Vec2 q{std::fabs(d.x) - half.x + rad, std::fabs(d.y) - half.y + rad};
    const Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.f) - rad;
}

// Source-over with unpremultiplied colour, alpha in the top byte. Opaque red at half coverage over
// a transparent pixel stays full red with alpha 0.5, because mix() divides by the resulting alpha.
// There is no bounds check here: paint() clips x and y to the picture first.
void Canvas::blend(int x, int y, Color c, float coverage) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_.surface()->pixels) + y * target_.surface()->pitch);
    const uint32_t dst = row[x];
    const float da = (dst >> 24) / 255.f;
    const float sa = std::clamp(c.a, 0.f, 1.f) * coverage;
    const float oa = sa + da * (1 - sa);
    // Nothing visible remains, and mix() would divide by zero.
    if (oa <= 0) {
        row[x] = 0;
        return;
    }
    auto mix = [&](float s, uint32_t shift) {
        const float dc = ((dst >> shift) & 255) / 255.f;
        return (std::clamp(s, 0.f, 1.f) * sa + dc * da * (1 - sa)) / oa;
    };
    const Color out{mix(c.r, 16), mix(c.g, 8), mix(c.b, 0), oa};
    row[x] = (uint32_t(out.a8()) << 24) | (uint32_t(out.r8()) << 16) | (uint32_t(out.g8()) << 8) | out.b8();
}

// Overwrites instead of blending, so a transparent colour really empties the picture. Rows are
// stepped by pitch, in bytes, since they may be padded.
void Canvas::clear(Color c) {
    const uint32_t v = (uint32_t(c.a8()) << 24) | (uint32_t(c.r8()) << 16) | (uint32_t(c.g8()) << 8) | c.b8();
    SDL_Surface* s = target_.surface();
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] = v;
    }
}

void Canvas::fill_rect(const Rect& r, Color c) { fill_rounded_rect(r, {0, 0, 0, 0}, c); }

void Canvas::fill_rounded_rect(const Rect& r0, const CornerRadii& radii0, Color c) {
    const Rect r{r0.x * scale_, r0.y * scale_, r0.w * scale_, r0.h * scale_};
    const CornerRadii radii{radii0[0] * scale_, radii0[1] * scale_, radii0[2] * scale_, radii0[3] * scale_};
    // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel
    // outside the shape.
    paint({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, c,
          [&](float x, float y) { return coverage_of(rounded_rect_distance({x, y}, r, radii)); });
}

void Canvas::fill_circle(Vec2 centre, float radius, Color c) {
    const Vec2 o = centre * scale_;
    const float rad = radius * scale_;
    paint({o.x - rad - 1, o.y - rad - 1, 2 * rad + 2, 2 * rad + 2}, c,
          [&](float x, float y) { return coverage_of((Vec2{x, y} - o).length() - rad); });
}

void Canvas::fill_polygon(const std::vector<Vec2>& points, Color c) {
    if (points.size() < 3) return;
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    for (const Vec2& p : points) pts.push_back(p * scale_);
    paint(bounds_of(pts, 1), c, [&](float x, float y) {
        bool inside = false;
        float dist = 1e9f;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[i], b = pts[j];
            // Even-odd test along a ray to the right. The first condition also skips horizontal
            // edges, so b.y - a.y is never zero in the division.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            dist = std::min(dist, segment_distance({x, y}, a, b));
        }
        return coverage_of(inside ? -dist : dist);
    });
}

// Coverage comes from the nearest segment and is blended once per pixel, so a translucent stroke
// doesn't darken at joints or crossings. A single point becomes a round dot.
void Canvas::stroke_polyline(const std::vector<Vec2>& points, float width, Color c) {
    if (points.empty()) return;
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    for (const Vec2& p : points) pts.push_back(p * scale_);
    const float half = width * scale_ / 2;
    paint(bounds_of(pts, half + 1), c, [&](float x, float y) {
        float dist = pts.size() == 1 ? (Vec2{x, y} - pts[0]).length() : 1e9f;
        for (std::size_t i = 1; i < pts.size(); ++i) dist = std::min(dist, segment_distance({x, y}, pts[i - 1], pts[i]));
        return coverage_of(dist - half);
    });
}

void Canvas::stroke_line(Vec2 a, Vec2 b, float width, Color c) { stroke_polyline({a, b}, width, c); }

void Canvas::stroke_arc(Vec2 centre, float radius, float a0, float a1, float width, int segments, Color c) {
    segments = std::max(1, segments);
    std::vector<Vec2> pts;
    // Both ends are included: 2 segments from 0 to pi give points at 0, pi/2 and pi.
    for (int i = 0; i <= segments; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    stroke_polyline(pts, width, c);
}

}  // namespace velmora
