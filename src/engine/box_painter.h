// One flat box (a StyleBox) drawn through an SdlBackend, in three layers:
// its shadow, its fill and its border. Each layer is a white anti-aliased
// mask of the rounded shape (cached by the back end) in the layer's colour:
// - a small box: its whole mask, made at its pixel size, copied 1:1;
// - an upright box: the mask's four corners copied 1:1 and its straight
//   parts as plain rectangles (a shadow's soft edges as tiles of the mask);
// - a turned box, or one too small for its corners: the mask as a
//   nine-slice.
#pragma once

#include "engine/sdl_backend.h"

namespace velmora {

class BoxPainter {
public:
    BoxPainter(SdlBackend& out, const StyleBox& style, const Rect& dst, const Affine& xf, Color mod);
    void draw();

private:
    // The mask kinds, as the back end's mask cache knows them.
    enum class Layer { fill = 0, border = 1, shadow = 2 };
    // A layer drawn upright on whole pixels: its mask in its colour, the
    // pixels it covers, its corner size and its corners' far edges.
    struct Snapped {
        const SdlBackend::Mask& m;
        SdlBackend::CopySource from;
        SDL_Rect px;
        int sl, x1, y1, in_w, in_h;
    };

    SdlBackend& out_;
    const StyleBox& style_;
    Rect dst_;
    Affine xf_;
    Color mod_;
    float s_;          // layout units → pixels
    CornerRadii rpx_;  // the radii in pixels
    int border_;       // the border's width in pixels
    int wpx_, hpx_;    // the box's size in pixels
    bool upright_;

    void shadow();
    void layer(Layer kind, int blur, const Rect& rect, Color c, bool centre);
    void whole_mask(SdlBackend::Mask& m, const Rect& area, Color c);
    void nine_slice(SdlBackend::Mask& m, const Rect& area, Color c, bool centre);
    void corners(const Snapped& p);
    // Under an opaque box a shadow's corner shows only outside the box, and
    // around the box's own rounded corner.
    void corners_around_box(const Snapped& p);
    void corner_around_box(const Snapped& p, const SDL_Rect& box_px, int sx, int sy, int dx, int dy, int corner_index);
    void corner(const Snapped& p, int sx, int sy, int dx, int dy);
    void fill_edges(const Snapped& p, Color c);
    void border_edges(const Snapped& p, Color c);
    void shadow_edges(const Snapped& p, Color c, bool centre);
    // The rows `from`…`to` of a shadow's soft edge (columns when upright
    // is false), `length` pixels long, copied in tiles of the mask.
    void shadow_run(const Snapped& p, bool horizontal, int src_x, int src_y, int dst_x, int dst_y, int length, int from,
                    int to);
    void solid(int x, int y, int w, int h, Color c);
    // The pixel rectangle of `r` when drawn upright.
    SDL_Rect snap(const Rect& r) const;
    float max_radius() const;
};

}  // namespace velmora
