#include "engine/renderer.h"

#include <cmath>
#include <numbers>

#include "engine/assets.h"

namespace velmora {
namespace {

constexpr uint64_t IMAGE_CACHE_FRAMES = 600;
constexpr uint64_t TEXT_CACHE_FRAMES = 180;
constexpr uint64_t MASK_CACHE_FRAMES = 600;
// How far an oblique run leans: horizontal shift of its top per unit height.
constexpr float OBLIQUE_SHEAR = 0.2f;
constexpr int DOT_TEXTURE_SIZE = 32;

SDL_Vertex vertex(Vec2 p, Color c, float u = 0, float v = 0) {
    return SDL_Vertex{{p.x, p.y}, {c.r8(), c.g8(), c.b8(), c.a8()}, {u, v}};
}

TexturePtr texture_from(SDL_Renderer* r, SDL_Surface* s) {
    TexturePtr t{SDL_CreateTextureFromSurface(r, s)};
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

float transform_scale(const Affine& xf) { return std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c)); }

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {}

void Renderer::begin_frame(float view_scale, Color clear) {
    ++frame_;
    draw_calls_ = 0;
    view_scale_ = view_scale;
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    SDL_RenderClear(sdl_);
}

void Renderer::end_frame() {
    std::erase_if(images_, [&](const auto& e) { return frame_ - e.second.last_used > IMAGE_CACHE_FRAMES; });
    std::erase_if(texts_, [&](const auto& e) { return frame_ - e.second.last_used > TEXT_CACHE_FRAMES; });
    std::erase_if(masks_, [&](const auto& e) { return frame_ - e.second.last_used > MASK_CACHE_FRAMES; });
}

SDL_Texture* Renderer::texture_for(const Image& img) {
    CachedTexture& e = images_[&img];
    e.last_used = frame_;
    if (!e.tex || e.version != img.version()) {
        e.tex = img.surface() ? texture_from(sdl_, img.surface()) : nullptr;
        e.w = img.width();
        e.h = img.height();
        e.version = img.version();
    }
    return e.tex.get();
}

void Renderer::set_mod(SDL_Texture* t, Color c, bool opaque) {
    const Color k = c.clamped();
    SDL_SetTextureColorMod(t, k.r8(), k.g8(), k.b8());
    SDL_SetTextureAlphaMod(t, k.a8());
    // A fully opaque picture drawn at full alpha needs no blending (much
    // cheaper in the software renderer).
    SDL_SetTextureBlendMode(t, opaque && k.a8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Renderer::geometry(SDL_Texture* t, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    if (v.empty()) return;
    ++draw_calls_;
    SDL_RenderGeometry(sdl_, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::copy(SDL_Texture* t, int tw, int th, const Rect& src0, const Rect& dst, const Affine& xf, Color c,
                    bool opaque) {
    if (!t || dst.w == 0 || dst.h == 0) return;
    const Rect src = src0.w > 0 && src0.h > 0 ? src0 : Rect{0, 0, static_cast<float>(tw), static_cast<float>(th)};
    const SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w), static_cast<int>(src.h)};
    if (xf.is_axis_aligned()) {
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y < p0.y ? SDL_FLIP_VERTICAL : 0);
        const float x0 = std::round(std::min(p0.x, p1.x)), x1 = std::round(std::max(p0.x, p1.x));
        const float y0 = std::round(std::min(p0.y, p1.y)), y1 = std::round(std::max(p0.y, p1.y));
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_FRect d{x0, y0, x1 - x0, y1 - y0};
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
        set_mod(t, c, false);
        ++draw_calls_;
        SDL_RenderCopyExF(sdl_, t, &s, &d, angle * 180 / std::numbers::pi_v<float>, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Anything else (shear): a textured quad.
    const Color k = c.clamped();
    const float u0 = src.x / tw, v0 = src.y / th, u1 = src.right() / tw, v1 = src.bottom() / th;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    geometry(t,
             {vertex(xf.apply(dst.pos()), k, u0, v0), vertex(xf.apply({dst.right(), dst.y}), k, u1, v0),
              vertex(xf.apply({dst.right(), dst.bottom()}), k, u1, v1), vertex(xf.apply({dst.x, dst.bottom()}), k, u0, v1)},
             {0, 1, 2, 0, 2, 3});
}

void Renderer::draw_image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) {
    if (mod.a <= 0) return;
    copy(texture_for(img), img.width(), img.height(), src, dst, xf, mod, img.is_opaque());
}

void Renderer::slices(SDL_Texture* t, int tw, int th, const std::array<float, 4>& ts, const Rect& dst,
                      const std::array<float, 4>& ds0, const Affine& xf, Color c, bool draw_center) {
    if (!t || dst.w <= 0 || dst.h <= 0) return;
    std::array<float, 4> ds = ds0;
    // Borders wider than the box shrink in proportion.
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
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    geometry(t, v, idx);
}

void Renderer::draw_nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                               Color mod, bool draw_center) {
    if (mod.a <= 0) return;
    slices(texture_for(img), img.width(), img.height(), patch, dst, patch, xf, mod, draw_center);
}

Renderer::Mask& Renderer::mask(int kind, const CornerRadii& r, int border, int blur, int w, int h) {
    const MaskKey key{kind, static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[3]),
                      border, blur, w, h};
    Mask& m = masks_[key];
    m.last_used = frame_;
    if (m.tex) return m;
    const float max_r = std::max({r[0], r[1], r[2], r[3]});
    m.pad = kind == 2 ? blur + 1 : 0;
    m.slice = m.pad + static_cast<int>(std::ceil(std::max(max_r, static_cast<float>(border)) + (kind == 2 ? blur : 0))) + 1;
    m.w = w > 0 ? w + 2 * m.pad : 2 * m.slice + 1;
    m.h = h > 0 ? h + 2 * m.pad : 2 * m.slice + 1;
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
    m.tex = texture_from(sdl_, img.surface());
    return m;
}

void Renderer::draw_box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod) {
    if (style.kind == StyleBox::Kind::empty || dst.w <= 0 || dst.h <= 0 || mod.a <= 0) return;
    if (style.kind == StyleBox::Kind::nine_patch) {
        // The picture is held for the renderer's life; a missing one draws
        // nothing.
        auto [it, fresh] = patch_images_.try_emplace(style.texture);
        if (fresh) it->second = assets().image(style.texture);
        if (it->second) draw_nine_patch(*it->second, style.patch, dst, xf, style.modulate * mod, style.draw_center);
        return;
    }
    const float s = transform_scale(xf);
    if (s <= 0) return;
    const float limit = std::min(dst.w, dst.h) / 2;
    CornerRadii rpx;
    for (int i = 0; i < 4; ++i) rpx[i] = std::round(std::min(style.radii[i], limit) * s);
    const int border = static_cast<int>(std::round(style.border_width * s));
    const int wpx = static_cast<int>(std::round(dst.w * s)), hpx = static_cast<int>(std::round(dst.h * s));

    auto draw_mask = [&](int kind, int blur, const Rect& rect, Color c) {
        if (c.a <= 0) return;
        const float max_r = std::max({rpx[0], rpx[1], rpx[2], rpx[3]});
        const int need = 2 * (static_cast<int>(std::ceil(std::max(max_r, static_cast<float>(border)) + blur)) + 1) + 1;
        const bool exact = wpx < need || hpx < need;
        Mask& m = mask(kind, rpx, kind == 1 ? border : 0, blur, exact ? wpx : 0, exact ? hpx : 0);
        const float pad = m.pad / s;
        const Rect area{rect.x - pad, rect.y - pad, rect.w + 2 * pad, rect.h + 2 * pad};
        if (exact) {
            copy(m.tex.get(), m.w, m.h, {}, area, xf, c, false);
        } else {
            const float sl = static_cast<float>(m.slice);
            slices(m.tex.get(), m.w, m.h, {sl, sl, sl, sl}, area, {sl / s, sl / s, sl / s, sl / s}, xf, c, true);
        }
    };

    if (style.shadow_color.a > 0 && (style.shadow_size > 0 || style.shadow_offset != Vec2{})) {
        const Rect sh{dst.x + style.shadow_offset.x, dst.y + style.shadow_offset.y, dst.w, dst.h};
        draw_mask(2, static_cast<int>(std::round(style.shadow_size * s)), sh, style.shadow_color * mod);
    }
    draw_mask(0, 0, dst, style.bg * mod);
    if (border > 0) draw_mask(1, 0, dst, style.border_color * mod);
}

