// A decoded picture (RGBA pixels in an SDL surface) shared by the widgets
// that show it; the renderer uploads it to a texture on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/sdl_handles.h"

namespace velmora {

class Image {
public:
    // Takes a surface in any format; keeps it as 32-bit ARGB.
    explicit Image(SurfacePtr surface, std::string path = {});
    // An ARGB8888 surface whose opacity the decoder already knows.
    Image(SurfacePtr argb, std::string path, bool opaque);
    // A blank picture of the given size (all pixels transparent).
    Image(int w, int h);

    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    Vec2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    const std::string& path() const { return path_; }
    // True when every pixel is fully opaque (drawn without blending).
    bool is_opaque() const { return opaque_; }
    // ARGB pixel at (x, y); 0 outside.
    uint32_t pixel(int x, int y) const;
    Color color_at(int x, int y) const;
    SDL_Surface* surface() const { return surface_.get(); }
    // Bumped whenever the pixels change, so cached textures are rebuilt.
    uint64_t version() const { return version_; }
    void touch();
    // Expires when the picture is destroyed, so caches made for it (the
    // renderer's textures) can let go at once.
    std::weak_ptr<const void> life() const { return life_; }

private:
    SurfacePtr surface_;
    std::string path_;
    bool opaque_ = false;
    uint64_t version_ = 0;
    std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
    void scan_opacity();
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace velmora
