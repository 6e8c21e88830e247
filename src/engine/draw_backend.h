// What draws a frame's calls onto a target: the renderer hands each call
// (as it comes, or replayed from a recorded list) to one of these.
// Coordinates are a node's local layout units; the transform takes them to
// output pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/draw_recorder.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/sdl_handles.h"
#include "engine/style.h"
#include "engine/text.h"

namespace velmora {

class DrawBackend {
public:
    DrawBackend() = default;
    DrawBackend(const DrawBackend&) = delete;
    DrawBackend& operator=(const DrawBackend&) = delete;
    virtual ~DrawBackend() = default;

    // A new frame (recorded or drawn as it comes): what the back end
    // prepares and caches counts its age in these. view_scale is layout
    // units → pixels at the root.
    void start_frame(float view_scale) {
        ++frame_;
        draw_calls_ = 0;
        view_scale_ = view_scale;
    }
    uint64_t frame() const { return frame_; }
    float view_scale() const { return view_scale_; }
    int draw_calls() const { return draw_calls_; }

    // The surface the target's pixels live in, when the back end may write
    // them itself (null: it may not).
    virtual void set_surface(SDL_Surface*) {}
    // Keeps every later call inside the pixel rectangle `area` (null: all
    // of the target), until end_area(); clears it first when `cleared`.
    virtual void begin_area(const SDL_Rect* area, Color clear, bool cleared = true) = 0;
    virtual void end_area() = 0;
    // Drops what was not used for a while.
    virtual void end_frame() = 0;

    // `src` in picture pixels (empty = whole picture).
    virtual void image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod) = 0;
    // `patch` is the border widths (left, top, right, bottom) in picture
    // pixels, drawn at the same size in layout units.
    virtual void nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf,
                            Color mod, bool draw_center) = 0;
    // A flat box: rounded, bordered, shadowed.
    virtual void box(const StyleBox& style, const Rect& dst, const Affine& xf, Color mod) = 0;
    virtual void rect(const Rect& dst, const Affine& xf, Color c) = 0;
    virtual void polyline(const Vec2* pts, std::size_t n, float width, const Affine& xf, Color c, bool closed) = 0;
    virtual void convex(const Vec2* pts, std::size_t n, const Affine& xf, Color c) = 0;
    virtual void text(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c) = 0;
    // Where in layout units the picture text() draws for a run at `pos`
    // lands; false when the text cannot be drawn.
    virtual bool text_box(std::string_view text, const FontStyle& font, Vec2 pos, const Affine& xf, Color c, Rect* box) = 0;
    // Soft round particles (or `img` when given), in output pixels.
    virtual void sprites(const SpriteQuad* quads, std::size_t n, const Image* img) = 0;
    // Clipping to a local rectangle's pixel bounds (nested clips intersect).
    virtual void push_clip(const Rect& local, const Affine& xf) = 0;
    virtual void pop_clip() = 0;

    // While a frame is recorded: the prepared copies a picture's drawing
    // will ask for, so they are made on the frames they would be when drawn.
    virtual void prepare_image(const Image&, const Rect& /*src*/, const Rect& /*dst*/, const Affine&) {}
    virtual void prepare_patch(const Image&, const std::array<float, 4>& /*patch*/, const Rect& /*dst*/, const Affine&,
                               bool /*draw_center*/) {}
    // Rectangles drawn with a stand-in that a later frame replaces (a
    // picture scaled coarsely until its smooth copy is made).
    virtual std::vector<SDL_Rect> take_provisional() { return {}; }
    // The last recorded call (outside any clip) whose drawing covers the
    // whole of `area` (null: the target) with opaque pixels, or -1: what
    // comes before it, the clear included, would not show.
    virtual std::ptrdiff_t covering_call(const std::vector<DrawCommand>& /*recorded*/, const SDL_Rect* /*area*/) const {
        return -1;
    }

protected:
    uint64_t frame_ = 0;
    float view_scale_ = 1;
    int draw_calls_ = 0;
};

}  // namespace velmora