void Renderer::fill_rect(const Rect& dst, const Affine& xf, Color c0) {
    const Color c = c0.clamped();
    if (c.a <= 0) return;
    if (xf.is_axis_aligned()) {
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const float x0 = std::round(std::min(p0.x, p1.x)), x1 = std::round(std::max(p0.x, p1.x));
        const float y0 = std::round(std::min(p0.y, p1.y)), y1 = std::round(std::max(p0.y, p1.y));
        const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(sdl_, c.a8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, c.r8(), c.g8(), c.b8(), c.a8());
        ++draw_calls_;
        SDL_RenderFillRectF(sdl_, &r);
        return;
    }
    fill_convex({dst.pos(), {dst.right(), dst.y}, {dst.right(), dst.bottom()}, {dst.x, dst.bottom()}}, xf, c);
}

void Renderer::fill_convex(const std::vector<Vec2>& pts, const Affine& xf, Color c0) {
    const Color c = c0.clamped();
    if (pts.size() < 3 || c.a <= 0) return;
    std::vector<Vec2> p;
    Vec2 centre;
    for (const Vec2& q : pts) {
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
    std::vector<Vec2> pts;
    for (const Vec2& q : pts0) pts.push_back(xf.apply(q));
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

void Renderer::draw_text(std::string_view text, const FontSpec& font, Vec2 pos, const Affine& xf, Color c) {
    if (text.empty() || c.a <= 0) return;
    // Rasterise at the output scale so text stays crisp; small animated
    // scales (a hover bump) reuse the same rasterisation.
    float s = transform_scale(xf);
    if (s > view_scale_ * 0.8f && s < view_scale_ * 1.25f) s = view_scale_;
    const int px = std::max(4, static_cast<int>(std::lround(font.size * s)));
    std::string key = std::to_string(px) + (font.bold ? "b:" : ":");
    key.append(text);
    CachedTexture& e = texts_[key];
    e.last_used = frame_;
    if (!e.tex) {
        TTF_Font* f = fonts().get(px, font.bold);
        if (!f) return;
        SurfacePtr surf{TTF_RenderUTF8_Blended(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255})};
        if (!surf) return;
        e.tex = texture_from(sdl_, surf.get());
        e.w = surf->w;
        e.h = surf->h;
    }
    if (!e.tex) return;
    const float k = font.size / static_cast<float>(px);
    const Rect dst{pos.x, pos.y, e.w * k, e.h * k};
    if (!font.oblique) {
        copy(e.tex.get(), e.w, e.h, {}, dst, xf, c, false);
        return;
    }
    const Affine shear{1, 0, -OBLIQUE_SHEAR, 1, OBLIQUE_SHEAR * dst.bottom(), 0};
    copy(e.tex.get(), e.w, e.h, {}, dst, xf * shear, c, false);
}

void Renderer::draw_sprites(const std::vector<SpriteQuad>& quads, const Image* img) {
    if (quads.empty()) return;
    SDL_Texture* t = img ? texture_for(*img) : nullptr;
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
    v.reserve(quads.size() * 4);
    idx.reserve(quads.size() * 6);
    for (const SpriteQuad& q : quads) {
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

void Renderer::push_clip(const Rect& local, const Affine& xf) {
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
    clips_.push_back(rect);
    // An empty clip rectangle would mean "no clipping" to SDL.
    SDL_Rect applied = rect.w > 0 && rect.h > 0 ? rect : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(sdl_, &applied);
}

void Renderer::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    } else {
        SDL_Rect applied = clips_.back().w > 0 && clips_.back().h > 0 ? clips_.back() : SDL_Rect{-10, -10, 1, 1};
        SDL_RenderSetClipRect(sdl_, &applied);
    }
}

}  // namespace velmora
