/*
 * Runs a screen change behind a full-window overlay with a progress bar. A request to change the
 * scene or to wait for files arms a small phase machine, and the overlay node's per-frame update
 * then drives it: lead-in frames, waiting for the target's files, warming the asset cache one path
 * at a time, switching the screen, then lead-out and hold. One busy flag guards the run, so a
 * second request is refused until the overlay is hidden again. The cache and its "preloaded" flag
 * outlive a single run, which lets later changes skip the preload until a fresh run clears both.
 */
#include "game/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/text.h"
#include "kit/audio_manager.h"
#include "services/loc.h"

namespace velmora {

// The order here is the order of loading and so of the bar's movement. A "scenes/" prefix sends an
// entry to the scene registry; for the rest the file extension picks the loader, so a new kind of
// file needs a branch in _preload_one. Keep the size in step with the list: too many entries do
// not compile, while too few leave null pointers at the end that would be read as strings.
const std::array<const char*, 88> LoadingScreen::PRELOAD_PATHS = {
    // screens
    "scenes/game_world",
    "scenes/main",
    // font
    asset::fonts::fredoka_ttf,
    // the kit's pictures, skins, styles and theme
    asset::ui::btn_play,
    asset::ui::btn_play_json,
    asset::ui::btn_quit,
    asset::ui::btn_quit_json,
    asset::ui::loading_bar_accent_json,
    asset::ui::loading_screen,
    asset::ui::panel_card,
    asset::ui::panel_card_json,
    asset::ui::panel_dialog,
    asset::ui::panel_dialog_json,
    asset::ui::panel_hud,
    asset::ui::panel_hud_json,
    asset::ui::panel_main,
    asset::ui::panel_main_json,
    asset::ui::theme_json,
    asset::ui::title_poster_webp,
    asset::ui::title_poster_sm_webp,
    asset::ui::wordmark_title,
    // breed pictures
    asset::sprites::characters::beagle_idle,
    asset::sprites::characters::beagle_puppy_idle,
    "assets/sprites/characters/border_collie_idle.png",
    "assets/sprites/characters/border_collie_puppy_idle.png",
    "assets/sprites/characters/border_collie_teen_idle.png",
    "assets/sprites/characters/chihuahua_idle.png",
    "assets/sprites/characters/chihuahua_puppy_idle.png",
    "assets/sprites/characters/chihuahua_teen_idle.png",
    "assets/sprites/characters/german_shepherd_idle.png",
    "assets/sprites/characters/german_shepherd_puppy_idle.png",
    "assets/sprites/characters/german_shepherd_teen_idle.png",
    "assets/sprites/characters/husky_idle.png",
    "assets/sprites/characters/husky_puppy_idle.png",
    "assets/sprites/characters/husky_teen_idle.png",
    "assets/sprites/characters/jack_russell_idle.png",
    "assets/sprites/characters/jack_russell_puppy_idle.png",
    "assets/sprites/characters/jack_russell_teen_idle.png",
    "assets/sprites/characters/labrador_puppy_eat_walk.png",
    "assets/sprites/characters/labrador_puppy_eatbowl_walk.png",
    "assets/sprites/characters/labrador_puppy_idle.png",
    "assets/sprites/characters/labrador_puppy_lie_idle.png",
    "assets/sprites/characters/labrador_puppy_play_idle.png",
    "assets/sprites/characters/labrador_puppy_playwag_idle.png",
    "assets/sprites/characters/labrador_puppy_puppy_eat_walk.png",
    "assets/sprites/characters/labrador_puppy_puppy_eatbowl_walk.png",
    "assets/sprites/characters/labrador_puppy_puppy_idle.png",
    "assets/sprites/characters/labrador_puppy_puppy_lie_idle.png",
    "assets/sprites/characters/labrador_puppy_puppy_play_idle.png",
    "assets/sprites/characters/labrador_puppy_puppy_playwag_idle.png",
    "assets/sprites/characters/labrador_puppy_puppy_sleep_idle.png",
    "assets/sprites/characters/labrador_puppy_puppy_stand_walk.png",
    "assets/sprites/characters/labrador_puppy_puppy_walka_walk.png",
    "assets/sprites/characters/labrador_puppy_puppy_walkb_walk.png",
    "assets/sprites/characters/labrador_puppy_sleep_idle.png",
    "assets/sprites/characters/labrador_puppy_stand_walk.png",
    "assets/sprites/characters/labrador_puppy_teen_eat_walk.png",
    "assets/sprites/characters/labrador_puppy_teen_eatbowl_walk.png",
    "assets/sprites/characters/labrador_puppy_teen_idle.png",
    "assets/sprites/characters/labrador_puppy_teen_lie_idle.png",
    "assets/sprites/characters/labrador_puppy_teen_play_idle.png",
    "assets/sprites/characters/labrador_puppy_teen_playwag_idle.png",
    "assets/sprites/characters/labrador_puppy_teen_sleep_idle.png",
    "assets/sprites/characters/labrador_puppy_teen_stand_walk.png",
    "assets/sprites/characters/labrador_puppy_teen_walka_walk.png",
    "assets/sprites/characters/labrador_puppy_teen_walkb_walk.png",
    "assets/sprites/characters/labrador_puppy_walka_walk.png",
    "assets/sprites/characters/labrador_puppy_walkb_walk.png",
    "assets/sprites/characters/poodle_idle.png",
    "assets/sprites/characters/poodle_puppy_idle.png",
    "assets/sprites/characters/poodle_teen_idle.png",
    // effects and items
    asset::sprites::effects::hearts_burst,
    asset::sprites::items::diploma_badge,
    asset::sprites::items::dog_bowl,
    asset::sprites::items::dog_treat,
    asset::sprites::items::leather_leash,
    asset::sprites::items::mood_happy,
    asset::sprites::items::mood_hungry,
    asset::sprites::items::mood_lonely,
    asset::sprites::items::mood_tired,
    asset::sprites::items::rope_toy,
    asset::sprites::items::training_mat,
    // the room
    asset::textures::backgrounds::pet_room,
    // sounds
    asset::audio::music::jingle_achievement_command_learned_mp3,
    asset::audio::music::music_gameplay_cozy_training_loop_mp3,
    asset::audio::sfx::pickup::pickup_treat_crunch_mp3,
    asset::audio::sfx::player::player_happy_bark_mp3,
    asset::audio::sfx::ui::ui_correct_click_mp3,
};

// The overlay's node: its per-frame update moves the change on.
class LoadingOverlay : public Node {
public:
    explicit LoadingOverlay(LoadingScreen& owner) : Node("loading_overlay"), owner_(owner) {}
    std::string_view kind() const override { return "LoadingOverlay"; }
    void process(double dt) override { owner_._step(dt); }

private:
    // Not owned: the LoadingScreen has to be alive whenever this node is processed.
    LoadingScreen& owner_;
};

namespace {

constexpr float WORDMARK_HALF_WIDTH = 450;
// Offsets from the top centre of the window: the wordmark's box is 900 wide and 300 high, starting
// 80 below the top edge.
constexpr float WORDMARK_TOP = 80, WORDMARK_BOTTOM = 380;
constexpr float BAND_HALF_WIDTH = 360;
// Distances up from the bottom edge, negated when used as offsets: the band is 160 - 40 = 120 high
// and 720 wide.
constexpr float BAND_TOP_ABOVE_BOTTOM = 160, BAND_BOTTOM_ABOVE_BOTTOM = 40;
constexpr float BAND_GAP = 12;
constexpr float BAR_MIN_HEIGHT = 22;
constexpr float BAR_RADIUS = 6;
constexpr float STATUS_FONT = 22;
constexpr const char* STATUS_IDLE = "Loading...";
constexpr std::string_view MUSIC_PREFIX = "assets/audio/music/music_";

// The size test comes first because the subtraction would wrap around for a string shorter than
// the tail, and substr would then throw. The match is case-sensitive.
bool ends_with(std::string_view s, std::string_view tail) { return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail; }

}  // namespace

// Null stands for a file that cannot be read, malformed JSON and a top-level value that is not an
// object alike, so callers need one test only. The result is shared and const, which lets the
// preload cache and its readers hold the same document.
std::shared_ptr<const nlohmann::json> read_json_resource(std::string_view path) {
    const auto text = assets().read_text(path);
    if (!text) return nullptr;
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    return std::make_shared<const nlohmann::json>(std::move(j));
}

std::optional<Color> flat_style_fill(const nlohmann::json& style) {
    if (!style.is_object()) return std::nullopt;
    const auto type = style.find("type");
    if (type == style.end() || !type->is_string() || type->get<std::string>() != "flat") return std::nullopt;
    // The first of the two keys that holds a string decides: with both present, "bg" wins and
    // "bg_color" is not looked at.
    for (const char* key : {"bg", "bg_color"}) {
        const auto c = style.find(key);
        if (c != style.end() && c->is_string()) return Color::parse(c->get<std::string>());
    }
    return std::nullopt;
}

// Builds the overlay once, hidden, and keeps it for later runs. Children are added from back to
// front: black, background picture, veil, wordmark, then the band with text and bar. The
// background and wordmark are optional, so a missing picture still leaves a working black screen
// with a bar.
LoadingScreen::LoadingScreen(Deps deps) : deps_(std::move(deps)) {
    auto node = std::make_unique<LoadingOverlay>(*this);
    node->pointer_filter = PointerFilter::stop;  // nothing behind it is touched while it is up
    auto* black = node->add<ColorRect>(Color::black(), "loading_black");
    black->place(Anchor::full_rect);
    if (assets().exists(BACKGROUND)) {
        auto* bg = node->add<Picture>(std::string_view(BACKGROUND), Fit::cover, "loading_background");
        bg->place(Anchor::full_rect);
    }
    auto* veil = node->add<ColorRect>(Color{0, 0, 0, 0.3f}, "loading_veil");
    veil->place(Anchor::full_rect);
    // The Russian wordmark is the fallback for other languages, so without it no wordmark node is
    // made and _refresh_wordmark does nothing.
    if (assets().exists(WORDMARK_RU)) {
        wordmark_ = node->add<AssetPicture>(WORDMARK_RU, Fit::contain, "loading_wordmark");
        wordmark_->set_anchors(0.5f, 0, 0.5f, 0);
        wordmark_->set_offsets(-WORDMARK_HALF_WIDTH, WORDMARK_TOP, WORDMARK_HALF_WIDTH, WORDMARK_BOTTOM);
    }
    auto* band = node->add<VBox>(BAND_GAP, "loading_band");
    band->set_anchors(0.5f, 1, 0.5f, 1);
    band->set_offsets(-BAND_HALF_WIDTH, -BAND_TOP_ABOVE_BOTTOM, BAND_HALF_WIDTH, -BAND_BOTTOM_ABOVE_BOTTOM);
    band->alignment = Align::end;
    status_ = band->add<Label>(STATUS_IDLE, STATUS_FONT, Color::hex(0xFFF6E3), "loading_status");
    status_->h_align = Align::centre;
    status_->shadow_color = Color{0, 0, 0, 0.55f};
    bar_ = band->add<ProgressBar>("loading_bar");
    // The range 0 to 1 matches what set_progress clamps to; change them together.
    bar_->min_value = 0;
    bar_->max_value = 1;
    bar_->show_percentage = false;
    bar_->set_min_size({0, BAR_MIN_HEIGHT});
    bar_->track = StyleBox::flat(DEFAULT_BG, BAR_RADIUS);
    bar_->fill = StyleBox::flat(accent(), BAR_RADIUS);
    node->hide();
    // Ownership of the node goes to the layer stack here. overlay_ only refers to it from now on,
    // and _start raises and shows this same layer for each run.
    overlay_ = deps_.layers.push_as(std::move(node), LayerOptions{"loading", LayerBand::loading, true, false});
}

// The language callback captures this, so it is cut before the object goes. The overlay belongs to
// the layer stack and is therefore queued for removal, not deleted.
LoadingScreen::~LoadingScreen() {
    lang_connection_.disconnect();
    if (overlay_) overlay_->queue_free();
}

Node& LoadingScreen::overlay() { return *overlay_; }

// Tries the bar's own style first, then the theme's "progress" and "progress_bar" sections in that
// order, then the built-in colour. A file or section that is missing or not a flat style just
// passes the search on to the next source.
Color LoadingScreen::accent() const {
    if (auto style = read_json_resource(ACCENT_STYLE)) {
        if (auto c = flat_style_fill(*style)) return *c;
    }
    if (auto t = read_json_resource(THEME)) {
        // The theme's progress bar fill, under either of its section names.
        for (const char* section : {"progress", "progress_bar"}) {
            const auto s = t->find(section);
            if (s == t->end() || !s->is_object()) continue;
            if (const auto f = s->find("fill"); f != s->end()) {
                if (auto c = flat_style_fill(*f)) return *c;
            }
        }
    }
    return DEFAULT_ACCENT;
}

// A null loc is allowed and gives the Russian wordmark. With fresh_run the cache and its flag are
// dropped together; clearing only the cache would make later runs skip the preload although
// nothing is held any more.
void LoadingScreen::start_run(Loc* loc, bool fresh_run) {
    loc_ = loc;
    lang_connection_ = loc ? loc->language_changed.connect([this](const std::string&) { _refresh_wordmark(); }) : Connection{};
    if (fresh_run) {
        _cache.clear();
        _preloaded = false;
    }
    // The signal reports later changes only, so the language in force now has to be applied by
    // hand.
    _refresh_wordmark();
}

void LoadingScreen::_refresh_wordmark() {
    if (!wordmark_) return;
    // English needs both the language and the picture; otherwise the Russian one is shown.
    const bool en = loc_ && loc_->lang == "en" && assets().exists(WORDMARK_EN);
    wordmark_->show_asset(en ? WORDMARK_EN : WORDMARK_RU);
}

void LoadingScreen::set_progress(double p) {
    p = std::clamp(p, 0.0, 1.0);
    bar_->set_value(p);
    char text[32];
    // The cast cuts the fraction off, so 0.996 reads 99% and 100% appears only when p is exactly
    // 1.
    std::snprintf(text, sizeof text, "Loading... %d%%", static_cast<int>(p * 100));
    status_->set_text(text);
}

bool LoadingScreen::preload_and_change_scene(std::string_view scene_path, double min_display) {
    return _start(scene_path, min_display, true);
}

bool LoadingScreen::change_scene(std::string_view scene_path, double min_display) {
    return _start(scene_path, min_display, false);
}

// True means a wait has begun and the callback is held for the end of the arrival phase. False
// means nothing was started and the callback is dropped, either because a run is under way or
// because the files are already here, in which case the caller can go on by itself.
bool LoadingScreen::wait_for_files(std::string_view screen, std::function<void()> then) {
    if (_busy) return false;
    // Set before the test below, since _arrived asks about target_.
    target_ = std::string(screen);
    if (_arrived() >= 1) return false;
    _start(screen, 0, false);
    // Must follow _start, which clears then_. An empty callback is replaced by one that does
    // nothing, because a non-empty then_ is what marks the run as a mere wait in the arrival
    // phase.
    then_ = then ? std::move(then) : [] {};
    return true;
}

// Common entry for the public requests. It only sets up state and shows the overlay; the work
// itself happens in _step over the following frames. The busy test comes before any assignment, so
// a refused call leaves the current run's target and timing untouched.
bool LoadingScreen::_start(std::string_view scene_path, double min_display, bool preload) {
    if (_busy) return false;
    _busy = true;
    target_ = std::string(scene_path);
    min_display_ = min_display;
    with_preload_ = preload;
    then_ = nullptr;
    elapsed_ = 0;
    set_progress(0);
    deps_.layers.raise(overlay_);
    overlay_->show();
    // Two frames so the overlay is on screen before the heavy work starts.
    phase_ = Phase::lead_in;
    frames_left_ = LEAD_FRAMES;
    return true;
}

// Advances the run by one frame. A phase normally returns after its share of work so that the
// overlay can be redrawn; the two fallthroughs join phases that need no frame between them.
void LoadingScreen::_step(double dt) {
    if (phase_ == Phase::idle) return;
    elapsed_ += dt;
    switch (phase_) {
        case Phase::idle: return;
        case Phase::lead_in:
            // Counts down before testing: a count of 2 returns on the first frame and goes on
            // during the second.
            if (--frames_left_ > 0) return;
            next_index_ = 0;
            preload_from_ = 0;
            // A screen whose files are still on their way waits for them here.
            phase_ = _arrived() < 1 ? Phase::arrival
                     : with_preload_ && !_preloaded ? Phase::preload
                                                    : Phase::switch_scene;
            return;
        case Phase::arrival: {
            const bool preload_next = with_preload_ && !_preloaded;
            const double share = _arrived();
            // When a preload follows, arrival fills only the first part of the bar and the preload
            // continues from that point, so the bar does not jump back.
            set_progress(share * (preload_next ? ARRIVAL_PROGRESS_END : PRELOAD_PROGRESS_END));
            if (share < 1) return;
            if (then_) {
                // Only waiting: the screen that asked goes on.
                overlay_->hide();
                phase_ = Phase::idle;
                _busy = false;
                // The callback is moved to a local and the run fully closed before the call,
                // because it may ask for another change: _start would refuse while _busy is set,
                // and it also clears then_.
                const std::function<void()> then = std::move(then_);
                then_ = nullptr;
                then();
                return;
            }
            preload_from_ = preload_next ? ARRIVAL_PROGRESS_END : 0;
            phase_ = preload_next ? Phase::preload : Phase::switch_scene;
            return;
        }
        case Phase::preload:
            // One path per frame, so the bar moves and the game keeps drawing.
            if (next_index_ < PRELOAD_PATHS.size()) {
                // The result is ignored on purpose of progress: a path that fails still advances
                // the index, so one bad file cannot stall the run.
                _preload_one(next_index_);
                ++next_index_;
                // Spreads the 88 paths evenly over the rest of the bar: after 22 of them it stands
                // a quarter of the way from preload_from_ to PRELOAD_PROGRESS_END.
                set_progress(preload_from_ + double(next_index_) / double(PRELOAD_PATHS.size()) *
                                                 (PRELOAD_PROGRESS_END - preload_from_));
                return;
            }
            // Reached on the frame after the last path. The flag is set even if some paths failed,
            // so they are not tried again until a fresh run.
            _preloaded = true;
            [[fallthrough]];
        case Phase::switch_scene:
            // The overlay is still up here, which hides the building of the new screen; the
            // lead-out then gives that screen a few frames before it is uncovered.
            _switch_scene();
            set_progress(1);
            phase_ = Phase::lead_out;
            frames_left_ = LEAD_FRAMES;
            return;
        case Phase::lead_out:
            if (--frames_left_ > 0) return;
            phase_ = Phase::hold;
            [[fallthrough]];
        case Phase::hold:
            // elapsed_ has been counting since _start, so loading time counts towards the minimum
            // and a slow run adds no extra wait. The small tolerance absorbs rounding: ten steps
            // of 0.1 add up to slightly less than 1.0 and would otherwise cost another frame.
            if (elapsed_ + 1e-9 < min_display_) return;
            overlay_->hide();
            phase_ = Phase::idle;
            _busy = false;
            return;
    }
}

double LoadingScreen::_arrived() const {
    // With no arrival check supplied, files count as present and the arrival phase is skipped.
    return deps_.arrived ? std::clamp(deps_.arrived(target_), 0.0, 1.0) : 1.0;
}

// Loads one entry and stores it in the cache; true means it is held, now or from before. A path
// that does not exist is passed over silently, whereas one that exists but will not load gets a
// warning.
bool LoadingScreen::_preload_one(std::size_t index) {
    const std::string_view path = PRELOAD_PATHS[index];
    if (_cache.contains(path)) return true;
    std::optional<CachedAsset> loaded;
    bool exists = true;
    if (path.starts_with("scenes/")) {
        exists = deps_.registry.exists(path);
        if (exists) {
            if (SceneBuilder b = deps_.registry.load(path)) loaded = std::move(b);
        }
    } else {
        exists = assets().exists(path);
        if (exists) {
            if (ends_with(path, ".png") || ends_with(path, ".webp")) {
                if (ImagePtr img = assets().image(path)) loaded = std::move(img);
            } else if (ends_with(path, ".mp3") || ends_with(path, ".ogg")) {
                // Without an audio manager nothing is loaded for a sound, so it ends in the
                // warning below like a failed load.
                if (deps_.audio) {
                    // The gameplay loop goes to the music cache; the jingle is played as an effect.
                    const bool music = path.starts_with(MUSIC_PREFIX);
                    SoundRef s = music ? deps_.audio->preload_music(path) : deps_.audio->preload_sfx(path);
                    if (s) loaded = std::move(s);
                }
            } else if (ends_with(path, ".json")) {
                if (auto j = read_json_resource(path)) loaded = std::move(j);
            } else if (ends_with(path, ".ttf")) {
                // The font cache opens the game font and keeps it for the run.
                if (fonts().get(static_cast<int>(STATUS_FONT), false)) loaded = FontHeld{};
            }
        }
    }
    if (!exists) return false;
    if (!loaded) {
        // A warning, not output: a script's standard output stays its own lines.
        std::cerr << "LoadingScreen preload failed: " << path << std::endl;
        return false;
    }
    _cache.emplace(std::string(path), std::move(*loaded));
    return true;
}

// Prefers the builder kept by the preload and asks the registry otherwise. If neither has one, the
// current screen stays, no signal is sent and the run still finishes normally.
void LoadingScreen::_switch_scene() {
    SceneBuilder builder;
    if (auto it = _cache.find(target_); it != _cache.end()) {
        // Copied, not moved, so the cached builder can serve the next visit to the same scene.
        if (auto* b = std::get_if<SceneBuilder>(&it->second)) builder = *b;
    }
    if (!builder) builder = deps_.registry.load(target_);
    if (!builder) return;
    if (auto screen = builder()) deps_.show_screen(std::move(screen));
    scene_changed.emit(target_);
}

// Gives the preloaded document when there is one. Otherwise the file is read again on each call,
// as the result is not added to the cache, and null comes back if it cannot be used.
std::shared_ptr<const nlohmann::json> LoadingScreen::resource(std::string_view path) const {
    if (auto it = _cache.find(path); it != _cache.end()) {
        if (auto* j = std::get_if<std::shared_ptr<const nlohmann::json>>(&it->second)) return *j;
    }
    return read_json_resource(path);
}

}  // namespace velmora
