#include "engine/renderer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "engine/assets.h"
#include "engine/pixel_ops.h"

namespace velmora {
namespace {

constexpr uint64_t IMAGE_CACHE_FRAMES = 600;
constexpr uint64_t TEXT_CACHE_FRAMES = 180;
constexpr uint64_t MASK_CACHE_FRAMES = 600;
// How far an oblique run leans: horizontal shift of its top per unit height.
constexpr float OBLIQUE_SHEAR = 0.22f;
constexpr int DOT_TEXTURE_SIZE = 32;
constexpr int SHADOW_TILE = 256;

SDL_Vertex vertex(Vec2 p, Color c, float u = 0, float v = 0) {
    return SDL_Vertex{{p.x, p.y}, {c.r8(), c.g8(), c.b8(), c.a8()}, {u, v}};
}

void add_xf(StateHash& h, const Affine& xf) {
    h.add(xf.a); h.add(xf.b); h.add(xf.c); h.add(xf.d); h.add(xf.tx); h.add(xf.ty);
}

// Adds each point; returns the points' bounding box.
Rect add_points(StateHash& h, const std::vector<Vec2>& pts) {
    Rect box{pts[0].x, pts[0].y, 0, 0};
    for (const Vec2& q : pts) {
        h.add(q);
        box = box.united({q.x, q.y, 0, 0});
    }
    return box;
}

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

// Call kinds, so two different calls with equal numbers differ.
enum : uint64_t { REC_IMAGE = 1, REC_PATCH, REC_BOX, REC_RECT, REC_LINE, REC_CONVEX, REC_TEXT, REC_SPRITES, REC_CLIP, REC_UNCLIP };

TexturePtr texture_from(SDL_Renderer* r, SDL_Surface* s) {
    TexturePtr t{SDL_CreateTextureFromSurface(r, s)};
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);  // a GPU then scales smoothly
    }
    return t;
}

// A nine-patch's borders (left, top, right, bottom) on a box: borders
// wider or taller together than the box shrink in proportion.
std::array<float, 4> fit_borders(std::array<float, 4> ds, const Rect& dst) {
    if (ds[0] + ds[2] > dst.w) {
        const float k = dst.w / (ds[0] + ds[2]);
        ds[0] *= k;
        ds[2] *= k;
    }
    if (ds[1] + ds[3] > dst.h) {
        const float k = dst.h / (ds[1] + ds[3]);
        ds[1] *= k;
        ds[3] *= k;
    }
    return ds;
}

}  // namespace

float transform_scale(const Affine& xf) { return std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c)); }

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Renderer::set_direct_surface(SDL_Surface* target) {
    const bool ok = software_ && target &&
                    (target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888);
    direct_ = ok ? target : nullptr;
}

SDL_Rect Renderer::current_clip() const {
    SDL_Rect full{0, 0, direct_ ? direct_->w : 0, direct_ ? direct_->h : 0};
    if (clips_.empty()) return full;
    SDL_Rect out;
    return SDL_IntersectRect(&clips_.back(), &full, &out) ? out : SDL_Rect{0, 0, 0, 0};
}

bool Renderer::direct_target(const SDL_Rect& dst0, SDL_Rect* dst) {
    SDL_RenderFlush(sdl_);  // what SDL has queued lands first
    const SDL_Rect clip = current_clip();
    return SDL_IntersectRect(&dst0, &clip, dst);
}

namespace {
// A colour's red, green and blue bytes as 0xRRGGBB.
uint32_t rgb_of(Color k) { return (uint32_t(k.r8()) << 16) | (uint32_t(k.g8()) << 8) | k.b8(); }

// Each row of the rectangle on the screen surface, with its first pixel.
template <class Row>
void screen_rows(SDL_Surface* screen, const SDL_Rect& r, Row&& row) {
    for (int y = 0; y < r.h; ++y) {
        row(y, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + (r.y + y) * screen->pitch) + r.x);
    }
}
}  // namespace

bool Renderer::direct_blit(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst0, uint8_t alpha, bool opaque,
                           uint32_t tint) {
    if (!direct_ || !cpu || cpu->format->format != SDL_PIXELFORMAT_ARGB8888 || src.w != dst0.w || src.h != dst0.h) return false;
    SDL_Rect dst;
    if (!direct_target(dst0, &dst)) return true;
    const int sx = src.x + (dst.x - dst0.x), sy = src.y + (dst.y - dst0.y);
    if (sx < 0 || sy < 0 || sx + dst.w > cpu->w || sy + dst.h > cpu->h) return false;
    ++draw_calls_;
    // The screen is opaque (cleared each frame), so the result is too. An
    // opaque picture at full alpha covers what is beneath: its rows are
    // copied as they are.
    const bool white = (tint & 0xFFFFFFu) == 0xFFFFFFu;
    const bool cover = opaque && alpha == 255 && white;
    screen_rows(direct_, dst, [&](int y, uint32_t* dp) {
        const auto* sp = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(cpu->pixels) + (sy + y) * cpu->pitch) + sx;
        if (cover) std::memcpy(dp, sp, static_cast<std::size_t>(dst.w) * sizeof(uint32_t));
        else if (white) blend_row(dp, sp, dst.w, alpha);
        else blend_row_tinted(dp, sp, dst.w, alpha, tint);
    });
    return true;
}

bool Renderer::direct_scaled(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst0, uint8_t alpha, uint32_t tint, int flip) {
    if (!direct_ || !cpu || cpu->format->format != SDL_PIXELFORMAT_ARGB8888 || src.w <= 0 || src.h <= 0 || dst0.w <= 0 ||
        dst0.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > cpu->w || src.y + src.h > cpu->h) {
        return false;
    }
    SDL_Rect dst;
    if (!direct_target(dst0, &dst)) return true;
    ++draw_calls_;
    // Nearest pixels, each found from its place in the whole picture, so a
    // clip that cuts the copy leaves the rest of its pixels where they were.
    auto pick = [](int i, int n, int from, int span, bool back) {
        const int64_t k = (static_cast<int64_t>(back ? n - 1 - i : i) * 2 + 1) * span / (2 * static_cast<int64_t>(n));
        return from + static_cast<int>(k);
    };
    scaled_cols_.resize(static_cast<std::size_t>(dst.w));
    for (int x = 0; x < dst.w; ++x) scaled_cols_[x] = pick(dst.x - dst0.x + x, dst0.w, src.x, src.w, (flip & SDL_FLIP_HORIZONTAL) != 0);
    scaled_row_.resize(static_cast<std::size_t>(dst.w));
    const bool white = (tint & 0xFFFFFFu) == 0xFFFFFFu;
    screen_rows(direct_, dst, [&](int y, uint32_t* dp) {
        const int sy = pick(dst.y - dst0.y + y, dst0.h, src.y, src.h, (flip & SDL_FLIP_VERTICAL) != 0);
        const auto* sp = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(cpu->pixels) + sy * cpu->pitch);
        for (int x = 0; x < dst.w; ++x) scaled_row_[x] = sp[scaled_cols_[x]];
        if (white) blend_row(dp, scaled_row_.data(), dst.w, alpha);
        else blend_row_tinted(dp, scaled_row_.data(), dst.w, alpha, tint);
    });
    return true;
}

bool Renderer::direct_fill(const SDL_Rect& dst0, Color c) {
    if (!direct_) return false;
    SDL_Rect dst;
    if (!direct_target(dst0, &dst)) return true;
    ++draw_calls_;
    const uint32_t rgb = rgb_of(c);
    screen_rows(direct_, dst, [&](int, uint32_t* dp) { fill_row(dp, dst.w, rgb, c.a8()); });
    return true;
}

void Renderer::blit(SDL_Texture* t, SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha) {
    if (direct_blit(cpu, src, dst, alpha)) return;
    t = texture_now(t);
    if (!t) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++draw_calls_;
    SDL_RenderCopy(sdl_, t, &src, &dst);
}

void Renderer::begin_frame(float view_scale, Color clear) {
    ++frame_;
    draw_calls_ = 0;
    view_scale_ = view_scale;
    recording_ = false;
    clips_.clear();
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (direct_ && clear.a8() == 255 && direct_fill({0, 0, direct_->w, direct_->h}, clear)) return;
    SDL_RenderClear(sdl_);
}

