#pragma once

#include <string>

#include "core/signal.h"
#include "engine/node.h"

namespace velmora {

// Shared state machine of buttons: hover, press, release inside = pressed.
class BaseButton : public Node {
public:
    explicit BaseButton(std::string name = {});
    enum class State { normal, hover, pressed, disabled };
    State state() const;
    void set_disabled(bool d) { disabled_ = d; }
    bool is_disabled() const override { return disabled_; }
    bool is_pressed_down() const { return down_; }
    bool focus_on_click = false;
    bool focusable() const override { return focus_on_click; }
    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    void on_pointer(const PointerEvent& e) override;
    // What a click does: what `pressed` does, without the pointer (scripts).
    void press();

private:
    bool disabled_ = false;
    bool down_ = false;
};

}  // namespace velmora
