/*
 * Folds each draw call into a DrawCommand: a hash of what it draws, the output pixels it may
 * touch, and the arguments needed to replay it. begin() resets the lists, the calls append to them
 * in drawing order, and end() hands the commands out. Points, quads, characters and boxes' styles
 * stay behind in the recorder, and commands refer to them by position, so replay needs the
 * recorder untouched until the frame is drawn. The stack of pixel clips cuts the bounds of
 * whatever is recorded inside them.
 */
#include "engine/draw_recorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/state_hash.h"

namespace velmora {
namespace {

// How far an oblique run leans: horizontal shift of its top per unit height.
constexpr float OBLIQUE_SHEAR = 0.22f;

// Call kinds, so two different calls with equal numbers differ.
enum : uint64_t { REC_IMAGE = 1, REC_PATCH, REC_BOX, REC_RECT, REC_LINE, REC_CONVEX, REC_TEXT, REC_SPRITES, REC_CLIP, REC_UNCLIP };

void add_xf(StateHash& h, const Affine& xf) {
    h.add(xf.a); h.add(xf.b); h.add(xf.c); h.add(xf.d); h.add(xf.tx); h.add(xf.ty);
}

// Adds each point; returns the points' bounding box.
Rect add_points(StateHash& h, const std::vector<Vec2>& pts) {
    // Needs at least one point. Starting at the first point rather than at zero keeps the origin
    // out of the box.
    Rect box{pts[0].x, pts[0].y, 0, 0};
    for (const Vec2& q : pts) {
        h.add(q);
        box = box.united({q.x, q.y, 0, 0});
    }
    return box;
}

// Whatever changes a box's look has to be added here: a field left out could change while the
// commands still compare equal, and the box would not be drawn again.
void add_style(StateHash& h, const StyleBox& s) {
    h.add(static_cast<uint64_t>(s.kind));
    h.add(s.bg);
    for (float r : s.radii) h.add(r);
    h.add(s.border_width);
    h.add(s.border_color);
    h.add(s.shadow_color);
    h.add(s.shadow_size);
    h.add(s.shadow_offset);
    h.add(std::string_view(s.texture));
    for (float p : s.patch) h.add(p);
    h.add(s.modulate);
    h.add(static_cast<uint64_t>(s.draw_center));
}

// The left, top, right and bottom of `local` under xf, in output pixels.
std::array<float, 4> extent(const Rect& local, const Affine& xf) {
    // All four corners are needed because xf may rotate or mirror. A 10 × 4 rectangle at the
    // origin, turned by (x, y) → (-y, x), gives left -4, top 0, right 0, bottom 10.
    const Vec2 c[4] = {xf.apply(local.pos()), xf.apply({local.right(), local.y}), xf.apply({local.right(), local.bottom()}),
                       xf.apply({local.x, local.bottom()})};
    float l = c[0].x, t = c[0].y, r = l, b = t;
    for (const Vec2& p : c) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    return {l, t, r, b};
}

}  // namespace

SDL_Rect pixel_bounds(const Rect& local, const Affine& xf, float pad) {
    const auto [l, t, r, b] = extent(local, xf);
    // Rounds outwards so that partly covered pixels count: edges 10.2 and 20.1 with a pad of 1
    // become 9 and 22, a width of 13.
    const int x0 = static_cast<int>(std::floor(l - pad)), y0 = static_cast<int>(std::floor(t - pad));
    const int x1 = static_cast<int>(std::ceil(r + pad)), y1 = static_cast<int>(std::ceil(b + pad));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect clip_pixels(const Rect& local, const Affine& xf, const SDL_Rect* outer) {
    const auto [l, t, r, b] = extent(local, xf);
    // Rounds to the nearest pixel, unlike pixel_bounds(). The size comes from the rounded edges,
    // so two clips that share an edge meet without gap or overlap: 10.4 to 20.6 keeps pixels 10 to
    // 21, a width of 11.
    SDL_Rect rect{static_cast<int>(std::round(l)), static_cast<int>(std::round(t)), 0, 0};
    rect.w = std::max(0, static_cast<int>(std::round(r)) - rect.x);
    rect.h = std::max(0, static_cast<int>(std::round(b)) - rect.y);
    if (outer) {
        SDL_Rect out;
        // Clips that do not meet leave an empty rectangle, which still goes on the stack and so
        // hides everything nested in it.
        if (!SDL_IntersectRect(&rect, outer, &out)) out = {rect.x, rect.y, 0, 0};
        rect = out;
    }
    return rect;
}

void DrawRecorder::begin(int w, int h) {
    area_ = {0, 0, std::max(0, w), std::max(0, h)};
    commands_.clear();
    points_.clear();
    quads_.clear();
    chars_.clear();
    styles_.clear();
    clips_.clear();
    owner_ = nullptr;
}

// Moves out only the commands; begin() must run before recording again, since it clears the
// moved-from list.
std::vector<DrawCommand> DrawRecorder::end() {
    clips_.clear();
    return std::move(commands_);
}

// The returned reference is good only until the next command is appended, so callers fill it in at
// once.
DrawCommand& DrawRecorder::add_pixels(DrawKind kind, uint64_t hash, SDL_Rect px) {
    SDL_Rect area = clips_.empty() ? area_ : clips_.back();
    SDL_Rect full = area_, cut{0, 0, 0, 0};
    SDL_Rect limit{0, 0, 0, 0};
    // The clip is cut to the output here because an outermost clip may reach beyond it. A command
    // with no visible pixels is still recorded, with all-zero bounds, so the list keeps the order
    // and the clip pairs that replay needs.
    if (!SDL_IntersectRect(&area, &full, &limit) || !SDL_IntersectRect(&px, &limit, &cut)) cut = {0, 0, 0, 0};
    DrawCommand& d = commands_.emplace_back();
    d.hash = hash;
    d.bounds = cut;
    d.kind = kind;
    d.owner = owner_;
    return d;
}

DrawCommand& DrawRecorder::add(DrawKind kind, uint64_t hash, const Rect& local, const Affine& xf, float pad) {
    return add_pixels(kind, hash, pixel_bounds(local, xf, pad));
}

void DrawRecorder::image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) {
    StateHash h;
    h.add(REC_IMAGE);
    h.add(&img);
    // The address alone would not tell two versions of the same Image object apart.
    h.add(img.version());
    h.add(src);
    h.add(dst);
    add_xf(h, xf);
    h.add(mod);
    add_image(h.h, img, src, dst, xf, mod);
}

void DrawRecorder::picture(uint64_t hash, const Image& img, const Rect& dst, const Affine& xf, Color mod) {
    StateHash h;
    h.add(REC_IMAGE);
    // The caller's number stands for the picture's content in place of address and version. dst is
    // not hashed and shows only through the bounds, so `hash` must differ when a change of dst
    // within the same pixels matters.
    h.add(hash);
    add_xf(h, xf);
    h.add(mod);
    add_image(h.h, img, {}, dst, xf, mod);
}

void DrawRecorder::add_image(uint64_t hash, const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) {
    DrawCommand& d = add(DrawKind::image, hash, dst, xf);
    d.image = &img;
    d.src = src;
    d.dst = dst;
    d.xf = xf;
    d.color = mod;
}

void DrawRecorder::nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                              Color mod, bool draw_center) {
    StateHash h;
    h.add(REC_PATCH);
    h.add(&img);
    h.add(img.version());
    for (float p : patch) h.add(p);
    h.add(dst);
    add_xf(h, xf);
    h.add(mod);
    h.add(static_cast<uint64_t>(draw_center));
    DrawCommand& d = add(DrawKind::patch, h.h, dst, xf);
    d.image = &img;
    d.patch = patch;
    d.dst = dst;
    d.xf = xf;
    d.color = mod;
    d.flag = draw_center;
}