void Renderer::replay(const std::vector<DrawCommand>& recorded, Color clear, const SDL_Rect* area) {
    recording_ = false;
    clips_.clear();
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    // Under a full-screen frame of a clip nothing earlier shows: drawing
    // starts with it, and the area is not cleared first.
    const std::ptrdiff_t start =
        direct_ ? covering_call(recorded, area ? *area : SDL_Rect{0, 0, direct_->w, direct_->h}) : -1;
    if (area) {
        // Everything drawn now stays inside the area (nested clips
        // intersect with it).
        clips_.push_back(*area);
        SDL_RenderSetClipRect(sdl_, area);
        if (start < 0 && (clear.a8() != 255 || !direct_fill(*area, clear))) SDL_RenderFillRect(sdl_, area);
    } else {
        SDL_RenderSetClipRect(sdl_, nullptr);
        if (start < 0 && (!direct_ || clear.a8() != 255 || !direct_fill({0, 0, direct_->w, direct_->h}, clear)))
            SDL_RenderClear(sdl_);
    }
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        const DrawCommand& d = recorded[i];
        // Clips are kept in step whatever they hold; a call is drawn when
        // its pixels reach into the area.
        if (d.kind == DrawKind::clip) exec_push_clip(d.dst, d.xf);
        else if (d.kind == DrawKind::unclip) exec_pop_clip();
        else if (d.kind != DrawKind::none && d.bounds.w > 0 && d.bounds.h > 0 && static_cast<std::ptrdiff_t>(i) >= start &&
                 (!area || SDL_HasIntersection(&d.bounds, area)))
            exec(d);
    }
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::exec(const DrawCommand& d) {
    switch (d.kind) {
        case DrawKind::image: exec_image(*d.image, d.src, d.dst, d.xf, d.color); break;
        case DrawKind::patch: exec_nine_patch(*d.image, d.patch, d.dst, d.xf, d.color, d.flag); break;
        case DrawKind::box: exec_box(styles_[d.first], d.dst, d.xf, d.color); break;
        case DrawKind::rect: exec_rect(d.dst, d.xf, d.color); break;
        case DrawKind::line: exec_polyline(points_.data() + d.first, d.count, d.width, d.xf, d.color, d.flag); break;
        case DrawKind::convex: exec_convex(points_.data() + d.first, d.count, d.xf, d.color); break;
        case DrawKind::text:
            exec_text(std::string_view(chars_).substr(d.first, d.count), d.font, d.dst.pos(), d.xf, d.color);
            break;
        case DrawKind::sprites: exec_sprites(quads_.data() + d.first, d.count, d.image); break;
        default: break;
    }
}

void Renderer::end_frame() {
    // A picture that is gone takes its textures with it (a clip's frames
    // come and go many times a second).
    std::erase_if(images_, [&](const auto& e) { return e.second.owner.expired() || frame_ - e.second.last_used > IMAGE_CACHE_FRAMES; });
    std::erase_if(texts_, [&](const auto& e) { return frame_ - e.second.last_used > TEXT_CACHE_FRAMES; });
    std::erase_if(masks_, [&](const auto& e) { return frame_ - e.second.last_used > MASK_CACHE_FRAMES; });
    std::erase_if(derived_, [&](const auto& e) { return e.second.owner.expired() || frame_ - e.second.last_used > IMAGE_CACHE_FRAMES / 4; });
    std::erase_if(dots_, [&](const auto& e) { return frame_ - e.second.last_used > TEXT_CACHE_FRAMES; });
}

SDL_Texture* Renderer::texture_for(const Image& img) {
    CachedTexture& e = images_[&img];
    e.last_used = frame_;
    if (!e.tex || e.version != img.version() || e.owner.expired()) {
        e.owner = img.life();
        e.tex = img.surface() ? texture_from(sdl_, img.surface()) : nullptr;
        e.w = img.width();
        e.h = img.height();
        e.version = img.version();
    }
    return e.tex.get();
}

SDL_Texture* Renderer::texture_now(SDL_Texture* t) {
    if (t) return t;
    if (lazy_.image) return texture_for(*lazy_.image);
    if (lazy_.slot && lazy_.cpu) {
        if (!*lazy_.slot) *lazy_.slot = texture_from(sdl_, lazy_.cpu);
        return lazy_.slot->get();
    }
    return nullptr;
}

void Renderer::set_mod(SDL_Texture* t, Color c, bool opaque) {
    const Color k = c.clamped();
    SDL_SetTextureColorMod(t, k.r8(), k.g8(), k.b8());
    SDL_SetTextureAlphaMod(t, k.a8());
    // A fully opaque picture drawn at full alpha needs no blending (much
    // cheaper in the software renderer).
    SDL_SetTextureBlendMode(t, additive_ ? SDL_BLENDMODE_ADD
                               : opaque && k.a8() == 255 ? SDL_BLENDMODE_NONE
                                                         : SDL_BLENDMODE_BLEND);
}

namespace {
// A tint above 1 in some channel: the picture is to come out brighter.
bool brightens(Color c) { return c.r > 1.002f || c.g > 1.002f || c.b > 1.002f; }
Color base_part(Color c) { return {std::min(c.r, 1.f), std::min(c.g, 1.f), std::min(c.b, 1.f), c.a}; }
Color bright_part(Color c) { return {std::max(0.f, c.r - 1), std::max(0.f, c.g - 1), std::max(0.f, c.b - 1), c.a}; }
// Some channel still has colour to add.
bool lit(Color c) { return c.r > 0.002f || c.g > 0.002f || c.b > 0.002f; }
// A tint of any strength: ×1 passes are added on top of the picture until
// the tint is spent (×3 is the picture and two additions).
constexpr int MAX_BRIGHT_PASSES = 8;
// A part of a picture in whole pixels, inside it.
SDL_Rect pixel_part(const Rect& src, int w, int h) {
    const int x0 = std::clamp(static_cast<int>(std::lround(src.x)), 0, w), y0 = std::clamp(static_cast<int>(std::lround(src.y)), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::lround(src.right())), x0, w), y1 = std::clamp(static_cast<int>(std::lround(src.bottom())), y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

std::ptrdiff_t Renderer::covering_call(const std::vector<DrawCommand>& recorded, const SDL_Rect& area) const {
    std::ptrdiff_t found = -1;
    int depth = 0;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        const DrawCommand& d = recorded[i];
        if (d.kind == DrawKind::clip) ++depth;
        else if (d.kind == DrawKind::unclip) --depth;
        if (depth != 0 || d.kind != DrawKind::image || !d.image) continue;
        // Drawn as exec_image's first route draws it: the whole picture,
        // opaque, untinted, at its own size, its rows copied as they are.
        const Image& img = *d.image;
        const SDL_Surface* s = img.surface();
        if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || !img.is_opaque()) continue;
        if (!(d.src.w <= 0 || (d.src == Rect{0, 0, img.size().x, img.size().y}))) continue;
        const Color k = d.color.clamped();
        if (brightens(d.color) || k.a8() != 255 || rgb_of(k) != 0xFFFFFFu) continue;
        if (!d.xf.is_axis_aligned() || d.xf.a <= 0 || d.xf.d <= 0) continue;
        const Vec2 p0 = d.xf.apply(d.dst.pos()), p1 = d.xf.apply({d.dst.right(), d.dst.bottom()});
        const int x0 = static_cast<int>(std::round(p0.x)), y0 = static_cast<int>(std::round(p0.y));
        const int w = static_cast<int>(std::round(p1.x)) - x0, h = static_cast<int>(std::round(p1.y)) - y0;
        if (w != img.width() || h != img.height()) continue;
        if (x0 <= area.x && y0 <= area.y && x0 + w >= area.x + area.w && y0 + h >= area.y + area.h)
            found = static_cast<std::ptrdiff_t>(i);
    }
    return found;
}

