/*
 * Turns draw requests in local units plus an affine transform into SDL render calls, choosing a
 * plain copy, a rotated copy or a triangle mesh by what the transform needs. Pictures and text
 * pass through copy() and nine-patches through slices(); both split a tint above 1 into a normal
 * pass and added ones, with additive_ telling the lower layers which is running. Textures, text
 * pictures and masks are made on first use and stamped with frame_, and end_frame() drops the
 * stale ones, so pointers to them must not be kept across it. The clip stack starts afresh with
 * begin_area() and is emptied by end_area().
 */
#include "engine/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/box_painter.h"
#include "engine/canvas.h"

namespace velmora {
namespace {

// Ages are differences of frame_, and an entry goes only when its age exceeds the limit: a text
// last used at 100 survives end_frame() at 280 and is dropped at 281.
constexpr uint64_t IMAGE_CACHE_FRAMES = 600;
constexpr uint64_t TEXT_CACHE_FRAMES = 180;
constexpr uint64_t MASK_CACHE_FRAMES = 600;
// How far an oblique run leans: horizontal shift of its top per unit height.
constexpr float OBLIQUE_SHEAR = 0.22f;
// Sprites map the whole dot onto their quad whatever this size is, so it sets the dot's smoothness
// and not its extent on screen.
constexpr int DOT_TEXTURE_SIZE = 32;

// Texture coordinates are fractions of the texture from 0 to 1, not pixels; shapes without a
// texture leave them at 0.
SDL_Vertex vertex(Vec2 p, Color c, float u = 0, float v = 0) {
    return SDL_Vertex{{p.x, p.y}, {c.r8(), c.g8(), c.b8(), c.a8()}, {u, v}};
}

}  // namespace

// Gives null when SDL cannot make the texture. The surface stays the caller's and may be freed
// afterwards.
TexturePtr texture_from(SDL_Renderer* r, SDL_Surface* s) {
    TexturePtr t{SDL_CreateTextureFromSurface(r, s)};
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);  // a GPU then scales smoothly
    }
    return t;
}

// Each axis shrinks on its own. Borders of 30 and 10 on a box 20 wide get k = 0.5 and become 15
// and 5, so they meet exactly and leave no middle.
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

// Modulation and blend mode stick to a texture between draws, so all of them are set again here
// whatever the last user left.
void SdlBackend::blit(const CopySource& from, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha) {
    SDL_Texture* t = texture_of(from);
    if (!t) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++draw_calls_;
    SDL_RenderCopy(sdl_, t, &src, &dst);
}

SDL_Texture* SdlBackend::texture_for(const Image& img) {
    CachedTexture& e = images_[&img];
    e.last_used = frame_;
    // The key is only an address, which a new picture may inherit from a dead one: the expired
    // owner reveals that even when the versions agree. A differing version forces a fresh upload,
    // and a failed upload leaves tex null, so the next call tries again.
    if (!e.tex || e.version != img.version() || e.owner.expired()) {
        e.owner = img.life();
        e.tex = img.surface() ? texture_from(sdl_, img.surface()) : nullptr;
        e.w = img.width();
        e.h = img.height();
        e.version = img.version();
    }
    return e.tex.get();
}

void SdlBackend::set_mod(SDL_Texture* t, Color c, bool opaque) {
    // Modulation can only darken, so anything above 1 is cut off here; copy() and slices() split
    // that part off beforehand. The additive mode wins over the opaque shortcut, or a brightening
    // pass would replace the picture instead of adding to it.
    const Color k = c.clamped();
    SDL_SetTextureColorMod(t, k.r8(), k.g8(), k.b8());
    SDL_SetTextureAlphaMod(t, k.a8());
    // A fully opaque picture drawn at full alpha needs no blending (much
    // cheaper in the software renderer).
    SDL_SetTextureBlendMode(t, additive_ ? SDL_BLENDMODE_ADD
                               : opaque && k.a8() == 255 ? SDL_BLENDMODE_NONE
                                                         : SDL_BLENDMODE_BLEND);
}

// The slack of 0.002 keeps rounding noise around 1 from costing extra passes. Alpha plays no part.
bool brightens(Color c) { return c.r > 1.002f || c.g > 1.002f || c.b > 1.002f; }

