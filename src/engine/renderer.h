// The renderer: draws pictures under any affine transform with a tint,
// flat boxes (rounded, bordered, shadowed; anti-aliased masks cached as
// nine-slices, never tessellated per frame), nine-patches, lines, arcs,
// polygons, text and particle batches on an SDL_Renderer. Coordinates are a
// node's local layout units; the transform takes them to output pixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/sdl_handles.h"
#include "engine/state_hash.h"
#include "engine/style.h"
#include "engine/text.h"

namespace velmora {

// One particle or sprite of a batch, in output pixels.
struct SpriteQuad {
    Vec2 centre;
    float size = 1;
    float rotation = 0;
    Color color;
};

// What a recorded draw call does, so the frame can be drawn from the list.
enum class DrawKind : uint8_t { none, image, patch, box, rect, line, convex, text, sprites, clip, unclip };

// One draw call as recorded: what it draws folded into a number, the output
// pixels it may touch (already cut to the clip), and everything needed to
// draw it again within the same frame (pointers and list positions are
// only good until the next recording).
struct DrawCommand {
    uint64_t hash = 0;
    SDL_Rect bounds{0, 0, 0, 0};
    DrawKind kind = DrawKind::none;
    bool flag = false;  // a nine-patch's centre, a closed line
    const Image* image = nullptr;
    const void* owner = nullptr;  // the node whose drawing made it
    Rect src{}, dst{};
    Affine xf{};
    Color color{};
    float width = 0;
    std::array<float, 4> patch{0, 0, 0, 0};
    FontStyle font{};
    uint32_t first = 0, count = 0;  // its points, quads, text or style in the renderer's lists
    bool operator==(const DrawCommand& o) const {
        return hash == o.hash && bounds.x == o.bounds.x && bounds.y == o.bounds.y && bounds.w == o.bounds.w &&
               bounds.h == o.bounds.h;
    }
};

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // Software rendering only: the surface the SDL renderer draws into.
    // Fills, the clear and unscaled copies, tinted or not, are then written
    // straight into it (SDL's own per-pixel blending is several times
    // slower); everything else still goes through SDL, in order.
    void set_direct_surface(SDL_Surface* target);
    // Clears the target and starts a frame drawn as its calls come;
    // view_scale is layout units → pixels at the root.
    void begin_frame(float view_scale, Color clear);
    // Within a recorded frame (after begin_record … end_record): clears the
    // pixel rectangle `area` (null: all of the target) and draws there every
    // recorded call that reaches into it, in order, under the same clips.
    // The rest of the target keeps what it had.
    void replay(const std::vector<DrawCommand>& recorded, Color clear, const SDL_Rect* area = nullptr);
    // Drops cached textures that were not used for a while.
    void end_frame();
    float view_scale() const { return view_scale_; }
    uint64_t frame() const { return frame_; }
    int draw_calls() const { return draw_calls_; }

    // `src` in picture pixels (empty = whole picture).
    void draw_image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod);
    // Nine-patch: `patch` is the border widths (left, top, right, bottom) in
    // picture pixels, drawn at the same size in layout units.
    void draw_nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                         Color mod, bool draw_center = true);
    void draw_box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod);
    void fill_rect(const Rect& dst, const Affine& xf, Color c);
    void draw_polyline(const std::vector<Vec2>& pts, float width, const Affine& xf, Color c, bool closed = false);
    void draw_arc(Vec2 centre, float radius, float a0, float a1, float width, int segments, const Affine& xf, Color c);
    void fill_convex(const std::vector<Vec2>& pts, const Affine& xf, Color c);
    // One run of text with its top-left at `pos`.
    void draw_text(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c);
    // A batch of soft round particles (or of `img` when given).
    void draw_sprites(const std::vector<SpriteQuad>& quads, const Image* img);

    // Clipping to a local rectangle's pixel bounds (nested clips intersect).
    void push_clip(const Rect& local, const Affine& xf);
    void pop_clip();

    // Recording: between these, draw calls draw nothing and are kept as
    // commands instead (on an output of w × h pixels), which starts a new
    // frame. Everything a call draws with goes into its command, so two
    // frames with equal commands look the same, and the bounds of those that
    // differ are what changed; replay() then draws the frame from them.
    void begin_record(float view_scale, int w, int h);
    std::vector<DrawCommand> end_record();
    bool recording() const { return recording_; }
    // While recording: a picture of a subtree drawn elsewhere (a cached
    // node), standing for that subtree under the number `hash`.
    void record_picture(uint64_t hash, const Image& img, const Rect& dst, const Affine& xf, Color mod);
    // The node whose draw calls follow (named by the frame check).
    void set_owner(const void* node) { owner_ = node; }
    // Rectangles drawn this frame with a stand-in that a later frame
    // replaces (a picture scaled coarsely until its smooth copy is made).
    std::vector<SDL_Rect> take_provisional();

    SDL_Texture* texture_for(const Image& img);

