/*
 * Plays the bath as a full-screen frame animation with a looping sound for each segment. Button
 * presses go to BathModel first, and _start_segment then shows the first frame and switches the
 * sound to match. While the bath is open, process feeds frame time to the model and swaps the
 * picture only when the model reports a new frame. Opening stops the game music, and closing,
 * possible only after both soap and rinse, starts it again and carries out the bathe action.
 */
#include "screens/pet/overlays/bath_overlay.h"

#include <string>

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/audio/sound_player.h"
#include "engine/containers.h"
#include "engine/picture.h"
#include "engine/picture_button.h"
#include "kit/audio_manager.h"
#include "kit/ui_helpers.h"
#include "screens/pet/overlays/popup_parts.h"
#include "services/loc.h"

namespace velmora {

namespace {

struct BathButtonRow {
    const char* icon;
    const char* caption_key;
    const char* name;
    // A member pointer lets one loop in _build connect all the buttons.
    void (BathOverlay::*handler)();
};
constexpr BathButtonRow BATH_BUTTONS[] = {
    {asset::sprites::items::icon_soap, "bath_soap", "bath_soap", &BathOverlay::_on_bath_soap_pressed},
    {asset::sprites::items::icon_shower, "bath_rinse", "bath_rinse", &BathOverlay::_on_bath_rinse_pressed},
};

// The segment's enum value is its index in the per-segment frame lists, so a new segment needs
// those arrays to grow with it.
std::size_t slot(BathSegment s) { return static_cast<std::size_t>(s); }

}  // namespace

BathOverlay::BathOverlay(OverlayContext ctx) : Node("bath_overlay"), ctx_(std::move(ctx)) {
    place(Anchor::full_rect);
    // Stops the pointer here, so presses don't reach what lies behind the bath.
    pointer_filter = PointerFilter::stop;
    _build();
    set_visible(false);
}

BathOverlay::~BathOverlay() = default;

void BathOverlay::_build() {
    // The black background is the frame's own backdrop: drawn only where no
    // opaque frame covers the screen.
    frame_ = add<Picture>(ImagePtr{}, Fit::stretch, "bath_frame");
    frame_->place(Anchor::full_rect);
    frame_->backdrop = Color{0, 0, 0, 1};

    const float icon = ctx_.icon_size();
    auto* column = add<VBox>(ctx_.bath_button_gap(), "bath_buttons");
    // Room for exactly two icons and the gap between them, centred on the right edge. With an icon
    // of 64 and a gap of 16 it is 144, from -72 to 72. Another row in BATH_BUTTONS needs this sum
    // changed.
    const float height = icon * 2 + ctx_.bath_button_gap();
    column->set_anchors(1, 0.5f, 1, 0.5f);
    column->set_offsets(-ctx_.edge_margin() - icon, -height / 2, -ctx_.edge_margin(), height / 2);
    for (const BathButtonRow& row : BATH_BUTTONS) {
        auto b = std::make_unique<SideCaptionButton>(row.icon, Vec2{icon, icon}, row.name, ctx_.loc.t(row.caption_key),
                                                     ctx_.caption_text_size());
        PictureButton* raw = column->add_child(std::move(b));
        auto handler = row.handler;
        // The handler holds a reference it tests on each press instead of a bare `this`, so a
        // press does nothing once the overlay is gone.
        raw->pressed.connect_forever([r = ref_as<BathOverlay>(), handler] {
            if (BathOverlay* o = r.get()) (o->*handler)();
        });
    }
    // Looked up by node name, so these strings must match the names in BATH_BUTTONS.
    soap_button_ = find_as<PictureButton>("bath_soap");
    rinse_button_ = find_as<PictureButton>("bath_rinse");

    auto close = UIHelpers::make_close_button(ctx_.close_size());
    close->set_name("bath_close");
    close_button_ = add_child(std::move(close));
    close_button_->set_anchors(0, 0, 0, 0);
    close_button_->set_offsets(ctx_.edge_margin(), ctx_.edge_margin(), ctx_.edge_margin() + ctx_.close_size(),
                               ctx_.edge_margin() + ctx_.close_size());
    close_button_->set_visible(false);
    close_button_->pressed.connect_forever([r = ref_as<BathOverlay>()] {
        if (BathOverlay* o = r.get()) o->_on_bath_close_pressed();
    });
    // Escape closes the bath once its X shows (soaped and rinsed), not before.
    close_on_escape(this, close_button_);

    // A language change rewrites the captions on the existing buttons, found by name, so a running
    // bath goes on undisturbed.
    keep(ctx_.loc.language_changed.connect([r = ref_as<BathOverlay>()](const std::string&) {
        BathOverlay* o = r.get();
        if (!o) return;
        for (const BathButtonRow& row : BATH_BUTTONS) {
            if (auto* b = o->find_as<SideCaptionButton>(row.name)) b->side_caption = o->ctx_.loc.t(row.caption_key);
        }
    }));
    // Without audio sound_ stays null, which is why its later uses test it first.
    if (ctx_.audio) sound_ = std::make_unique<SoundPlayer>(ctx_.audio->engine(), AudioManager::SFX_BUS);
}

// Reads a segment's frame paths on first use and keeps them. The flag is set before the read, so a
// folder that yields no frames isn't searched again on every step.
const FrameList& BathOverlay::_frames(BathSegment s) {
    const std::size_t i = slot(s);
    if (!lists_read_[i]) {
        lists_read_[i] = true;
        const std::string root = ctx_.lightweight ? asset::sprites::bath_web::dir : asset::sprites::bath::dir;
        _bath_frame_paths[i] = folder_frames(root + std::string(bath_segment_row(s).name) + "/", assets());
    }
    return _bath_frame_paths[i];
}

int BathOverlay::_bath_frame_index() const { return model_.frame_index(); }

void BathOverlay::process(double delta) {
    if (model_.is_open()) _bath_frame_step(delta);
}

void BathOverlay::_bath_frame_step(double delta) {
    const FrameList& frames = _frames(model_.segment());
    // An empty list also makes frame_step return false, so below this line the model's index is
    // valid for `frames`.
    if (!model_.frame_step(delta, frames.size())) return;
    // Decoded when drawn: frames no window shows (a headless run between
    // its screenshots) cost nothing.
    frame_->set_image_path(frames.paths[static_cast<std::size_t>(model_.frame_index())]);
}

void BathOverlay::_open_bath() {
    if (model_.is_open()) return;
    // Emitted before the overlay changes anything, so listeners run while the bath is still hidden
    // and the music not yet stopped.
    opened.emit();
    if (ctx_.audio) ctx_.audio->music_player.stop();
    set_visible(true);
    move_to_front();
    // Must come before _start_segment, which takes its frames from the model's current segment.
    model_.open();
    close_button_->set_visible(false);
    _start_segment(BathSegment::idle);
}

// The model must already be in segment `s`: the picture follows the model, while the sound follows
// the argument.
void BathOverlay::_start_segment(BathSegment s) {
    // The model has started the segment's time; its first frame shows now.
    _bath_frame_step(0);
    if (!sound_ || !ctx_.audio) return;
    SoundRef sound = ctx_.audio->load_sound(bath_segment_row(s).sound);
    // The loop flag is set before playing, so the sound lasts until the next segment or the close,
    // however long the player waits.
    if (sound) sound->set_loop(true);
    sound_->set_sound(sound);
    if (sound) sound_->play();
}

void BathOverlay::_on_bath_soap_pressed() {
    if (!model_.is_open()) return;
    ctx_.sfx(SFX_CLICK, -8.0);
    model_.soap();
    _start_segment(BathSegment::soap);
    // Asked after the model has recorded the press, so the X appears with whichever of soap and
    // rinse comes second.
    close_button_->set_visible(model_.can_close());
}

void BathOverlay::_on_bath_rinse_pressed() {
    if (!model_.is_open()) return;
    ctx_.sfx(SFX_CLICK, -8.0);
    model_.rinse();
    _start_segment(BathSegment::rinse);
    close_button_->set_visible(model_.can_close());
}

void BathOverlay::_on_bath_close_pressed() {
    // The model refuses while soap or rinse is still to be done or the bath is already closed, so
    // the bathe action runs once per bath at most.
    if (!model_.close()) return;
    ctx_.sfx(SFX_CLICK, -8.0);
    if (sound_) sound_->stop();
    frame_->set_image(nullptr);
    set_visible(false);
    if (ctx_.audio) ctx_.audio->play_music_path(GAME_MUSIC, GAME_MUSIC_DB, GAME_MUSIC_FADE_SEC);
    // The action comes before `closed`, so listeners to that signal run after the bath has been
    // carried out.
    ctx_.actions.bathe();
    closed.emit();
}

}  // namespace velmora