void Renderer::copy(SDL_Texture* t, int tw, int th, const Rect& src, const Rect& dst, const Affine& xf, Color c, bool opaque) {
    if (!brightens(c)) {
        copy_pass(t, tw, th, src, dst, xf, c, opaque);
        return;
    }
    // The additions go through SDL.
    t = texture_now(t);
    if (!t) return;
    // The picture at up to full colour, then the part of the tint above 1
    // added on top, at most a whole picture at a time: p·1 + p·(k − 1) = p·k.
    copy_pass(t, tw, th, src, dst, xf, base_part(c), opaque);
    additive_ = true;
    Color rest = bright_part(c);
    for (int i = 0; i < MAX_BRIGHT_PASSES && lit(rest); ++i, rest = bright_part(rest)) {
        copy_pass(t, tw, th, src, dst, xf, base_part(rest), false);
    }
    additive_ = false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void Renderer::geometry(SDL_Texture* t, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    if (v.empty()) return;
    ++draw_calls_;
    SDL_RenderGeometry(sdl_, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::copy_pass(SDL_Texture* t, int tw, int th, const Rect& src0, const Rect& dst, const Affine& xf, Color c,
                         bool opaque) {
    if ((!t && !cpu_src_ && !lazy_.cpu) || dst.w == 0 || dst.h == 0) return;
    const Rect src = src0.w > 0 && src0.h > 0 ? src0 : Rect{0, 0, static_cast<float>(tw), static_cast<float>(th)};
    // The part a smooth software copy is made of (a picture cropped to
    // cover a wider screen starts and ends between pixels): cut at the same
    // pixels, a GPU shows the same rows of the picture.
    const SDL_Rect s = pixel_part(src, tw, th);
    if (xf.is_axis_aligned()) {
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y < p0.y ? SDL_FLIP_VERTICAL : 0);
        const float x0 = std::round(std::min(p0.x, p1.x)), x1 = std::round(std::max(p0.x, p1.x));
        const float y0 = std::round(std::min(p0.y, p1.y)), y1 = std::round(std::max(p0.y, p1.y));
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_FRect d{x0, y0, x1 - x0, y1 - y0};
        const Color k = c.clamped();
        const SDL_Rect di{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        if (!additive_ && cpu_src_ &&
            ((!flip && direct_blit(cpu_src_, s, di, k.a8(), opaque, rgb_of(k))) || direct_scaled(cpu_src_, s, di, k.a8(), rgb_of(k), flip))) {
            return;
        }
        t = texture_now(t);
        if (!t) return;
        set_mod(t, c, opaque);
        ++draw_calls_;
        if (flip) SDL_RenderCopyExF(sdl_, t, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else SDL_RenderCopyF(sdl_, t, &s, &d);
        return;
    }
    // Rotation and scale without shear: one rotated copy.
    const float sx = std::sqrt(xf.a * xf.a + xf.b * xf.b), sy = std::sqrt(xf.c * xf.c + xf.d * xf.d);
    const float det = xf.a * xf.d - xf.b * xf.c;
    if (std::fabs(xf.a * xf.c + xf.b * xf.d) < 1e-3f * sx * sy) {
        const bool mirrored = det < 0;
        const float angle = mirrored ? std::atan2(-xf.b, -xf.a) : std::atan2(xf.b, xf.a);
        const Vec2 centre = xf.apply(dst.centre());
        const float w = dst.w * sx, h = dst.h * sy;
        const SDL_FRect d{centre.x - w / 2, centre.y - h / 2, w, h};
        t = texture_now(t);
        if (!t) return;
        set_mod(t, c, false);
        ++draw_calls_;
        SDL_RenderCopyExF(sdl_, t, &s, &d, angle * 180 / std::numbers::pi_v<float>, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Anything else (shear): a textured quad.
    t = texture_now(t);
    if (!t) return;
    const Color k = c.clamped();
    const float u0 = src.x / tw, v0 = src.y / th, u1 = src.right() / tw, v1 = src.bottom() / th;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    geometry(t,
             {vertex(xf.apply(dst.pos()), k, u0, v0), vertex(xf.apply({dst.right(), dst.y}), k, u1, v0),
              vertex(xf.apply({dst.right(), dst.bottom()}), k, u1, v1), vertex(xf.apply({dst.x, dst.bottom()}), k, u0, v1)},
             {0, 1, 2, 0, 2, 3});
}

namespace {
// The pixel size of an upright, unmirrored picture's place (0 × 0 when it
// is not upright).
std::pair<int, int> upright_size(const Rect& dst, const Affine& xf) {
    if (!xf.is_axis_aligned() || xf.a <= 0 || xf.d <= 0) return {0, 0};
    const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
    return {static_cast<int>(std::round(p1.x) - std::round(p0.x)), static_cast<int>(std::round(p1.y) - std::round(p0.y))};
}

// A turn without shear: its angle in degrees and whether it mirrors.
bool plain_turn(const Affine& xf, float* angle, bool* mirrored) {
    const float sx = std::sqrt(xf.a * xf.a + xf.b * xf.b), sy = std::sqrt(xf.c * xf.c + xf.d * xf.d);
    if (std::fabs(xf.a * xf.c + xf.b * xf.d) >= 1e-3f * sx * sy) return false;
    *mirrored = xf.a * xf.d - xf.b * xf.c < 0;
    *angle = (*mirrored ? std::atan2(-xf.b, -xf.a) : std::atan2(xf.b, xf.a)) * 180 / std::numbers::pi_v<float>;
    return true;
}

// A nine-patch's prepared copies are told apart by their borders and
// centre; angles are hundredths of a degree, and this range cannot be one.
int patch_tag(const std::array<float, 4>& patch, bool draw_center) {
    uint64_t code = static_cast<uint64_t>(draw_center);
    for (float p : patch) code = code * 1009 + static_cast<uint64_t>(std::lround(p * 4));
    return 1'000'000 + static_cast<int>(code % 1'000'000);
}

// The same for a part of a picture (0 for the whole of it).
int part_tag(const Rect& src, bool whole) {
    if (whole) return 0;
    uint64_t code = 0;
    for (float v : {src.x, src.y, src.w, src.h}) code = code * 1009 + static_cast<uint64_t>(std::lround(v * 4));
    return 2'000'000 + static_cast<int>(code % 1'000'000);
}

}  // namespace

void Renderer::draw_image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) {
    if (mod.a <= 0) return;
    if (!recording_) {
        exec_image(img, src, dst, xf, mod);
        return;
    }
    StateHash h;
    h.add(REC_IMAGE);
    h.add(&img);
    h.add(img.version());
    h.add(src);
    h.add(dst);
    add_xf(h, xf);
    h.add(mod);
    DrawCommand& d = record(DrawKind::image, h, dst, xf);
    d.image = &img;
    d.src = src;
    d.dst = dst;
    d.xf = xf;
    d.color = mod;
    note_derived(img, src, dst, xf);
}

void Renderer::record_picture(uint64_t hash, const Image& img, const Rect& dst, const Affine& xf, Color mod) {
    if (!recording_ || mod.a <= 0) return;
    StateHash h;
    h.add(REC_IMAGE);
    h.add(hash);
    add_xf(h, xf);
    h.add(mod);
    DrawCommand& d = record(DrawKind::image, h, dst, xf);
    d.image = &img;
    d.dst = dst;
    d.xf = xf;
    d.color = mod;
    note_derived(img, {}, dst, xf);
}

void Renderer::note_derived(const Image& img, const Rect& src, const Rect& dst, const Affine& xf) {
    const bool whole = src.w <= 0 || (src == Rect{0, 0, img.size().x, img.size().y});
    if (!software_ || !img.surface()) return;
    if (xf.is_axis_aligned()) {
        const auto [w, h] = upright_size(dst, xf);
        if (w > 0 && h > 0 && (w != img.width() || h != img.height() || !whole)) derived(img, {&img, w, h, part_tag(src, whole), false});
        return;
    }
    float angle = 0;
    bool mirrored = false;
    if (!whole || !plain_turn(xf, &angle, &mirrored)) return;
    const float sx = std::sqrt(xf.a * xf.a + xf.b * xf.b), sy = std::sqrt(xf.c * xf.c + xf.d * xf.d);
    const int w = static_cast<int>(std::round(dst.w * sx)), h = static_cast<int>(std::round(dst.h * sy));
    if (w > 0 && h > 0) derived(img, {&img, w, h, static_cast<int>(std::lround(angle * 100)), mirrored});
}

void Renderer::note_derived_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                                  bool draw_center) {
    if (!software_ || !img.surface() || dst.w <= 0 || dst.h <= 0) return;
    const auto [w, h] = upright_size(dst, xf);
    if (w > 0 && h > 0) derived(img, {&img, w, h, patch_tag(patch, draw_center), false});
}

void Renderer::exec_image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) {
    const bool whole = src.w <= 0 || (src == Rect{0, 0, img.size().x, img.size().y});
    if (direct_ && whole && img.surface() && !brightens(mod) && xf.is_axis_aligned() && xf.a > 0 && xf.d > 0) {
        // Shown at its own size (a full-screen frame of a clip): its pixels
        // go straight onto the screen, without a texture made for it first.
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const int x0 = static_cast<int>(std::round(p0.x)), y0 = static_cast<int>(std::round(p0.y));
        const int w = static_cast<int>(std::round(p1.x)) - x0, h = static_cast<int>(std::round(p1.y)) - y0;
        const Color k = mod.clamped();
        if (w == img.width() && h == img.height() &&
            direct_blit(img.surface(), {0, 0, w, h}, {x0, y0, w, h}, k.a8(), img.is_opaque(), rgb_of(k))) {
            return;
        }
    }
    // In software the picture's pixels mostly go straight onto the screen:
    // its texture (a second copy of them) is made only once SDL draws it.
    const Lazy lazy(*this, LazyTexture{&img, nullptr, img.surface()});
    if (software_ && img.surface() && xf.is_axis_aligned() && xf.a > 0 && xf.d > 0) {
        // The software renderer scales with nearest pixels on every draw,
        // and where a clip cuts the picture its pixels fall elsewhere; a
        // picture (or part of one) shown at one size for two frames running
        // is scaled once, smoothly, and copied 1:1 from then on.
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const int w = static_cast<int>(std::round(p1.x) - std::round(p0.x));
        const int h = static_cast<int>(std::round(p1.y) - std::round(p0.y));
        const SDL_Rect part = whole ? SDL_Rect{0, 0, img.width(), img.height()} : pixel_part(src, img.width(), img.height());
        if (w > 0 && h > 0 && part.w > 0 && part.h > 0 && (w != img.width() || h != img.height() || !whole)) {
            Derived* e = derived(img, {&img, w, h, part_tag(src, whole), false});
            if (e && !e->cpu) {
                SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
                if (out && SDL_SoftStretchLinear(img.surface(), &part, out.get(), nullptr) == 0) {
                    e->w = w;
                    e->h = h;
                    e->cpu = std::move(out);
                }
            }
            if (e && e->cpu) {
                const Lazy scaled(*this, LazyTexture{nullptr, &e->tex, e->cpu.get()});
                cpu_src_ = e->cpu.get();
                copy(e->tex.get(), w, h, {}, dst, xf, mod, img.is_opaque());
                cpu_src_ = nullptr;
                return;
            }
            if (!e) mark_provisional(dst, xf);  // shown coarse now, smooth from the next frame
        }
    }
    if (software_ && img.surface() && whole && !xf.is_axis_aligned()) {
        const float sx = std::sqrt(xf.a * xf.a + xf.b * xf.b), sy = std::sqrt(xf.c * xf.c + xf.d * xf.d);
        if (std::fabs(xf.a * xf.c + xf.b * xf.d) < 1e-3f * sx * sy) {
            // A steady rotation is drawn once into a texture of its bounding
            // box; the software renderer would rotate the picture anew on
            // every draw.
            const bool mirrored = xf.a * xf.d - xf.b * xf.c < 0;
            const float angle = (mirrored ? std::atan2(-xf.b, -xf.a) : std::atan2(xf.b, xf.a)) * 180 / std::numbers::pi_v<float>;
            const int w = static_cast<int>(std::round(dst.w * sx)), h = static_cast<int>(std::round(dst.h * sy));
            Derived* e = w > 0 && h > 0 ? derived(img, {&img, w, h, static_cast<int>(std::lround(angle * 100)), mirrored}) : nullptr;
            SDL_Texture* t = e && !e->tex ? texture_for(img) : nullptr;
            if (t) {
                const float rad = angle * std::numbers::pi_v<float> / 180;
                const int bw = static_cast<int>(std::ceil(std::fabs(w * std::cos(rad)) + std::fabs(h * std::sin(rad)))) + 2;
                const int bh = static_cast<int>(std::ceil(std::fabs(w * std::sin(rad)) + std::fabs(h * std::cos(rad)))) + 2;
                TexturePtr target{SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh)};
                if (target) {
                    SDL_Texture* old_target = SDL_GetRenderTarget(sdl_);
                    SDL_SetRenderTarget(sdl_, target.get());
                    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
                    SDL_RenderClear(sdl_);
                    SDL_SetTextureColorMod(t, 255, 255, 255);
                    SDL_SetTextureAlphaMod(t, 255);
                    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                    const SDL_FRect d{(bw - w) / 2.f, (bh - h) / 2.f, static_cast<float>(w), static_cast<float>(h)};
                    SDL_RenderCopyExF(sdl_, t, nullptr, &d, angle, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                    // Its pixels too, for direct copies.
                    SurfacePtr cpu{SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888)};
                    if (cpu && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, cpu->pixels, cpu->pitch) == 0) {
                        e->cpu = std::move(cpu);
                    }
                    SDL_SetRenderTarget(sdl_, old_target);
                    if (!clips_.empty()) SDL_RenderSetClipRect(sdl_, &clips_.back());
                    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
                    e->tex = std::move(target);
                    e->w = bw;
                    e->h = bh;
                }
            }
            if (!e) mark_provisional(dst, xf);
            if (e && e->tex) {
                const Vec2 centre = xf.apply(dst.centre());
                cpu_src_ = e->cpu.get();
                copy(e->tex.get(), e->w, e->h, {},
                     {std::round(centre.x - e->w / 2.f), std::round(centre.y - e->h / 2.f), static_cast<float>(e->w),
                      static_cast<float>(e->h)},
                     Affine{}, mod, false);
                cpu_src_ = nullptr;
                return;
            }
        }
    }
    cpu_src_ = img.surface();
    copy(nullptr, img.width(), img.height(), src, dst, xf, mod, img.is_opaque());
    cpu_src_ = nullptr;
}

void Renderer::slices(SDL_Texture* t, int tw, int th, const std::array<float, 4>& ts, const Rect& dst,
                      const std::array<float, 4>& ds, const Affine& xf, Color c, bool draw_center) {
    if (!brightens(c)) {
        slices_pass(t, tw, th, ts, dst, ds, xf, c, draw_center);
        return;
    }
    t = texture_now(t);
    slices_pass(t, tw, th, ts, dst, ds, xf, base_part(c), draw_center);
    additive_ = true;
    Color rest = bright_part(c);
    for (int i = 0; i < MAX_BRIGHT_PASSES && lit(rest); ++i, rest = bright_part(rest)) {
        slices_pass(t, tw, th, ts, dst, ds, xf, base_part(rest), draw_center);
    }
    additive_ = false;
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void Renderer::slices_pass(SDL_Texture* t, int tw, int th, const std::array<float, 4>& ts, const Rect& dst,
                           const std::array<float, 4>& ds0, const Affine& xf, Color c, bool draw_center) {
    t = texture_now(t);
    if (!t || dst.w <= 0 || dst.h <= 0) return;
    const std::array<float, 4> ds = fit_borders(ds0, dst);
    const float sx[4] = {0, ts[0], tw - ts[2], static_cast<float>(tw)};
    const float sy[4] = {0, ts[1], th - ts[3], static_cast<float>(th)};
    if (xf.is_axis_aligned() && xf.a > 0 && xf.d > 0) {
        // Pixel-snapped pieces keep edges crisp.
        const float dx[4] = {std::round(xf.apply(dst.pos()).x), std::round(xf.apply({dst.x + ds[0], 0}).x),
                             std::round(xf.apply({dst.right() - ds[2], 0}).x), std::round(xf.apply({dst.right(), 0}).x)};
        const float dy[4] = {std::round(xf.apply(dst.pos()).y), std::round(xf.apply({0, dst.y + ds[1]}).y),
                             std::round(xf.apply({0, dst.bottom() - ds[3]}).y), std::round(xf.apply({0, dst.bottom()}).y)};
        set_mod(t, c, false);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !draw_center) continue;
                const SDL_Rect s{static_cast<int>(sx[col]), static_cast<int>(sy[row]), static_cast<int>(sx[col + 1] - sx[col]),
                                 static_cast<int>(sy[row + 1] - sy[row])};
                const SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
                ++draw_calls_;
                SDL_RenderCopyF(sdl_, t, &s, &d);
            }
        }
        return;
    }
    // Rotated or mirrored: one textured mesh of the nine pieces.
    const Color k = c.clamped();
    const float lx[4] = {dst.x, dst.x + ds[0], dst.right() - ds[2], dst.right()};
    const float ly[4] = {dst.y, dst.y + ds[1], dst.bottom() - ds[3], dst.bottom()};
    std::vector<SDL_Vertex> v;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) v.push_back(vertex(xf.apply({lx[col], ly[row]}), k, sx[col] / tw, sy[row] / th));
    }
    std::vector<int> idx;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !draw_center) continue;
            const int i = row * 4 + col;
            idx.insert(idx.end(), {i, i + 1, i + 5, i, i + 5, i + 4});
        }
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    geometry(t, v, idx);
}

