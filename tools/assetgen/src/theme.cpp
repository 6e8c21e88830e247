// The shared theme and the named styles and skins, as JSON resources beside
// the pictures they use: colours of the UI kit, flat and textured box styles,
// the three named panel styles and the loading bar accent.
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
constexpr const char* CREAM = "#FFF6E5";

json flat(const char* bg, const char* border, int border_w, int radius, int shadow = 0) {
    json s = {{"type", "flat"},
              {"bg_color", bg},
              {"border_color", border},
              {"border_width", border_w},
              {"corner_radius", radius},
              {"content_margin", {16, 12, 16, 12}}};
    if (shadow > 0) {
        s["shadow_color"] = "#4A2C2040";
        s["shadow_size"] = shadow;
        s["shadow_offset"] = {0, shadow / 2};
    }
    return s;
}

// A nine-slice texture: the panel pictures are 192 x 192 with rounded
// corners that stay unscaled inside 48-pixel margins.
json textured(const char* texture, int margin = 48) {
    return {{"type", "texture"},
            {"texture", texture},
            {"margins", {margin, margin, margin, margin}},
            {"content_margin", {22, 18, 22, 18}}};
}

json skin(const char* texture) {
    // one look for every state: the label is part of the picture
    return {{"type", "texture"}, {"texture", texture}, {"stretch", "keep_aspect_centered"}};
}

json theme() {
    json t;
    t["font"] = "assets/fonts/fredoka.ttf";
    t["font_size"] = 20;
    t["colors"] = {{"ink", INK}, {"honey", HONEY}, {"honey_dark", HONEY_DARK}, {"teal", TEAL}, {"cream", CREAM},
                   {"font_color", INK}, {"font_color_disabled", "#4A2C2080"}};
    t["button"] = {{"normal", flat(HONEY, INK, 3, 18, 4)},
                   {"hover", flat("#F6C479", INK, 3, 18, 4)},
                   {"pressed", flat(HONEY_DARK, INK, 3, 18, 2)},
                   {"focus", flat(HONEY, TEAL, 3, 18, 4)},
                   {"disabled", flat("#E9DCCB", "#8C7A70", 3, 18, 0)},
                   {"font_color", INK}};
    t["panel"] = textured("assets/ui/panel_main.png");
    t["progress_bar"] = {{"background", flat("#141419D9", "#00000000", 0, 6)},
                         {"fill", flat(HONEY, "#00000000", 0, 6)}};
    t["line_edit"] = {{"normal", flat("#FFFCF6", INK, 2, 12)}, {"focus", flat("#FFFCF6", TEAL, 3, 12)}};
    t["styles"] = {{"HudPanel", textured("assets/ui/panel_hud.png")},
                   {"DialogPanel", textured("assets/ui/panel_dialog.png")},
                   {"InventoryPanel", textured("assets/ui/panel_card.png")}};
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
    add("assets/ui/panel_hud.json", textured("assets/ui/panel_hud.png"));
    add("assets/ui/panel_dialog.json", textured("assets/ui/panel_dialog.png"));
    add("assets/ui/panel_card.json", textured("assets/ui/panel_card.png"));
    add("assets/ui/panel_main.json", textured("assets/ui/panel_main.png"));
}

}  // namespace velmora::art
