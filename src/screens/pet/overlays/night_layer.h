// The night layer: between 23:00 and 08:00 it dims the pet screen in dark
// blue, says how long the puppy will still sleep, keeps the puppy asleep,
// and leaves the puppy and the four care buttons that work at night
// undimmed. The pointer passes through it to the (dimmed) controls below.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace velmora {

class ColorRect;
class Label;
class Loc;

class NightLayer : public Node {
public:
    static constexpr int _NIGHT_OVERLAY_Z = 1;
    static constexpr int _NIGHT_EXEMPT_Z = 2;
    static constexpr Color NIGHT_DIM{0.05f, 0.06f, 0.16f, 0.72f};
    static constexpr float LABEL_TOP = 40, LABEL_WIDTH = 400, LABEL_HEIGHT = 60;
    // A control that must stay below the layer but sits inside a raised
    // group is drawn as the layer would show it: this tint is what 72 % of
    // dark blue over it comes to for the warm colours of the buttons.
    static constexpr Color NIGHT_DIM_TINT{0.33f, 0.34f, 0.45f, 1.0f};

    // `prefix` goes before the names of the layer and its parts
    // ("walk_" for the walk screen's own).
    explicit NightLayer(const Loc& loc, std::string_view prefix = "");
    std::string_view kind() const override { return "NightLayer"; }

    // The figure's side of the night.
    struct Figure {
        std::function<void(bool)> set_resting;
        std::function<bool()> is_hard_locked;
    };
    void set_figure(Figure f) { figure_ = std::move(f); }
    // Siblings of the layer raised above it at night (the avatar area, the
    // toolbar columns), and, inside the raised columns, the controls that
    // stay dimmed (every care button but Feed, Water, Pad change and Room clean).
    void set_exempt(const std::vector<Node*>& raised, const std::vector<Node*>& dimmed_inside);
    // Moves the label's top edge to `top` (the pet screen keeps it under
    // its header, which grows taller in the phone layout).
    void set_label_top(float top);

    // Every refresh pass: follows the clock.
    void _update_night_overlay(bool is_night, int64_t night_sleep_seconds_remaining);

    bool _night_sleep_active = false;

private:
    void _apply(bool night);

    const Loc& loc_;
    Figure figure_;
    ColorRect* dim_ = nullptr;
    Label* label_ = nullptr;
    std::vector<NodeRef<Node>> raised_;
    std::vector<NodeRef<Node>> dimmed_inside_;
};

}  // namespace velmora
