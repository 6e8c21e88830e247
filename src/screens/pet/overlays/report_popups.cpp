/*
 * Builds the report popups: the new monthly report, the history list, the detail of one past month
 * and the final report. The monthly report and the detail share `add_cards`, which draws the list
 * from `report_stat_cards`. What follows a press goes through `PetHost` hooks, each tested before
 * it is called here, or through the context's actions. The list opens a detail without closing
 * itself, so the player returns to it afterwards.
 */
#include "screens/pet/overlays/report_popups.h"

#include <string>

#include "asset_paths.h"
#include "engine/button.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture_button.h"
#include "engine/tween.h"
#include "kit/ui_helpers.h"
#include "screens/pet/overlays/celebrations.h"
#include "screens/pet/overlays/fireworks.h"
#include "screens/pet/overlays/popup_parts.h"
#include "services/loc.h"

namespace velmora {

namespace {

constexpr float CARD_WIDTH = 480;
constexpr Color CARD_GOOD{0.75f, 0.88f, 1.0f, 0.4f};
constexpr Color CARD_BAD{1.0f, 0.78f, 0.76f, 0.4f};
constexpr Color STATUS_GOOD = Color::hex(0x2E7D32);
constexpr Color STATUS_BAD = Color::hex(0xC62828);
constexpr float HISTORY_LIST_MIN_HEIGHT = 340;
constexpr float HISTORY_ROW_HEIGHT = 52;
constexpr const char* HISTORY_ICON = asset::sprites::items::dog_treat;
constexpr double HISTORY_PULSE_SEC = 0.6;
constexpr float HISTORY_PULSE_LOW = 0.35f;
constexpr float FINAL_PICTURE_SIDE = 140;

struct FinalIllustration {
    FinalOutcome outcome;
    const char* path;
};
// The good outcome has no entry, so the loop over this table adds no picture for it; that popup
// gets fireworks instead.
constexpr FinalIllustration FINAL_REPORT_ILLUSTRATIONS[] = {
    {FinalOutcome::bad, asset::ui::final_report_bad},
    {FinalOutcome::mid, asset::ui::final_report_mid},
};

std::unique_ptr<Button> red_close(const Loc& loc) {
    return UIHelpers::flat_button(loc.t("close"), {160, 48}, UIHelpers::RED);
}

// The cards are built from the report as it is now; nothing here updates them later.
void add_cards(const OverlayContext& ctx, const OverlayPopup& p, const MonthlyReportView& report) {
    auto* cards = p.column->add<VBox>(8, "report_cards");
    cards->set_min_size({CARD_WIDTH, 0});
    for (const StatCard& card : report_stat_cards(report, ctx.loc)) cards->add_child(make_report_stat_card(card));
}

Label* add_title(const OverlayPopup& p, std::string text, float size, const char* name) {
    Label* l = p.column->add_child(UIHelpers::heading(std::move(text), size));
    l->set_name(name);
    return l;
}

}  // namespace

// The caller owns the returned card until it adds it to a parent. Node names are built from
// `card.id`, so ids must differ within one list.
std::unique_ptr<Node> make_report_stat_card(const StatCard& card) {
    auto panel = std::make_unique<Panel>(
        StyleBox::flat(card.good ? CARD_GOOD : CARD_BAD, 12).with_margins(14, 10, 14, 10), "card_" + card.id);
    panel->pointer_filter = PointerFilter::ignore;
    // Set on the panel, so that the whole card fades and not just its background.
    if (card.dimmed) panel->set_opacity(0.5f);
    auto* row = panel->add<HBox>(12);
    if (!card.icon.empty()) {
        auto* icon = row->add_child(UIHelpers::sprite_rect(card.icon, {28, 28}));
        icon->v_flags.fill = false;
    }
    auto* words = row->add<VBox>(2);
    // The words take the spare width, which pushes the verdict to the right edge.
    words->h_flags.expand = true;
    auto* title = words->add_child(UIHelpers::heading(card.title, 16, UIHelpers::TEAL_DARK));
    title->h_align = Align::begin;
    title->set_name("card_" + card.id + "_title");
    words->add<Label>(card.detail, 14, UIHelpers::INK, "card_" + card.id + "_detail");
    // Without a verdict the label is left out altogether, so the words get its room too.
    if (!card.status.empty()) {
        auto* status = row->add_child(UIHelpers::heading(card.status, 17, card.good ? STATUS_GOOD : STATUS_BAD));
        status->set_name("card_" + card.id + "_status");
        status->v_flags.fill = false;
    }
    return panel;
}

OverlayPopup show_monthly_report_popup(const OverlayContext& ctx, const PetHost& hooks,
                                     const MonthlyReportView& report) {
    OverlayPopup p = ctx.make_popup({540, 0}, "monthly_report_popup", false);
    if (!p.column) return p;
    // This only schedules the bursts on the layer; the last one starts after 15 × 0.14 = 2.1
    // seconds, or not at all if the popup is gone by then.
    spawn_firework(*p.layer, ctx.ui_random);
    add_title(p, ctx.loc.t("monthly_report_title"), 24, "monthly_report_title");
    add_cards(ctx, p, report);
    auto close = red_close(ctx.loc);
    close->set_name("monthly_report_close");
    // Copied out, so the callback keeps one number instead of the whole report.
    const int64_t skips = report.skips_awarded;
    // The callback holds its own copies of the context and hooks, since it runs long after this
    // function has returned. The report is committed here, on closing, and not when the popup is
    // shown.
    Button* closing = add_closing_button(ctx, p, std::move(close), [ctx, hooks, skips] {
        ctx.actions.commit_monthly_report();
        if (hooks.start_history_blink) hooks.start_history_blink();
        // The award popup opens after this one was queued for removal, so the two follow each
        // other. With no skips it is left out, and `skip_award_closed` is not called either.
        if (skips > 0) show_monthly_skip_award_popup(ctx, skips, hooks.skip_award_closed);
    });
    close_on_escape(p.layer, closing);
    ctx.sfx(SFX_JINGLE, -6.0);
    return p;
}

OverlayPopup open_progress_history(const OverlayContext& ctx, const PetHost& hooks,
                                   const std::vector<nlohmann::json>& history) {
    ctx.sfx(SFX_CLICK, -6.0);
    // Opening the list counts as having seen it, so the blinking stops even before the popup is
    // made.
    if (hooks.stop_history_blink) hooks.stop_history_blink();
    OverlayPopup p = ctx.make_popup({540, 0}, "progress_history_popup", false);
    if (!p.column) return p;
    add_title(p, ctx.loc.t("progress_history_title"), 24, "progress_history_title");
    if (history.empty()) {
        Label* empty = p.column->add_child(UIHelpers::body(ctx.loc.t("progress_history_empty"), 18));
        empty->set_name("progress_history_empty");
        empty->h_align = Align::centre;
        empty->set_min_size({460, 0});
    } else {
        // The list scrolls inside a fixed minimum height, so a long history does not stretch the
        // popup.
        auto* scroll = p.column->add<ScrollArea>("progress_history_list");
        scroll->set_min_size({480, HISTORY_LIST_MIN_HEIGHT});
        auto* rows = scroll->add<VBox>(8);
        // Walks from the back, so the entry added last is at the top.
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            const MonthlyReportView report = MonthlyReportView::from_json(*it);
            auto button = UIHelpers::flat_button(ctx.loc.t("progress_history_month", {report.month}),
                                                 {0, HISTORY_ROW_HEIGHT}, UIHelpers::TEAL_DARK);
            button->set_name("history_month_" + std::to_string(report.month));
            Button* b = rows->add_child(std::move(button));
            // The parsed report is copied into the callback; `history` is only a reference and may
            // be gone when the row is pressed.
            b->pressed.connect_forever([ctx, report] { show_history_report_detail(ctx, report); });
        }
    }
    auto close = red_close(ctx.loc);
    close->set_name("progress_history_close");
    close_on_escape(p.layer, add_closing_button(ctx, p, std::move(close)));
    return p;
}

