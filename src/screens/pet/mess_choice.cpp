/*
 * Builds the popup for a found mess and ties its buttons to the game. show_mess_choice picks one
 * of two layouts from the snapshot's mess_type: a toilet mess gets two pictures and a close
 * button, and a mess of kind none gets one mischief picture with a clean-up and a punish button.
 * Each handler owns the callback moved into it, and on a press it clicks, closes the popup and
 * then runs that callback if one was given. PetScreen supplies callbacks that change the game
 * first and refresh the screen last.
 */
#include "screens/pet/mess_choice.h"

#include "asset_paths.h"
#include "engine/button.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "kit/ui_helpers.h"
#include "screens/avatar/pet_avatar.h"
#include "screens/pet/pet_context.h"
#include "screens/pet/pet_screen.h"
#include "screens/pet/popup_frame.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr double CLICK_DB = -8.0;
constexpr float TEXT_WIDTH = 520;
constexpr const char* POOP = asset::sprites::items::mess_poop;
constexpr const char* PEE = asset::sprites::items::mess_pee;
constexpr const char* CAGE = asset::sprites::items::icon_cage;
constexpr Color PUNISH_RED = Color::hex(0xC9564A);

// The red Punish button: the crate above the word.
// The red crate button; `text` gets its caption label.
std::unique_ptr<Button> punish_button(Label*& text) {
    auto b = std::make_unique<Button>("");
    b->set_name("mess_punish");
    b->set_min_size({180, 120});
    b->focus_on_click = false;
    b->look.normal = StyleBox::flat(PUNISH_RED, 18).with_shadow({0, 0, 0, 0.22f}, 8, {0, 4});
    // Hover, pressed and disabled start as copies of the normal box, so they keep its corners and
    // shadow and differ at most in background. The normal box must therefore be complete before
    // this line.
    b->look.hover = b->look.normal;
    b->look.hover.bg = PUNISH_RED.lightened(0.1f);
    b->look.pressed = b->look.normal;
    b->look.pressed.bg = PUNISH_RED.darkened(0.1f);
    b->look.disabled = b->look.normal;
    auto* column = b->add<VBox>(6, "mess_punish_column");
    column->place(Anchor::full_rect);
    column->alignment = Align::centre;
    // The column covers the whole button, so it has to ignore the pointer for presses to reach the
    // button.
    column->pointer_filter = PointerFilter::ignore;
    auto* cage = column->add_child(UIHelpers::sprite_rect(CAGE, {64, 64}));
    cage->h_flags.fill = false;
    // Handed back through `text` so the caller can translate it. The label belongs to the button's
    // tree, so the pointer is good only as long as the button lives.
    text = column->add<Label>("", 18, Color::white(), "mess_punish_text");
    text->set_font(FontStyle{18, true, false});
    text->h_align = Align::centre;
    return b;
}

}  // namespace

// mess_illustration wraps by 3, so a new picture needs that number and the array's size changed
// too. Each path must contain "mess_" and end in a three-letter extension, because the popup cuts
// the picture's node name out of it.
const char* const MESS_ILLUSTRATIONS[3] = {
    asset::sprites::items::mess_shoe,
    asset::sprites::items::mess_trash,
    asset::sprites::items::mess_pillow,
};

const char* mess_illustration(int64_t display_index) {
    // The index counts from 1 and wraps: 1 gives 0, 3 gives 2 and 4 gives 0 again. C++ keeps the
    // sign in a remainder, so adding 3 before the second one brings low values into range: 0 gives
    // -1, then 2.
    const int64_t i = ((display_index - 1) % 3 + 3) % 3;
    return MESS_ILLUSTRATIONS[i];
}

