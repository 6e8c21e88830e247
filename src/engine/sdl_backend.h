// Draws through an SDL_Renderer (a GPU's, or SDL's software one): pictures
// and text as textures under any affine transform with a tint, flat boxes
// from anti-aliased masks cached as nine-slices (never tessellated per
// frame), nine-patches, lines, polygons and particle batches as geometry.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/draw_backend.h"

namespace velmora {

class SdlBackend : public DrawBackend {
    friend class BoxPainter;  // draws a box's layers with the masks and copies below

public:
    explicit SdlBackend(SDL_Renderer* sdl) : sdl_(sdl) {}

    void begin_area(const SDL_Rect* area, Color clear, bool cleared = true) override;
    void end_area() override;
    void end_frame() override;
    void image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) override;
    void nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf, Color mod,
                    bool draw_center) override;
    void box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod) override;
    void rect(const Rect& dst, const Affine& xf, Color c) override;
    void polyline(const Vec2* pts, std::size_t n, float width, const Affine& xf, Color c, bool closed) override;
    void convex(const Vec2* pts, std::size_t n, const Affine& xf, Color c) override;
    void text(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c) override;
    bool text_box(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c, Rect* box) override;
    void sprites(const SpriteQuad* quads, std::size_t n, const Image* img) override;
    void push_clip(const Rect& local, const Affine& xf) override;
    void pop_clip() override;

protected:
    struct CachedTexture {
        TexturePtr tex;
        SurfacePtr cpu;  // the same pixels, for direct copies
        int w = 0, h = 0;
        uint64_t version = 0;
        uint64_t last_used = 0;
        std::weak_ptr<const void> owner;  // the picture's life (pictures only)
    };
    // A white mask of a rounded shape, drawn as a nine-slice around `slice`.
    struct Mask {
        TexturePtr tex;                 // white, for colour modulation
        std::shared_ptr<Image> pixels;  // the white coverage
        // Copies already in a colour: drawn without modulation, which the
        // software renderer blends several times faster.
        std::map<uint32_t, std::pair<TexturePtr, SurfacePtr>> coloured;
        int w = 0, h = 0;
        int slice = 0;  // width of each border slice in pixels
        int pad = 0;    // how far the mask reaches beyond the box
        uint64_t last_used = 0;
    };
    using MaskKey = std::tuple<int, int, int, int, int, int, int, int, int>;
    // The length of the tiles a shadow's straight edges are copied in.
    static constexpr int SHADOW_TILE = 256;

    // What copy() draws: a texture, or pixels whose texture is made only
    // once SDL draws them (in software most copies go straight onto the
    // screen, and a texture would be a second copy of their pixels).
    struct CopySource {
        SDL_Texture* tex = nullptr;    // ready to draw
        SDL_Surface* cpu = nullptr;    // its pixels, when known, for direct copies
        const Image* image = nullptr;  // else: the picture whose cached texture SDL draws
        TexturePtr* slot = nullptr;    // else: where the texture made of `pixels` is kept
        SDL_Surface* pixels = nullptr; // what it is made of (`cpu` when null)
    };

    SDL_Renderer* sdl_;
    std::vector<SDL_Rect> clips_;

    // Clears the area (null: all of the target) in the draw colour.
    virtual void clear(const SDL_Rect* area, Color c);
    // A rectangle of pixels in one colour, blended.
    virtual void fill_pixels(const SDL_Rect& r, Color c);
    // A 1:1 copy of `src`.
    virtual void blit(const CopySource& from, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha = 255);
    // An upright copy of `src` of `cpu`'s pixels onto `dst` (flipped by
    // SDL_RendererFlip bits) drawn without SDL; false when it is not.
    virtual bool copy_direct(SDL_Surface* /*cpu*/, const SDL_Rect& /*src*/, const SDL_Rect& /*dst*/, Color /*k*/,
                             bool /*opaque*/, int /*flip*/) {
        return false;
    }

    SDL_Texture* texture_for(const Image& img);
    // The source's texture, made now if it is not yet (null when it cannot be).
    SDL_Texture* texture_of(const CopySource& from);
    // A copy tinted by c; a tint above 1 brightens (added passes).
    void copy(const CopySource& from, int tw, int th, const Rect& src, const Rect& dst, const Affine& xf, Color c,
              bool opaque);
    void slices(const CopySource& from, int tw, int th, const std::array<float, 4>& tex_slices, const Rect& dst,
                const std::array<float, 4>& dst_slices, const Affine& xf, Color c, bool draw_center);
    void geometry(SDL_Texture* t, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx);

private:
    std::unordered_map<const Image*, CachedTexture> images_;
    std::unordered_map<std::string, CachedTexture> texts_;
    std::map<MaskKey, Mask> masks_;
    TexturePtr dot_;
    bool additive_ = false;  // the brightening pass of a tint above 1

    CachedTexture* text_texture(std::string_view text, const FontStyle& font, const Affine& xf, Color c, float* unit);
    Rect text_rect(const CachedTexture& e, float unit, Vec2 pos, const Affine& xf) const;
    void set_mod(SDL_Texture* t, Color c, bool opaque);
    void copy_pass(const CopySource& from, int tw, int th, const Rect& src, const Rect& dst, const Affine& xf, Color c,
                   bool opaque);
    void slices_pass(SDL_Texture* t, int tw, int th, const std::array<float, 4>& tex_slices, const Rect& dst,
                     const std::array<float, 4>& dst_slices, const Affine& xf, Color c, bool draw_center);
    Mask& mask(int kind, const CornerRadii& radii_px, int border_px, int blur_px, int w_px, int h_px);
    // The coloured copy of a mask.
    CopySource coloured(Mask& m, Color c);
    void apply_clip();
};

// A texture of a surface's pixels, blended and scaled smoothly.
TexturePtr texture_from(SDL_Renderer* r, SDL_Surface* s);
// A nine-patch's borders (left, top, right, bottom) on a box: borders
// wider or taller together than the box shrink in proportion.
std::array<float, 4> fit_borders(std::array<float, 4> ds, const Rect& dst);
// A tint above 1 in some channel: the picture is to come out brighter.
bool brightens(Color c);
// A part of a picture in whole pixels, inside it.
SDL_Rect pixel_part(const Rect& src, int w, int h);

}  // namespace velmora
