// What changed between two frames: the pixel rectangles covered by the draw
// commands that differ, merged into a few rectangles to draw again; and the
// redrawer that draws a UI tree frame by frame that way.
#pragma once

#include <vector>

#include "engine/renderer.h"
#include "engine/ui.h"

namespace velmora {

// At most this many rectangles; more are merged into their bounding box.
constexpr int MAX_DAMAGE_RECTS = 4;

// The area to draw again when the frame `before` becomes `now` on an output
// of w × h pixels: empty when nothing changed; the whole output when most of
// it did.
std::vector<SDL_Rect> damage_between(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& now, int w,
                                     int h);
// Adds a rectangle to a damage list, merging what overlaps or nearly does.
void add_damage(std::vector<SDL_Rect>& damage, SDL_Rect r, int w, int h);

// Draws frame after frame into a target that keeps its pixels: records the
// frame, compares it with the last and draws again only what changed.
class Redrawer {
public:
    // The rectangles drawn (empty: nothing changed, nothing drawn); `full`
    // draws all of it (the first frame, a resize); `whole` draws all of it
    // when anything changed (a target that forgets what it showed).
    std::vector<SDL_Rect> draw(Ui& ui, Renderer& r, float scale, int w, int h, Color clear, bool full, bool whole = false);
    void forget() { last_.clear(); }
    // Something was drawn with a stand-in that the next frame replaces.
    bool stand_ins() const { return !provisional_.empty(); }
    // The last frame's recorded calls (good until the next draw()).
    const std::vector<DrawCommand>& last() const { return last_; }

private:
    std::vector<DrawCommand> last_;
    std::vector<SDL_Rect> provisional_;
};

}  // namespace velmora
