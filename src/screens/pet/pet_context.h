// What every part of the pet screen is built from: the language, the sound,
// and the platform's layout flags, decided once when the screen is built.
// Parts get it passed in; none reaches for a global.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "screens/pet/popup_frame.h"

namespace velmora {

class Loc;
class AudioManager;

struct PetContext {
    static constexpr float EDGE_MARGIN = 16;
    static constexpr float WEB_MOBILE_EDGE_EXTRA = 24.0f;
    static constexpr float TOOLBAR_ICON_SIZE_BASE = 99.0f;
    static constexpr float WEB_ICON_SCALE = 1.44f;
    static constexpr float WEB_ICON_SCALE_BATHWALK = WEB_ICON_SCALE * 1.2f;
    static constexpr float WEB_STAT_TOOLTIP_SCALE = 1.5f;
    static constexpr const char* CLICK = "assets/audio/sfx/ui/ui_correct_click.mp3";

    Loc& loc;
    AudioManager* audio = nullptr;  // none: silent
    // A phone or tablet browser, or Android.
    bool mobile_web = false;
    // The phone layout's larger sizes are in force (a phone, wide enough).
    bool mobile_scaling = false;

    // Buttons against a screen edge stay this far from it.
    float edge_margin() const { return EDGE_MARGIN + (mobile_web ? WEB_MOBILE_EDGE_EXTRA : 0); }
    // The bath and walk screens' buttons, and a toolbar button's default.
    float toolbar_icon_size_normal() const {
        return TOOLBAR_ICON_SIZE_BASE * (mobile_scaling ? WEB_ICON_SCALE_BATHWALK : 1);
    }
    // The two toolbar columns of the main screen.
    float toolbar_column_icon_size() const { return TOOLBAR_ICON_SIZE_BASE * (mobile_scaling ? WEB_ICON_SCALE : 1); }
    // A text size for the desktop or the phone layout.
    float size(float desktop, float phone) const { return mobile_scaling ? phone : desktop; }

    // Opens a popup in the shared frame above the screen (the screen's own
    // layer stack); it lives no longer than the screen.
    std::function<OverlayPopup(Vec2 min_size, std::string name, bool holds_time)> open_popup;
    OverlayPopup popup(Vec2 min_size, std::string name, bool holds_time = false) const {
        return open_popup ? open_popup(min_size, std::move(name), holds_time) : OverlayPopup{};
    }

    void play(std::string_view path, double volume_db) const;
    void click(double volume_db) const { play(CLICK, volume_db); }
};

}  // namespace velmora
