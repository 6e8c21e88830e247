// The renderer: what nodes draw with. Pictures under any affine transform
// with a tint, flat boxes (rounded, bordered, shadowed), nine-patches,
// lines, arcs, polygons, text and particle batches. Coordinates are a node's
// local layout units; the transform takes them to output pixels.
//
// A call is either drawn as it comes or, between begin_record and
// end_record, kept in the frame's list of draw calls (DrawRecorder) and
// drawn from it later by replay(). The drawing itself is the back end's:
// SDL's software renderer with the engine's own pixel loops
// (SoftwareBackend) or any other SDL_Renderer, a GPU's (SdlBackend).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_backend.h"
#include "engine/draw_recorder.h"

namespace velmora {

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Software rendering only: the surface the SDL renderer draws into.
    // Fills, the clear and unscaled copies, tinted or not, are then written
    // straight into it; everything else still goes through SDL, in order.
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
    float view_scale() const { return backend_->view_scale(); }
    uint64_t frame() const { return backend_->frame(); }
    int draw_calls() const { return backend_->draw_calls(); }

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
    void set_owner(const void* node) { recorder_.set_owner(node); }
    // Rectangles drawn this frame with a stand-in that a later frame
    // replaces (a picture scaled coarsely until its smooth copy is made).
    std::vector<SDL_Rect> take_provisional() { return backend_->take_provisional(); }

private:
    std::unique_ptr<DrawBackend> backend_;
    DrawRecorder recorder_;
    bool recording_ = false;
    std::map<std::string, ImagePtr, std::less<>> patch_images_;

    // The image a nine-patch style draws (held for the renderer's life).
    const Image* patch_image(const std::string& path);
    // One recorded call, drawn.
    void draw(const DrawCommand& d);
};

}  // namespace velmora
