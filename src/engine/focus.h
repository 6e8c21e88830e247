// Keyboard focus: Tab and Shift+Tab step through the controls a click could
// reach now, in the order the screen built them; the arrow keys move to the
// nearest control in their direction; Enter or Space presses the focused
// one. Only the topmost layer that stops input (an open popup, the walk,
// the bath) is reached while it is up. A ring shows round the focused
// control from the first such key until the pointer is pressed again, so a
// player who only uses the mouse never sees it. The focused control is told
// as if the pointer came onto it (a picture button shows its caption, the
// main button grows a little).
//
//   card->key_press = [this] { _select_breed(id); };   // a panel that acts on a click
//   ui.focus_nav().controls();                         // what Tab goes through
#pragma once

#include <vector>

#include "engine/node.h"

namespace velmora {

class Ui;

class FocusNav {
public:
    explicit FocusNav(Ui& ui);
    FocusNav(const FocusNav&) = delete;
    FocusNav& operator=(const FocusNav&) = delete;

    // Tab, Shift+Tab, the arrows, Enter and Space; true when the key was
    // used. Before the first navigation key Enter and Space are left alone.
    bool key(const KeyEvent& e);
    // The pointer was pressed: the ring goes until the keyboard is used again.
    void pointer_used();

    // The focused control (null: none, or it is gone).
    Node* current() const { return current_.get(); }
    // Whether the ring shows (keyboard mode with a reachable control).
    bool shown() const;
    // The controls Tab steps through, in its order.
    std::vector<Node*> controls() const;
    // Focuses a control and shows the ring.
    void focus(Node* n);

    // Whether a node is a control the keyboard can reach at all: an enabled
    // button, an editable text field, or a node with a key_press action.
    static bool is_control(const Node& n);
    // Whether a press at the control's centre would reach it now.
    bool is_reachable(Node& n) const;

    // Every frame: in keyboard mode a control that went (its popup closed)
    // or was covered (a popup opened) hands the focus on, to the control
    // focused before it when that can be reached again, else to the first.
    void update();
    // The ring's rectangle and corner radius in root units (empty when
    // hidden), and its opacity: that of the control, so that it fades in
    // and out with its popup.
    Rect ring_rect() const;
    float ring_radius() const;
    float ring_opacity() const;

private:
    Ui& ui_;
    NodeRef<Node> current_;
    std::vector<NodeRef<Node>> earlier_;  // focused before, newest last
    NodeRef<Node> ring_;
    NodeRef<Node> entered_;  // told that the focus came, as a pointer would tell it
    bool keyboard_ = false;

    Node& scope() const;
    void move_to(Node* n);
    void step(int delta);
    void move_towards(Vec2 dir);
    void activate(Node& n);
    Node* fallback() const;
    void ensure_ring();
    void tell_entered(Node* n);
};

}  // namespace velmora
