// Small pieces the milestone popups share: the watcher that reports a popup
// gone however it went, and the close and continue buttons with their click.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/node.h"
#include "screens/pet/overlays/overlay_context.h"

namespace velmora {

class Button;

// Calls `gone` when it is destroyed, that is when the popup it sits in is
// removed by its button or with the whole screen. The callback must check
// that what it touches still exists.
class GoneWatcher : public Node {
public:
    explicit GoneWatcher(std::function<void()> gone) : Node("gone_watcher"), gone_(std::move(gone)) {}
    ~GoneWatcher() override {
        if (gone_) gone_();
    }

private:
    std::function<void()> gone_;
};

// Runs `gone` once the popup's layer is gone.
void on_popup_gone(const OverlayPopup& popup, std::function<void()> gone);

// Removes the popup's layer (at the end of the frame).
void close_popup(const OverlayPopup& popup);

// A button that clicks at −8 dB, closes the popup, then runs `then`.
Button* add_closing_button(const OverlayContext& ctx, const OverlayPopup& popup, std::unique_ptr<Button> button,
                           std::function<void()> then = {});

}  // namespace velmora
