// Backgrounds: the pet room, the outdoor views and the poster behind the menu.
#pragma once
#include <cairo.h>

namespace velmora::art {

// The pet room by day, 1280 x 720 design units (scaled to w x h).
void draw_pet_room(cairo_t* cr, int w, int h, bool with_rug = true);
// A sunny garden and path; `scroll` moves the view sideways (for the walk loop).
void draw_outdoors(cairo_t* cr, int w, int h, double scroll, bool park);
// Soft warm vignette over a picture.
void draw_vignette(cairo_t* cr, int w, int h, double strength);

}  // namespace velmora::art