void DrawRecorder::box(const StyleBox& style, const Image* patch, const Rect& dst, const Affine& xf, Color mod) {
    StateHash h;
    h.add(REC_BOX);
    add_style(h, style);
    h.add(dst);
    add_xf(h, xf);
    h.add(mod);
    // A shadow reaches beyond the box by its blur and offset.
    const float reach = style.shadow_color.a > 0 ? style.shadow_size * 1.5f + std::max(std::fabs(style.shadow_offset.x),
                                                                                         std::fabs(style.shadow_offset.y))
                                                 : 0;
    // The reach is in layout units and scales with xf, while the 3 is in pixels. A shadow of size
    // 8 offset by (0, 4) reaches 8 × 1.5 + 4 = 16, so a 100 × 40 box is bounded as 132 × 72. d.dst
    // keeps the box without its shadow.
    DrawCommand& d = add(patch ? DrawKind::patch : DrawKind::box, h.h,
                         {dst.x - reach, dst.y - reach, dst.w + 2 * reach, dst.h + 2 * reach}, xf, 3);
    d.dst = dst;
    d.xf = xf;
    // A nine-patch carries all it needs in the command and stores no style, so style() must not be
    // asked for it.
    if (patch) {
        d.image = patch;
        d.patch = style.patch;
        d.color = style.modulate * mod;
        d.flag = style.draw_center;
        return;
    }
    d.color = mod;
    d.first = static_cast<uint32_t>(styles_.size());
    styles_.push_back(style);
}

