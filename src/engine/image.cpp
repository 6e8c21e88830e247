#include "engine/image.h"

namespace velmora {
namespace {
uint64_t next_version() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Image::Image(SurfacePtr surface, std::string path) : path_(std::move(path)), version_(next_version()) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    surface_ = std::move(surface);
    scan_opacity();
}

Image::Image(int w, int h) : version_(next_version()) {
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
    return Color::rgb8((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24);
}

}  // namespace velmora
