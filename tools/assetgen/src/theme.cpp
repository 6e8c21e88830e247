// The shared theme and the named styles and skins in the engine's style format
// (src/engine/style.h): flat and nine-patch boxes in the colours of the UI
// kit, the three named panel styles, the button skins, the loading bar accent.
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "registry.h"

namespace velmora::art {

namespace {

using nlohmann::json;

// Colours of the UI kit.
constexpr const char* INK = "#4A2C20";
constexpr const char* HONEY = "#F2B45A";
constexpr const char* HONEY_DARK = "#D98E2F";
constexpr const char* TEAL = "#3FA7A0";
// Content margins (left, top, right, bottom) of the engine's built-in panels.
constexpr std::array<int, 4> HUD_MARGINS = {12, 6, 12, 6};
constexpr std::array<int, 4> DIALOG_MARGINS = {32, 28, 32, 28};
constexpr std::array<int, 4> CARD_MARGINS = {16, 12, 16, 12};
constexpr std::array<int, 4> PANEL_MARGINS = {18, 16, 18, 16};

// A flat box in the engine's style format.
json flat(const char* bg, const char* border, int border_w, int radius, int shadow = 0) {
    json s = {{"type", "flat"},   {"bg", bg},           {"border", border},
              {"border_width", border_w}, {"radius", radius}, {"margins", {16, 12, 16, 12}}};
    if (shadow > 0) {
        s["shadow"] = "#4A2C2040";
        s["shadow_size"] = shadow;
        s["shadow_offset"] = {0, shadow / 2};
    }
    return s;
}

// A nine-patch of one of the panel pictures: 96 x 96 with rounded corners
// (radius 20 inside a 5-pixel rim and a soft shadow) that stay unscaled.
// The content margins are the engine's own for each panel, so a panel keeps
// its size and only its look changes.
json textured(const char* texture, std::array<int, 4> margins, int patch = 28) {
    return {{"type", "nine_patch"},
            {"texture", texture},
            {"patch", {patch, patch, patch, patch}},
            {"draw_center", true},
            {"margins", margins}};
}

// A button skin: one picture for every state, the label drawn into it; the
// button's size has the picture's aspect, so it is shown whole.
json skin(const char* texture) {
    return {{"type", "nine_patch"}, {"texture", texture}, {"patch", {0, 0, 0, 0}}, {"draw_center", true}};
}

json theme() {
    json t;
    t["panels"] = {{"HudPanel", textured("assets/ui/panel_hud.png", HUD_MARGINS)},
                   {"DialogPanel", textured("assets/ui/panel_dialog.png", DIALOG_MARGINS)},
                   {"InventoryPanel", textured("assets/ui/panel_card.png", CARD_MARGINS)},
                   {"Panel", textured("assets/ui/panel_main.png", PANEL_MARGINS)}};
    t["button"] = {{"normal", flat(HONEY, INK, 3, 18, 4)},
                   {"hover", flat("#F6C479", INK, 3, 18, 4)},
                   {"pressed", flat(HONEY_DARK, INK, 3, 18, 2)},
                   {"disabled", flat("#E9DCCB", "#8C7A70", 3, 18, 0)},
                   {"font_color", INK},
                   {"font_size", 20}};
    t["progress"] = {{"track", flat("#141419D9", "#00000000", 0, 6)}, {"fill", flat(HONEY, "#00000000", 0, 6)}};
    t["input"] = {{"normal", flat("#FFFCF6", INK, 2, 12)}, {"focus", flat("#FFFCF6", TEAL, 3, 12)}};
    return t;
}

JobFn write_json(json j) {
    return [j](const JobContext&, const std::string& tmp) {
        std::ofstream out(tmp, std::ios::binary);
        out << j.dump(2) << "\n";
        return bool(out);
    };
}

}  // namespace

void register_theme(Registry& r) {
    r.module("theme", {"theme.cpp"});
    auto add = [&](const std::string& out, json j) { r.add(out, "theme", out, write_json(std::move(j))); };
    add("assets/ui/theme.json", theme());
    add("assets/ui/btn_play.json", skin("assets/ui/btn_play.png"));
    add("assets/ui/btn_play_en.json", skin("assets/ui/btn_play_en.png"));
    add("assets/ui/btn_quit.json", skin("assets/ui/btn_quit.png"));
    add("assets/ui/loading_bar_accent.json", flat(HONEY, "#00000000", 0, 6));
    add("assets/ui/panel_hud.json", textured("assets/ui/panel_hud.png", HUD_MARGINS));
    add("assets/ui/panel_dialog.json", textured("assets/ui/panel_dialog.png", DIALOG_MARGINS));
    add("assets/ui/panel_card.json", textured("assets/ui/panel_card.png", CARD_MARGINS));
    add("assets/ui/panel_main.json", textured("assets/ui/panel_main.png", PANEL_MARGINS));
}

}  // namespace velmora::art
