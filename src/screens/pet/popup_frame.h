// The one look every popup of the pet screen shares: a full-screen layer of
// the layer stack that dims what lies below and stops the pointer, a
// centring container, the dialog panel that opens with a small spring, and
// its content column.
//
//   OverlayPopup p = open_popup(ui.layers(), {420, 0}, "popup_sick", false);
//   p.column->add_child(UIHelpers::body(text, 20));
//   close->pressed.connect_forever([layer = p.layer] { close_popup(layer); });
#pragma once

#include <string>

#include "engine/containers.h"
#include "engine/math.h"

namespace velmora {

class BaseButton;
class Label;
class LayerStack;

// One popup as the frame builds it: its full-screen layer (removed to close
// it), the dialog panel and the panel's content column.
struct OverlayPopup {
    Node* layer = nullptr;
    Panel* panel = nullptr;
    VBox* column = nullptr;
};

struct PopupFrame {
    static constexpr float DIM_ALPHA = 0.4f;
    static constexpr float OPEN_SCALE_FROM = 0.85f;
    static constexpr double OPEN_SCALE_SEC = 0.25;
    static constexpr double OPEN_FADE_SEC = 0.2;
    static constexpr float MARGIN_X = 28, MARGIN_Y = 24, GAP = 16;
};

// A full-screen layer on top of the stack, dimmed, taking every pointer
// event; `holds_time` stops the pet's time while it is open.
Node* make_overlay(LayerStack& layers, std::string name, bool holds_time);
// A container filling `overlay` that centres its child and lets the pointer pass.
Node* center(Node& overlay);
// A "DialogPanel" of at least `min_size` in `parent`, opening with its animation.
Panel* make_popup_panel(Node& parent, Vec2 min_size);
// The panel's content column: margins 28 and 24, children centred 16 apart.
VBox* popup_vbox(Panel& panel);

OverlayPopup open_popup(LayerStack& layers, Vec2 min_size, std::string name, bool holds_time);
// Removes the popup's layer (a gone or closing one is left alone).
void close_popup(Node* layer);

// Escape (and Android's back key) presses `button` while `layer` is the
// topmost layer that stops the pointer and the button can be pressed: the
// close button of a popup or of a full-screen layer, or the answer that
// only dismisses it. One press closes one layer. Either one missing: nothing.
void close_on_escape(Node* layer, BaseButton* button);

// A centred, word-wrapped text of a popup, as wide as `width`.
Label* add_popup_text(VBox& box, std::string text, float font_size, float width);

}  // namespace velmora