SDL_Rect pixel_part(const Rect& src, int w, int h) {
    const int x0 = std::clamp(static_cast<int>(std::lround(src.x)), 0, w), y0 = std::clamp(static_cast<int>(std::lround(src.y)), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::lround(src.right())), x0, w), y1 = std::clamp(static_cast<int>(std::lround(src.bottom())), y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Together with bright_part() this peels a tint: 2.5 gives 1 here and leaves 1.5. Alpha stays in
// both parts because SDL's additive blending weights each pass by it too.
Color base_part(Color c) { return {std::min(c.r, 1.f), std::min(c.g, 1.f), std::min(c.b, 1.f), c.a}; }
Color bright_part(Color c) { return {std::max(0.f, c.r - 1), std::max(0.f, c.g - 1), std::max(0.f, c.b - 1), c.a}; }
// Some channel still has colour to add.
bool lit(Color c) { return c.r > 0.002f || c.g > 0.002f || c.b > 0.002f; }
// A tint of any strength: ×1 passes are added on top of the picture until
// the tint is spent (×3 is the picture and two additions).
constexpr int MAX_BRIGHT_PASSES = 8;
}  // namespace

// The first source present wins. A texture made for a slot is stored there and reused, so whoever
// owns the slot must empty it if the pixels change. Pixels without a slot give null, and the
// pointer returned is never the caller's to free.
SDL_Texture* SdlBackend::texture_of(const CopySource& from) {
    if (from.tex) return from.tex;
    if (from.image) return texture_for(*from.image);
    SDL_Surface* pixels = from.pixels ? from.pixels : from.cpu;
    if (from.slot && pixels) {
        if (!*from.slot) *from.slot = texture_from(sdl_, pixels);
        return from.slot->get();
    }
    return nullptr;
}