void Renderer::draw_nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                               Color mod, bool draw_center) {
    if (mod.a <= 0) return;
    if (!recording_) {
        exec_nine_patch(img, patch, dst, xf, mod, draw_center);
        return;
    }
    StateHash h;
    h.add(REC_PATCH);
    h.add(&img);
    h.add(img.version());
    for (float p : patch) h.add(p);
    h.add(dst);
    add_xf(h, xf);
    h.add(mod);
    h.add(static_cast<uint64_t>(draw_center));
    DrawCommand& d = record(DrawKind::patch, h, dst, xf);
    d.image = &img;
    d.patch = patch;
    d.dst = dst;
    d.xf = xf;
    d.color = mod;
    d.flag = draw_center;
    note_derived_patch(img, patch, dst, xf, draw_center);
}

void Renderer::exec_nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                               Color mod, bool draw_center) {
    if (software_ && img.surface() && xf.is_axis_aligned() && xf.a > 0 && xf.d > 0 && dst.w > 0 && dst.h > 0) {
        // In software the nine stretched pieces are put together once per
        // size, smoothly, and the whole copied 1:1 from then on.
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const int x0 = static_cast<int>(std::round(p0.x)), y0 = static_cast<int>(std::round(p0.y));
        const int w = static_cast<int>(std::round(p1.x)) - x0, h = static_cast<int>(std::round(p1.y)) - y0;
        Derived* e = w > 0 && h > 0 ? derived(img, {&img, w, h, patch_tag(patch, draw_center), false}) : nullptr;
        if (e && !e->cpu) {
            const std::array<float, 4> ds = fit_borders(patch, dst);
            const int tw = img.width(), th = img.height();
            const int sx[4] = {0, static_cast<int>(patch[0]), tw - static_cast<int>(patch[2]), tw};
            const int sy[4] = {0, static_cast<int>(patch[1]), th - static_cast<int>(patch[3]), th};
            const int dx[4] = {0, static_cast<int>(std::round(xf.apply({dst.x + ds[0], 0}).x)) - x0,
                               static_cast<int>(std::round(xf.apply({dst.right() - ds[2], 0}).x)) - x0, w};
            const int dy[4] = {0, static_cast<int>(std::round(xf.apply({0, dst.y + ds[1]}).y)) - y0,
                               static_cast<int>(std::round(xf.apply({0, dst.bottom() - ds[3]}).y)) - y0, h};
            SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
            if (out) {
                SDL_memset(out->pixels, 0, static_cast<size_t>(out->pitch) * out->h);
                for (int row = 0; row < 3; ++row) {
                    for (int col = 0; col < 3; ++col) {
                        if (row == 1 && col == 1 && !draw_center) continue;
                        SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                        SDL_Rect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                        if (src.w <= 0 || src.h <= 0 || to.w <= 0 || to.h <= 0) continue;
                        if (SDL_SoftStretchLinear(img.surface(), &src, out.get(), &to) != 0) {
                            SDL_SoftStretch(img.surface(), &src, out.get(), &to);
                        }
                    }
                }
                e->w = w;
                e->h = h;
                e->cpu = std::move(out);
            }
        }
        if (e && e->cpu) {
            const Lazy whole(*this, LazyTexture{nullptr, &e->tex, e->cpu.get()});
            cpu_src_ = e->cpu.get();
            copy(e->tex.get(), w, h, {}, dst, xf, mod, false);
            cpu_src_ = nullptr;
            return;
        }
        if (w > 0 && h > 0) mark_provisional(dst, xf);  // pieces now, the smooth whole next frame
    }
    slices(texture_for(img), img.width(), img.height(), patch, dst, patch, xf, mod, draw_center);
}

