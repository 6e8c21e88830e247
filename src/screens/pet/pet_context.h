// What every part of the pet screen is built from: the language, the sound,
// the popup frame and the platform's layout flags, decided once when the
// screen is built. Parts get it passed in; none reaches for a global.
//
// The overlays and milestone popups, which change the pet, get the same
// services plus the frame's snapshot and the named operations (OverlayContext
// in overlays/overlay_context.h, built from this one).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "asset_paths.h"
#include "screens/pet/popup_frame.h"
#include "services/loc.h"

namespace velmora {

class AudioManager;
class Button;
class Label;
class Node;

constexpr const char* SFX_CLICK = asset::audio::sfx::ui::ui_correct_click_mp3;
constexpr const char* SFX_JINGLE = asset::audio::music::jingle_achievement_command_learned_mp3;
constexpr const char* SFX_BARK = asset::audio::sfx::player::player_happy_bark_mp3;

struct PetContext {
    static constexpr float EDGE_MARGIN = 16;
    static constexpr float WEB_MOBILE_EDGE_EXTRA = 24.0f;
    static constexpr float TOOLBAR_ICON_SIZE_BASE = 99.0f;
    static constexpr float WEB_ICON_SCALE = 1.44f;
    static constexpr float WEB_ICON_SCALE_BATHWALK = WEB_ICON_SCALE * 1.2f;
    static constexpr float WEB_STAT_TOOLTIP_SCALE = 1.5f;
    static constexpr float CLOSE_SIZE = 40, CLOSE_SIZE_PHONE = 57.6f;

    Loc& loc;
    // The sound service, for the music and the bath's own loops (none: silent).
    AudioManager* audio = nullptr;
    // Opens a popup in the frame's shared look, named, above everything; one
    // that `holds_time` stops the pet's time while it is open. The screen's
    // holds the screen weakly: a copy of the context may outlive it by a frame.
    std::function<OverlayPopup(Vec2 min_size, std::string name, bool holds_time)> open_popup{};
    // Where the sound effects go; unset, they go to `audio`. Tests listen here.
    std::function<void(std::string_view path, double volume_db)> play_sfx{};
    // A phone or tablet browser, or Android.
    bool mobile_web = false;
    // The phone layout's larger sizes are in force (a phone, wide enough).
    bool mobile_scaling = false;
    // The web and Android builds read the lighter frame folders.
    bool lightweight = false;
    // The pet's name as the simulation gives it now: an unnamed pet is called
    // by its breed in the language on show. Unset, such texts name no one.
    std::function<std::string()> pet_name{};

    // Buttons against a screen edge stay this far from it.
    float edge_margin() const { return EDGE_MARGIN + (mobile_web ? WEB_MOBILE_EDGE_EXTRA : 0); }
    // The bath and walk screens' buttons, and a toolbar button's default.
    float icon_size() const { return TOOLBAR_ICON_SIZE_BASE * (mobile_scaling ? WEB_ICON_SCALE_BATHWALK : 1); }
    // The two toolbar columns of the main screen.
    float toolbar_column_icon_size() const { return TOOLBAR_ICON_SIZE_BASE * (mobile_scaling ? WEB_ICON_SCALE : 1); }
    // A popup's or a full-screen layer's close button.
    float close_size() const { return size(CLOSE_SIZE, CLOSE_SIZE_PHONE); }
    // A text size for the desktop or the phone layout.
    float size(float desktop, float phone) const { return mobile_scaling ? phone : desktop; }

    OverlayPopup make_popup(Vec2 min_size, std::string name, bool holds_time = false) const {
        return open_popup ? open_popup(min_size, std::move(name), holds_time) : OverlayPopup{};
    }

    // Sets the widget's text from `key` (filled with `args`) now and again
    // after every language change, for as long as `owner` (the popup's
    // layer, say) lives; the widget must live inside `owner`.
    void translated(Node& owner, Label& label, std::string key, std::vector<FormatArg> args = {}) const;
    void translated(Node& owner, Button& button, std::string key, std::vector<FormatArg> args = {}) const;
    // The same for a text about the pet: its name, asked again at every
    // language change, comes before `args`.
    void translated_naming_pet(Node& owner, Label& label, std::string key, std::vector<FormatArg> args = {}) const;

    void sfx(std::string_view path, double volume_db) const;
    void click(double volume_db) const { sfx(SFX_CLICK, volume_db); }
};

}  // namespace velmora
