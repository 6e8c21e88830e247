/*
 * Builds the pet screen's popups and decides when some of them appear. Each PetAlerts method
 * assembles a popup through PetContext, ties its texts to the language, wires its buttons to close
 * the layer, and returns that layer. The PetScreen methods at the end read the game's state, pick
 * the popup and pass in callbacks, and it is through these that a button press reaches the game or
 * asks for a reset.
 */
#include "screens/pet/alerts.h"

#include "asset_paths.h"
#include "core/random.h"
#include "kit/ui_helpers.h"
#include "screens/pet/care_toolbar.h"
#include "screens/avatar/pet_avatar.h"
#include "screens/pet/pet_context.h"
#include "screens/pet/pet_screen.h"
#include "screens/pet/popup_frame.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "engine/button.h"
#include "engine/label.h"

namespace velmora {
namespace {

// One simple alert: the kind it is looked up by, the popup's node name, the picture's path and the
// translation key of its text.
struct AlertRow {
    PetAlerts::Kind kind;
    const char* name;
    const char* picture;
    const char* text_key;
};

// Vaccination and checkup share a node name and a picture, so only their text tells them apart; a
// search by node name cannot. The first row doubles as the fallback in show_alert.
constexpr AlertRow ALERTS[] = {
    {PetAlerts::Kind::sick, "popup_sick_alert", asset::sprites::items::icon_medicine, "sick_alert"},
    {PetAlerts::Kind::vet, "popup_vet_alert", asset::sprites::items::icon_vet, "vet_alert"},
    {PetAlerts::Kind::vaccination, "popup_vaccination_alert", asset::sprites::items::icon_vet, "vaccination_alert"},
    {PetAlerts::Kind::checkup, "popup_vaccination_alert", asset::sprites::items::icon_vet, "vet_checkup_alert"},
    {PetAlerts::Kind::puddle, "popup_puddle_alert", asset::sprites::items::icon_bathe, "walk_puddle_message"},
};

constexpr float TEXT_WIDTH = 440;
constexpr const char* POOP = asset::sprites::items::mess_poop;
constexpr const char* PEE = asset::sprites::items::mess_pee;

// A kit button whose caption follows the language.
Button* add_kit_button(const PetContext& ctx, const OverlayPopup& p, const char* key, const char* name) {
    auto* b = p.column->add_child(UIHelpers::kit_button(ctx.loc.t(key), {220, 64}));
    b->set_name(name);
    ctx.translated(*p.layer, *b, key);
    return b;
}

// A popup text that follows the language.
Label* add_text(const PetContext& ctx, const OverlayPopup& p, const char* key, std::vector<FormatArg> args, float size,
                float width) {
    Label* l = add_popup_text(*p.column, "", size, width);
    ctx.translated(*p.layer, *l, key, std::move(args));
    return l;
}

// A popup text about the pet, whose name follows the language too.
Label* add_text_naming_pet(const PetContext& ctx, const OverlayPopup& p, const char* key, float size, float width) {
    Label* l = add_popup_text(*p.column, "", size, width);
    ctx.translated_naming_pet(*p.layer, *l, key);
    return l;
}

}  // namespace

PetAlerts::PetAlerts(const PetContext& ctx) : ctx_(ctx) {}

Node* PetAlerts::show_alert(Kind kind) {
    // A kind without a row would show the sick alert, so each new Kind needs its own row in
    // ALERTS.
    const AlertRow* row = &ALERTS[0];
    for (const AlertRow& r : ALERTS) {
        if (r.kind == kind) row = &r;
    }
    ctx_.click(OPEN_CLICK_DB);
    OverlayPopup p = ctx_.make_popup({480, 0}, row->name);
    p.column->add_child(UIHelpers::sprite_rect(row->picture, {90, 90}))->h_flags.fill = false;
    add_text_naming_pet(ctx_, p, row->text_key, 20, TEXT_WIDTH)->set_name("alert_text");
    Button* close = add_kit_button(ctx_, p, "close", "alert_close");
    // The layer is copied out because p ends with this function. The handler also uses ctx_
    // through this, so the PetAlerts object has to outlive the popup.
    close->pressed.connect_forever([this, layer = p.layer] {
        ctx_.click(BUTTON_CLICK_DB);
        close_popup(layer);
    });
    // Ties Escape to the Close button, so the key and the button end the alert the same way.
    close_on_escape(p.layer, close);
    return p.layer;
}

// A pad hit shows pictures of what landed there; a walk hit has only the title and text. The
// callback may be empty, in which case the button just closes the popup.
Node* PetAlerts::show_toilet_success(bool pad, Random& random, std::function<void()> on_pet_me) {
    ctx_.click(OPEN_CLICK_DB);
    OverlayPopup p = ctx_.make_popup({480, 0}, pad ? "popup_pad_hit" : "popup_walk_hit");
    if (pad) {
        // At least one picture always shows; both about one time in three.
        const bool poop = random.uniform() < POOP_CHANCE;
        // Without poop, pee is true at once and no second number is drawn. With poop, a second
        // draw decides. The generator therefore advances by one or two steps per pad popup, and by
        // none for a walk.
        const bool pee = !poop || random.uniform() < PEE_WITH_POOP_CHANCE;
        auto* row = p.column->add<HBox>(16, "toilet_pictures");
        row->h_flags.fill = false;
        if (poop) row->add_child(UIHelpers::sprite_rect(POOP, {140, 140}))->set_name("toilet_poop");
        if (pee) row->add_child(UIHelpers::sprite_rect(PEE, {140, 140}))->set_name("toilet_pee");
    }
    auto* title = p.column->add_child(UIHelpers::heading("", 22, UIHelpers::TEAL_DARK));
    title->set_name("toilet_title");
    ctx_.translated(*p.layer, *title, pad ? "pad_hit_title" : "walk_hit_title");
    add_text(ctx_, p, pad ? "pad_hit_message" : "walk_hit_message", {}, 20, TEXT_WIDTH)->set_name("toilet_text");
    Button* pet = add_kit_button(ctx_, p, "pet_me", "toilet_pet_me");
    // The popup is told to close before the callback runs, so the callback need not know about it.
    pet->pressed.connect_forever([this, layer = p.layer, cb = std::move(on_pet_me)] {
        ctx_.click(BUTTON_CLICK_DB);
        close_popup(layer);
        if (cb) cb();
    });
    return p.layer;
}

// Restart is the only button added here, and the reset itself is left to the callback. Unlike the
// alerts above, it plays no click on opening or on the press.
Node* PetAlerts::show_ran_away(const std::string& picture, std::function<void()> on_restart) {
    OverlayPopup p = ctx_.make_popup({520, 0}, "popup_ran_away");
    p.column->add_child(UIHelpers::sprite_rect(picture, {150, 140}))->h_flags.fill = false;
    add_text_naming_pet(ctx_, p, "pet_ran_away_message", 20, 460)->set_name("ran_away_text");
    auto* restart = p.column->add_child(UIHelpers::flat_button(ctx_.loc.t("restart_breed"), {300, 60}, UIHelpers::RED));
    restart->set_name("ran_away_restart");
    ctx_.translated(*p.layer, *restart, "restart_breed");
    restart->h_flags.fill = false;
    // Captures only the layer and the callback, not this, so the handler does not depend on the
    // PetAlerts object.
    restart->pressed.connect_forever([layer = p.layer, cb = std::move(on_restart)] {
        close_popup(layer);
        if (cb) cb();
    });
    return p.layer;
}

// The caller supplies the picture and says whether the absence was long; that flag changes nothing
// but the text. The button answers with a bark in place of the usual click.
Node* PetAlerts::show_welcome_back(bool long_absence, const std::string& picture) {
    OverlayPopup p = ctx_.make_popup({460, 0}, "popup_welcome_back");
    p.column->add_child(UIHelpers::sprite_rect(picture, {150, 140}))->h_flags.fill = false;
    auto* text = p.column->add_child(UIHelpers::heading("", 22, UIHelpers::TEAL_DARK));
    text->set_name("welcome_text");
    // Wraps long translations, with a minimum width of 400 inside the popup's 460.
    text->set_wrap(true);
    text->set_min_size({400, 0});
    ctx_.translated_naming_pet(*p.layer, *text, long_absence ? "missed_you_long" : "missed_you");
    Button* go = add_kit_button(ctx_, p, "continue", "welcome_continue");
    go->pressed.connect_forever([this, layer = p.layer] {
        ctx_.sfx(BARK, -6.0);
        close_popup(layer);
    });
    return p.layer;
}

// The callback runs from Yes alone; No just closes the popup.
Node* PetAlerts::show_restart_confirm(std::function<void()> on_yes) {
    OverlayPopup p = ctx_.make_popup({440, 0}, "popup_restart_confirm");
    add_text(ctx_, p, "restart_confirm", {}, 22, 380)->set_name("restart_text");
    auto* row = p.column->add<HBox>(20, "restart_buttons");
    row->h_flags.fill = false;
    auto* no = row->add_child(UIHelpers::flat_button(ctx_.loc.t("no"), {150, 56}, UIHelpers::TEAL_DARK));
    no->set_name("restart_no");
    ctx_.translated(*p.layer, *no, "no");
    auto* yes = row->add_child(UIHelpers::flat_button(ctx_.loc.t("yes"), {150, 56}, UIHelpers::RED));
    yes->set_name("restart_yes");
    ctx_.translated(*p.layer, *yes, "yes");
    no->pressed.connect_forever([layer = p.layer] { close_popup(layer); });
    // Escape answers No: nothing is reset by a key.
    close_on_escape(p.layer, no);
    // Yes closes the question first and then calls back, so the reset starts after the popup has
    // been dismissed.
    yes->pressed.connect_forever([layer = p.layer, cb = std::move(on_yes)] {
        close_popup(layer);
        if (cb) cb();
    });
    return p.layer;
}

}  // namespace velmora