void SdlBackend::copy(const CopySource& from, int tw, int th, const Rect& src, const Rect& dst, const Affine& xf, Color c,
                      bool opaque) {
    // The source is passed on unresolved, so that a direct copy can still avoid making a texture
    // at all.
    if (!brightens(c)) {
        copy_pass(from, tw, th, src, dst, xf, c, opaque);
        return;
    }
    // The additions go through SDL.
    SDL_Texture* t = texture_of(from);
    // The surface stays in the resolved source so that the first pass may still be copied
    // directly.
    if (!t) return;
    const CopySource ready{t, from.cpu};
    // The picture at up to full colour, then the part of the tint above 1
    // added on top, at most a whole picture at a time: p·1 + p·(k − 1) = p·k.
    copy_pass(ready, tw, th, src, dst, xf, base_part(c), opaque);
    additive_ = true;
    Color rest = bright_part(c);
    // A tint of 2.5 draws 1 above, then adds 1 and 0.5 here, and stops once nothing is left. The
    // cap of 8 additions means at most nine times the picture.
    for (int i = 0; i < MAX_BRIGHT_PASSES && lit(rest); ++i, rest = bright_part(rest)) {
        copy_pass(ready, tw, th, src, dst, xf, base_part(rest), false);
    }
    additive_ = false;
    // The blend mode stays with the texture, so the additive one must not be left on it.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

// Vertices must already be in output coordinates, since no transform is applied here. A whole
// batch counts as one draw call, and a null texture gives plainly coloured triangles blended with
// the renderer's draw mode.
void SdlBackend::geometry(SDL_Texture* t, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    if (v.empty()) return;
    ++draw_calls_;
    SDL_RenderGeometry(sdl_, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SdlBackend::copy_pass(const CopySource& from, int tw, int th, const Rect& src0, const Rect& dst, const Affine& xf,
                           Color c, bool opaque) {
    // Only a size of exactly zero stops here; a negative one goes on, and the upright path below
    // turns it into a flip.
    if ((!from.tex && !from.cpu && !from.pixels) || dst.w == 0 || dst.h == 0) return;
    // An empty source rectangle stands for the whole picture; text() relies on this by passing {}.
    const Rect src = src0.w > 0 && src0.h > 0 ? src0 : Rect{0, 0, static_cast<float>(tw), static_cast<float>(th)};
    // The part a smooth software copy is made of (a picture cropped to
    // cover a wider screen starts and ends between pixels): cut at the same
    // pixels, a GPU shows the same rows of the picture.
    const SDL_Rect s = pixel_part(src, tw, th);
    if (xf.is_axis_aligned()) {
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y < p0.y ? SDL_FLIP_VERTICAL : 0);
        // Rounding the edges instead of the size lets neighbours share a pixel boundary: 10.4 to
        // 20.6 becomes 10 to 21. A picture whose edges round to the same pixel is not drawn.
        const float x0 = std::round(std::min(p0.x, p1.x)), x1 = std::round(std::max(p0.x, p1.x));
        const float y0 = std::round(std::min(p0.y, p1.y)), y1 = std::round(std::max(p0.y, p1.y));
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_FRect d{x0, y0, x1 - x0, y1 - y0};
        const Color k = c.clamped();
        const SDL_Rect di{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        // This comes before texture_of(), which may have to create the texture. copy_direct() has
        // no way to be told to add, so brightening passes skip it.
        if (!additive_ && from.cpu && copy_direct(from.cpu, s, di, k, opaque, flip)) return;
        SDL_Texture* t = texture_of(from);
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
    // The dot product of the two axes, measured against their lengths: below a thousandth they
    // count as perpendicular, so one rotation describes the transform.
    if (std::fabs(xf.a * xf.c + xf.b * xf.d) < 1e-3f * sx * sy) {
        const bool mirrored = det < 0;
        // A negative determinant means the picture is mirrored. SDL flips before it rotates, and a
        // horizontal flip reverses the x axis, so the angle is taken from the negated axis: a
        // mirrored picture turned by 30 degrees still yields 30, not 210.
        const float angle = mirrored ? std::atan2(-xf.b, -xf.a) : std::atan2(xf.b, xf.a);
        const Vec2 centre = xf.apply(dst.centre());
        const float w = dst.w * sx, h = dst.h * sy;
        const SDL_FRect d{centre.x - w / 2, centre.y - h / 2, w, h};
        SDL_Texture* t = texture_of(from);
        if (!t) return;
        set_mod(t, c, false);
        ++draw_calls_;
        // With a null centre SDL turns the rectangle about its own middle, which is why d was
        // built around the transformed centre. SDL wants degrees, clockwise, which matches a y
        // axis pointing down.
        SDL_RenderCopyExF(sdl_, t, &s, &d, angle * 180 / std::numbers::pi_v<float>, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Anything else (shear): a textured quad.
    SDL_Texture* t = texture_of(from);
    if (!t) return;
    const Color k = c.clamped();
    const float u0 = src.x / tw, v0 = src.y / th, u1 = src.right() / tw, v1 = src.bottom() / th;
    // The tint travels in the vertex colours here, so the texture's own modulation is left
    // neutral.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    geometry(t,
             {vertex(xf.apply(dst.pos()), k, u0, v0), vertex(xf.apply({dst.right(), dst.y}), k, u1, v0),
              vertex(xf.apply({dst.right(), dst.bottom()}), k, u1, v1), vertex(xf.apply({dst.x, dst.bottom()}), k, u0, v1)},
             {0, 1, 2, 0, 2, 3});
}

void SdlBackend::slices(const CopySource& from, int tw, int th, const std::array<float, 4>& ts, const Rect& dst,
                        const std::array<float, 4>& ds, const Affine& xf, Color c, bool draw_center) {
    // The pieces are always drawn by SDL, so the texture is needed at once; a null one is turned
    // away in slices_pass(). The tint is split as in copy().
    SDL_Texture* t = texture_of(from);
    if (!brightens(c)) {
        slices_pass(t, tw, th, ts, dst, ds, xf, c, draw_center);
        return;
    }
    slices_pass(t, tw, th, ts, dst, ds, xf, base_part(c), draw_center);
    additive_ = true;
    Color rest = bright_part(c);
    for (int i = 0; i < MAX_BRIGHT_PASSES && lit(rest); ++i, rest = bright_part(rest)) {
        slices_pass(t, tw, th, ts, dst, ds, xf, base_part(rest), draw_center);
    }
    additive_ = false;
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void SdlBackend::slices_pass(SDL_Texture* t, int tw, int th, const std::array<float, 4>& ts, const Rect& dst,
                           const std::array<float, 4>& ds0, const Affine& xf, Color c, bool draw_center) {
    if (!t || dst.w <= 0 || dst.h <= 0) return;
    const std::array<float, 4> ds = fit_borders(ds0, dst);
    // The four cut lines along each axis in texture pixels: 64 wide with borders of 10 gives 0,
    // 10, 54 and 64. The borders on the box are separate and may have been shrunk by
    // fit_borders().
    const float sx[4] = {0, ts[0], tw - ts[2], static_cast<float>(tw)};
    const float sy[4] = {0, ts[1], th - ts[3], static_cast<float>(th)};
    // Positive scales are required because the plain copies below cannot mirror; a flipped box
    // goes to the mesh.
    if (xf.is_axis_aligned() && xf.a > 0 && xf.d > 0) {
        // Pixel-snapped pieces keep edges crisp.
        const float dx[4] = {std::round(xf.apply(dst.pos()).x), std::round(xf.apply({dst.x + ds[0], 0}).x),
                             std::round(xf.apply({dst.right() - ds[2], 0}).x), std::round(xf.apply({dst.right(), 0}).x)};
        // Neighbouring pieces use the same rounded line, so there is neither gap nor overlap
        // between them. The other coordinate can be 0 because an upright transform keeps the axes
        // apart.
        const float dy[4] = {std::round(xf.apply(dst.pos()).y), std::round(xf.apply({0, dst.y + ds[1]}).y),
                             std::round(xf.apply({0, dst.bottom() - ds[3]}).y), std::round(xf.apply({0, dst.bottom()}).y)};
        set_mod(t, c, false);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !draw_center) continue;
                const SDL_Rect s{static_cast<int>(sx[col]), static_cast<int>(sy[row]), static_cast<int>(sx[col + 1] - sx[col]),
                                 static_cast<int>(sy[row + 1] - sy[row])};
                const SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                // A zero border, or a piece that rounds away on a small box, has nothing to copy.
                if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
                ++draw_calls_;
                SDL_RenderCopyF(sdl_, t, &s, &d);
            }
        }
        return;
    }
    // Rotated or mirrored: one textured mesh of the nine pieces.
    const Color k = c.clamped();
    // Here the cut lines stay in local units and unrounded, as a turned edge has no pixel column
    // to snap to.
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
            // The grid is four vertices wide, so a cell's corners are i, i + 1, i + 5 and i + 4:
            // row 1, column 2 uses 6, 7, 11 and 10.
            idx.insert(idx.end(), {i, i + 1, i + 5, i, i + 5, i + 4});
        }
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    geometry(t, v, idx);
}

// Kind 0 is a filled shape, 1 a ring as thick as the border, and 2 a soft shadow. With w and h at
// 0 the mask is as small as slicing allows; a positive size gives a mask for a box of just that
// size. The map keeps its entries in place, so the reference holds until end_frame() drops the
// mask.
SdlBackend::Mask& SdlBackend::mask(int kind, const CornerRadii& r, int border, int blur, int w, int h) {
    const MaskKey key{kind, static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[3]),
                      border, blur, w, h};
    Mask& m = masks_[key];
    m.last_used = frame_;
    if (m.pixels) return m;
    const float max_r = std::max({r[0], r[1], r[2], r[3]});
    // A shadow fades to nothing about `blur` pixels outside its box, so this margin holds all of
    // it plus one clear pixel.
    m.pad = kind == 2 ? blur + 1 : 0;
    // Each slice must contain everything that is not straight edge. A fill of radius 8 gives 9,
    // and a mask 19 wide; a shadow of radius 8 and blur 6 gives 7 + 14 + 1 = 22, and 300 with its
    // middle tile.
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
    // Taking the border off each radius keeps the ring evenly thick round the corners; where the
    // border exceeds the radius the inner corner is square.
    const CornerRadii inner{std::max(0.f, r[0] - border), std::max(0.f, r[1] - border), std::max(0.f, r[2] - border),
                            std::max(0.f, r[3] - border)};
    const Rect inner_box{box.x + border, box.y + border, box.w - 2.f * border, box.h - 2.f * border};
    canvas.paint({0, 0, static_cast<float>(m.w), static_cast<float>(m.h)}, Color::white(), [&](float x, float y) {
        const float d = rounded_rect_distance({x, y}, box, r);
        // The distance is negative inside, so a sample on the edge gets 0.5 and one half a pixel
        // further in is fully covered.
        if (kind == 0) return std::clamp(0.5f - d, 0.f, 1.f);
        if (kind == 1) {
            const float di = rounded_rect_distance({x, y}, inner_box, inner);
            // Covered by the outer shape and outside the inner one, with both edges smoothed in
            // the same way.
            return std::clamp(0.5f - d, 0.f, 1.f) * std::clamp(0.5f + di, 0.f, 1.f);
        }
        // A soft shadow: full inside, fading out over `blur` pixels.
        const float t = std::clamp((d + blur * 0.5f) / (blur * 1.5f + 1e-3f), 0.f, 1.f);
        // A smooth step from 1 to 0. With blur 6 it starts 3 pixels inside the edge and ends 6
        // outside; on the edge itself t is 1/3 and the shadow still about 0.74 strong. The small
        // constant in the divisor keeps a blur of 0 from dividing by zero.
        return 1 - t * t * (3 - 2 * t);
    });
    // Set last, as this pointer is what marks the mask as drawn for later calls.
    m.pixels = std::make_shared<Image>(std::move(img));
    return m;
}

SdlBackend::CopySource SdlBackend::coloured(Mask& m, Color c) {
    constexpr std::size_t MAX_COLOURS = 6;
    // The key holds the colour at 8 bits a channel, so tints that differ by less share one copy.
    const uint32_t key = (uint32_t(c.a8()) << 24) | (uint32_t(c.r8()) << 16) | (uint32_t(c.g8()) << 8) | c.b8();
    if (auto it = m.coloured.find(key); it != m.coloured.end()) {
        return {nullptr, it->second.second.get(), nullptr, &it->second.first};
    }
    // Clearing frees the surfaces and textures that earlier results for this mask point to, so
    // draw one result before asking for the next colour.
    if (m.coloured.size() >= MAX_COLOURS) m.coloured.clear();  // an animated colour: start over
    SDL_Surface* src = m.pixels->surface();
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out) return {texture_of({nullptr, nullptr, nullptr, &m.tex, m.pixels->surface()})};  // white, as it is
    const uint32_t rgb = key & 0xFFFFFFu;
    for (int y = 0; y < src->h; ++y) {
        // Rows are found through the pitch, since a surface may pad them. Both surfaces are read
        // as 32-bit pixels with alpha in the top byte.
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* o = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        // Coverage times the tint's alpha, rounded: 128 and 128 give (16384 + 127) / 255 = 64. The
        // colour is written at full strength even where coverage is 0, as SDL's blending expects
        // straight alpha.
        for (int x = 0; x < src->w; ++x) o[x] = ((((in[x] >> 24) * c.a8() + 127) / 255) << 24) | rgb;
    }
    auto& entry = m.coloured[key];
    // The texture half stays empty; texture_of() fills it through the slot only if SDL has to draw
    // this copy.
    entry = {nullptr, std::move(out)};
    return {nullptr, entry.second.get(), nullptr, &entry.first};
}

