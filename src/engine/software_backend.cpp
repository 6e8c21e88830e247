#include "engine/software_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/canvas.h"
#include "engine/pixel_ops.h"

namespace velmora {
namespace {
constexpr uint64_t DERIVED_CACHE_FRAMES = 150;
constexpr uint64_t DOT_CACHE_FRAMES = 180;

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

void SoftwareBackend::set_surface(SDL_Surface* target) {
    const bool ok = target && (target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888);
    direct_ = ok ? target : nullptr;
}

void SoftwareBackend::end_frame() {
    SdlBackend::end_frame();
    std::erase_if(derived_, [&](const auto& e) { return e.second.owner.expired() || frame_ - e.second.last_used > DERIVED_CACHE_FRAMES; });
    std::erase_if(dots_, [&](const auto& e) { return frame_ - e.second.last_used > DOT_CACHE_FRAMES; });
}

std::vector<SDL_Rect> SoftwareBackend::take_provisional() { return std::exchange(provisional_, {}); }

std::ptrdiff_t SoftwareBackend::covering_call(const std::vector<DrawCommand>& recorded, const SDL_Rect* area0) const {
    if (!direct_) return -1;
    const SDL_Rect area = area0 ? *area0 : SDL_Rect{0, 0, direct_->w, direct_->h};
    std::ptrdiff_t found = -1;
    int depth = 0;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        const DrawCommand& d = recorded[i];
        if (d.kind == DrawKind::clip) ++depth;
        else if (d.kind == DrawKind::unclip) --depth;
        if (depth != 0 || d.kind != DrawKind::image || !d.image) continue;
        // Drawn as image()'s first route draws it: the whole picture,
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

void SoftwareBackend::mark_provisional(const Rect& local, const Affine& xf) {
    provisional_.push_back(pixel_bounds(local, xf, 2));
}

void SoftwareBackend::clear(const SDL_Rect* area, Color c) {
    if (direct_ && c.a8() == 255 && direct_fill(area ? *area : SDL_Rect{0, 0, direct_->w, direct_->h}, c)) return;
    SdlBackend::clear(area, c);
}

void SoftwareBackend::fill_pixels(const SDL_Rect& r, Color c) {
    // Fills go through the engine's own row fill: SDL's blended fill is
    // over ten times slower per pixel, and its opaque one writes past the
    // cache, so what is drawn over it next reads from memory.
    if (direct_fill(r, c)) return;
    SdlBackend::fill_pixels(r, c);
}

void SoftwareBackend::blit(const CopySource& from, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha) {
    if (direct_blit(from.cpu, src, dst, alpha)) return;
    SdlBackend::blit(from, src, dst, alpha);
}

bool SoftwareBackend::copy_direct(SDL_Surface* cpu, const SDL_Rect& s, const SDL_Rect& d, Color k, bool opaque, int flip) {
    return (!flip && direct_blit(cpu, s, d, k.a8(), opaque, rgb_of(k))) || direct_scaled(cpu, s, d, k.a8(), rgb_of(k), flip);
}

SDL_Rect SoftwareBackend::current_clip() const {
    SDL_Rect full{0, 0, direct_ ? direct_->w : 0, direct_ ? direct_->h : 0};
    if (clips_.empty()) return full;
    SDL_Rect out;
    return SDL_IntersectRect(&clips_.back(), &full, &out) ? out : SDL_Rect{0, 0, 0, 0};
}

bool SoftwareBackend::direct_target(const SDL_Rect& dst0, SDL_Rect* dst) {
    SDL_RenderFlush(sdl_);  // what SDL has queued lands first
    const SDL_Rect clip = current_clip();
    return SDL_IntersectRect(&dst0, &clip, dst);
}


bool SoftwareBackend::direct_blit(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst0, uint8_t alpha, bool opaque,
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

bool SoftwareBackend::direct_scaled(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst0, uint8_t alpha, uint32_t tint, int flip) {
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

bool SoftwareBackend::direct_fill(const SDL_Rect& dst0, Color c) {
    if (!direct_) return false;
    SDL_Rect dst;
    if (!direct_target(dst0, &dst)) return true;
    ++draw_calls_;
    const uint32_t rgb = rgb_of(c);
    screen_rows(direct_, dst, [&](int, uint32_t* dp) { fill_row(dp, dst.w, rgb, c.a8()); });
    return true;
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

void SoftwareBackend::prepare_image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf) {
    const bool whole = src.w <= 0 || (src == Rect{0, 0, img.size().x, img.size().y});
    if (!img.surface()) return;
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

void SoftwareBackend::prepare_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                                    bool draw_center) {
    if (!img.surface() || dst.w <= 0 || dst.h <= 0) return;
    const auto [w, h] = upright_size(dst, xf);
    if (w > 0 && h > 0) derived(img, {&img, w, h, patch_tag(patch, draw_center), false});
}

void SoftwareBackend::image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) {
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
    // The picture's pixels mostly go straight onto the screen: its texture
    // (a second copy of them) is made only once SDL draws it.
    if (img.surface() && xf.is_axis_aligned() && xf.a > 0 && xf.d > 0 && image_scaled(img, src, dst, xf, mod, whole)) return;
    if (img.surface() && whole && !xf.is_axis_aligned() && image_turned(img, dst, xf, mod)) return;
    copy({nullptr, img.surface(), &img}, img.width(), img.height(), src, dst, xf, mod, img.is_opaque());
}

bool SoftwareBackend::image_scaled(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod, bool whole) {
    // The software renderer scales with nearest pixels on every draw, and
    // where a clip cuts the picture its pixels fall elsewhere; a picture (or
    // part of one) shown at one size for two frames running is scaled once,
    // smoothly, and copied 1:1 from then on.
    const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
    const int w = static_cast<int>(std::round(p1.x) - std::round(p0.x));
    const int h = static_cast<int>(std::round(p1.y) - std::round(p0.y));
    const SDL_Rect part = whole ? SDL_Rect{0, 0, img.width(), img.height()} : pixel_part(src, img.width(), img.height());
    if (w <= 0 || h <= 0 || part.w <= 0 || part.h <= 0 || (w == img.width() && h == img.height() && whole)) return false;
    Derived* e = derived(img, {&img, w, h, part_tag(src, whole), false});
    if (!e) {
        mark_provisional(dst, xf);  // shown coarse now, smooth from the next frame
        return false;
    }
    if (!e->cpu) make_scaled(*e, img, part, w, h);
    if (!e->cpu) return false;
    copy({nullptr, e->cpu.get(), nullptr, &e->tex}, w, h, {}, dst, xf, mod, img.is_opaque());
    return true;
}

void SoftwareBackend::make_scaled(Derived& e, const Image& img, const SDL_Rect& part, int w, int h) {
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out || SDL_SoftStretchLinear(img.surface(), &part, out.get(), nullptr) != 0) return;
    e.w = w;
    e.h = h;
    e.cpu = std::move(out);
}

bool SoftwareBackend::image_turned(const Image& img, const Rect& dst, const Affine& xf, Color mod) {
    // A steady rotation is drawn once into a texture of its bounding box;
    // the software renderer would rotate the picture anew on every draw.
    float angle = 0;
    bool mirrored = false;
    if (!plain_turn(xf, &angle, &mirrored)) return false;
    const float sx = std::sqrt(xf.a * xf.a + xf.b * xf.b), sy = std::sqrt(xf.c * xf.c + xf.d * xf.d);
    const int w = static_cast<int>(std::round(dst.w * sx)), h = static_cast<int>(std::round(dst.h * sy));
    Derived* e = w > 0 && h > 0 ? derived(img, {&img, w, h, static_cast<int>(std::lround(angle * 100)), mirrored}) : nullptr;
    if (!e) {
        mark_provisional(dst, xf);
        return false;
    }
    if (!e->tex) {
        // Its own texture is needed only to make the turned one.
        if (SDL_Texture* t = texture_for(img)) make_turned(*e, t, w, h, angle, mirrored);
    }
    if (!e->tex) return false;
    const Vec2 centre = xf.apply(dst.centre());
    copy({e->tex.get(), e->cpu.get()}, e->w, e->h, {},
         {std::round(centre.x - e->w / 2.f), std::round(centre.y - e->h / 2.f), static_cast<float>(e->w), static_cast<float>(e->h)},
         Affine{}, mod, false);
    return true;
}

void SoftwareBackend::make_turned(Derived& e, SDL_Texture* t, int w, int h, float angle, bool mirrored) {
    const float rad = angle * std::numbers::pi_v<float> / 180;
    const int bw = static_cast<int>(std::ceil(std::fabs(w * std::cos(rad)) + std::fabs(h * std::sin(rad)))) + 2;
    const int bh = static_cast<int>(std::ceil(std::fabs(w * std::sin(rad)) + std::fabs(h * std::cos(rad)))) + 2;
    TexturePtr target{SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh)};
    if (!target) return;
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
        e.cpu = std::move(cpu);
    }
    SDL_SetRenderTarget(sdl_, old_target);
    if (!clips_.empty()) SDL_RenderSetClipRect(sdl_, &clips_.back());
    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
    e.tex = std::move(target);
    e.w = bw;
    e.h = bh;
}

void SoftwareBackend::nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                                 Color mod, bool draw_center) {
    if (img.surface() && xf.is_axis_aligned() && xf.a > 0 && xf.d > 0 && dst.w > 0 && dst.h > 0 &&
        patch_whole(img, patch, dst, xf, mod, draw_center)) {
        return;
    }
    SdlBackend::nine_patch(img, patch, dst, xf, mod, draw_center);
}

