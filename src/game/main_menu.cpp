/*
 * Builds the start menu as a tree of nodes and turns button presses into scene changes or a quit.
 * The constructor picks the pictures and click sound that exist, adds the nodes, then calls
 * refresh_language_assets, which runs again on each language change and swaps wordmark, spacer and
 * skins in place. A press goes by id through press_button, which leaves scene changes to the
 * LoadingScreen found in services(). Service pointers are tested before use, so the menu can also
 * be built without them; the matching action then does nothing.
 */
#include "game/main_menu.h"

#include <SDL.h>

#include <iostream>

#include "engine/app.h"
#include "engine/assets.h"
#include "engine/containers.h"
#include "engine/tween.h"
#include "kit/app_settings.h"
#include "kit/audio_manager.h"
#include "game/loading_screen.h"
#include "game/scene_registry.h"
#include "kit/services.h"
#include "kit/ui_helpers.h"
#include "platform/data_dir.h"
#include "platform/web_page.h"
#include "services/app_update.h"
#include "services/loc.h"

namespace velmora {
namespace {

// Offsets from the top centre of the screen: the wordmark's box is 2 x 450 = 900 wide and 380 - 80
// = 300 high.
constexpr float WORDMARK_HALF_WIDTH = 450;
constexpr float WORDMARK_TOP = 80, WORDMARK_BOTTOM = 380;
constexpr std::array<const char*, 2> SETTINGS_SCENE_CANDIDATES = {"scenes/ui/settings", "scenes/settings"};
constexpr std::array<const char*, 2> CREDITS_SCENE_CANDIDATES = {"scenes/ui/credits", "scenes/credits"};

// The order of the list is the priority. An empty string means none exists, and callers must test
// for it.
std::string first_existing_asset(std::span<const char* const> paths) {
    for (const char* p : paths) {
        if (assets().exists(p)) return p;
    }
    return {};
}

// Only the first registered scene counts: without a loading screen the loop still ends there, and
// with no registered candidate the press has no effect.
void open_first_scene(std::span<const char* const> paths) {
    for (const char* p : paths) {
        if (scenes().exists(p)) {
            if (LoadingScreen* l = services().loading) l->change_scene(p);
            return;
        }
    }
}

bool is_english() { return services().loc && services().loc->lang == "en"; }

}  // namespace

// The "texture" named in the skin's .json wins. A missing resource, a missing or non-string entry,
// or a picture that does not load all fall through to the .png of the same base name. With a
// loading screen the .json can come from its cache.
ImagePtr load_skin_picture(std::string_view skin) {
    const std::string base(skin);
    std::shared_ptr<const nlohmann::json> res =
        services().loading ? services().loading->resource(base + ".json") : read_json_resource(base + ".json");
    if (res) {
        const auto t = res->find("texture");
        if (t != res->end() && t->is_string()) {
            if (ImagePtr img = assets().image(t->get<std::string>())) return img;
        }
    }
    return assets().image(base + ".png");
}

// The marker is looked up at each call, so a menu that is already open notices when it appears.
std::string MainMenu::play_target() {
    const DataFiles files(services().data_dir);
    return files.exists(INTRO_SEEN_MARKER) ? SceneRegistry::GAME_WORLD : SceneRegistry::INTRO_VIDEO;
}

void _quit_to_drevant() {
    if (services().platform.kind == PlatformKind::web) {
        // The hosting page goes to the quit page (its top-level window, or the
        // game's own frame when it may not navigate its parent).
        if (services().settings) navigate_page(services().settings->quit_url);
        return;
    }
    if (App* app = services().app) app->request_quit();
}

MainMenu::MainMenu() : Node("main_menu") {
    SDL_ShowCursor(SDL_ENABLE);
    place(Anchor::full_rect);
    click_sfx_ = first_existing_asset(CLICK_SFX_CANDIDATES);

    const std::string bg_path = first_existing_asset(BG_CANDIDATES);
    if (!bg_path.empty()) {
        auto* bg = add<Picture>(std::string_view(bg_path), Fit::cover, "menu_background");
        bg->place(Anchor::full_rect);
    } else {
        auto* bg = add<ColorRect>(BG_FALLBACK, "menu_background");
        bg->place(Anchor::full_rect);
    }
    auto* veil = add<ColorRect>(Color{0, 0, 0, VEIL_ALPHA}, "menu_veil");
    veil->place(Anchor::full_rect);

    // The Russian wordmark decides for both languages: without it neither wordmark_ nor spacer_ is
    // created, and both stay null.
    const bool has_wordmark = assets().exists(WORDMARK_RU);
    if (has_wordmark) {
        wordmark_ = add<AssetPicture>(WORDMARK_RU, Fit::contain, "menu_wordmark");
        wordmark_->set_anchors(0.5f, 0, 0.5f, 0);
        wordmark_->set_offsets(-WORDMARK_HALF_WIDTH, WORDMARK_TOP, WORDMARK_HALF_WIDTH, WORDMARK_BOTTOM);
    }

    auto* centre = add<Centre>("menu_centre");
    centre->place(Anchor::full_rect);
    auto* column = centre->add<VBox>(BUTTON_SPACING, "menu_buttons");
    if (has_wordmark) {
        spacer_ = column->add<Node>("menu_spacer");
        spacer_->set_min_size({0, BUTTON_GAP});
    }
    // Ids and both skin lists are parallel arrays: entry i of each belongs to the same button, so
    // they must grow together.
    for (std::size_t i = 0; i < BUTTON_IDS.size(); ++i) {
        const std::string id = BUTTON_IDS[i];
        auto* b = column->add<SkinButton>("menu_btn_" + id);
        if (ImagePtr skin = load_skin_picture(BUTTON_SKINS[i])) b->set_skin(BUTTON_SKINS[i], std::move(skin));
        b->set_min_size(BUTTON_SIZE);
        b->h_flags.fill = false;
        b->focus_on_click = false;
        // One look for every state: the hover brightening is a tint tween.
        b->tint_hover = b->tint_pressed = b->tint_normal;
        // The flat fill stands in while no picture is set; refresh_language_assets removes it once
        // one loads.
        if (!b->image()) b->background = StyleBox::flat(UIHelpers::HONEY, 20);
        b->hover_caption.clear();
        b->mouse_entered.connect_forever([b] {
            b->create_tween()->prop(b, TweenProp::tint, HOVER_TINT, HOVER_SEC);
        });
        b->mouse_exited.connect_forever([b] {
            b->create_tween()->prop(b, TweenProp::tint, Color::white(), HOVER_SEC);
        });
        // The id is captured by value because the string ends with this pass of the loop, long
        // before a press.
        b->pressed.connect_forever([this, id] {
            if (!click_sfx_.empty() && services().audio) services().audio->play_oneshot_path(click_sfx_, CLICK_DB);
            press_button(id);
        });
        // Each slot must be filled before refresh_language_assets runs, which uses these pointers
        // without a null test.
        buttons_[i] = b;
    }

    UIHelpers::attach_top_right_controls(*this);
    if (Loc* loc = services().loc) keep(loc->language_changed.connect([this](const std::string&) { refresh_language_assets(); }));
    // The signal reports only later changes, so the current language is applied here by hand.
    refresh_language_assets();
    if (AppUpdate* update = services().app_update) update->check_for_update();
}

void MainMenu::refresh_language_assets() {
    const bool en = is_english();
    if (wordmark_) {
        const bool use_en = en && assets().exists(WORDMARK_EN);
        wordmark_->show_asset(use_en ? WORDMARK_EN : WORDMARK_RU);
    }
    // The gap follows the language alone, while the button's size below also needs the English
    // picture. With the spacing of 18 the column is 240 + 18 + 110 = 368 high, or 160 + 18 + 182 =
    // 360 in English.
    if (spacer_) spacer_->set_min_size({0, en ? BUTTON_GAP_EN : BUTTON_GAP});
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        SkinButton* b = buttons_[i];
        const std::string_view en_skin = BUTTON_SKINS_EN[i];
        // Null outside English, for an empty skin name or when the picture fails to load; size,
        // skin name and picture then all fall back together to the default set.
        ImagePtr en_picture = en && !en_skin.empty() ? load_skin_picture(en_skin) : nullptr;
        const bool use_en = en_picture != nullptr;
        ImagePtr picture = use_en ? en_picture : load_skin_picture(BUTTON_SKINS[i]);
        b->set_min_size(use_en ? BUTTON_SIZE_EN : BUTTON_SIZE);
        // A skin that does not exist leaves the look as it was.
        if (picture) {
            b->set_skin(use_en ? std::string(en_skin) : std::string(BUTTON_SKINS[i]), std::move(picture));
            b->background.reset();
        }
    }
}

// Accepts more ids than the menu has buttons for, several being synonyms. The result of a scene
// change is ignored, so a play press during a running change is simply dropped.
void MainMenu::press_button(std::string_view id) {
    if (id == "play" || id == "continue" || id == "new_game") {
        if (LoadingScreen* l = services().loading) l->preload_and_change_scene(play_target());
    } else if (id == "settings" || id == "options") {
        open_first_scene(SETTINGS_SCENE_CANDIDATES);
    } else if (id == "credits") {
        open_first_scene(CREDITS_SCENE_CANDIDATES);
    } else if (id == "back") {
        // nothing
    } else if (id == "quit" || id == "exit") {
        _quit_to_drevant();
    } else {
        std::cerr << "Main menu: unknown button id '" << id << "' (no action wired)." << std::endl;
    }
}

}  // namespace velmora
