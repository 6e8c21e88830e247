// Easing curves of tweens: a transition (linear, sine, quad, cubic, back,
// expo) in one of three directions (in, out, in-out).
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

enum class Ease {
    linear,
    sine_in, sine_out, sine_in_out,
    quad_in, quad_out, quad_in_out,
    cubic_in, cubic_out, cubic_in_out,
    back_in, back_out, back_in_out,
    expo_in, expo_out, expo_in_out,
};

// Eased progress for t in [0, 1] (t is clamped). 0 maps to 0 and 1 to 1;
// back overshoots in between.
double ease_value(Ease e, double t);

// "cubic_out" and the like; nullopt for an unknown name.
std::optional<Ease> ease_from_name(std::string_view name);

}  // namespace velmora