bool SoftwareBackend::patch_whole(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                                  Color mod, bool draw_center) {
    // In software the nine stretched pieces are put together once per size,
    // smoothly, and the whole copied 1:1 from then on.
    const Vec2 p0 = xf.apply(dst.pos()), p1 = xf.apply({dst.right(), dst.bottom()});
    const int x0 = static_cast<int>(std::round(p0.x)), y0 = static_cast<int>(std::round(p0.y));
    const int w = static_cast<int>(std::round(p1.x)) - x0, h = static_cast<int>(std::round(p1.y)) - y0;
    Derived* e = w > 0 && h > 0 ? derived(img, {&img, w, h, patch_tag(patch, draw_center), false}) : nullptr;
    if (e && !e->cpu) make_patch(*e, img, patch, dst, xf, {x0, y0, w, h}, draw_center);
    if (e && e->cpu) {
        copy({nullptr, e->cpu.get(), nullptr, &e->tex}, w, h, {}, dst, xf, mod, false);
        return true;
    }
    if (w > 0 && h > 0) mark_provisional(dst, xf);  // pieces now, the smooth whole next frame
    return false;
}

void SoftwareBackend::make_patch(Derived& e, const Image& img, const std::array<float, 4>& patch, const Rect& dst,
                                 const Affine& xf, const SDL_Rect& px, bool draw_center) {
    const std::array<float, 4> ds = fit_borders(patch, dst);
    const int tw = img.width(), th = img.height();
    const int sx[4] = {0, static_cast<int>(patch[0]), tw - static_cast<int>(patch[2]), tw};
    const int sy[4] = {0, static_cast<int>(patch[1]), th - static_cast<int>(patch[3]), th};
    const int dx[4] = {0, static_cast<int>(std::round(xf.apply({dst.x + ds[0], 0}).x)) - px.x,
                       static_cast<int>(std::round(xf.apply({dst.right() - ds[2], 0}).x)) - px.x, px.w};
    const int dy[4] = {0, static_cast<int>(std::round(xf.apply({0, dst.y + ds[1]}).y)) - px.y,
                       static_cast<int>(std::round(xf.apply({0, dst.bottom() - ds[3]}).y)) - px.y, px.h};
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, px.w, px.h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out) return;
    SDL_memset(out->pixels, 0, static_cast<size_t>(out->pitch) * out->h);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !draw_center) continue;
            SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_Rect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || to.w <= 0 || to.h <= 0) continue;
            if (SDL_SoftStretchLinear(img.surface(), &src, out.get(), &to) != 0) SDL_SoftStretch(img.surface(), &src, out.get(), &to);
        }
    }
    e.w = px.w;
    e.h = px.h;
    e.cpu = std::move(out);
}