private:
    struct CachedTexture {
        TexturePtr tex;
        SurfacePtr cpu;  // the same pixels, for direct copies
        int w = 0, h = 0;
        uint64_t version = 0;
        uint64_t last_used = 0;
        std::weak_ptr<const void> owner;  // the picture's life (pictures only)
    };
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
    std::map<DerivedKey, Derived> derived_;
    // The entry for this frame's draw, ready (tex set) when steady.
    Derived* derived(const Image& img, const DerivedKey& key);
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

    SDL_Renderer* sdl_;
    bool software_ = false;
    bool recording_ = false;
    SDL_Rect record_area_{0, 0, 0, 0};
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Rect> provisional_;
    const void* owner_ = nullptr;
    // What the recorded calls point into: their points, particles, text
    // and box styles.
    std::vector<Vec2> points_;
    std::vector<SpriteQuad> quads_;
    std::string chars_;
    std::vector<StyleBox> styles_;
    // Records a call whose drawing covers `local` under xf, grown by `pad`
    // pixels; the command is filled in by the caller.
    DrawCommand& record(DrawKind kind, const StateHash& h, const Rect& local, const Affine& xf, float pad = 1);
    DrawCommand& record_pixels(DrawKind kind, const StateHash& h, SDL_Rect px);
    // The last recorded call (outside any clip) whose opaque picture covers
    // the whole pixel rectangle 1:1 on the screen surface, or -1: what
    // comes before it, the clear included, would not show.
    std::ptrdiff_t covering_call(const std::vector<DrawCommand>& recorded, const SDL_Rect& area) const;
    // The drawing itself, as the calls come or replayed.
    void exec(const DrawCommand& d);
    void exec_image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod);
    void exec_nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf, Color mod,
                         bool draw_center);
    void exec_box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod);
    void exec_rect(const Rect& dst, const Affine& xf, Color c);
    void exec_polyline(const Vec2* pts, std::size_t n, float width, const Affine& xf, Color c, bool closed);
    void exec_convex(const Vec2* pts, std::size_t n, const Affine& xf, Color c);
    void exec_text(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c);
    void exec_sprites(const SpriteQuad* quads, std::size_t n, const Image* img);
    void exec_push_clip(const Rect& local, const Affine& xf);
    void exec_pop_clip();
    // Notes, while recording, the prepared copies a picture's drawing will
    // ask for, so they are made on the frames they would be when drawn.
    void note_derived(const Image& img, const Rect& src, const Rect& dst, const Affine& xf);
    void note_derived_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                            bool draw_center);
    // The image a nine-patch style draws (held for the renderer's life).
    const Image* patch_image(const std::string& path);
    SDL_Rect clip_rect(const Rect& local, const Affine& xf) const;
    void mark_provisional(const Rect& local, const Affine& xf);
    CachedTexture* text_texture(std::string_view text, const FontStyle& font, const Affine& xf, Color c, float* unit);
    Rect text_rect(const CachedTexture& e, float unit, Vec2 pos, const Affine& xf) const;
    float view_scale_ = 1;
    uint64_t frame_ = 0;
    int draw_calls_ = 0;
    std::vector<SDL_Rect> clips_;
    std::unordered_map<const Image*, CachedTexture> images_;
    std::unordered_map<std::string, CachedTexture> texts_;
    std::map<MaskKey, Mask> masks_;
    TexturePtr dot_;
    // Soft dots by pixel size and colour (particles), copied 1:1.
    std::map<std::tuple<int, uint32_t>, CachedTexture> dots_;
    SDL_Texture* dot_texture(int size, Color c);
    uint32_t last_dot_key_ = 0;
    std::map<std::string, ImagePtr, std::less<>> patch_images_;

    // What copy() draws through SDL where it cannot copy pixels straight
    // onto the screen: the texture is made only then, from a picture (its
    // cached texture) or from pixels into a slot. In software most copies
    // are direct, and a texture would be a second copy of their pixels.
    struct LazyTexture {
        const Image* image = nullptr;
        TexturePtr* slot = nullptr;
        SDL_Surface* cpu = nullptr;
    };
    LazyTexture lazy_;
    // Sets the lazy texture for a scope (restoring the one before).
    class Lazy {
    public:
        Lazy(Renderer& r, LazyTexture l) : r_(r), before_(r.lazy_) { r.lazy_ = l; }
        ~Lazy() { r_.lazy_ = before_; }
        Lazy(const Lazy&) = delete;
        Lazy& operator=(const Lazy&) = delete;

    private:
        Renderer& r_;
        LazyTexture before_;
    };
    // t, or else the lazy texture, made now (null when there is none).
    SDL_Texture* texture_now(SDL_Texture* t);
    void set_mod(SDL_Texture* t, Color c, bool opaque);
    // A copy tinted by c; a tint above 1 brightens (a second, additive pass).
    void copy(SDL_Texture* t, int tw, int th, const Rect& src, const Rect& dst, const Affine& xf, Color c, bool opaque);
    void copy_pass(SDL_Texture* t, int tw, int th, const Rect& src, const Rect& dst, const Affine& xf, Color c, bool opaque);
    void slices(SDL_Texture* t, int tw, int th, const std::array<float, 4>& tex_slices, const Rect& dst,
                const std::array<float, 4>& dst_slices, const Affine& xf, Color c, bool draw_center);
    void slices_pass(SDL_Texture* t, int tw, int th, const std::array<float, 4>& tex_slices, const Rect& dst,
                     const std::array<float, 4>& dst_slices, const Affine& xf, Color c, bool draw_center);
    bool additive_ = false;  // the brightening pass of a tint above 1
    // The coloured copy of a mask (and its pixels in `cpu`).
    SDL_Texture* coloured(Mask& m, Color c, SDL_Surface** cpu = nullptr);
    SDL_Surface* direct_ = nullptr;
    SDL_Surface* cpu_src_ = nullptr;  // pixels of the texture copy() is handed
    // A 1:1 copy of `src` from `cpu` (or through SDL when it cannot).
    void blit(SDL_Texture* t, SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha = 255);
    // The part of `dst` inside the current clip, after SDL's queued drawing
    // has landed; false when none is.
    bool direct_target(const SDL_Rect& dst0, SDL_Rect* dst);
    // `opaque`: every pixel of `cpu` is opaque; `tint` (0xRRGGBB) multiplies
    // its colour.
    bool direct_blit(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha, bool opaque = false,
                     uint32_t tint = 0xFFFFFFu);
    // A copy of `src` stretched (and flipped: SDL_RendererFlip bits) onto
    // `dst`, with nearest pixels.
    bool direct_scaled(SDL_Surface* cpu, const SDL_Rect& src, const SDL_Rect& dst, uint8_t alpha, uint32_t tint, int flip);
    std::vector<int> scaled_cols_;
    std::vector<uint32_t> scaled_row_;
    bool direct_fill(const SDL_Rect& dst, Color c);
    SDL_Rect current_clip() const;
    Mask& mask(int kind, const CornerRadii& radii_px, int border_px, int blur_px, int w_px, int h_px);
    void geometry(SDL_Texture* t, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx);
};

// Uniform scale of a transform (the square root of its area factor).
float transform_scale(const Affine& xf);

}  // namespace velmora
