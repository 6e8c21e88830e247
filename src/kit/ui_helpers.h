// UIHelpers: the game's stateless UI kit. The palette, the two colour
// operations, and factories for the recurring widgets (main and flat
// buttons, dots, close and picture buttons, headings, body texts, pictures,
// needs bars) plus the top-right controls (sound toggle and language
// buttons). Each factory returns a new widget that the caller adds to its
// tree and owns:
//
//   auto* play = menu->add_child(UIHelpers::kit_button(loc.t("menu_play")));
//   play->pressed.connect_forever([] { ... });
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "asset_paths.h"
#include "engine/button.h"
#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/math.h"
#include "engine/painted.h"
#include "engine/picture.h"
#include "engine/picture_button.h"
#include "engine/progress_bar.h"

namespace velmora {

class Loc;

// A needs bar: `root` is the box the caller adds to its layout, `bar` the
// progress bar inside it (0..100, starting at 100).
struct CareBar {
    std::unique_ptr<VBox> root;
    ProgressBar* bar = nullptr;
};

// The speaker icon of the sound toggle, drawn in white.
class SpeakerIcon : public Painted {
public:
    explicit SpeakerIcon(bool muted);
    std::string_view kind() const override { return "SpeakerIcon"; }
    bool muted() const { return muted_; }
    void set_muted(bool m);

private:
    bool muted_;
};

struct UIHelpers {
    static constexpr Color HONEY = Color::hex(0xE9B872);
    static constexpr Color TEAL = Color::hex(0x7FC6A4);
    static constexpr Color TEAL_DARK = Color::hex(0x5B8C7B);
    static constexpr Color CREAM = Color::hex(0xF7E7C4);
    static constexpr Color INK = Color::hex(0x4A3B2A);
    static constexpr Color RED = Color::hex(0xD98C7A);

    // A build switch: with it off no screen uses the mobile scaling.
    static constexpr bool WEB_UI_SCALE_ENABLED = true;
    static constexpr float MOBILE_SCALE = 1.44f;
    static constexpr float MOBILE_MIN_WINDOW_WIDTH = 850;
    static constexpr const char* CLICK_SOUND = asset::audio::sfx::ui::ui_correct_click_mp3;
    static constexpr double CLICK_DB = -6.0;

    // Red, green and blue times (1 − f); alpha unchanged.
    static Color darken(Color c, float f) { return c.darkened(f); }
    // Red, green and blue moved towards 1 by f of the distance left.
    static Color lighten(Color c, float f) { return c.lightened(f); }

    // Mobile scaling: the switch is on, Loc says phone browser (or Android),
    // and the game runs on Android or the window is at least 850 wide.
    static bool uses_mobile_scaling(const Loc& loc, float window_width);

    static std::unique_ptr<Button> kit_button(std::string label, Vec2 min_size = {256, 84});
    static std::unique_ptr<Button> flat_button(std::string label, Vec2 min_size = {120, 48}, Color color = TEAL);
    static std::unique_ptr<ColorRect> make_dot(bool filled, Color color = HONEY, float diameter = 16);
    // Restyles a language button; null does nothing.
    static void style_lang_button(Button* button, bool active);
    static std::unique_ptr<Button> make_sound_toggle_button(bool muted, Vec2 min_size = {48, 40});
    // Sets the speaker of a sound toggle to muted or not; null does nothing.
    static void set_sound_toggle_state(Button* button, bool muted);
    static std::unique_ptr<ColorRect> lock_badge(Vec2 size = {30, 30});
    // Adds the gear and the (hidden) box with the sound toggle and the
    // language buttons to `parent`; returns the box.
    static Panel* attach_top_right_controls(Node& parent);
    static std::unique_ptr<PictureButton> make_image_button(std::string_view path, Vec2 size);
    // Gives a picture button made elsewhere (a kind of its own) the same
    // picture, size and hover bump.
    static void dress_image_button(PictureButton& b, std::string_view path, Vec2 size);
    static std::unique_ptr<Button> make_close_button(float diameter = 40);
    static std::unique_ptr<Label> heading(std::string text, float font_size = 34, Color color = INK);
    static std::unique_ptr<Label> body(std::string text, float font_size = 18, Color color = INK);
    static std::unique_ptr<Picture> sprite_rect(std::string_view path, Vec2 min_size);
    static CareBar care_bar(std::string title, Color fill_color);
    static std::string breed_sprite_path(std::string_view breed_id);
    static std::string breed_age_sprite_path(std::string_view breed_id, std::string_view age_bucket);

    // The drawn icons, for any painted node (box w × h, y down).
    static void paint_speaker(Canvas& c, Vec2 size, bool muted);
    static void paint_padlock(Canvas& c, Vec2 size);
};

}  // namespace velmora