void SdlBackend::box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod) {
    BoxPainter(*this, style, dst, xf, mod).draw();
}

void SdlBackend::fill_pixels(const SDL_Rect& r, Color c) {
    // An opaque colour looks the same without blending, so the blend is skipped for it.
    SDL_SetRenderDrawBlendMode(sdl_, c.a8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.r8(), c.g8(), c.b8(), c.a8());
    ++draw_calls_;
    SDL_RenderFillRect(sdl_, &r);
}

void SdlBackend::rect(const Rect& dst, const Affine& xf, Color c) {
    if (xf.is_axis_aligned()) {
        const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
        const float x0 = std::round(std::min(p0.x, p1.x)), x1 = std::round(std::max(p0.x, p1.x));
        const float y0 = std::round(std::min(p0.y, p1.y)), y1 = std::round(std::max(p0.y, p1.y));
        fill_pixels({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)}, c);
        return;
    }
    // A turned rectangle takes the feathered polygon path, because whole pixels cannot give it
    // smooth edges.
    const Vec2 corners[4] = {dst.pos(), {dst.right(), dst.y}, {dst.right(), dst.bottom()}, {dst.x, dst.bottom()}};
    convex(corners, 4, xf, c);
}

// The points must run in order round a convex outline: the fan from their mean would cover parts
// twice or spill outside a hollow one.
void SdlBackend::convex(const Vec2* pts, std::size_t count, const Affine& xf, Color c) {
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
        // A point lying on the centre has no direction; a zero vector leaves it in place instead
        // of dividing by zero.
        const Vec2 u = len > 0 ? d / len : Vec2{};
        v.push_back(vertex(p[i] - u * 0.5f, c));
        v.push_back(vertex(p[i] + u * 0.5f, c.with_alpha(0)));
    }
    std::vector<int> idx;
    for (std::size_t i = 0; i < n; ++i) {
        // Corner i owns vertex 1 + 2i inside and the next one outside, after the centre at 0. The
        // modulo closes the ring: in a square the last corner, 7, joins 1.
        const int a = static_cast<int>(1 + 2 * i), b = static_cast<int>(1 + 2 * ((i + 1) % n));
        // One triangle of the core, then two for the strip of rim between the same corners.
        idx.insert(idx.end(), {0, a, b, a, a + 1, b + 1, a, b + 1, b});
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    geometry(nullptr, v, idx);
}

