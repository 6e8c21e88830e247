// Box styles and the theme. A StyleBox is a flat box (fill, corner radii,
// border, drop shadow, content margins) or a nine-patch picture; the theme
// names panel styles ("HudPanel", "DialogPanel", "InventoryPanel") and the
// default looks of buttons and progress bars.
//
// Theme file: assets/ui/theme.json under the resource root, one JSON object;
// every member is optional and whatever is missing keeps the built-in look:
//   {
//     "panels": {                       // named panel styles
//       "HudPanel":    STYLE,
//       "DialogPanel": STYLE,
//       "InventoryPanel": STYLE,
//       "Panel": STYLE                  // the default panel
//     },
//     "button":   {"normal": STYLE, "hover": STYLE, "pressed": STYLE,
//                  "disabled": STYLE, "font_color": COLOR, "font_size": N},
//     "progress": {"track": STYLE, "fill": STYLE},
//     "input":    {"normal": STYLE, "focus": STYLE}
//   }
// where STYLE is either a flat box
//   {"type": "flat", "bg": COLOR, "radius": N | [tl, tr, br, bl],
//    "border_width": N, "border": COLOR, "shadow": COLOR, "shadow_size": N,
//    "shadow_offset": [x, y], "margins": [left, top, right, bottom]}
// or a nine-patch picture
//   {"type": "nine_patch", "texture": "assets/ui/panel_dialog.png",
//    "patch": [left, top, right, bottom],   // border widths in picture pixels
//    "modulate": COLOR, "draw_center": true,
//    "margins": [left, top, right, bottom]}
// and COLOR is "#RRGGBB" or "#RRGGBBAA". A nine-patch whose picture is
// missing falls back to the built-in flat style of the same name.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/canvas.h"
#include "engine/math.h"

namespace velmora {

struct StyleBox {
    enum class Kind { empty, flat, nine_patch };
    Kind kind = Kind::flat;

    Color bg{1, 1, 1, 1};
    CornerRadii radii{0, 0, 0, 0};
    float border_width = 0;
    Color border_color{0, 0, 0, 0};
    Color shadow_color{0, 0, 0, 0};
    float shadow_size = 0;
    Vec2 shadow_offset{};
    // Inner space left for content: left, top, right, bottom.
    std::array<float, 4> margins{0, 0, 0, 0};

    // Nine-patch: the picture, its border widths in picture pixels (left,
    // top, right, bottom) and a colour multiplied in.
    std::string texture;
    std::array<float, 4> patch{0, 0, 0, 0};
    Color modulate{1, 1, 1, 1};
    bool draw_center = true;

    static StyleBox empty() { StyleBox s; s.kind = Kind::empty; return s; }
    static StyleBox flat(Color bg, float radius = 0) {
        StyleBox s;
        s.bg = bg;
        s.radii = {radius, radius, radius, radius};
        return s;
    }
    StyleBox& with_border(float width, Color c) { border_width = width; border_color = c; return *this; }
    StyleBox& with_shadow(Color c, float size, Vec2 offset) { shadow_color = c; shadow_size = size; shadow_offset = offset; return *this; }
    StyleBox& with_margins(float l, float t, float r, float b) { margins = {l, t, r, b}; return *this; }
    StyleBox& with_radius(float r) { radii = {r, r, r, r}; return *this; }
    StyleBox& with_bg(Color c) { bg = c; return *this; }

    Vec2 margin_size() const { return {margins[0] + margins[2], margins[1] + margins[3]}; }
    bool operator==(const StyleBox&) const = default;
};

// Reads one STYLE object (see the file format above); nullopt when it is not
// an object. Members missing keep the values of `base`.
std::optional<StyleBox> style_from_json(const nlohmann::json& j, const StyleBox& base = {});

struct ButtonLook {
    StyleBox normal, hover, pressed, disabled;
    Color font_color{1, 1, 1, 1};
    float font_size = 20;
};

struct ProgressLook {
    StyleBox track, fill;
};

struct InputLook {
    StyleBox normal, focus;
};

class Theme {
public:
    // The built-in look (used when no theme file exists).
    Theme();
    // Loads assets/ui/theme.json through the asset store over the built-in
    // look; false (and the built-in look kept) when missing or malformed.
    bool load_from_assets();
    bool load_json(std::string_view text);

    // The named panel style; the default panel for an unknown name.
    const StyleBox& panel(std::string_view name) const;
    bool has_panel(std::string_view name) const { return panels_.contains(std::string(name)); }
    void set_panel(const std::string& name, StyleBox s) { panels_[name] = std::move(s); }

    ButtonLook button;
    ProgressLook progress;
    InputLook input;

private:
    std::map<std::string, StyleBox, std::less<>> panels_;
};

// The theme the whole program uses.
Theme& theme();

}  // namespace velmora