Renderer::Mask& Renderer::mask(int kind, const CornerRadii& r, int border, int blur, int w, int h) {
    const MaskKey key{kind, static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[3]),
                      border, blur, w, h};
    Mask& m = masks_[key];
    m.last_used = frame_;
    if (m.pixels) return m;
    const float max_r = std::max({r[0], r[1], r[2], r[3]});
    m.pad = kind == 2 ? blur + 1 : 0;
    m.slice = m.pad + static_cast<int>(std::ceil(std::max(max_r, static_cast<float>(border)) + (kind == 2 ? blur : 0))) + 1;
    // A shadow's straight soft edges are copied in tiles of the mask's own
    // middle, never stretched (stretching blends slowly in software).
    const int middle = kind == 2 ? SHADOW_TILE : 1;
    m.w = w > 0 ? w + 2 * m.pad : 2 * m.slice + middle;
    m.h = h > 0 ? h + 2 * m.pad : 2 * m.slice + middle;
    Image img(m.w, m.h);
    Canvas canvas(img);
    const Rect box{static_cast<float>(m.pad), static_cast<float>(m.pad), static_cast<float>(m.w - 2 * m.pad),
                   static_cast<float>(m.h - 2 * m.pad)};
    const CornerRadii inner{std::max(0.f, r[0] - border), std::max(0.f, r[1] - border), std::max(0.f, r[2] - border),
                            std::max(0.f, r[3] - border)};
    const Rect inner_box{box.x + border, box.y + border, box.w - 2.f * border, box.h - 2.f * border};
    canvas.paint({0, 0, static_cast<float>(m.w), static_cast<float>(m.h)}, Color::white(), [&](float x, float y) {
        const float d = rounded_rect_distance({x, y}, box, r);
        if (kind == 0) return std::clamp(0.5f - d, 0.f, 1.f);
        if (kind == 1) {
            const float di = rounded_rect_distance({x, y}, inner_box, inner);
            return std::clamp(0.5f - d, 0.f, 1.f) * std::clamp(0.5f + di, 0.f, 1.f);
        }
        // A soft shadow: full inside, fading out over `blur` pixels.
        const float t = std::clamp((d + blur * 0.5f) / (blur * 1.5f + 1e-3f), 0.f, 1.f);
        return 1 - t * t * (3 - 2 * t);
    });
    m.pixels = std::make_shared<Image>(std::move(img));
    return m;
}

SDL_Texture* Renderer::coloured(Mask& m, Color c, SDL_Surface** cpu) {
    constexpr std::size_t MAX_COLOURS = 6;
    const uint32_t key = (uint32_t(c.a8()) << 24) | (uint32_t(c.r8()) << 16) | (uint32_t(c.g8()) << 8) | c.b8();
    if (auto it = m.coloured.find(key); it != m.coloured.end()) {
        if (cpu) *cpu = it->second.second.get();
        lazy_ = LazyTexture{nullptr, &it->second.first, it->second.second.get()};
        return it->second.first.get();
    }
    if (m.coloured.size() >= MAX_COLOURS) m.coloured.clear();  // an animated colour: start over
    SDL_Surface* src = m.pixels->surface();
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out) {
        lazy_ = LazyTexture{nullptr, &m.tex, m.pixels->surface()};
        return m.tex.get();
    }
    const uint32_t rgb = key & 0xFFFFFFu;
    for (int y = 0; y < src->h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* o = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < src->w; ++x) o[x] = ((((in[x] >> 24) * c.a8() + 127) / 255) << 24) | rgb;
    }
    if (cpu) *cpu = out.get();
    auto& entry = m.coloured[key];
    entry = {nullptr, std::move(out)};
    lazy_ = LazyTexture{nullptr, &entry.first, entry.second.get()};
    return nullptr;
}

const Image* Renderer::patch_image(const std::string& path) {
    // A missing picture draws nothing.
    auto [it, fresh] = patch_images_.try_emplace(path);
    if (fresh) it->second = assets().image(path);
    return it->second.get();
}

void Renderer::draw_box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod) {
    if (style.kind == StyleBox::Kind::empty || dst.w <= 0 || dst.h <= 0 || mod.a <= 0) return;
    const Image* patch = style.kind == StyleBox::Kind::nine_patch ? patch_image(style.texture) : nullptr;
    if (style.kind == StyleBox::Kind::nine_patch && (!patch || (style.modulate * mod).a <= 0)) return;
    if (!recording_) {
        if (patch) exec_nine_patch(*patch, style.patch, dst, xf, style.modulate * mod, style.draw_center);
        else exec_box(style, dst, xf, mod);
        return;
    }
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
    DrawCommand& d = record(patch ? DrawKind::patch : DrawKind::box, h, {dst.x - reach, dst.y - reach, dst.w + 2 * reach, dst.h + 2 * reach},
                            xf, 3);
    d.dst = dst;
    d.xf = xf;
    if (patch) {
        d.image = patch;
        d.patch = style.patch;
        d.color = style.modulate * mod;
        d.flag = style.draw_center;
        note_derived_patch(*patch, style.patch, dst, xf, style.draw_center);
        return;
    }
    d.color = mod;
    d.first = static_cast<uint32_t>(styles_.size());
    styles_.push_back(style);
}