SoftwareBackend::Derived* SoftwareBackend::derived(const Image& img, const DerivedKey& key) {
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

SdlBackend::CachedTexture& SoftwareBackend::dot(int size, Color c) {
    const Color k = c.clamped();
    // Opaque in the texture: a fading particle reuses it with less alpha.
    const uint32_t alpha = 255;
    const uint32_t key_colour = (uint32_t(k.r8()) << 16) | (uint32_t(k.g8()) << 8) | k.b8();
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
    return e;
}

void SoftwareBackend::sprites(const SpriteQuad* quads, std::size_t count, const Image* img) {
    if (img && texture_for(*img)) {
        SdlBackend::sprites(quads, count, img);
        return;
    }
    // Round dots look the same at any rotation: copied 1:1 from a texture
    // of their pixel size and colour.
    for (std::size_t i = 0; i < count; ++i) {
        const SpriteQuad& q = quads[i];
        const int size = std::clamp(static_cast<int>(std::lround(q.size)), 1, 128);
        if (q.color.a <= 0.02f) continue;
        CachedTexture& d = dot(size, q.color);
        const SDL_Rect dst{static_cast<int>(std::lround(q.centre.x - size / 2.f)), static_cast<int>(std::lround(q.centre.y - size / 2.f)),
                           size, size};
        blit({d.tex.get(), d.cpu.get()}, {0, 0, size, size}, dst, q.color.clamped().a8());
    }
}

}  // namespace velmora