void DrawRecorder::rect(const Rect& dst, const Affine& xf, Color c) {
    StateHash h;
    h.add(REC_RECT);
    h.add(dst);
    add_xf(h, xf);
    h.add(c);
    DrawCommand& d = add(DrawKind::rect, h.h, dst, xf);
    d.dst = dst;
    d.xf = xf;
    d.color = c;
}

void DrawRecorder::polyline(const std::vector<Vec2>& pts, float width, const Affine& xf, Color c, bool closed) {
    StateHash h;
    h.add(REC_LINE);
    const Rect box = add_points(h, pts);
    h.add(width);
    add_xf(h, xf);
    h.add(c);
    h.add(static_cast<uint64_t>(closed));
    // The points' box ignores thickness, so half the line's width in pixels is added: width 4 at
    // scale 2 gives 4, plus 2 to spare.
    DrawCommand& d = add(DrawKind::line, h.h, box, xf, width * transform_scale(xf) / 2 + 2);
    d.xf = xf;
    d.color = c;
    d.width = width;
    d.flag = closed;
    // Taken before the points are appended: with 10 stored already, 4 new ones get first 10 and
    // count 4.
    d.first = static_cast<uint32_t>(points_.size());
    d.count = static_cast<uint32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
}

void DrawRecorder::convex(const std::vector<Vec2>& pts, const Affine& xf, Color c) {
    StateHash h;
    h.add(REC_CONVEX);
    // As for a polyline, the list must not be empty.
    const Rect box = add_points(h, pts);
    add_xf(h, xf);
    h.add(c);
    DrawCommand& d = add(DrawKind::convex, h.h, box, xf, 2);
    d.xf = xf;
    d.color = c;
    d.first = static_cast<uint32_t>(points_.size());
    d.count = static_cast<uint32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
}

void DrawRecorder::text(std::string_view text, const FontStyle& font, Vec2 pos, const Rect& box, const Affine& xf, Color c) {
    StateHash h;
    h.add(REC_TEXT);
    h.add(text);
    h.add(font.size);
    // Each flag has its own bit: bold 1, oblique 2, both 3.
    h.add(static_cast<uint64_t>(font.bold) | (static_cast<uint64_t>(font.oblique) << 1));
    h.add(pos);
    add_xf(h, xf);
    // Colours that clamp to the same value count as equal, though the command keeps the colour as
    // given.
    h.add(c.clamped());
    // An oblique run leans right by a fifth of its height.
    DrawCommand& d =
        add(DrawKind::text, h.h, {box.x, box.y, box.w + (font.oblique ? box.h * OBLIQUE_SHEAR : 0), box.h}, xf, 2);
    // Only the position is kept; `box` serves the bounds alone.
    d.dst = {pos.x, pos.y, 0, 0};
    d.xf = xf;
    d.color = c;
    d.font = font;
    d.first = static_cast<uint32_t>(chars_.size());
    d.count = static_cast<uint32_t>(text.size());
    chars_.append(text);
}

void DrawRecorder::sprites(const std::vector<SpriteQuad>& quads, const Image* img) {
    StateHash h;
    h.add(REC_SPRITES);
    h.add(img);
    h.add(img ? img->version() : 0);
    // Needs at least one quad, for the same reason as add_points().
    Rect box{quads[0].centre.x, quads[0].centre.y, 0, 0};
    for (const SpriteQuad& q : quads) {
        h.add(q.centre);
        h.add(q.size);
        h.add(q.rotation);
        h.add(q.color);
        const float r = q.size * 0.75f + 1;  // a rotated square reaches √2/2 of its side
        box = box.united({q.centre.x - r, q.centre.y - r, 2 * r, 2 * r});
    }
    // The quads are in output pixels already, hence the default transform.
    DrawCommand& d = add(DrawKind::sprites, h.h, box, Affine{}, 1);
    d.image = img;
    d.first = static_cast<uint32_t>(quads_.size());
    d.count = static_cast<uint32_t>(quads.size());
    quads_.insert(quads_.end(), quads.begin(), quads.end());
}

void DrawRecorder::push_clip(const Rect& local, const Affine& xf) {
    const SDL_Rect rect = clip_pixels(local, xf, clips_.empty() ? nullptr : &clips_.back());
    StateHash h;
    h.add(REC_CLIP);
    // The hash holds only the kind; a moved clip shows through its bounds and through the cut
    // bounds of the calls inside it.
    DrawCommand& d = add_pixels(DrawKind::clip, h.h, rect);
    d.dst = local;
    d.xf = xf;
    clips_.push_back(rect);
}

void DrawRecorder::pop_clip() {
    // An unmatched pop leaves the stack empty, but the unclip command is recorded all the same.
    if (!clips_.empty()) clips_.pop_back();
    StateHash h;
    h.add(REC_UNCLIP);
    add_pixels(DrawKind::unclip, h.h, {0, 0, 0, 0});
}

}  // namespace velmora