// Takes no hooks, because looking at an old report neither commits it nor awards its skips again.
OverlayPopup show_history_report_detail(const OverlayContext& ctx, const MonthlyReportView& report) {
    OverlayPopup p = ctx.make_popup({540, 0}, "history_detail_popup", false);
    if (!p.column) return p;
    add_title(p, ctx.loc.t("progress_history_month", {report.month}), 24, "history_detail_title");
    add_cards(ctx, p, report);
    auto close = red_close(ctx.loc);
    close->set_name("history_detail_close");
    // Quiet: the detail plays no click of its own on closing either way.
    close_on_escape(p.layer, add_closing_button(ctx, p, std::move(close)));
    return p;
}

// The outcome picks the title, the decoration and the buttons. No close button or Escape is
// offered: the player leaves by one of the buttons at the bottom.
OverlayPopup show_final_report_popup(const OverlayContext& ctx, const PetHost& hooks, FinalOutcome outcome) {
    OverlayPopup p = ctx.make_popup({560, 0}, "final_report_popup", false);
    if (!p.column) return p;
    const bool good = outcome == FinalOutcome::good;
    if (good) spawn_firework(*p.layer, ctx.ui_random);
    for (const auto& ill : FINAL_REPORT_ILLUSTRATIONS) {
        if (ill.outcome != outcome) continue;
        // In its own 140 × 140 box, not stretched across the column.
        Node* picture = p.column->add_child(UIHelpers::sprite_rect(ill.path, {FINAL_PICTURE_SIDE, FINAL_PICTURE_SIDE}));
        picture->set_name("final_report_picture");
        picture->h_flags.fill = false;
    }
    // The key ends in the outcome's id, so each outcome needs a text of its own under that name.
    Label* title = p.column->add_child(UIHelpers::heading(ctx.loc.t("final_report_title_" + std::string(id_of(outcome))), 22));
    title->set_name("final_report_title");
    title->set_wrap(true);
    title->set_min_size({480, 0});

    auto history = UIHelpers::make_image_button(HISTORY_ICON, {48, 48});
    history->set_name("final_report_history");
    PictureButton* h = p.column->add_child(std::move(history));
    h->h_flags.fill = false;
    // Does not close this popup, so the final choice is still waiting once the history is closed.
    h->pressed.connect_forever([hooks] {
        if (hooks.open_history) hooks.open_history();
    });
    // The pulse is the button's own tween, so it ends with the popup.
    auto pulse = h->create_tween();
    // Down to 0.35 and back to full, 0.6 seconds each way, so one pulse takes 1.2 seconds.
    pulse->prop(h, TweenProp::opacity, HISTORY_PULSE_LOW, HISTORY_PULSE_SEC)
        .prop(h, TweenProp::opacity, 1.0f, HISTORY_PULSE_SEC)
        .set_loops(0);

    // Shared by the two buttons that ask for a reset; each gets its own copy, run after the popup
    // is closed.
    auto reset = [hooks] {
        if (hooks.request_reset) hooks.request_reset();
    };
    if (good) {
        auto new_breed = UIHelpers::kit_button(ctx.loc.t("final_report_new_breed_btn"), {420, 64});
        new_breed->set_name("final_report_new_breed");
        // One above the other, both as wide as the longer caption.
        add_closing_button(ctx, p, std::move(new_breed), reset)->h_flags.fill = true;
        auto again = UIHelpers::kit_button(ctx.loc.t("final_report_train_again_btn"), {420, 64});
        again->set_name("final_report_train_again");
        // No callback here: this choice only closes the popup and requests no reset. Filling is
        // switched on again because `add_closing_button` turns it off.
        add_closing_button(ctx, p, std::move(again))->h_flags.fill = true;
    } else {
        auto restart = UIHelpers::flat_button(ctx.loc.t("final_report_restart_btn"), {260, 52}, UIHelpers::RED);
        restart->set_name("final_report_restart");
        // The only choice after a bad or middling result, so leaving this popup by its button
        // requests the reset.
        add_closing_button(ctx, p, std::move(restart), reset);
    }
    ctx.sfx(SFX_JINGLE, -6.0);
    return p;
}

}  // namespace velmora
