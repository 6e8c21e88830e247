// The main menu: the first screen of a run. A poster, the wordmark in the
// current language and the play button (its skin and size follow the
// language), the top-right controls, and the start of the update check.
// Play leads through the loading overlay to the intro the first time and
// to the game world afterwards.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "asset_paths.h"
#include "engine/node.h"
#include "game/asset_picture.h"

namespace velmora {

class MainMenu : public Node {
public:
    static constexpr const char* INTRO_SEEN_MARKER = "intro_seen.flag";  // in the data directory
    static constexpr std::array<const char*, 1> BUTTON_IDS = {"play"};
    // Skins are the .json resource files of these names.
    static constexpr std::array<const char*, 1> BUTTON_SKINS = {"assets/ui/btn_play"};
    static constexpr std::array<const char*, 1> BUTTON_SKINS_EN = {"assets/ui/btn_play_en"};
    static constexpr Vec2 BUTTON_SIZE{360, 110};
    static constexpr Vec2 BUTTON_SIZE_EN{596, 182};
    static constexpr float BUTTON_SPACING = 18;
    static constexpr const char* WORDMARK_RU = asset::ui::wordmark_title;
    static constexpr const char* WORDMARK_EN = asset::ui::wordmark_title_en;
    static constexpr float BUTTON_GAP = 240;
    static constexpr float BUTTON_GAP_EN = 160;
    static constexpr std::array<const char*, 5> BG_CANDIDATES = {
        asset::ui::title_poster_webp, asset::ui::title_poster, asset::textures::backgrounds::menu_background,
        asset::textures::backgrounds::menu_bg, asset::ui::menu_background};
    static constexpr std::array<const char*, 4> CLICK_SFX_CANDIDATES = {
        asset::audio::sfx::ui::ui_menu_click_mp3, asset::audio::sfx::ui::ui_button_click_mp3,
        asset::audio::sfx::ui::ui_click_mp3, asset::audio::sfx::ui::ui_ui_click_mp3};
    static constexpr double CLICK_DB = -4.0;
    static constexpr double HOVER_SEC = 0.08;
    static constexpr Color HOVER_TINT{1.1f, 1.1f, 1.1f, 1};
    static constexpr Color BG_FALLBACK{0.08f, 0.08f, 0.1f, 1};
    static constexpr float VEIL_ALPHA = 0.35f;

    MainMenu();
    std::string_view kind() const override { return "MainMenu"; }

    // Acts as a press of the button with this id does (after the click).
    void press_button(std::string_view id);
    // Wordmark, spacer and skins for the current language.
    void refresh_language_assets();

    // The play target: the intro until its marker exists, then the game world.
    static std::string play_target();

private:
    AssetPicture* wordmark_ = nullptr;
    Node* spacer_ = nullptr;
    std::array<SkinButton*, BUTTON_IDS.size()> buttons_{};
    std::string click_sfx_;
};

// The picture a skin resource shows ("assets/ui/btn_play" reads
// assets/ui/btn_play.json, or the picture of the same name); null when the
// skin does not exist.
ImagePtr load_skin_picture(std::string_view skin);

// Leaves the game: in a web build the page goes to the maker's quit page;
// everywhere else the game closes.
void _quit_to_drevant();

}  // namespace velmora
