// LoadingScreen: the full-window loading overlay and every change between
// the start-up screens. The first change of a run preloads a fixed list of
// assets (one per frame, the bar climbing to 92 %) into a cache kept for the
// rest of the run; each change keeps the overlay up for a minimum time so it
// never just flickers. A change requested while one runs is dropped.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "asset_paths.h"
#include "core/signal.h"
#include "engine/audio/sound.h"
#include "engine/layers.h"
#include "engine/image.h"
#include "engine/node.h"
#include "game/asset_picture.h"
#include "game/scene_registry.h"
#include "engine/label.h"
#include "engine/progress_bar.h"

namespace velmora {

class AudioManager;
class Loc;
class LoadingOverlay;

// One preloaded asset: a screen builder, a picture, a sound, a resource file
// (skin, style, theme) or the font (kept open by the font cache).
struct FontHeld {};
using CachedAsset =
    std::variant<SceneBuilder, ImagePtr, SoundRef, std::shared_ptr<const nlohmann::json>, FontHeld>;

class LoadingScreen {
public:
    static constexpr Color DEFAULT_ACCENT{0.96f, 0.7f, 0.45f, 1.0f};
    static constexpr Color DEFAULT_BG{0.08f, 0.08f, 0.1f, 0.85f};
    static constexpr double PRELOAD_MIN_DISPLAY_SEC = 1.5;
    static constexpr double CHANGE_MIN_DISPLAY_SEC = 0.6;
    // Where the bar stands once every path is loaded; 1 when the screen is in.
    static constexpr double PRELOAD_PROGRESS_END = 0.92;
    // Where the bar stands once the target's files have arrived, when the
    // preload is still to come (without one the wait fills the bar up to
    // PRELOAD_PROGRESS_END).
    static constexpr double ARRIVAL_PROGRESS_END = 0.5;
    static constexpr int LEAD_FRAMES = 2;
    static constexpr const char* BACKGROUND = asset::ui::loading_screen;
    static constexpr const char* WORDMARK_RU = asset::ui::wordmark_title;
    static constexpr const char* WORDMARK_EN = asset::ui::wordmark_title_en;
    static constexpr const char* ACCENT_STYLE = asset::ui::loading_bar_accent_json;
    static constexpr const char* THEME = asset::ui::theme_json;

    // What the first change loads, in this order. Skins, styles and the theme
    // are the .json resource files of those names.
    static const std::array<const char*, 88> PRELOAD_PATHS;

    // Who shows a screen (the shell's screen layer) and who loads sounds.
    struct Deps {
        LayerStack& layers;
        std::function<void(std::unique_ptr<Node>)> show_screen;
        const SceneRegistry& registry;
        AudioManager* audio = nullptr;
        // How much of what the screen at a path needs has arrived, 0 to 1 (a
        // browser fetches the pictures of later screens after the first
        // frame); none: everything is always there.
        std::function<double(std::string_view scene_path)> arrived{};
    };

    explicit LoadingScreen(Deps deps);
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // Both return at once (false when dropped because a change runs) and
    // finish over the following frames.
    bool preload_and_change_scene(std::string_view scene_path, double min_display = PRELOAD_MIN_DISPLAY_SEC);
    bool change_scene(std::string_view scene_path, double min_display = CHANGE_MIN_DISPLAY_SEC);
    // Holds the game under the overlay, its bar following the arrival, until
    // the files of `screen` (a name packages_for_scene knows) are in, then
    // hides it and calls `then`: true. False, doing nothing, when they are
    // in already or a change runs.
    bool wait_for_files(std::string_view screen, std::function<void()> then);
    // The bar at p (clamped to 0..1) and "Loading... N%".
    void set_progress(double p);

    // A program start: follow this Loc's language for the wordmark and, for
    // a fresh run, forget the preload and its cache.
    void start_run(Loc* loc, bool fresh_run);

    bool is_busy() const { return _busy; }
    bool is_preloaded() const { return _preloaded; }
    const std::map<std::string, CachedAsset, std::less<>>& cache() const { return _cache; }
    // A cached resource file (skin, style, theme), or it freshly read; null
    // when missing or not a JSON object.
    std::shared_ptr<const nlohmann::json> resource(std::string_view path) const;
    Node& overlay();
    const std::string& status_text() const { return status_->text(); }
    Color accent() const;

    // Raised when a change has put its screen in place (tests, tools).
    Signal<std::string> scene_changed;

private:
    friend class LoadingOverlay;
    void _step(double dt);
    bool _start(std::string_view scene_path, double min_display, bool preload);
    bool _preload_one(std::size_t index);
    void _switch_scene();
    void _refresh_wordmark();

    Deps deps_;
    std::map<std::string, CachedAsset, std::less<>> _cache;
    bool _preloaded = false;
    bool _busy = false;

    double _arrived() const;

    enum class Phase { idle, lead_in, arrival, preload, switch_scene, lead_out, hold };
    Phase phase_ = Phase::idle;
    bool with_preload_ = false;
    std::string target_;
    double min_display_ = 0;
    double elapsed_ = 0;
    int frames_left_ = 0;
    std::size_t next_index_ = 0;
    double preload_from_ = 0;  // where the preload's climb starts
    std::function<void()> then_;  // a wait for files only: what comes after

    LoadingOverlay* overlay_ = nullptr;
    AssetPicture* wordmark_ = nullptr;
    Label* status_ = nullptr;
    ProgressBar* bar_ = nullptr;
    Loc* loc_ = nullptr;
    Connection lang_connection_;
};

// Reads a resource file (skin, style, theme): a JSON object, or null.
std::shared_ptr<const nlohmann::json> read_json_resource(std::string_view path);
// The fill colour of a flat style resource ("bg" or "bg_color"); none when
// the style is not a flat colour.
std::optional<Color> flat_style_fill(const nlohmann::json& style);

}  // namespace velmora
