// Objects drawn in the same style as the dog: bowls, the rope toy, a hand,
// hearts and the like. Used by the item icons and inside the dog's clips.
#pragma once
#include <cairo.h>

#include <string>

#include "canvas.h"

namespace velmora::art {

enum class BowlFill { food, water, empty };
// A bowl standing on (cx, bottom), `w` wide.
void draw_bowl(cairo_t* cr, double cx, double bottom, double w, BowlFill fill, double level = 1.0);
// A knotted rope toy along a smooth line through `pts`.
void draw_rope(cairo_t* cr, const Pts& pts, double thickness);
// An open hand seen from above, palm down, fingers pointing along `angle`.
void draw_hand(cairo_t* cr, double x, double y, double size, double angle);
void draw_heart(cairo_t* cr, double cx, double cy, double size, Rgb fill, double line);
void draw_star(cairo_t* cr, double cx, double cy, double r, Rgb fill, double line);
void draw_sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1.0);
void draw_bone(cairo_t* cr, double cx, double cy, double len, double angle, Rgb fill, double line);

// Draws an item picture by its file stem ("dog_treat", "icon_soap", ...) on a
// 256 x 256 square; false when there is no such item.
bool draw_item_icon(cairo_t* cr, const std::string& name);

}  // namespace velmora::art
