#include "game/game_world.h"

#include "engine/assets.h"
#include "engine/color_rect.h"
#include "engine/layers.h"
#include "engine/picture.h"
#include "engine/pixel_ops.h"
#include "engine/ui.h"
#include "kit/audio_manager.h"
#include "kit/services.h"
#include "kit/ui_helpers.h"
#include "screens/onboarding_screen.h"
#include "screens/pet/pet_screen.h"
#include "services/game_data.h"

namespace velmora {

namespace {

// The room with the warm wash laid into its own pixels, once: the same
// colour over every pixel that a full-screen translucent fill would blend on
// every redraw, so a redraw copies one opaque picture. Null when the room is
// missing or not opaque (the wash is then drawn over it as a fill).
ImagePtr washed_room() {
    const ImagePtr room = assets().image(GameWorld::ROOM_BACKGROUND);
    if (!room || !room->is_opaque()) return nullptr;
    SurfacePtr copy{SDL_DuplicateSurface(room->surface())};
    if (!copy || copy->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    const Color k = GameWorld::WARM_WASH;
    const uint32_t rgb = (uint32_t(k.r8()) << 16) | (uint32_t(k.g8()) << 8) | k.b8();
    for (int y = 0; y < copy->h; ++y)
        fill_row(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy->pixels) + static_cast<std::ptrdiff_t>(y) * copy->pitch),
                 copy->w, rgb, k.a8());
    return std::make_shared<Image>(std::move(copy), room->path(), true);
}

}  // namespace

GameWorld::GameWorld() : Node("game_world") {
    place(Anchor::full_rect);
    ImagePtr washed;
    if (assets().exists(ROOM_BACKGROUND)) {
        washed = washed_room();
        auto* room = washed ? add<Picture>(washed, Fit::cover, "world_background")
                            : add<Picture>(std::string_view(ROOM_BACKGROUND), Fit::cover, "world_background");
        room->place(Anchor::full_rect);
    }
    // Kept for a world whose room could not carry the wash; hidden when the
    // room's pixels already hold it.
    auto* wash = add<ColorRect>(WARM_WASH, "world_wash");
    wash->place(Anchor::full_rect);
    wash->set_visible(washed == nullptr);
    host_ = add<Node>("world_host");
    host_->place(Anchor::full_rect);
    // After the host, so the controls lie above whichever screen is current.
    UIHelpers::attach_top_right_controls(*this);
    if (AudioManager* audio = services().audio) audio->play_music_path(MUSIC, MUSIC_DB, MUSIC_FADE_SEC);
    if (GameData* game = services().game_data) debug_state_ = game->debug_state_changed.connect([this] { route(); });
    route();
}

GameWorld::~GameWorld() {
    screen_event_.disconnect();
    debug_state_.disconnect();
}

PetScreen* GameWorld::pet_screen() const {
    if (current_ != Current::pet_screen) return nullptr;
    Node* n = screen_.get();
    return n && !n->is_queued_for_removal() ? static_cast<PetScreen*>(n) : nullptr;
}

void GameWorld::process(double dt) {
    PetScreen* pet = pet_screen();
    if (!pet || !pet->_frame_before_tick(dt)) return;
    // The layer stack alone says whether the pet's time runs.
    if (ui() && ui()->layers().holds_pet_time()) return;
    if (GameData* game = services().game_data) game->tick(dt);
    // The tick may have routed elsewhere (a reset from a popup).
    if (pet_screen() == pet) pet->_frame_after_tick(dt);
}

void GameWorld::route() {
    GameData* game = services().game_data;
    if (game && game->has_save()) show_pet_screen();
    else show_onboarding();
}

void GameWorld::show_onboarding() {
    auto screen = std::make_unique<OnboardingScreen>();
    OnboardingScreen* raw = screen.get();
    _show(std::move(screen), Current::onboarding);
    screen_event_ = raw->finished.connect([this] { show_pet_screen(); });
}

void GameWorld::show_pet_screen() {
    auto screen = std::make_unique<PetScreen>();
    PetScreen* raw = screen.get();
    _show(std::move(screen), Current::pet_screen);
    screen_event_ = raw->request_reset.connect([this] {
        if (GameData* game = services().game_data) game->reset_all();
        show_onboarding();
    });
}

void GameWorld::_show(std::unique_ptr<Node> screen, Current which) {
    // The old screen goes first (its events can no longer reach us).
    screen_event_.disconnect();
    if (Node* old = screen_.get()) old->queue_free();
    screen->place(Anchor::full_rect);
    Node* added = host_->add_child(std::move(screen));
    screen_ = added->ref();
    current_ = which;
}

}  // namespace velmora
