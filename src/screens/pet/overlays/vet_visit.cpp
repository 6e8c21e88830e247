/*
 * Shows a vet visit as a chain of popups and starts it from the pet screen's vet button. The press
 * handler first moves the simulation to the vet, refreshes the screen and picks the reason; the
 * popups then only tell the story. Each button closes its own popup before the next is opened, and
 * the reason travels along in the lambdas to choose the later texts. The lambdas hold the context
 * by reference, so it has to outlive the popups.
 */
#include "screens/pet/overlays/vet_visit.h"

#include <memory>

#include "asset_paths.h"
#include "engine/button.h"
#include "engine/label.h"
#include "kit/ui_helpers.h"
#include "screens/pet/care_toolbar.h"
#include "screens/pet/pet_context.h"
#include "screens/pet/pet_screen.h"
#include "screens/pet/popup_frame.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr double OPEN_CLICK_DB = -6.0;
constexpr double BUTTON_CLICK_DB = -8.0;
constexpr float TEXT_WIDTH = 460;

struct Step {
    const char* name;
    const char* picture;
    float picture_size;
};

constexpr Step WEIGH{"popup_vet_weigh", asset::sprites::items::vet_weigh_scene, 320};
constexpr Step TEMPERATURE{"popup_vet_temperature", asset::sprites::items::vet_temperature_scene, 320};
constexpr Step TREATMENT{"popup_vet_treatment", asset::sprites::items::icon_vet, 160};

// The return after the switch covers a value outside the enum, which reads as a plain checkup.
const char* treatment_key(VetReason r) {
    switch (r) {
        case VetReason::illness: return "vet_shot_message";
        case VetReason::vaccine: return "vet_vaccine_message";
        case VetReason::checkup: return "vet_checkup_done_message";
    }
    return "vet_checkup_done_message";
}

// A step's popup: its picture and its text, which follows the language.
// The weighing's text names the pet (`naming_pet`), before its other arguments.
OverlayPopup open_step(const PetContext& ctx, const Step& step, const char* key, std::vector<FormatArg> args = {},
                       bool naming_pet = false) {
    ctx.click(OPEN_CLICK_DB);
    OverlayPopup p = ctx.make_popup({520, 0}, step.name);
    p.column->add_child(UIHelpers::sprite_rect(step.picture, {step.picture_size, step.picture_size}))->h_flags.fill = false;
    // The label starts empty; the translated call below supplies its text.
    Label* text = add_popup_text(*p.column, "", 20, TEXT_WIDTH);
    text->set_name("vet_text");
    if (naming_pet) ctx.translated_naming_pet(*p.layer, *text, key, std::move(args));
    else ctx.translated(*p.layer, *text, key, std::move(args));
    return p;
}

// Returns the button unconnected, because each caller chains a different next step to it.
Button* add_ok(const PetContext& ctx, const OverlayPopup& p) {
    auto* ok = p.column->add_child(UIHelpers::kit_button(ctx.loc.t("ok_button"), {220, 64}));
    ok->set_name("vet_ok");
    ctx.translated(*p.layer, *ok, "ok_button");
    return ok;
}

void open_treatment(const PetContext& ctx, VetReason reason) {
    OverlayPopup p = open_step(ctx, TREATMENT, treatment_key(reason));
    auto* close = p.column->add_child(UIHelpers::make_close_button(ctx.close_size()));
    close->set_name("vet_close");
    close->h_flags.fill = false;
    // The layer pointer is copied because `p` is a local that is gone by the time the button is
    // pressed.
    close->pressed.connect_forever([&ctx, layer = p.layer] {
        ctx.click(BUTTON_CLICK_DB);
        close_popup(layer);
    });
    close_on_escape(p.layer, close);
}

void open_temperature(const PetContext& ctx, VetReason reason) {
    // Illness alone gives the bad reading; vaccine and checkup share the normal one.
    OverlayPopup p =
        open_step(ctx, TEMPERATURE, reason == VetReason::illness ? "vet_temp_bad_message" : "vet_temp_normal_message");
    Button* ok = add_ok(ctx, p);
    ok->pressed.connect_forever([&ctx, reason, layer = p.layer] {
        ctx.click(BUTTON_CLICK_DB);
        close_popup(layer);
        open_treatment(ctx, reason);
    });
}

}  // namespace

// The returned layer is the weighing's alone. Its button closes it, so the pointer must not be
// used to follow the later steps.
Node* start_vet_visit_sequence(const PetContext& ctx, VetReason reason, const VetVisitTexts& texts) {
    OverlayPopup p = open_step(ctx, WEIGH, "vet_weight_message", {texts.weight_range}, true);
    Button* ok = add_ok(ctx, p);
    ok->pressed.connect_forever([&ctx, reason, layer = p.layer] {
        ctx.click(BUTTON_CLICK_DB);
        close_popup(layer);
        open_temperature(ctx, reason);
    });
    return p.layer;
}

}  // namespace velmora

// ---- the frame's vet button ------------------------------------------------------

namespace velmora {

void PetScreen::_on_vet_visit_pressed() {
    // A press during either kind of visit is ignored without a sound.
    if (!game_ || game_->at_vet() || game_->is_at_vaccination_visit()) return;
    if (_is_night_locked()) return;
    toolbar_->set_vet_blink(false);
    // Illness goes before a routine visit, so a sick pet is never sent for its vaccine by this
    // press.
    if (game_->needs_vet()) {
        game_->go_to_vet();
        ctx_.click(CLICK_DB);
        _react("react_go_vet");
        _refresh_all();
        _start_vet_visit_sequence(VetReason::illness);
        return;
    }
    // A refusal ends the press with no click, reaction or popup, though the blink is already off.
    if (!game_->go_to_vaccination()) return;
    ctx_.click(CLICK_DB);
    _react("react_vaccination_start");
    _refresh_all();
    _start_vet_visit_sequence(game_->routine_visit_includes_vaccine() ? VetReason::vaccine : VetReason::checkup);
}

void PetScreen::_start_vet_visit_sequence(VetReason reason) {
    if (!game_) return;
    start_vet_visit_sequence(ctx_, reason, VetVisitTexts{game_->vet_visit_weight_range_text()});
}

// The end of an illness visit raises nothing: the refresh shows the healed pet.
void PetScreen::_on_vaccination_visit_finished(const std::string& kind) {
    // Any kind other than "final" and "checkup", an empty one included, gets the ordinary
    // vaccination reaction.
    const char* key = kind == "final" ? "react_vaccination_final" : kind == "checkup" ? "react_vet_checkup" : "react_vaccination";
    _react(key);
}

}  // namespace velmora
