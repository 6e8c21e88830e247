// Small pieces the milestone popups and the full-screen layers share: the
// watcher that reports a popup gone however it went, the close and continue
// buttons with their click, and the picture button of a column against the
// right edge, whose caption opens to its left.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/button.h"
#include "engine/node.h"
#include "engine/picture_button.h"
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

// A button of the walk's or the bath's column: while the pointer is over it
// its caption shows beside it, to its left and centred on it, rather than
// below it, where the next button of the column would cover it.
class SideCaptionButton : public PictureButton {
public:
    // The toolbar's picture button of `size` showing the picture at `path`.
    SideCaptionButton(std::string_view path, Vec2 size, std::string name, std::string caption, float text_size);
    std::string side_caption;
    std::string caption() const override { return side_caption; }
    void draw(const Painter& p) const override;
    // Where the caption lies, in the button's own units (empty when none shows).
    Rect caption_rect() const;

private:
    float text_size_;
};

}  // namespace velmora