void Renderer::exec_box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod) {
    const float s = transform_scale(xf);
    if (s <= 0) return;
    const float limit = std::min(dst.w, dst.h) / 2;
    CornerRadii rpx;
    for (int i = 0; i < 4; ++i) rpx[i] = std::round(std::min(style.radii[i], limit) * s);
    const int border = static_cast<int>(std::round(style.border_width * s));
    const int wpx = static_cast<int>(std::round(dst.w * s)), hpx = static_cast<int>(std::round(dst.h * s));

    const bool upright = xf.is_axis_aligned() && xf.a > 0 && xf.d > 0;
    const Color fill = (style.bg * mod).clamped();
    // The pixel rectangle of the box when drawn upright.
    auto snap = [&](const Rect& r) {
        const Vec2 p0 = xf.apply(r.pos()), p1 = xf.apply({r.right(), r.bottom()});
        const int x0 = static_cast<int>(std::round(p0.x)), y0 = static_cast<int>(std::round(p0.y));
        return SDL_Rect{x0, y0, static_cast<int>(std::round(p1.x)) - x0, static_cast<int>(std::round(p1.y)) - y0};
    };
    auto solid = [&](int x, int y, int w, int h, Color c) {
        if (w <= 0 || h <= 0) return;
        if (direct_fill({x, y, w, h}, c)) return;
        SDL_SetRenderDrawBlendMode(sdl_, c.a8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, c.r8(), c.g8(), c.b8(), c.a8());
        const SDL_Rect r{x, y, w, h};
        ++draw_calls_;
        SDL_RenderFillRect(sdl_, &r);
    };
    SDL_Surface* corner_cpu = nullptr;
    auto corner = [&](SDL_Texture* t, int sx, int sy, int sl, int dx, int dy) {
        blit(t, corner_cpu, {sx, sy, sl, sl}, {dx, dy, sl, sl});
    };

    auto draw_mask = [&](int kind, int blur, const Rect& rect, Color c0, bool centre) {
        const Color c = c0.clamped();
        if (c.a <= 0) return;
        // The mask's textures are made only when SDL draws them (coloured()
        // points the lazy texture at its copy).
        const Lazy lazy(*this, {});
        const float max_r = std::max({rpx[0], rpx[1], rpx[2], rpx[3]});
        const int need = 2 * (static_cast<int>(std::ceil(std::max(max_r, static_cast<float>(border)) + blur)) + 1) + 1;
        // Upright, a small box's mask is made at the size its snapped
        // rectangle has on the screen, so that it is copied 1:1.
        const SDL_Rect snapped = upright ? snap(rect) : SDL_Rect{};
        const int bw = upright ? snapped.w : wpx, bh = upright ? snapped.h : hpx;
        if (bw <= 0 || bh <= 0) return;
        const bool exact = bw < need || bh < need;
        Mask& m = mask(kind, rpx, kind == 1 ? border : 0, blur, exact ? bw : 0, exact ? bh : 0);
        const float pad = m.pad / s;
        const Rect area{rect.x - pad, rect.y - pad, rect.w + 2 * pad, rect.h + 2 * pad};
        if (exact) {
            // A small box: its whole mask, already in its colour, copied 1:1.
            const SDL_Rect px = upright ? snap(area) : SDL_Rect{};
            if (upright && px.w == m.w && px.h == m.h) {
                SDL_Surface* cpu = nullptr;
                SDL_Texture* t = coloured(m, c, &cpu);
                blit(t, cpu, {0, 0, m.w, m.h}, px);
                return;
            }
            lazy_ = LazyTexture{nullptr, &m.tex, m.pixels->surface()};
            copy(m.tex.get(), m.w, m.h, {}, area, xf, c, false);
            return;
        }
        const int sl = m.slice;
        const SDL_Rect px = upright ? snap(area) : SDL_Rect{};
        if (!upright || px.w < 2 * sl + 1 || px.h < 2 * sl + 1) {
            const float k = static_cast<float>(sl);
            lazy_ = LazyTexture{nullptr, &m.tex, m.pixels->surface()};
            slices(m.tex.get(), m.w, m.h, {k, k, k, k}, area, {k / s, k / s, k / s, k / s}, xf, c, centre);
            return;
        }
        // Upright and pixel-snapped: the corners are copied 1:1 and the
        // straight parts, whose coverage is whole, are plain rectangles
        // (cheap in the software renderer). Only a shadow's soft edges are
        // stretched strips.
        SDL_Surface* cpu = nullptr;
        SDL_Texture* t = coloured(m, c, &cpu);
        corner_cpu = cpu;
        const int x1 = px.x + px.w - sl, y1 = px.y + px.h - sl, in_w = px.w - 2 * sl, in_h = px.h - 2 * sl;
        if (kind == 2 && !centre) {
            // Under an opaque box a shadow's corner shows only outside the
            // box, and around the box's own rounded corner.
            const SDL_Rect box_px = snap(dst);
            auto piece = [&](int sx, int sy, const SDL_Rect& d, const SDL_Rect& part) {
                if (part.w <= 0 || part.h <= 0) return;
                blit(t, cpu, {sx + part.x - d.x, sy + part.y - d.y, part.w, part.h}, part);
            };
            auto trimmed = [&](int sx, int sy, int dx, int dy, int corner_index) {
                const SDL_Rect d{dx, dy, sl, sl};
                SDL_Rect h;
                if (!SDL_IntersectRect(&d, &box_px, &h)) {
                    corner(t, sx, sy, sl, dx, dy);
                    return;
                }
                piece(sx, sy, d, {d.x, d.y, d.w, h.y - d.y});
                piece(sx, sy, d, {d.x, h.y + h.h, d.w, d.y + d.h - h.y - h.h});
                piece(sx, sy, d, {d.x, h.y, h.x - d.x, h.h});
                piece(sx, sy, d, {h.x + h.w, h.y, d.x + d.w - h.x - h.w, h.h});
                const int r = static_cast<int>(rpx[corner_index]) + 2;
                const bool right_side = corner_index == 1 || corner_index == 2;
                const bool lower = corner_index >= 2;
                const SDL_Rect q{right_side ? box_px.x + box_px.w - r : box_px.x, lower ? box_px.y + box_px.h - r : box_px.y, r, r};
                SDL_Rect qh;
                if (SDL_IntersectRect(&q, &h, &qh)) piece(sx, sy, d, qh);
            };
            trimmed(0, 0, px.x, px.y, 0);
            trimmed(m.w - sl, 0, x1, px.y, 1);
            trimmed(0, m.h - sl, px.x, y1, 3);
            trimmed(m.w - sl, m.h - sl, x1, y1, 2);
        } else {
            corner(t, 0, 0, sl, px.x, px.y);
            corner(t, m.w - sl, 0, sl, x1, px.y);
            corner(t, 0, m.h - sl, sl, px.x, y1);
            corner(t, m.w - sl, m.h - sl, sl, x1, y1);
        }
        if (kind == 0) {
            solid(px.x + sl, px.y, in_w, px.h, c);
            solid(px.x, px.y + sl, sl, in_h, c);
            solid(x1, px.y + sl, sl, in_h, c);
        } else if (kind == 1) {
            solid(px.x + sl, px.y, in_w, border, c);
            solid(px.x + sl, px.y + px.h - border, in_w, border, c);
            solid(px.x, px.y + sl, border, in_h, c);
            solid(px.x + px.w - border, px.y + sl, border, in_h, c);
        } else {
            // Under an opaque box only the outer rows of each edge show.
            int top = sl, bottom = 0, left = sl, right = 0;
            if (!centre) {
                const int ox = static_cast<int>(std::round(style.shadow_offset.x * s));
                const int oy = static_cast<int>(std::round(style.shadow_offset.y * s));
                top = std::clamp(m.pad - oy + 1, 0, sl);
                bottom = std::clamp(sl - m.pad - oy - 1, 0, sl);
                left = std::clamp(m.pad - ox + 1, 0, sl);
                right = std::clamp(sl - m.pad - ox - 1, 0, sl);
            }
            auto run = [&](bool horizontal, int src_x, int src_y, int dst_x, int dst_y, int length, int from, int to) {
                const int thick = to - from;
                if (thick <= 0) return;
                for (int done = 0; done < length; done += SHADOW_TILE) {
                    const int n = std::min(SHADOW_TILE, length - done);
                    const SDL_Rect src = horizontal ? SDL_Rect{src_x, src_y + from, n, thick} : SDL_Rect{src_x + from, src_y, thick, n};
                    const SDL_Rect dst = horizontal ? SDL_Rect{dst_x + done, dst_y + from, n, thick}
                                                    : SDL_Rect{dst_x + from, dst_y + done, thick, n};
                    blit(t, cpu, src, dst);
                }
            };
            run(true, sl, 0, px.x + sl, px.y, in_w, 0, top);
            run(true, sl, m.h - sl, px.x + sl, y1, in_w, bottom, sl);
            run(false, 0, sl, px.x, px.y + sl, in_h, 0, left);
            run(false, m.w - sl, sl, x1, px.y + sl, in_h, right, sl);
            if (centre) solid(px.x + sl, px.y + sl, in_w, in_h, c);
        }
    };

    if (style.shadow_color.a > 0 && (style.shadow_size > 0 || style.shadow_offset != Vec2{})) {
        const Rect sh{dst.x + style.shadow_offset.x, dst.y + style.shadow_offset.y, dst.w, dst.h};
        // Under an opaque box the middle of the shadow is never seen.
        const int blur = static_cast<int>(std::round(style.shadow_size * s));
        const float max_r = std::max({rpx[0], rpx[1], rpx[2], rpx[3]});
        const float inner = std::ceil(max_r + blur) + 1;  // slice minus pad, in pixels
        const bool hidden = fill.a8() == 255 && std::fabs(style.shadow_offset.x * s) < inner &&
                            std::fabs(style.shadow_offset.y * s) < inner;
        draw_mask(2, blur, sh, style.shadow_color * mod, !hidden);
    }
    draw_mask(0, 0, dst, style.bg * mod, true);
    if (border > 0) draw_mask(1, 0, dst, style.border_color * mod, true);
}

void Renderer::fill_rect(const Rect& dst, const Affine& xf, Color c0) {
    const Color c = c0.clamped();
    if (c.a <= 0) return;
    if (!recording_) {
        exec_rect(dst, xf, c);
        return;
    }
    StateHash h;
    h.add(REC_RECT);
    h.add(dst);
    add_xf(h, xf);
    h.add(c);
    DrawCommand& d = record(DrawKind::rect, h, dst, xf);
    d.dst = dst;
    d.xf = xf;
    d.color = c;
}

