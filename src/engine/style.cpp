/*
 * Turns JSON style objects into StyleBox values and holds the looks the program draws with.
 * Theme's constructor sets the built-in looks first; load_json then lays a file over them, handing
 * each box's present value to style_from_json as the base, so whatever the file leaves out
 * survives. load_from_assets fetches the text and passes it on. theme() returns the shared
 * instance, and a later load changes that same object.
 */
#include "engine/style.h"

#include <nlohmann/json.hpp>

#include "asset_paths.h"
#include "engine/assets.h"

namespace velmora {
namespace {

// The kit's palette, repeated here so the engine's built-in look matches the
// game without depending on it.
constexpr Color HONEY = Color::hex(0xE9B872);
constexpr Color TEAL = Color::hex(0x7FC6A4);
constexpr Color TEAL_DARK = Color::hex(0x5B8C7B);
constexpr Color CREAM = Color::hex(0xF7E7C4);
constexpr Color INK = Color::hex(0x4A3B2A);

std::optional<Color> color_of(const nlohmann::json& j) {
    if (!j.is_string()) return std::nullopt;
    return Color::parse(j.get<std::string>());
}

// Checks the whole list before writing any of it, so [18, 18, "x", 18] changes nothing rather than
// two corners. out must have room for n floats.
bool number_list(const nlohmann::json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = j[i].get<float>();
    return true;
}

}  // namespace

// Starts from a copy of base and overwrites a member when the JSON holds a usable value for it. A
// member of the wrong type is skipped without notice; nullopt comes back just for a j that is not
// an object.
std::optional<StyleBox> style_from_json(const nlohmann::json& j, const StyleBox& base) {
    if (!j.is_object()) return std::nullopt;
    StyleBox s = base;
    if (auto t = j.find("type"); t != j.end() && t->is_string()) {
        const std::string type = t->get<std::string>();
        // Any other string, a misspelt one included, gives a flat box; without a type string the
        // kind of base stays.
        s.kind = type == "nine_patch" ? StyleBox::Kind::nine_patch
                 : type == "empty"    ? StyleBox::Kind::empty
                                      : StyleBox::Kind::flat;
    }
    // A missing key yields a null value here, which color_of turns down, so the base colour stays.
    if (auto c = color_of(j.value("bg", nlohmann::json()))) s.bg = *c;
    if (auto r = j.find("radius"); r != j.end()) {
        if (r->is_number()) s.radii.fill(r->get<float>());
        else number_list(*r, 4, s.radii.data());
    }
    if (auto b = j.find("border_width"); b != j.end() && b->is_number()) s.border_width = b->get<float>();
    if (auto c = color_of(j.value("border", nlohmann::json()))) s.border_color = *c;
    if (auto c = color_of(j.value("shadow", nlohmann::json()))) s.shadow_color = *c;
    if (auto z = j.find("shadow_size"); z != j.end() && z->is_number()) s.shadow_size = z->get<float>();
    if (auto o = j.find("shadow_offset"); o != j.end()) {
        float v[2];
        if (number_list(*o, 2, v)) s.shadow_offset = {v[0], v[1]};
    }
    if (auto m = j.find("margins"); m != j.end()) number_list(*m, 4, s.margins.data());
    if (auto t = j.find("texture"); t != j.end() && t->is_string()) s.texture = t->get<std::string>();
    if (auto p = j.find("patch"); p != j.end()) number_list(*p, 4, s.patch.data());
    if (auto c = color_of(j.value("modulate", nlohmann::json()))) s.modulate = *c;
    if (auto d = j.find("draw_center"); d != j.end() && d->is_boolean()) s.draw_center = d->get<bool>();
    return s;
}

Theme& theme() {
    static Theme instance;
    return instance;
}

Theme::Theme() {
    const Color shadow{0, 0, 0, 0.18f};
    // The with_ setters return a reference to the temporary box, which is copied into the map
    // before the statement ends; keeping that reference for later would leave it dangling.
    panels_["Panel"] = StyleBox::flat(CREAM, 18)
                           .with_border(3, HONEY.darkened(0.18f))
                           .with_shadow(shadow, 8, {0, 4})
                           .with_margins(18, 16, 18, 16);
    panels_["HudPanel"] = StyleBox::flat(CREAM.with_alpha(0.95f), 18)
                              .with_border(2, HONEY.darkened(0.12f))
                              .with_shadow({0, 0, 0, 0.15f}, 6, {0, 3})
                              .with_margins(12, 6, 12, 6);
    panels_["DialogPanel"] = StyleBox::flat(Color::hex(0xFBF0D9), 28)
                                 .with_border(4, HONEY.darkened(0.2f))
                                 .with_shadow({0, 0, 0, 0.25f}, 16, {0, 8})
                                 .with_margins(32, 28, 32, 28);
    panels_["InventoryPanel"] = StyleBox::flat(Color::hex(0xFFF8EA), 18)
                                    .with_border(3, CREAM.darkened(0.12f))
                                    .with_shadow({0, 0, 0, 0.12f}, 6, {0, 3})
                                    .with_margins(16, 12, 16, 12);

    button.normal = StyleBox::flat(HONEY, 20)
                        .with_border(3, HONEY.darkened(0.18f))
                        .with_shadow(shadow, 5, {0, 4})
                        .with_margins(22, 12, 22, 12);
    // Copied after normal is complete, so the states share its border, shadow and margins and
    // differ just in fill. They are separate copies: a later change to normal does not reach them.
    button.hover = button.normal;
    button.hover.bg = HONEY.lightened(0.08f);
    button.pressed = button.normal;
    button.pressed.bg = HONEY.darkened(0.08f);
    button.disabled = button.normal;
    button.disabled.bg = HONEY.darkened(0.05f).with_alpha(0.6f);
    button.font_color = INK;
    button.font_size = 22;

    progress.track = StyleBox::flat({1, 1, 1, 0.55f}, 10).with_border(2, {0, 0, 0, 0.85f});
    progress.fill = StyleBox::flat(TEAL, 10).with_border(2, {0, 0, 0, 0.85f});

    input.normal = StyleBox::flat(Color::hex(0xFFFBF2), 14)
                       .with_border(2, CREAM.darkened(0.22f))
                       .with_margins(16, 10, 16, 10);
    // Focus differs from normal in its border alone. TextInput places its text by the margins of
    // normal in both states, so the thicker border does not move the text.
    input.focus = input.normal;
    input.focus.border_width = 3;
    input.focus.border_color = TEAL_DARK;
}

const StyleBox& Theme::panel(std::string_view name) const {
    if (auto it = panels_.find(name); it != panels_.end()) return it->second;
    // at() throws if "Panel" is absent; the constructor adds it and nothing in Theme removes
    // entries.
    return panels_.at("Panel");
}

bool Theme::load_json(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the next test covers both cases.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // A nine-patch needs its picture; without it the built-in look stays.
    auto usable = [](const std::optional<StyleBox>& s) {
        return s && (s->kind != StyleBox::Kind::nine_patch || assets().exists(s->texture));
    };
    auto apply = [&](const nlohmann::json& parent, const char* key, StyleBox& target) {
        if (!parent.is_object() || !parent.contains(key)) return;
        auto s = style_from_json(parent[key], target);
        if (usable(s)) target = *s;
    };
    if (auto p = j.find("panels"); p != j.end() && p->is_object()) {
        for (const auto& [name, value] : p->items()) {
            // A name the theme lacks starts from "Panel" as it is at that moment, and gets an
            // entry of its own if the style is usable.
            auto s = style_from_json(value, panel(name));
            if (usable(s)) panels_[name] = *s;
        }
    }
    if (auto b = j.find("button"); b != j.end() && b->is_object()) {
        // Each state is laid over its own present box, not over the file's normal: a file that
        // sets just the bg of normal leaves the other three with their old fills.
        apply(*b, "normal", button.normal);
        apply(*b, "hover", button.hover);
        apply(*b, "pressed", button.pressed);
        apply(*b, "disabled", button.disabled);
        if (auto c = color_of(b->value("font_color", nlohmann::json()))) button.font_color = *c;
        if (auto z = b->find("font_size"); z != b->end() && z->is_number()) button.font_size = z->get<float>();
    }
    if (auto p = j.find("progress"); p != j.end()) {
        apply(*p, "track", progress.track);
        apply(*p, "fill", progress.fill);
    }
    if (auto p = j.find("input"); p != j.end()) {
        apply(*p, "normal", input.normal);
        apply(*p, "focus", input.focus);
    }
    return true;
}

bool Theme::load_from_assets() {
    const auto text = assets().read_text(asset::ui::theme_json);
    return text && load_json(*text);
}

}  // namespace velmora
