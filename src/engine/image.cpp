/*
 * Holds decoded pictures as ARGB8888 surfaces and knows whether each is fully opaque. Incoming
 * surfaces take a quick row conversion when their layout allows it, otherwise SDL's converter
 * followed by a scan of the alpha values. Code that writes to the pixels has to call touch()
 * afterwards, which renews both the version and the opacity.
 */
#include "engine/image.h"

#include "engine/pixel_ops.h"

namespace velmora {
namespace {
// One counter serves all pictures, so no two share a version and a cache cannot take a new picture
// for an old one. Numbers start at 1.
uint64_t next_version() {
    static uint64_t counter = 0;
    return ++counter;
}

// The two layouts pictures arrive in from the decoders (bytes R, G, B and
// R, G, B, A), converted row by row; SDL's general converter takes several
// times longer on a full-screen frame. Null for any other layout.
SurfacePtr to_argb(SDL_Surface* in, bool* opaque) {
    const Uint32 f = in->format->format;
    const bool rgb = f == SDL_PIXELFORMAT_RGB24, rgba = f == SDL_PIXELFORMAT_RGBA32;
    if (!rgb && !rgba) return nullptr;
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, in->w, in->h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out) return nullptr;
    const bool locked = SDL_MUSTLOCK(in) && SDL_LockSurface(in) == 0;
    // Gathers the alpha of all rows by AND: a single 0x80 clears bits and the picture is not
    // opaque. RGB24 has no alpha, so the value stays 0xFF.
    uint32_t all = 0xFF;
    for (int y = 0; y < in->h; ++y) {
        // Rows are found by pitch, not width, since a surface may pad them.
        const auto* src = static_cast<const uint8_t*>(in->pixels) + static_cast<std::ptrdiff_t>(y) * in->pitch;
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
        if (rgb) rgb24_to_argb_row(dst, src, in->w);
        else all &= rgba32_to_argb_row(dst, src, in->w);
    }
    if (locked) SDL_UnlockSurface(in);
    *opaque = all == 0xFF;
    return out;
}
}  // namespace

Image::Image(SurfacePtr surface, std::string path) : path_(std::move(path)), version_(next_version()) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        bool opaque = false;
        if (SurfacePtr fast = to_argb(surface.get(), &opaque)) {
            surface_ = std::move(fast);
            opaque_ = opaque;
            return;
        }
        // The converted surface is made before reset() frees the old one. If conversion fails the
        // picture is left without a surface, and its size reads 0 × 0.
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    surface_ = std::move(surface);
    scan_opacity();
}

Image::Image(SurfacePtr argb, std::string path, bool opaque)
    : surface_(std::move(argb)), path_(std::move(path)), opaque_(opaque), version_(next_version()) {}

Image::Image(int w, int h) : version_(next_version()) {
    // Sizes below 1 are raised to 1.
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) SDL_memset(surface_->pixels, 0, static_cast<size_t>(surface_->pitch) * surface_->h);
}

void Image::touch() {
    version_ = next_version();
    scan_opacity();
}

void Image::scan_opacity() {
    opaque_ = false;
    if (!surface_) return;
    for (int y = 0; y < surface_->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
        for (int x = 0; x < surface_->w; ++x) {
            // The top byte is alpha. The first pixel that is not 0xFF settles it, so only opaque
            // pictures are read to the end.
            if ((row[x] >> 24) != 0xFF) return;
        }
    }
    opaque_ = true;
}

uint32_t Image::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch)[x];
}

Color Image::color_at(int x, int y) const {
    const uint32_t p = pixel(x, y);
    // 0x80FF0000 gives red 255 with alpha 128; a point outside gives transparent black.
    return Color::rgb8((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24);
}

}  // namespace velmora