void Renderer::exec_rect(const Rect& dst, const Affine& xf, Color c) {
    if (xf.is_axis_aligned()) {
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const float x0 = std::round(std::min(p0.x, p1.x)), x1 = std::round(std::max(p0.x, p1.x));
        const float y0 = std::round(std::min(p0.y, p1.y)), y1 = std::round(std::max(p0.y, p1.y));
        const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        // Fills go through the engine's own row fill: SDL's blended fill is
        // over ten times slower per pixel, and its opaque one writes past
        // the cache, so what is drawn over it next reads from memory.
        if (direct_fill({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)}, c)) {
            return;
        }
        SDL_SetRenderDrawBlendMode(sdl_, c.a8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, c.r8(), c.g8(), c.b8(), c.a8());
        ++draw_calls_;
        SDL_RenderFillRectF(sdl_, &r);
        return;
    }
    const Vec2 corners[4] = {dst.pos(), {dst.right(), dst.y}, {dst.right(), dst.bottom()}, {dst.x, dst.bottom()}};
    exec_convex(corners, 4, xf, c);
}

void Renderer::fill_convex(const std::vector<Vec2>& pts, const Affine& xf, Color c0) {
    const Color c = c0.clamped();
    if (pts.size() < 3 || c.a <= 0) return;
    if (!recording_) {
        exec_convex(pts.data(), pts.size(), xf, c);
        return;
    }
    StateHash h;
    h.add(REC_CONVEX);
    const Rect box = add_points(h, pts);
    add_xf(h, xf);
    h.add(c);
    DrawCommand& d = record(DrawKind::convex, h, box, xf, 2);
    d.xf = xf;
    d.color = c;
    d.first = static_cast<uint32_t>(points_.size());
    d.count = static_cast<uint32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
}

void Renderer::exec_convex(const Vec2* pts, std::size_t count, const Affine& xf, Color c) {
    std::vector<Vec2> p;
    Vec2 centre;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2& q = pts[i];
        p.push_back(xf.apply(q));
        centre = centre + p.back();
    }
    centre = centre / static_cast<float>(p.size());
    const std::size_t n = p.size();
    // Core fan pulled in by half a pixel, plus a one-pixel feathered rim.
    std::vector<SDL_Vertex> v{vertex(centre, c)};
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 d = p[i] - centre;
        const float len = d.length();
        const Vec2 u = len > 0 ? d / len : Vec2{};
        v.push_back(vertex(p[i] - u * 0.5f, c));
        v.push_back(vertex(p[i] + u * 0.5f, c.with_alpha(0)));
    }
    std::vector<int> idx;
    for (std::size_t i = 0; i < n; ++i) {
        const int a = static_cast<int>(1 + 2 * i), b = static_cast<int>(1 + 2 * ((i + 1) % n));
        idx.insert(idx.end(), {0, a, b, a, a + 1, b + 1, a, b + 1, b});
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    geometry(nullptr, v, idx);
}

void Renderer::draw_polyline(const std::vector<Vec2>& pts0, float width, const Affine& xf, Color c0, bool closed) {
    const Color c = c0.clamped();
    if (pts0.size() < 2 || c.a <= 0) return;
    if (!recording_) {
        exec_polyline(pts0.data(), pts0.size(), width, xf, c, closed);
        return;
    }
    StateHash h;
    h.add(REC_LINE);
    const Rect box = add_points(h, pts0);
    h.add(width);
    add_xf(h, xf);
    h.add(c);
    h.add(static_cast<uint64_t>(closed));
    DrawCommand& d = record(DrawKind::line, h, box, xf, width * transform_scale(xf) / 2 + 2);
    d.xf = xf;
    d.color = c;
    d.width = width;
    d.flag = closed;
    d.first = static_cast<uint32_t>(points_.size());
    d.count = static_cast<uint32_t>(pts0.size());
    points_.insert(points_.end(), pts0.begin(), pts0.end());
}

void Renderer::exec_polyline(const Vec2* pts0, std::size_t count, float width, const Affine& xf, Color c, bool closed) {
    std::vector<Vec2> pts;
    for (std::size_t i = 0; i < count; ++i) pts.push_back(xf.apply(pts0[i]));
    if (closed) pts.push_back(pts.front());
    const float half = std::max(0.f, width * transform_scale(xf) / 2 - 0.5f);
    // Thin lines fade instead of vanishing.
    const Color core = width * transform_scale(xf) < 1 ? c.with_alpha(c.a * width * transform_scale(xf)) : c;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Vec2 a = pts[i - 1], b = pts[i];
        Vec2 d = b - a;
        const float len = d.length();
        if (len <= 0) continue;
        const Vec2 n{-d.y / len, d.x / len};
        const int base = static_cast<int>(v.size());
        for (const Vec2& q : {a, b}) {
            v.push_back(vertex(q + n * (half + 1), core.with_alpha(0)));
            v.push_back(vertex(q + n * half, core));
            v.push_back(vertex(q - n * half, core));
            v.push_back(vertex(q - n * (half + 1), core.with_alpha(0)));
        }
        for (int k = 0; k < 3; ++k) {
            const int p0 = base + k, p1 = base + k + 1, q0 = base + 4 + k, q1 = base + 5 + k;
            idx.insert(idx.end(), {p0, p1, q1, p0, q1, q0});
        }
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    geometry(nullptr, v, idx);
}