// ---- the frame's alerts ----------------------------------------------------------

namespace velmora {

// Turns on the toolbar's vet blink and shows one alert by priority. If needs_vet and the vaccine
// flag are both set, the vet alert wins; with neither set, it is a plain checkup.
void PetScreen::_show_vet_alert(const PetSnapshot& s) {
    toolbar_->set_vet_blink(true);
    alerts_->show_alert(s.needs_vet                          ? PetAlerts::Kind::vet
                        : s.routine_visit_includes_vaccine ? PetAlerts::Kind::vaccination
                                                           : PetAlerts::Kind::checkup);
}

void PetScreen::_show_toilet_success_popup(bool pad) {
    if (!game_) return;
    // Praise works at night too.
    alerts_->show_toilet_success(pad, game_->random(), [this] {
        // Checked again because the button is pressed some time after the popup opens, when the
        // game may no longer be there.
        if (!game_) return;
        game_->pet_me();
        figure_->play_pet_me();
        // Comes after pet_me so that the refreshed screen shows the result of the petting.
        _refresh_all();
    });
}

// Tests only that there is a game; whether the pet has really run away is for the caller to know.
// Restart emits request_reset and resets nothing here.
void PetScreen::_maybe_show_pet_ran_away() {
    if (!game_) return;
    alerts_->show_ran_away(_pet_picture(), [this] { request_reset.emit(); });
}

void PetScreen::_maybe_welcome_back() {
    if (!game_ || game_->pet().pending_welcome.empty()) return;
    // Read before the flag is consumed below. The value "long" picks the long-absence text, and
    // any other non-empty value picks the short one.
    const bool long_absence = game_->pet().pending_welcome == "long";
    game_->consume_pending(GameData::PendingFlag::welcome);
    alerts_->show_welcome_back(long_absence, _pet_picture());
}


}  // namespace velmora
