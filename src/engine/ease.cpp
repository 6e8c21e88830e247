/*
 * Computes eased progress by splitting an Ease value into a transition and a direction, then
 * deriving the out and in-out forms from the transition's "in" curve by mirroring it.
 */
#include "engine/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace velmora {
namespace {

// The "in" form of each transition; out and in-out are built from it.
double ease_in(int transition, double t) {
    constexpr double BACK_OVERSHOOT = 1.70158;
    switch (transition) {
        case 1: return 1 - std::cos(t * std::numbers::pi / 2);
        case 2: return t * t;
        case 3: return t * t * t;
        // Dips below zero first: t = 0.5 gives about -0.088.
        case 4: return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
        // The power is still about 0.001 at t = 0, so the start is set to 0 exactly.
        case 5: return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
        default: return t;
    }
}

}  // namespace

double ease_value(Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (e == Ease::linear) return t;
    // Relies on the enum listing in, out, in-out for each transition in ease_in()'s order:
    // cubic_out is 8, so index 7, transition 3, direction 1.
    const int index = static_cast<int>(e) - 1;
    const int transition = index / 3 + 1;
    const int direction = index % 3;  // 0 in, 1 out, 2 in-out
    if (t >= 1) return 1;
    switch (direction) {
        case 0: return ease_in(transition, t);
        case 1: return 1 - ease_in(transition, 1 - t);
        default:
            // Quad at t = 0.75 gives 1 - 0.5² / 2 = 0.875.
            return t < 0.5 ? ease_in(transition, 2 * t) / 2 : 1 - ease_in(transition, 2 - 2 * t) / 2;
    }
}

std::optional<Ease> ease_from_name(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Ease>, 16> NAMES{{
        {"linear", Ease::linear},
        {"sine_in", Ease::sine_in}, {"sine_out", Ease::sine_out}, {"sine_in_out", Ease::sine_in_out},
        {"quad_in", Ease::quad_in}, {"quad_out", Ease::quad_out}, {"quad_in_out", Ease::quad_in_out},
        {"cubic_in", Ease::cubic_in}, {"cubic_out", Ease::cubic_out}, {"cubic_in_out", Ease::cubic_in_out},
        {"back_in", Ease::back_in}, {"back_out", Ease::back_out}, {"back_in_out", Ease::back_in_out},
        {"expo_in", Ease::expo_in}, {"expo_out", Ease::expo_out}, {"expo_in_out", Ease::expo_in_out},
    }};
    // Names must match exactly, case included.
    for (const auto& [n, e] : NAMES) {
        if (n == name) return e;
    }
    return std::nullopt;
}

}  // namespace velmora
