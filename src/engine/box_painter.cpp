/*
 * Paints a style box as up to three layers, back to front: shadow, fill and border. Each layer
 * asks the back end for a mask of the rounded shape and picks a route by size and transform: a
 * small box uses a mask of its own size, a rotated, mirrored or too tight one is nine-sliced
 * through the transform, and the rest is pixel-snapped corners joined by plain rectangles or
 * strips. Sizes ending in `px_` are screen pixels, while rectangles stay in local units until
 * snap() or the transform converts them.
 */
#include "engine/box_painter.h"

#include <algorithm>
#include <cmath>

namespace velmora {

BoxPainter::BoxPainter(SdlBackend& out, const StyleBox& style, const Rect& dst, const Affine& xf, Color mod)
    : out_(out), style_(style), dst_(dst), xf_(xf), mod_(mod), s_(transform_scale(xf)) {
    const float limit = std::min(dst.w, dst.h) / 2;
    // A radius is cut to half the shorter side before scaling: on a 100 by 40 box at scale 1.5, a
    // radius of 30 becomes 20 and then 30 pixels.
    for (int i = 0; i < 4; ++i) rpx_[i] = std::round(std::min(style.radii[i], limit) * s_);
    border_ = static_cast<int>(std::round(style.border_width * s_));
    wpx_ = static_cast<int>(std::round(dst.w * s_));
    hpx_ = static_cast<int>(std::round(dst.h * s_));
    upright_ = xf.is_axis_aligned() && xf.a > 0 && xf.d > 0;
}

void BoxPainter::draw() {
    // layer() divides by the scale, so a zero scale must stop here.
    if (s_ <= 0) return;
    shadow();
    layer(Layer::fill, 0, dst_, style_.bg * mod_, true);
    if (border_ > 0) layer(Layer::border, 0, dst_, style_.border_color * mod_, true);
}

float BoxPainter::max_radius() const { return std::max({rpx_[0], rpx_[1], rpx_[2], rpx_[3]}); }

// Rounds the two corners, not the size, so rectangles that share an edge still meet on the same
// pixel. An x range of 10.4 to 20.6 becomes 10 to 21, 11 pixels wide. Meant for upright transforms
// only.
SDL_Rect BoxPainter::snap(const Rect& r) const {
    const Vec2 p0 = xf_.apply(r.pos()), p1 = xf_.apply({r.right(), r.bottom()});
    const int x0 = static_cast<int>(std::round(p0.x)), y0 = static_cast<int>(std::round(p0.y));
    return SDL_Rect{x0, y0, static_cast<int>(std::round(p1.x)) - x0, static_cast<int>(std::round(p1.y)) - y0};
}

void BoxPainter::solid(int x, int y, int w, int h, Color c) {
    if (w <= 0 || h <= 0) return;
    out_.fill_pixels({x, y, w, h}, c);
}

void BoxPainter::shadow() {
    if (!(style_.shadow_color.a > 0 && (style_.shadow_size > 0 || style_.shadow_offset != Vec2{}))) return;
    const Rect sh{dst_.x + style_.shadow_offset.x, dst_.y + style_.shadow_offset.y, dst_.w, dst_.h};
    // Under an opaque box the middle of the shadow is never seen.
    const int blur = static_cast<int>(std::round(style_.shadow_size * s_));
    const float inner = std::ceil(max_radius() + blur) + 1;  // slice minus pad, in pixels
    // The middle may be left out only if the box is fully opaque after `mod_` and the offset is
    // small enough on both axes for the box to cover it.
    const bool hidden = (style_.bg * mod_).clamped().a8() == 255 && std::fabs(style_.shadow_offset.x * s_) < inner &&
                        std::fabs(style_.shadow_offset.y * s_) < inner;
    layer(Layer::shadow, blur, sh, style_.shadow_color * mod_, !hidden);
}

void BoxPainter::layer(Layer kind, int blur, const Rect& rect, Color c0, bool centre) {
    const Color c = c0.clamped();
    if (c.a <= 0) return;
    // The least size that holds two corner slices and one pixel between them. With radius 8,
    // border 2 and blur 6 that is 2 * (14 + 1) + 1 = 31, so a box 30 pixels wide takes the exact
    // route. Larger boxes pass 0 as size, so their mask does not depend on it.
    const int need = 2 * (static_cast<int>(std::ceil(std::max(max_radius(), static_cast<float>(border_)) + blur)) + 1) + 1;
    // Upright, a small box's mask is made at the size its snapped
    // rectangle has on the screen, so that it is copied 1:1.
    const SDL_Rect snapped = upright_ ? snap(rect) : SDL_Rect{};
    const int bw = upright_ ? snapped.w : wpx_, bh = upright_ ? snapped.h : hpx_;
    if (bw <= 0 || bh <= 0) return;
    const bool exact = bw < need || bh < need;
    SdlBackend::Mask& m = out_.mask(static_cast<int>(kind), rpx_, kind == Layer::border ? border_ : 0, blur, exact ? bw : 0,
                                    exact ? bh : 0);
    // The pad is in mask pixels but `area` is in local units, hence the division by the scale.
    const float pad = m.pad / s_;
    const Rect area{rect.x - pad, rect.y - pad, rect.w + 2 * pad, rect.h + 2 * pad};
    if (exact) {
        whole_mask(m, area, c);
        return;
    }
    const int sl = m.slice;
    const SDL_Rect px = upright_ ? snap(area) : SDL_Rect{};
    if (!upright_ || px.w < 2 * sl + 1 || px.h < 2 * sl + 1) {
        nine_slice(m, area, c, centre);
        return;
    }
    // Upright and pixel-snapped: the corners are copied 1:1 and the
    // straight parts, whose coverage is whole, are plain rectangles (cheap
    // in the software renderer). Only a shadow's soft edges are strips.
    const Snapped p{m, out_.coloured(m, c), px, sl, px.x + px.w - sl, px.y + px.h - sl, px.w - 2 * sl, px.h - 2 * sl};
    if (kind == Layer::shadow && !centre) corners_around_box(p);
    else corners(p);
    switch (kind) {
        case Layer::fill: fill_edges(p, c); break;
        case Layer::border: border_edges(p, c); break;
        case Layer::shadow: shadow_edges(p, c, centre); break;
    }
}

void BoxPainter::whole_mask(SdlBackend::Mask& m, const Rect& area, Color c) {
    // A small box: its whole mask, already in its colour, copied 1:1.
    const SDL_Rect px = upright_ ? snap(area) : SDL_Rect{};
    // Snapping the padded area can differ by a pixel from the mask's size; a 1:1 copy needs both
    // to agree.
    if (upright_ && px.w == m.w && px.h == m.h) {
        out_.blit(out_.coloured(m, c), {0, 0, m.w, m.h}, px);
        return;
    }
    // The white mask, coloured by SDL.
    out_.copy({nullptr, nullptr, nullptr, &m.tex, m.pixels->surface()}, m.w, m.h, {}, area, xf_, c, false);
}

void BoxPainter::nine_slice(SdlBackend::Mask& m, const Rect& area, Color c, bool centre) {
    const float k = static_cast<float>(m.slice);
    // Corners are `k` pixels in the mask and `k / s_` units in the box, so the transform brings
    // them back to `k` pixels: 15 at scale 1.5 is 10 units.
    out_.slices({nullptr, nullptr, nullptr, &m.tex, m.pixels->surface()}, m.w, m.h, {k, k, k, k}, area, {k / s_, k / s_, k / s_, k / s_}, xf_, c, centre);
}

void BoxPainter::corner(const Snapped& p, int sx, int sy, int dx, int dy) {
    out_.blit(p.from, {sx, sy, p.sl, p.sl}, {dx, dy, p.sl, p.sl});
}

void BoxPainter::corners(const Snapped& p) {
    corner(p, 0, 0, p.px.x, p.px.y);
    corner(p, p.m.w - p.sl, 0, p.x1, p.px.y);
    corner(p, 0, p.m.h - p.sl, p.px.x, p.y1);
    corner(p, p.m.w - p.sl, p.m.h - p.sl, p.x1, p.y1);
}

// The last argument picks the radius, counted clockwise from the top left, so the bottom left is 3
// and the bottom right 2.
void BoxPainter::corners_around_box(const Snapped& p) {
    const SDL_Rect box_px = snap(dst_);
    corner_around_box(p, box_px, 0, 0, p.px.x, p.px.y, 0);
    corner_around_box(p, box_px, p.m.w - p.sl, 0, p.x1, p.px.y, 1);
    corner_around_box(p, box_px, 0, p.m.h - p.sl, p.px.x, p.y1, 3);
    corner_around_box(p, box_px, p.m.w - p.sl, p.m.h - p.sl, p.x1, p.y1, 2);
}

// Draws a shadow corner without the part the box hides. For a 15 pixel square at 0,0 and a box
// starting at 6,6, the overlap is 9 by 9: a 15 by 6 piece goes above, a 6 by 9 piece to the left,
// and the empty ones below and right are skipped.
void BoxPainter::corner_around_box(const Snapped& p, const SDL_Rect& box_px, int sx, int sy, int dx, int dy,
                                   int corner_index) {
    const SDL_Rect d{dx, dy, p.sl, p.sl};
    SDL_Rect h;
    if (!SDL_IntersectRect(&d, &box_px, &h)) {
        corner(p, sx, sy, dx, dy);
        return;
    }
    // The part of the corner's square at `part` on the screen.
    auto piece = [&](const SDL_Rect& part) {
        if (part.w <= 0 || part.h <= 0) return;
        out_.blit(p.from, {sx + part.x - d.x, sy + part.y - d.y, part.w, part.h}, part);
    };
    // Above, below, left of and right of the box.
    piece({d.x, d.y, d.w, h.y - d.y});
    piece({d.x, h.y + h.h, d.w, d.y + d.h - h.y - h.h});
    piece({d.x, h.y, h.x - d.x, h.h});
    piece({h.x + h.w, h.y, d.x + d.w - h.x - h.w, h.h});
    // Around the box's own rounded corner.
    const int r = static_cast<int>(rpx_[corner_index]) + 2;
    const bool right_side = corner_index == 1 || corner_index == 2;
    const bool lower = corner_index >= 2;
    const SDL_Rect q{right_side ? box_px.x + box_px.w - r : box_px.x, lower ? box_px.y + box_px.h - r : box_px.y, r, r};
    SDL_Rect qh;
    if (SDL_IntersectRect(&q, &h, &qh)) piece(qh);
}

// The middle column takes the full height and the sides only the stretch between the corners, so
// no pixel is painted twice, which would show in a translucent colour.
void BoxPainter::fill_edges(const Snapped& p, Color c) {
    solid(p.px.x + p.sl, p.px.y, p.in_w, p.px.h, c);
    solid(p.px.x, p.px.y + p.sl, p.sl, p.in_h, c);
    solid(p.x1, p.px.y + p.sl, p.sl, p.in_h, c);
}

void BoxPainter::border_edges(const Snapped& p, Color c) {
    solid(p.px.x + p.sl, p.px.y, p.in_w, border_, c);
    solid(p.px.x + p.sl, p.px.y + p.px.h - border_, p.in_w, border_, c);
    solid(p.px.x, p.px.y + p.sl, border_, p.in_h, c);
    solid(p.px.x + p.px.w - border_, p.px.y + p.sl, border_, p.in_h, c);
}

void BoxPainter::shadow_edges(const Snapped& p, Color c, bool centre) {
    const int sl = p.sl;
    // Under an opaque box only the outer rows of each edge show.
    int top = sl, bottom = 0, left = sl, right = 0;
    if (!centre) {
        const int ox = static_cast<int>(std::round(style_.shadow_offset.x * s_));
        const int oy = static_cast<int>(std::round(style_.shadow_offset.y * s_));
        // The visible rows plus one that runs under the box, so rounding leaves no gap. With pad
        // 6, offset 4 and slice 15, the top edge keeps rows 0 to 3 and the bottom edge rows 4 to
        // 15.
        top = std::clamp(p.m.pad - oy + 1, 0, sl);
        bottom = std::clamp(sl - p.m.pad - oy - 1, 0, sl);
        left = std::clamp(p.m.pad - ox + 1, 0, sl);
        right = std::clamp(sl - p.m.pad - ox - 1, 0, sl);
    }
    shadow_run(p, true, sl, 0, p.px.x + sl, p.px.y, p.in_w, 0, top);
    shadow_run(p, true, sl, p.m.h - sl, p.px.x + sl, p.y1, p.in_w, bottom, sl);
    shadow_run(p, false, 0, sl, p.px.x, p.px.y + sl, p.in_h, 0, left);
    shadow_run(p, false, p.m.w - sl, sl, p.x1, p.px.y + sl, p.in_h, right, sl);
    if (centre) solid(p.px.x + sl, p.px.y + sl, p.in_w, p.in_h, c);
}

// Copies a straight edge in tiles. The source does not advance along the run, as the mask is the
// same all along it; `from` and `to` choose the rows or columns across its thickness. A run of two
// and a half tiles takes three copies, the last one half as long.
void BoxPainter::shadow_run(const Snapped& p, bool horizontal, int src_x, int src_y, int dst_x, int dst_y, int length,
                            int from, int to) {
    const int thick = to - from;
    if (thick <= 0) return;
    constexpr int tile = SdlBackend::SHADOW_TILE;
    for (int done = 0; done < length; done += tile) {
        const int n = std::min(tile, length - done);
        const SDL_Rect src = horizontal ? SDL_Rect{src_x, src_y + from, n, thick} : SDL_Rect{src_x + from, src_y, thick, n};
        const SDL_Rect dst = horizontal ? SDL_Rect{dst_x + done, dst_y + from, n, thick} : SDL_Rect{dst_x + from, dst_y + done, thick, n};
        out_.blit(p.from, src, dst);
    }
}

}  // namespace velmora
