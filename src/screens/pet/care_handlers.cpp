// What each care button does: the simulation's operation, the sound, the
// reaction in the bubble and the figure's motion.
#include "asset_paths.h"
#include "kit/services.h"
#include "screens/pet/care_toolbar.h"
#include "screens/pet/overlays/bath_overlay.h"
#include "screens/pet/overlays/walk_screen.h"
#include "screens/avatar/pet_avatar.h"
#include "screens/pet/pet_screen.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr const char* CRUNCH = asset::audio::sfx::pickup::pickup_treat_crunch_mp3;
constexpr double CRUNCH_DB = -4.0;
constexpr const char* BARK = asset::audio::sfx::player::player_happy_bark_mp3;
constexpr double BARK_DB = -5.0;

}  // namespace

// Entry point for a button press. The handlers use game_ without testing it, so the check here has
// to come first.
void PetScreen::_press(CareId id) {
    if (!game_ || !started_) return;
    // The same rule that drew the button decides whether it acts.
    _take_snapshot();
    const CareAction& row = care_action(id);
    // Judged on the snapshot just taken, since the pet may have changed after the button was last
    // drawn.
    const CareState st = row.rule(*snap_);
    if (!st.visible || !st.enabled) return;
    (this->*row.handler)();
}

void PetScreen::_on_feed() {
    game_->feed();
    ctx_.sfx(CRUNCH, CRUNCH_DB);
    _react("react_feed");
    figure_->play_feed();
}

void PetScreen::_on_give_water() {
    game_->give_water();
    ctx_.click(CLICK_DB);
    _react("react_water");
    figure_->play_drink();
}

void PetScreen::_on_play() {
    if (_is_night_locked()) return;
    game_->do_play();
    ctx_.sfx(BARK, BARK_DB);
    _react("react_play");
    figure_->play_play();
}

void PetScreen::_on_rest() {
    // The rule leaves Rest enabled at night, so it is this check that turns the press away.
    if (_is_night_locked()) return;
    // A refused rest ends here, before the click, the reaction and the resting pose.
    if (!game_->do_rest()) return;
    ctx_.click(CLICK_DB);
    _react("react_rest");
    figure_->set_resting(true);
}

void PetScreen::_on_pet_me() {
    if (_is_night_locked()) return;
    game_->pet_me();
    ctx_.click(CLICK_DB);
    _react("react_pet_me");
    figure_->play_pet_me();
}

void PetScreen::_on_give_medicine() {
    if (_is_night_locked()) return;
    game_->give_medicine();
    // The button's visibility depends on the sickness, so the screen is refreshed right after the
    // dose.
    _refresh_all();
    ctx_.click(CLICK_DB);
    _react("react_medicine");
}

void PetScreen::_on_change_pad() {
    // This only starts the change; the closing reaction comes from _on_pad_change_finished.
    if (!game_->change_pad()) return;
    ctx_.click(CLICK_DB);
    _react("react_pad_start");
}

void PetScreen::_on_room_clean_pressed() {
    if (!game_->start_room_clean()) return;
    _refresh_all();
    ctx_.click(CLICK_DB);
}

// The bath itself is called only when the bath screen closes.
void PetScreen::_on_bathe() {
    // A true result ends this press, and the callback runs the handler again later. It holds a
    // weak reference, so nothing happens if the screen is gone by then.
    if (wait_for_files("pet/bath", [me = ref_as<PetScreen>()] {
            if (PetScreen* s = me.get()) s->_on_bathe();
        }))
        return;
    // Reached only when there is no waiting for files, so the button keeps blinking until the bath
    // can open.
    toolbar_->set_bathe_blink(false);
    if (bath_) bath_->_open_bath();
}

// A running walk opens again where it stood, at night too.
void PetScreen::_on_walk() {
    // The repeated call goes straight to this handler and not through _press, so the rule is not
    // asked again. The night check and the result of start_walk below still guard it.
    if (wait_for_files("pet/walk", [me = ref_as<PetScreen>()] {
            if (PetScreen* s = me.get()) s->_on_walk();
        }))
        return;
    // Must stay ahead of the night check, or a walk under way could not be reopened after dark.
    // False opens the running walk, true a new one.
    if (game_->is_walking()) {
        ctx_.click(CLICK_DB);
        if (walk_) walk_->_open_walk_screen(false);
        return;
    }
    if (_is_night_locked()) return;
    if (!game_->start_walk()) return;
    _react("react_walk_start");
    figure_->play_walk();
    if (walk_) walk_->_open_walk_screen(true);
}

void PetScreen::_on_pad_change_finished(bool resolved_toilet) {
    _react(resolved_toilet ? "react_pad" : "react_walk");
}

}  // namespace velmora
