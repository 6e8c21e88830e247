/*
 * Draws a button as an optional background box, a centred picture chosen by state, and a caption
 * pill while hovered. The state is read once per draw, so picture, tint and caption agree with
 * each other.
 */
#include "engine/picture_button.h"

#include <algorithm>

#include "engine/text.h"

namespace velmora {

PictureButton::PictureButton(ImagePtr img, std::string name) : BaseButton(std::move(name)), image_(std::move(img)) {}

void PictureButton::draw(const Painter& p) const {
    const State st = state();
    if (background) p.box(*background, {0, 0, size().x, size().y});
    const ImagePtr* pick = &image_;
    Color tint = tint_normal;
    switch (st) {
        // Only the choice of picture depends on the if; the tint changes even when the normal
        // picture stands in.
        case State::hover: if (hover_image) pick = &hover_image; tint = tint_hover; break;
        case State::pressed: if (pressed_image) pick = &pressed_image; tint = tint_pressed; break;
        case State::disabled: if (disabled_image) pick = &disabled_image; tint = tint_disabled; break;
        default: break;
    }
    if (const ImagePtr& img = *pick) {
        const Vec2 src = img->size();
        // An empty picture would divide by zero in the fit below.
        if (src.x > 0 && src.y > 0) {
            const float k = std::min(size().x / src.x, size().y / src.y);
            const Vec2 d = src * k;
            p.image(*img, {(size().x - d.x) / 2, (size().y - d.y) / 2, d.x, d.y}, {}, tint);
        }
    }
    if (!hover_caption.empty() && st == State::hover) {
        const FontStyle f{caption_size, true, false};
        const Vec2 t = fonts().measure(hover_caption, f);
        // Ten units of padding at each side: a caption 80 wide on a button 100 wide gives a pill
        // from 0 to 100. It starts 6 units below the node's bottom edge, so it lies outside the
        // node's rectangle.
        const Rect pill{(size().x - t.x) / 2 - 10, size().y + 6, t.x + 20, t.y + 6};
        p.box(StyleBox::flat(Color::hex(0x4A3B2A).with_alpha(0.88f), pill.h / 2), pill);
        p.text(hover_caption, f, {pill.x + 10, pill.y + 3}, Color::white());
    }
}

}  // namespace velmora
