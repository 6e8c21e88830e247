// Draws on SDL's software renderer, writing what it can into the target
// surface itself: fills, the clear and 1:1 copies (tinted or not) go
// straight into the surface through the engine's own row loops
// (pixel_ops.h; SDL's own per-pixel blending is several times slower). A
// picture shown at another size or turned, and a nine-patch, are prepared
// once at their pixel size, smoothly, and copied 1:1 from then on; round
// particles are dots of their pixel size. What is left (triangles, a
// turn seen once) goes through SDL, in order.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "engine/sdl_backend.h"

namespace velmora {

class SoftwareBackend : public SdlBackend {
public:
    using SdlBackend::SdlBackend;

    // Only an ARGB8888 or RGB888 surface is written into; any other (or
    // null) leaves every call to SDL.
    void set_surface(SDL_Surface* target) override;
    void end_frame() override;
    void image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) override;
    void nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf, Color mod,
                    bool draw_center) override;
    void sprites(const SpriteQuad* quads, std::size_t n, const Image* img) override;
    void prepare_image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf) override;
    void prepare_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                       bool draw_center) override;
    std::vector<SDL_Rect> take_provisional() override;
    // Under a full-screen frame of a clip copied 1:1 (the walk, the bath)
    // nothing earlier shows.
    std::ptrdiff_t covering_call(const std::vector<DrawCommand>& recorded, const SDL_Rect* area) const override;

protected:
    void clear(const SDL_Rect* area, Color c) override;
    void fill_pixels(const SDL_Rect& r, Color c) override;
    void blit(const CopySource& from, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha = 255) override;
    bool copy_direct(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst, Color k, bool opaque, int flip) override;

private:
    // A picture prepared for one way of drawing it (a size, or a size with a
    // rotation and mirror): made once it is seen in two frames running.
    struct Derived {
        TexturePtr tex;
        SurfacePtr cpu;
        int w = 0, h = 0;
        uint64_t version = 0;
        uint64_t first_seen = 0, last_used = 0;
        std::weak_ptr<const void> owner;
    };
    // (picture, width, height, angle in hundredths of a degree, mirrored)
    using DerivedKey = std::tuple<const Image*, int, int, int, bool>;

    SDL_Surface* direct_ = nullptr;
    std::map<DerivedKey, Derived> derived_;
    // Soft dots by pixel size and colour (particles), copied 1:1.
    std::map<std::tuple<int, uint32_t>, CachedTexture> dots_;
    std::vector<SDL_Rect> provisional_;
    std::vector<int> scaled_cols_;
    std::vector<uint32_t> scaled_row_;

    // The entry for this frame's draw, ready (tex set) when steady.
    Derived* derived(const Image& img, const DerivedKey& key);
    CachedTexture& dot(int size, Color c);
    void mark_provisional(const Rect& local, const Affine& xf);
    // A picture scaled (or a part of it) and one turned, from their
    // prepared copies; false when there is none yet.
    bool image_scaled(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod, bool whole);
    bool image_turned(const Image& img, const Rect& dst, const Affine& xf, Color mod);
    // A nine-patch put together whole at its pixel size; false when it is
    // not yet.
    bool patch_whole(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf, Color mod,
                     bool draw_center);
    // The prepared copies: `part` of a picture scaled to w × h; a picture
    // turned by `angle` degrees into a texture of its bounding box; a
    // nine-patch's pieces stretched onto the pixels `px`.
    void make_scaled(Derived& e, const Image& img, const SDL_Rect& part, int w, int h);
    void make_turned(Derived& e, SDL_Texture* t, int w, int h, float angle, bool mirrored);
    void make_patch(Derived& e, const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                    const SDL_Rect& px, bool draw_center);

    // The part of `dst` inside the current clip, after SDL's queued drawing
    // has landed; false when none is.
    bool direct_target(const SDL_Rect& dst0, SDL_Rect* dst);
    SDL_Rect current_clip() const;
    // `opaque`: every pixel of `cpu` is opaque; `tint` (0xRRGGBB) multiplies
    // its colour.
    bool direct_blit(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha, bool opaque = false,
                     uint32_t tint = 0xFFFFFFu);
    // A copy of `src` stretched (and flipped: SDL_RendererFlip bits) onto
    // `dst`, with nearest pixels.
    bool direct_scaled(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha, uint32_t tint, int flip);
    bool direct_fill(const SDL_Rect& dst, Color c);
};

}  // namespace velmora
