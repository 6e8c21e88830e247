/*
 * Turns button 1 events into signals: a press arms the button, and a release emits `pressed` only
 * if it is inside and the button is still enabled.
 */
#include "engine/base_button.h"

namespace velmora {

BaseButton::BaseButton(std::string name) : Node(std::move(name)) { pointer_filter = PointerFilter::stop; }

BaseButton::State BaseButton::state() const {
    if (disabled_) return State::disabled;
    // A held button shows as pressed only under the pointer; dragged off, it looks normal.
    if (down_ && is_hovered()) return State::pressed;
    if (is_hovered()) return State::hover;
    return State::normal;
}

void BaseButton::on_pointer(const PointerEvent& e) {
    if (e.button != 1 && e.type != PointerEvent::Type::move) return;
    if (e.type == PointerEvent::Type::down && !disabled_) {
        down_ = true;
        button_down.emit();
    } else if (e.type == PointerEvent::Type::up && down_) {
        down_ = false;
        button_up.emit();
        if (e.inside && !disabled_) pressed.emit();
    }
}

void BaseButton::press() {
    if (!disabled_) pressed.emit();
}

}  // namespace velmora