void SdlBackend::polyline(const Vec2* pts0, std::size_t count, float width, const Affine& xf, Color c, bool closed) {
    std::vector<Vec2> pts;
    for (std::size_t i = 0; i < count; ++i) pts.push_back(xf.apply(pts0[i]));
    // Repeating the first point makes the loop below draw the closing segment too.
    if (closed) pts.push_back(pts.front());
    // Half the solid width in output pixels, leaving room for a fade one pixel wide on each side:
    // a width of 5 gives 2, so coverage falls to half at 2.5. A width of 0.5 has no solid part and
    // gets half its alpha below.
    const float half = std::max(0.f, width * transform_scale(xf) / 2 - 0.5f);
    // Thin lines fade instead of vanishing.
    const Color core = width * transform_scale(xf) < 1 ? c.with_alpha(c.a * width * transform_scale(xf)) : c;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Vec2 a = pts[i - 1], b = pts[i];
        Vec2 d = b - a;
        const float len = d.length();
        // Repeated points have no direction to build a normal from.
        if (len <= 0) continue;
        const Vec2 n{-d.y / len, d.x / len};
        const int base = static_cast<int>(v.size());
        // Four vertices across the line at each end: clear, solid, solid, clear. The first four
        // belong to a, the next four to b.
        for (const Vec2& q : {a, b}) {
            v.push_back(vertex(q + n * (half + 1), core.with_alpha(0)));
            v.push_back(vertex(q + n * half, core));
            v.push_back(vertex(q - n * half, core));
            v.push_back(vertex(q - n * (half + 1), core.with_alpha(0)));
        }
        // Three bands along the segment, fade, core and fade, each made of two triangles.
        for (int k = 0; k < 3; ++k) {
            const int p0 = base + k, p1 = base + k + 1, q0 = base + 4 + k, q1 = base + 5 + k;
            idx.insert(idx.end(), {p0, p1, q1, p0, q1, q0});
        }
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    geometry(nullptr, v, idx);
}

