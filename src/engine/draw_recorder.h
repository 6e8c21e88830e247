// The list of draw calls a frame makes. Each call is folded into a command
// with everything it draws with (as one number) and the output pixels it may
// touch, so two frames with equal commands look the same, the bounds of
// those that differ are what changed, and a back end can draw the frame
// again from the list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/sdl_handles.h"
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
    uint32_t first = 0, count = 0;  // its points, quads, text or style in the recorder's lists
    bool operator==(const DrawCommand& o) const {
        return hash == o.hash && bounds.x == o.bounds.x && bounds.y == o.bounds.y && bounds.w == o.bounds.w &&
               bounds.h == o.bounds.h;
    }
};

// The whole pixels `local` covers under xf, grown by `pad` pixels.
SDL_Rect pixel_bounds(const Rect& local, const Affine& xf, float pad);
// The pixel rectangle a clip to `local` under xf keeps, inside the clip
// around it (`outer`, null for none).
SDL_Rect clip_pixels(const Rect& local, const Affine& xf, const SDL_Rect* outer);

class DrawRecorder {
public:
    // Starts a new list on an output of w × h pixels.
    void begin(int w, int h);
    std::vector<DrawCommand> end();
    // The node whose draw calls follow (named by the frame check).
    void set_owner(const void* node) { owner_ = node; }

    // The calls, as the renderer takes them (colours already clamped where
    // it clamps them).
    void image(const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod);
    // A picture of a subtree drawn elsewhere, standing for it under `hash`.
    void picture(uint64_t hash, const Image& img, const Rect& dst, const Affine& xf, Color mod);
    void nine_patch(const Image& img, const std::array<float, 4>& patch, const Rect& dst, const Affine& xf, Color mod,
                    bool draw_center);
    // A styled box; `patch` is the picture a nine-patch style draws.
    void box(const StyleBox& style, const Image* patch, const Rect& dst, const Affine& xf, Color mod);
    void rect(const Rect& dst, const Affine& xf, Color c);
    void polyline(const std::vector<Vec2>& pts, float width, const Affine& xf, Color c, bool closed);
    void convex(const std::vector<Vec2>& pts, const Affine& xf, Color c);
    // A run of text at `pos` whose picture lands on `box`.
    void text(std::string_view text, const FontStyle& font, Vec2 pos, const Rect& box, const Affine& xf, Color c);
    void sprites(const std::vector<SpriteQuad>& quads, const Image* img);
    void push_clip(const Rect& local, const Affine& xf);
    void pop_clip();

    // What a recorded call points into.
    const Vec2* points(const DrawCommand& d) const { return points_.data() + d.first; }
    const SpriteQuad* quads(const DrawCommand& d) const { return quads_.data() + d.first; }
    std::string_view text(const DrawCommand& d) const { return std::string_view(chars_).substr(d.first, d.count); }
    const StyleBox& style(const DrawCommand& d) const { return styles_[d.first]; }

private:
    SDL_Rect area_{0, 0, 0, 0};
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Rect> clips_;
    const void* owner_ = nullptr;
    std::vector<Vec2> points_;
    std::vector<SpriteQuad> quads_;
    std::string chars_;
    std::vector<StyleBox> styles_;
    // A command whose drawing covers `local` under xf, grown by `pad`
    // pixels, or the pixels `px`; the caller fills in the rest.
    DrawCommand& add(DrawKind kind, uint64_t hash, const Rect& local, const Affine& xf, float pad = 1);
    DrawCommand& add_pixels(DrawKind kind, uint64_t hash, SDL_Rect px);
    void add_image(uint64_t hash, const Image& img, const Rect& src, const Rect& dst, const Affine& xf, Color mod);
};

}  // namespace velmora
