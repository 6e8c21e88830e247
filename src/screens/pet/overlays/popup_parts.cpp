/*
 * Ties a popup's end to callbacks in two ways, by a watcher node that lives in the layer and by a
 * button that closes it, and draws the side caption of a column button. Closing only queues the
 * layer for removal, so callbacks of the button still run while the popup exists.
 */
#include "screens/pet/overlays/popup_parts.h"

#include "engine/button.h"
#include "engine/containers.h"
#include "engine/picture_button.h"
#include "engine/style.h"
#include "engine/text.h"
#include "kit/ui_helpers.h"

namespace velmora {

void on_popup_gone(const OverlayPopup& popup, std::function<void()> gone) {
    // Without a layer no watcher can be destroyed later, so `gone` runs at once.
    if (!popup.layer) {
        if (gone) gone();
        return;
    }
    auto* w = popup.layer->add<GoneWatcher>(std::move(gone));
    // Hidden, since the node is there only for its destructor.
    w->set_visible(false);
}

void close_popup(const OverlayPopup& popup) {
    if (popup.layer) popup.layer->queue_free();
}

// Needs a popup with a column, so callers check that first.
Button* add_closing_button(const OverlayContext& ctx, const OverlayPopup& popup, std::unique_ptr<Button> button,
                           std::function<void()> then) {
    Button* b = popup.column->add_child(std::move(button));
    b->h_flags.fill = false;
    // Once only: a second press in the same frame must not run `then` twice.
    auto done = std::make_shared<bool>(false);
    // The flag is shared through a pointer, so every copy of the callback sees the same one.
    b->pressed.connect_forever([ctx, popup, then = std::move(then), done] {
        if (*done) return;
        *done = true;
        ctx.sfx(SFX_CLICK, -8.0);
        close_popup(popup);
        if (then) then();
    });
    return b;
}

namespace {
constexpr float CAPTION_GAP = 8;
constexpr float CAPTION_PAD_X = 10, CAPTION_PAD_Y = 3;
constexpr Color CAPTION_FILL = Color::hex(0x4A3B2A).with_alpha(0.88f);
}  // namespace

SideCaptionButton::SideCaptionButton(std::string_view path, Vec2 size, std::string name, std::string caption,
                                     float text_size)
    : PictureButton(nullptr, std::move(name)), side_caption(std::move(caption)), text_size_(text_size) {
    UIHelpers::dress_image_button(*this, path, size);
}

Rect SideCaptionButton::caption_rect() const {
    // Also over a disabled button: the caption says what it is for.
    if (side_caption.empty() || !is_hovered()) return {};
    const Vec2 t = fonts().measure(side_caption, FontStyle{text_size_, true, false});
    const float w = t.x + 2 * CAPTION_PAD_X, h = t.y + 2 * CAPTION_PAD_Y;
    // The x is negative because the caption lies left of the button. A text of 100 × 20 makes a
    // pill of 120 × 26; beside a button 64 high it starts at x = -128, y = 19.
    return {-CAPTION_GAP - w, (size().y - h) / 2, w, h};
}

void SideCaptionButton::draw(const Painter& p) const {
    PictureButton::draw(p);
    const Rect pill = caption_rect();
    // An empty rectangle means that no caption shows.
    if (pill.w <= 0) return;
    p.box(StyleBox::flat(CAPTION_FILL, pill.h / 2), pill);
    p.text(side_caption, FontStyle{text_size_, true, false}, {pill.x + CAPTION_PAD_X, pill.y + CAPTION_PAD_Y},
           Color::white());
}

}  // namespace velmora
