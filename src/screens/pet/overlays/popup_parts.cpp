#include "screens/pet/overlays/popup_parts.h"

#include "engine/containers.h"
#include "engine/widgets.h"

namespace velmora {

void on_popup_gone(const OverlayPopup& popup, std::function<void()> gone) {
    if (!popup.layer) {
        if (gone) gone();
        return;
    }
    auto* w = popup.layer->add<GoneWatcher>(std::move(gone));
    w->set_visible(false);
}

void close_popup(const OverlayPopup& popup) {
    if (popup.layer) popup.layer->queue_free();
}

Button* add_closing_button(const OverlayContext& ctx, const OverlayPopup& popup, std::unique_ptr<Button> button,
                           std::function<void()> then) {
    Button* b = popup.column->add_child(std::move(button));
    b->h_flags.fill = false;
    // Once only: a second press in the same frame must not run `then` twice.
    auto done = std::make_shared<bool>(false);
    b->pressed.connect_forever([ctx, popup, then = std::move(then), done] {
        if (*done) return;
        *done = true;
        ctx.sfx(SFX_CLICK, -8.0);
        close_popup(popup);
        if (then) then();
    });
    return b;
}

}  // namespace velmora