void Renderer::draw_arc(Vec2 centre, float radius, float a0, float a1, float width, int segments, const Affine& xf,
                        Color c) {
    segments = std::max(1, segments);
    std::vector<Vec2> pts;
    for (int i = 0; i <= segments; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    draw_polyline(pts, width, xf, c);
}

Renderer::CachedTexture* Renderer::text_texture(std::string_view text, const FontStyle& font, const Affine& xf, Color c,
                                                float* unit) {
    // Rasterise at the output scale so text stays crisp; small animated
    // scales (a hover bump) reuse the same rasterisation.
    float s = transform_scale(xf);
    if (s > view_scale_ * 0.8f && s < view_scale_ * 1.25f) s = view_scale_;
    const int px = std::max(4, static_cast<int>(std::lround(font.size * s)));
    // Rendered in its own colour: a copy without colour modulation takes
    // the software renderer's fast blending path.
    const Color k8 = c.clamped();
    char head[32];
    std::snprintf(head, sizeof head, "%d%c%02x%02x%02x:", px, font.bold ? 'b' : 'r', k8.r8(), k8.g8(), k8.b8());
    std::string key = head;
    key.append(text);
    CachedTexture& e = texts_[key];
    e.last_used = frame_;
    if (!e.cpu) {
        TTF_Font* f = fonts().get(px, font.bold);
        if (!f) return nullptr;
        SurfacePtr surf{TTF_RenderUTF8_Blended(f, std::string(text).c_str(), SDL_Color{k8.r8(), k8.g8(), k8.b8(), 255})};
        if (!surf) return nullptr;
        if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) surf.reset(SDL_ConvertSurfaceFormat(surf.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surf) return nullptr;
        e.w = surf->w;
        e.h = surf->h;
        e.cpu = std::move(surf);
    }
    if (!e.cpu) return nullptr;
    *unit = font.size / static_cast<float>(px);
    return &e;
}

// Where a run's picture lands, in the units `xf` maps from. At the frame's
// own scale the picture is copied pixel for pixel onto whole pixels: it was
// drawn at the font's size at that scale rounded to a whole pixel size, and
// stretching it to the exact fraction (15 × 1.5 = 22.5 against 23) would
// resample every glyph, softer through a smoothing copy and with a column
// lost or doubled here and there through a nearest one. At any other scale
// (a hover bump, a spring, a mirror) it is scaled with its node.
Rect Renderer::text_rect(const CachedTexture& e, float unit, Vec2 pos, const Affine& xf) const {
    const float tol = view_scale_ * 1e-4f;
    if (!xf.is_axis_aligned() || std::fabs(xf.a - view_scale_) > tol || std::fabs(xf.d - view_scale_) > tol) {
        return {pos.x, pos.y, e.w * unit, e.h * unit};
    }
    const Vec2 p = xf.apply(pos);
    return {(std::round(p.x) - xf.tx) / xf.a, (std::round(p.y) - xf.ty) / xf.d, e.w / xf.a, e.h / xf.d};
}

void Renderer::draw_text(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c) {
    if (text.empty() || c.a <= 0) return;
    if (!recording_) {
        exec_text(text, font, pos, xf, c);
        return;
    }
    float k = 1;
    CachedTexture* e = text_texture(text, font, xf, c, &k);
    if (!e) return;
    const Rect dst = text_rect(*e, k, pos, xf);
    StateHash h;
    h.add(REC_TEXT);
    h.add(text);
    h.add(font.size);
    h.add(static_cast<uint64_t>(font.bold) | (static_cast<uint64_t>(font.oblique) << 1));
    h.add(pos);
    add_xf(h, xf);
    h.add(c.clamped());
    // An oblique run leans right by a fifth of its height.
    DrawCommand& d = record(DrawKind::text, h, {dst.x, dst.y, dst.w + (font.oblique ? dst.h * OBLIQUE_SHEAR : 0), dst.h}, xf, 2);
    d.dst = {pos.x, pos.y, 0, 0};
    d.xf = xf;
    d.color = c;
    d.font = font;
    d.first = static_cast<uint32_t>(chars_.size());
    d.count = static_cast<uint32_t>(text.size());
    chars_.append(text);
}

void Renderer::exec_text(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c) {
    float k = 1;
    CachedTexture* e = text_texture(text, font, xf, c, &k);
    if (!e) return;
    const Rect dst = text_rect(*e, k, pos, xf);
    c = Color{1, 1, 1, c.clamped().a};
    // Its texture is made only when SDL draws it.
    const Lazy lazy(*this, LazyTexture{nullptr, &e->tex, e->cpu.get()});
    if (!font.oblique) {
        cpu_src_ = e->cpu.get();
        copy(e->tex.get(), e->w, e->h, {}, dst, xf, c, false);
        cpu_src_ = nullptr;
        return;
    }
    const Affine shear{1, 0, -OBLIQUE_SHEAR, 1, OBLIQUE_SHEAR * dst.bottom(), 0};
    copy(e->tex.get(), e->w, e->h, {}, dst, xf * shear, c, false);
}

Renderer::Derived* Renderer::derived(const Image& img, const DerivedKey& key) {
    Derived& e = derived_[key];
    if (e.first_seen == 0 || e.version != img.version() || e.owner.expired()) {
        e = Derived{};
        e.first_seen = frame_;
        e.version = img.version();
        e.owner = img.life();
    }
    e.last_used = frame_;
    return e.first_seen < frame_ ? &e : nullptr;
}

SDL_Texture* Renderer::dot_texture(int size, Color c) {
    const Color k = c.clamped();
    // Opaque in the texture: a fading particle reuses it with less alpha.
    const uint32_t alpha = 255;
    const uint32_t key_colour = (uint32_t(k.r8()) << 16) | (uint32_t(k.g8()) << 8) | k.b8();
    last_dot_key_ = key_colour;
    CachedTexture& e = dots_[{size, key_colour}];
    e.last_used = frame_;
    if (!e.tex) {
        Image dot(size, size);
        Canvas canvas(dot);
        const float r = size / 2.f;
        canvas.paint({0, 0, static_cast<float>(size), static_cast<float>(size)}, Color(k.r, k.g, k.b, alpha / 255.f),
                     [&](float x, float y) { return std::clamp((1 - (Vec2{x, y} - Vec2{r, r}).length() / r) * 3, 0.f, 1.f); });
        e.tex = texture_from(sdl_, dot.surface());
        e.w = e.h = size;
        e.cpu.reset(SDL_DuplicateSurface(dot.surface()));
    }
    return e.tex.get();
}

void Renderer::draw_sprites(const std::vector<SpriteQuad>& quads, const Image* img) {
    if (quads.empty()) return;
    if (!recording_) {
        exec_sprites(quads.data(), quads.size(), img);
        return;
    }
    StateHash h;
    h.add(REC_SPRITES);
    h.add(img);
    h.add(img ? img->version() : 0);
    Rect box{quads[0].centre.x, quads[0].centre.y, 0, 0};
    for (const SpriteQuad& q : quads) {
        h.add(q.centre);
        h.add(q.size);
        h.add(q.rotation);
        h.add(q.color);
        const float r = q.size * 0.75f + 1;  // a rotated square reaches √2/2 of its side
        box = box.united({q.centre.x - r, q.centre.y - r, 2 * r, 2 * r});
    }
    DrawCommand& d = record(DrawKind::sprites, h, box, Affine{}, 1);
    d.image = img;
    d.first = static_cast<uint32_t>(quads_.size());
    d.count = static_cast<uint32_t>(quads.size());
    quads_.insert(quads_.end(), quads.begin(), quads.end());
}

void Renderer::exec_sprites(const SpriteQuad* quads, std::size_t count, const Image* img) {
    SDL_Texture* t = img ? texture_for(*img) : nullptr;
    if (!t && software_) {
        // Round dots look the same at any rotation: copied 1:1 from a
        // texture of their pixel size and colour.
        for (std::size_t i = 0; i < count; ++i) {
            const SpriteQuad& q = quads[i];
            const int size = std::clamp(static_cast<int>(std::lround(q.size)), 1, 128);
            if (q.color.a <= 0.02f) continue;
            SDL_Texture* d = dot_texture(size, q.color);
            const SDL_Rect dst{static_cast<int>(std::lround(q.centre.x - size / 2.f)), static_cast<int>(std::lround(q.centre.y - size / 2.f)),
                               size, size};
            const auto& entry = dots_[{size, last_dot_key_}];
            blit(d, entry.cpu.get(), {0, 0, size, size}, dst, q.color.clamped().a8());
        }
        return;
    }
    if (!t) {
        if (!dot_) {
            Image dot(DOT_TEXTURE_SIZE, DOT_TEXTURE_SIZE);
            Canvas canvas(dot);
            const float r = DOT_TEXTURE_SIZE / 2.f;
            canvas.paint({0, 0, DOT_TEXTURE_SIZE, DOT_TEXTURE_SIZE}, Color::white(), [&](float x, float y) {
                const float d = (Vec2{x, y} - Vec2{r, r}).length() / r;
                return std::clamp((1 - d) * 3, 0.f, 1.f);
            });
            dot_ = texture_from(sdl_, dot.surface());
        }
        t = dot_.get();
    }
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(count * 4);
    idx.reserve(count * 6);
    for (std::size_t i = 0; i < count; ++i) {
        const SpriteQuad& q = quads[i];
        const Color c = q.color.clamped();
        if (c.a <= 0 || q.size <= 0) continue;
        const float h = q.size / 2;
        const float cs = std::cos(q.rotation) * h, sn = std::sin(q.rotation) * h;
        const int b = static_cast<int>(v.size());
        v.push_back(vertex(q.centre + Vec2{-cs + sn, -sn - cs}, c, 0, 0));
        v.push_back(vertex(q.centre + Vec2{cs + sn, sn - cs}, c, 1, 0));
        v.push_back(vertex(q.centre + Vec2{cs - sn, sn + cs}, c, 1, 1));
        v.push_back(vertex(q.centre + Vec2{-cs - sn, -sn + cs}, c, 0, 1));
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    geometry(t, v, idx);
}

SDL_Rect Renderer::clip_rect(const Rect& local, const Affine& xf) const {
    const Vec2 corners[4] = {xf.apply(local.pos()), xf.apply({local.right(), local.y}),
                             xf.apply({local.right(), local.bottom()}), xf.apply({local.x, local.bottom()})};
    float l = corners[0].x, t = corners[0].y, r = l, b = t;
    for (const Vec2& p : corners) {
        l = std::min(l, p.x); r = std::max(r, p.x);
        t = std::min(t, p.y); b = std::max(b, p.y);
    }
    SDL_Rect rect{static_cast<int>(std::round(l)), static_cast<int>(std::round(t)), 0, 0};
    rect.w = std::max(0, static_cast<int>(std::round(r)) - rect.x);
    rect.h = std::max(0, static_cast<int>(std::round(b)) - rect.y);
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&rect, &clips_.back(), &out)) out = {rect.x, rect.y, 0, 0};
        rect = out;
    }
    return rect;
}

void Renderer::push_clip(const Rect& local, const Affine& xf) {
    if (!recording_) {
        exec_push_clip(local, xf);
        return;
    }
    const SDL_Rect rect = clip_rect(local, xf);
    StateHash h;
    h.add(REC_CLIP);
    DrawCommand& d = record_pixels(DrawKind::clip, h, rect);
    d.dst = local;
    d.xf = xf;
    clips_.push_back(rect);
}

void Renderer::pop_clip() {
    if (!recording_) {
        exec_pop_clip();
        return;
    }
    if (!clips_.empty()) clips_.pop_back();
    StateHash h;
    h.add(REC_UNCLIP);
    record_pixels(DrawKind::unclip, h, {0, 0, 0, 0});
}

void Renderer::exec_push_clip(const Rect& local, const Affine& xf) {
    const SDL_Rect rect = clip_rect(local, xf);
    clips_.push_back(rect);
    // An empty clip rectangle would mean "no clipping" to SDL.
    SDL_Rect applied = rect.w > 0 && rect.h > 0 ? rect : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(sdl_, &applied);
}

void Renderer::exec_pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    } else {
        SDL_Rect applied = clips_.back().w > 0 && clips_.back().h > 0 ? clips_.back() : SDL_Rect{-10, -10, 1, 1};
        SDL_RenderSetClipRect(sdl_, &applied);
    }
}

}  // namespace velmora