// The snapshot is read only during this call, so later changes to the mess don't alter an open
// popup. The handlers keep a reference to `ctx`, which must outlive the popup.
Node* show_mess_choice(const PetContext& ctx, const PetSnapshot& s, MessChoiceActions actions) {
    // It holds the pet's time while it is open.
    OverlayPopup p = ctx.make_popup({560, 0}, "popup_mess_choice", true);
    const bool toilet = s.mess_type != MessKind::none;
    if (toilet) {
        auto* row = p.column->add<HBox>(20, "mess_pictures");
        row->h_flags.fill = false;
        row->add_child(UIHelpers::sprite_rect(POOP, {180, 180}))->set_name("mess_choice_poop");
        row->add_child(UIHelpers::sprite_rect(PEE, {180, 180}))->set_name("mess_choice_pee");
        Label* text = add_popup_text(*p.column, "", 20, TEXT_WIDTH);
        text->set_name("mess_text");
        ctx.translated(*p.layer, *text, s.mess_source == MessSource::walk ? "mess_found_walk_incident" : "mess_found_toilet");
        auto* close = p.column->add_child(UIHelpers::make_close_button(ctx.close_size()));
        close->set_name("mess_close");
        close->h_flags.fill = false;
        // The popup closes before the callback runs, so a callback must not rely on the popup's
        // nodes.
        close->pressed.connect_forever([&ctx, layer = p.layer, cb = std::move(actions.on_close)] {
            ctx.click(CLICK_DB);
            close_popup(layer);
            if (cb) cb();
        });
        // Escape is tied to the close button here. The mischief branch has no such button and
        // makes no such call.
        close_on_escape(p.layer, close);
        return p.layer;
    }

    auto* picture = p.column->add_child(UIHelpers::sprite_rect(mess_illustration(s.mess_display_index), {240, 240}));
    // Named after its picture, so a script can tell which one shows.
    std::string file = mess_illustration(s.mess_display_index);
    // Cuts off the folders. Without "mess_" in the path, rfind gives npos and substr throws.
    file = file.substr(file.rfind("mess_"), std::string::npos);
    // Drops the 5 characters of "mess_" and the 4 of the extension, 9 in all: mess_shoe.png has 13
    // characters, so 4 are kept from position 5, giving "shoe".
    picture->set_name("mess_illustration_" + file.substr(5, file.size() - 9));
    picture->h_flags.fill = false;
    Label* text = add_popup_text(*p.column, "", 20, TEXT_WIDTH);
    text->set_name("mess_text");
    ctx.translated(*p.layer, *text, "mess_found");
    auto* row = p.column->add<HBox>(24, "mess_buttons");
    row->h_flags.fill = false;
    auto* clean = row->add_child(UIHelpers::kit_button(ctx.loc.t("clean_up"), {220, 64}));
    clean->set_name("mess_clean_up");
    ctx.translated(*p.layer, *clean, "clean_up");
    clean->v_flags.fill = false;
    Label* punish_text = nullptr;
    // This call fills punish_text, so it must come before the label is translated below.
    auto* punish = row->add_child(punish_button(punish_text));
    ctx.translated(*p.layer, *punish_text, "punish");
    // Decided when the popup opens and kept while it stays open.
    if (!s.mess_punish_available) {
        punish->set_disabled(true);
        punish->set_opacity(0.5f);
    }
    clean->pressed.connect_forever([&ctx, layer = p.layer, cb = std::move(actions.on_clean_up)] {
        ctx.click(CLICK_DB);
        close_popup(layer);
        if (cb) cb();
    });
    punish->pressed.connect_forever([&ctx, layer = p.layer, cb = std::move(actions.on_punish)] {
        ctx.click(CLICK_DB);
        close_popup(layer);
        if (cb) cb();
    });
    return p.layer;
}

}  // namespace velmora

// ---- the frame's mess choice ------------------------------------------------------

namespace velmora {

// on_close stays empty, so closing a toilet mess changes nothing in the game. The snapshot must
// exist, as it is dereferenced here without a test, while game_ is tested only when a button is
// pressed.
void PetScreen::_show_mess_choice() {
    MessChoiceActions actions;
    actions.on_clean_up = [this] {
        if (!game_) return;
        game_->clean_up();
        _refresh_all();
    };
    actions.on_punish = [this] {
        if (!game_) return;
        game_->punish();
        figure_->set_punished(true);
        _react("react_punish_start");
        _refresh_all();
    };
    show_mess_choice(ctx_, *snap_, std::move(actions));
}

}  // namespace velmora
