/*
 * Covers the node's whole size; once `box` is set, `color` is ignored.
 */
#include "engine/color_rect.h"

namespace velmora {

void ColorRect::draw(const Painter& p) const {
    if (box) p.box(*box, {0, 0, size().x, size().y});
    else p.rect({0, 0, size().x, size().y}, color);
}

}  // namespace velmora
