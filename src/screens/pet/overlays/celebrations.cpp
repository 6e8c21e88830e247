/*
 * Builds four milestone popups along one path: ask the context for a frame, stop if it has no
 * column, fill the column in order, then add a single closing button. The command and personality
 * popups report their end through `on_popup_gone`, which fires however the popup went. The growth
 * and skip popups hand their callback to the button instead, so it runs only through that button.
 */
#include "screens/pet/overlays/celebrations.h"

#include <string>

#include "asset_paths.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "kit/ui_helpers.h"
#include "screens/pet/overlays/popup_parts.h"
#include "services/loc.h"

namespace velmora {

namespace {

constexpr float TEXT_WIDTH = 460;
constexpr const char* HEARTS = asset::sprites::effects::hearts_burst;

// The column takes ownership; the pointer returned is for naming the label and is valid only while
// the popup lives.
Label* add_text(const OverlayPopup& p, std::string text, float size, float width = TEXT_WIDTH) {
    Label* l = p.column->add_child(UIHelpers::body(std::move(text), size));
    l->h_align = Align::centre;
    l->set_min_size({width, 0});
    return l;
}

Label* add_heading(const OverlayPopup& p, std::string text, float size, const char* name) {
    Label* l = p.column->add_child(UIHelpers::heading(std::move(text), size));
    l->set_name(name);
    return l;
}

}  // namespace

OverlayPopup show_growth_popup(const OverlayContext& ctx, std::function<void()> on_close) {
    OverlayPopup p = ctx.make_popup({420, 0}, "growth_popup", false);
    // `on_close` is not run on this path, as it hangs on a button that was not made.
    if (!p.column) return p;
    add_heading(p, ctx.loc.t("growth_scale_message"), 24, "growth_title");
    auto close = UIHelpers::make_close_button(ctx.close_size());
    close->set_name("growth_close");
    close_on_escape(p.layer, add_closing_button(ctx, p, std::move(close), std::move(on_close)));
    ctx.sfx(SFX_JINGLE, -6.0);
    return p;
}

OverlayPopup show_command_win(const OverlayContext& ctx, std::string_view cmd, int64_t treats_gained,
                            std::function<void()> on_gone) {
    OverlayPopup p = ctx.make_popup({520, 0}, "command_win_popup", false);
    // With no popup there is nothing to watch, so `on_gone` runs here, before the function
    // returns; otherwise a caller waiting for it would wait forever.
    if (!p.column) {
        if (on_gone) on_gone();
        return p;
    }
    p.column->add_child(UIHelpers::sprite_rect(HEARTS, {110, 110}));
    add_heading(p, ctx.loc.t("session_win_title"), 30, "command_win_title");
    add_text(p, ctx.loc.t("session_win_body", {ctx.pet().name, ctx.loc.command_name(cmd), treats_gained}), 19)
        ->set_name("command_win_body");
    auto ok = UIHelpers::kit_button(ctx.loc.t("continue"));
    ok->set_name("command_win_continue");
    add_closing_button(ctx, p, std::move(ok));
    // Not passed as the button's `then`, which would miss a popup removed together with the
    // screen.
    on_popup_gone(p, std::move(on_gone));
    return p;
}

OverlayPopup show_personality_reveal(const OverlayContext& ctx, Personality personality,
                                   std::function<void()> on_gone) {
    OverlayPopup p = ctx.make_popup({560, 0}, "personality_popup", true);
    if (!p.column) {
        if (on_gone) on_gone();
        return p;
    }
    // The frame refills this shared snapshot, so the reference is used only while building and
    // must not be captured in a callback.
    const PetSnapshot& pet = ctx.pet();
    p.column->add_child(UIHelpers::sprite_rect(UIHelpers::breed_age_sprite_path(pet.breed, id_of(pet.age)), {150, 140}));
    add_heading(p, ctx.loc.t("personality_reveal_title"), 28, "personality_title");
    add_text(p, ctx.loc.t("personality_reveal_body", {pet.name, ctx.loc.personality_name(personality)}), 20)
        ->set_name("personality_body");
    add_text(p, ctx.loc.personality_desc(personality), 16, 500)->set_name("personality_desc");
    auto ok = UIHelpers::kit_button(ctx.loc.t("continue"));
    ok->set_name("personality_continue");
    add_closing_button(ctx, p, std::move(ok));
    on_popup_gone(p, std::move(on_gone));
    ctx.sfx(SFX_BARK, -4.0);
    return p;
}

OverlayPopup show_monthly_skip_award_popup(const OverlayContext& ctx, int64_t amount, std::function<void()> on_ok) {
    OverlayPopup p = ctx.make_popup({480, 0}, "skip_award_popup", false);
    if (!p.column) return p;
    add_heading(p, ctx.loc.t("monthly_report_skips"), 33, "skip_award_title");
    add_text(p, ctx.loc.t("monthly_report_skips_detail", {amount}), 24)->set_name("skip_award_body");
    auto ok = UIHelpers::kit_button(ctx.loc.t("ok_button"));
    ok->set_name("skip_award_ok");
    // `on_ok` runs once the layer is queued for removal, so it may open another popup.
    add_closing_button(ctx, p, std::move(ok), std::move(on_ok));
    ctx.sfx(SFX_JINGLE, -6.0);
    return p;
}

}  // namespace velmora