// Finds or makes the picture of a run. The entry belongs to texts_, and `unit` (local units per
// picture pixel) is written only on success. Null means that the font or the rendering failed; the
// entry then stays without pixels, so the next call tries again.
SdlBackend::CachedTexture* SdlBackend::text_texture(std::string_view text, const FontStyle& font, const Affine& xf, Color c,
                                                float* unit) {
    // Rasterise at the output scale so text stays crisp; small animated
    // scales (a hover bump) reuse the same rasterisation.
    float s = transform_scale(xf);
    // With a view scale of 2, scales between 1.6 and 2.5 all count as 2.
    if (s > view_scale_ * 0.8f && s < view_scale_ * 1.25f) s = view_scale_;
    // Size 18 at scale 2 is drawn at 36 pixels with a unit of 0.5, so a picture 100 pixels wide
    // covers 50 local units. Tiny text is never drawn below 4 pixels and shrinks in the copy
    // instead.
    const int px = std::max(4, static_cast<int>(std::lround(font.size * s)));
    // Rendered in its own colour: a copy without colour modulation takes
    // the software renderer's fast blending path.
    const Color k8 = c.clamped();
    char head[32];
    // Alpha is left out of the key because it is applied when copying, so a fade reuses one
    // picture. The oblique style is left out too, as text() leans the upright picture.
    std::snprintf(head, sizeof head, "%d%c%02x%02x%02x:", px, font.bold ? 'b' : 'r', k8.r8(), k8.g8(), k8.b8());
    std::string key = head;
    key.append(text);
    CachedTexture& e = texts_[key];
    e.last_used = frame_;
    if (!e.cpu) {
        TTF_Font* f = fonts().get(px, font.bold);
        if (!f) return nullptr;
        // A string_view need not end in a zero byte, which SDL_ttf requires, hence the copy.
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
Rect SdlBackend::text_rect(const CachedTexture& e, float unit, Vec2 pos, const Affine& xf) const {
    // The tolerance grows with the scale, so tiny errors from multiplying transforms still count
    // as the frame's own scale.
    const float tol = view_scale_ * 1e-4f;
    if (!xf.is_axis_aligned() || std::fabs(xf.a - view_scale_) > tol || std::fabs(xf.d - view_scale_) > tol) {
        return {pos.x, pos.y, e.w * unit, e.h * unit};
    }
    const Vec2 p = xf.apply(pos);
    // The inverse of xf applied to the rounded pixel: at scale 1.5 without offset, x = 7 lands on
    // 10.5, rounds to 11 and returns 7.33, which xf maps back to 11. The size divides out
    // likewise, so the copy is exactly as large as the picture.
    return {(std::round(p.x) - xf.tx) / xf.a, (std::round(p.y) - xf.ty) / xf.d, e.w / xf.a, e.h / xf.d};
}

// Uses the same cached picture and placement as text(), so the colour has to be passed as well: it
// is part of the key. On failure `box` is left untouched.
bool SdlBackend::text_box(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c, Rect* box) {
    float k = 1;
    CachedTexture* e = text_texture(text, font, xf, c, &k);
    if (!e) return false;
    *box = text_rect(*e, k, pos, xf);
    return true;
}

void SdlBackend::text(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c) {
    float k = 1;
    CachedTexture* e = text_texture(text, font, xf, c, &k);
    if (!e) return;
    const Rect dst = text_rect(*e, k, pos, xf);
    // The colour is already in the pixels, so only the alpha is left to apply; tinting again would
    // multiply the colour by itself.
    c = Color{1, 1, 1, c.clamped().a};
    if (!font.oblique) {
        copy({nullptr, e->cpu.get(), nullptr, &e->tex}, e->w, e->h, {}, dst, xf, c, false);
        return;
    }
    // Leans the run about its bottom edge, which stays put: a point 20 units above it moves 4.4 to
    // the right. The lean is applied before xf, so it turns and scales with the text.
    const Affine shear{1, 0, -OBLIQUE_SHEAR, 1, OBLIQUE_SHEAR * dst.bottom(), 0};
    copy({nullptr, nullptr, nullptr, &e->tex, e->cpu.get()}, e->w, e->h, {}, dst, xf * shear, c, false);
}

void SdlBackend::sprites(const SpriteQuad* quads, std::size_t count, const Image* img) {
    SDL_Texture* t = img ? texture_for(*img) : nullptr;
    // Without a picture, or when its texture cannot be made, the quads show a soft round dot, made
    // on first need and then kept.
    if (!t) {
        if (!dot_) {
            Image dot(DOT_TEXTURE_SIZE, DOT_TEXTURE_SIZE);
            Canvas canvas(dot);
            const float r = DOT_TEXTURE_SIZE / 2.f;
            canvas.paint({0, 0, DOT_TEXTURE_SIZE, DOT_TEXTURE_SIZE}, Color::white(), [&](float x, float y) {
                const float d = (Vec2{x, y} - Vec2{r, r}).length() / r;
                // The distance is in radii, so the dot is solid out to two thirds of its radius
                // and fades to nothing at the rim.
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
        // Invisible quads add no vertices, so indices must be based on v.size() and not on i.
        if (c.a <= 0 || q.size <= 0) continue;
        const float h = q.size / 2;
        // Half the side, turned by the rotation. Size 10 at rotation 0 gives cs = 5 and sn = 0,
        // and corners 5 away from the centre on both axes. The centres are in output coordinates
        // already, as there is no transform here.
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

void SdlBackend::push_clip(const Rect& local, const Affine& xf) {
    // The new rectangle is worked out before push_back() can move the vector's storage, so the
    // pointer to the last one is still good when it is read.
    clips_.push_back(clip_pixels(local, xf, clips_.empty() ? nullptr : &clips_.back()));
    apply_clip();
}

void SdlBackend::pop_clip() {
    // Pops must match pushes: one too many would take away the area that begin_area() put at the
    // bottom, and drawing would no longer be held inside it.
    if (!clips_.empty()) clips_.pop_back();
    apply_clip();
}

void SdlBackend::apply_clip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    // An empty clip rectangle would mean "no clipping" to SDL.
    SDL_Rect applied = clips_.back().w > 0 && clips_.back().h > 0 ? clips_.back() : SDL_Rect{-10, -10, 1, 1};
    // Only SDL gets the stand-off pixel outside the target; the stack keeps the real rectangle for
    // clips nested in it.
    SDL_RenderSetClipRect(sdl_, &applied);
}

void SdlBackend::begin_area(const SDL_Rect* area, Color clear_colour, bool cleared) {
    clips_.clear();
    // With blending off the clear colour replaces what was there, alpha included, instead of
    // mixing with it.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, clear_colour.r8(), clear_colour.g8(), clear_colour.b8(), clear_colour.a8());
    if (area) {
        // Everything drawn now stays inside the area (nested clips
        // intersect with it).
        clips_.push_back(*area);
        SDL_RenderSetClipRect(sdl_, area);
    } else {
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
    if (cleared) clear(area, clear_colour);
}

// The colour argument goes unused here: the fill takes the draw colour, which begin_area() sets
// just before. Later draws change that colour, so a call from elsewhere must set it first.
void SdlBackend::clear(const SDL_Rect* area, Color) {
    if (area) SDL_RenderFillRect(sdl_, area);
    else SDL_RenderClear(sdl_);
}

void SdlBackend::end_area() {
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
}

// Call this once the frame's drawing is done: it frees textures and surfaces that pointers from
// texture_for(), mask() or coloured() may still refer to.
void SdlBackend::end_frame() {
    // A picture that is gone takes its textures with it (a clip's frames
    // come and go many times a second).
    std::erase_if(images_, [&](const auto& e) { return e.second.owner.expired() || frame_ - e.second.last_used > IMAGE_CACHE_FRAMES; });
    std::erase_if(texts_, [&](const auto& e) { return frame_ - e.second.last_used > TEXT_CACHE_FRAMES; });
    // The coloured copies belong to their mask and go with it.
    std::erase_if(masks_, [&](const auto& e) { return frame_ - e.second.last_used > MASK_CACHE_FRAMES; });
}

void SdlBackend::image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) {
    // Both the surface and the picture are handed over, so a direct copy can use the pixels and
    // the cached texture is made only if SDL has to draw.
    copy({nullptr, img.surface(), &img}, img.width(), img.height(), src, dst, xf, mod, img.is_opaque());
}

void SdlBackend::nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                            Color mod, bool draw_center) {
    // The same borders serve as texture pixels and as local units on the box, so a border of 12
    // pixels covers 12 units before xf scales it.
    slices({texture_for(img)}, img.width(), img.height(), patch, dst, patch, xf, mod, draw_center);
}

}  // namespace velmora
