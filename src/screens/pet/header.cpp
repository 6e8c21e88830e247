/*
 * Builds the header panel on the screen and keeps it in step with the pet's snapshot. refresh
 * compares the snapshot with the values last shown, rewrites the labels that differ, and refits
 * the top row when a text or the screen width has changed. relabel only marks the header's own
 * texts as stale, so their new wording appears at the next refresh. step is independent of this
 * and runs the history button's blink.
 */
#include "screens/pet/header.h"

#include <algorithm>
#include <cmath>

#include "engine/containers.h"
#include "engine/label.h"
#include "engine/progress_bar.h"
#include "kit/ui_helpers.h"
#include "screens/pet/pet_context.h"
#include "services/loc.h"

namespace velmora {
namespace {

// The history button's blink: full for 0.3 s, faint for 0.3 s.
constexpr double HISTORY_BLINK_HALF_SEC = 0.3;
constexpr float HISTORY_BLINK_LOW = 0.35f;

}  // namespace

PetHeader::PetHeader(const PetContext& ctx, Node& screen, float left_clear, float right_clear,
                     std::function<void()> on_history)
    : ctx_(ctx), screen_(screen), left_clear_(left_clear), right_clear_(right_clear) {
    panel_ = screen.add<Panel>("HudPanel", "pet_header");
    panel_->set_anchors(0, 0, 1, 0);
    // The same clearances are stored in the members, because _fit_top_row computes the available
    // width from them. Changing one without the other would make the texts fit the wrong width.
    panel_->set_offsets(left_clear, TOP, -right_clear, BOTTOM);
    auto* inner = panel_->add<Margins>(MARGIN_X, 8, MARGIN_X, 8);
    auto* column = inner->add<VBox>(6);

    auto* top = column->add<HBox>(ROW_GAP, "header_top");
    top_ = top;
    name_ = top->add_child(UIHelpers::heading("", ctx.size(26, 30)));
    name_->set_name("pet_name");
    name_->v_flags.fill = false;

    auto* stage_box = top->add<VBox>(2);
    stage_box->v_flags.fill = false;
    stage_ = stage_box->add<Label>("", ctx.size(15, 21), UIHelpers::TEAL_DARK, "stage_name");
    stage_->set_font(FontStyle{ctx.size(15, 21), true, false});
    stage_bar_ = stage_box->add<ProgressBar>("stage_progress");
    stage_bar_->min_value = 0;
    // The bar runs from 0 to 1, so stage_progress is shown as a fraction and not as a percentage.
    stage_bar_->max_value = 1;
    stage_bar_->set_min_size({STAGE_BAR_WIDTH, 10});
    stage_bar_->track = StyleBox::flat(UIHelpers::INK.with_alpha(0.12f), 5);
    stage_bar_->fill = StyleBox::flat(UIHelpers::HONEY, 5);

    // The personality sits under the stage it came with, where the row has
    // room for it even in the phone layout.
    personality_ = stage_box->add<Label>("", ctx.size(15, 21), UIHelpers::lighten(UIHelpers::INK, 0.15f), "personality_name");
    // Stays hidden until refresh meets a snapshot whose personality is not none.
    personality_->set_visible(false);

    // An empty node that takes the spare width, keeping name and stage at the left and the ages
    // and history at the right.
    auto* spacer = top->add<Node>();
    spacer->h_flags.expand = true;

    auto* ages = top->add<VBox>(0);
    ages->v_flags.fill = false;
    age_ = ages->add<Label>("", ctx.size(15, 19), UIHelpers::INK, "age_line");
    age_->h_align = Align::end;
    day_ = ages->add<Label>("", ctx.size(12, 19), UIHelpers::lighten(UIHelpers::INK, 0.2f), "day_line");
    day_->h_align = Align::end;

    const float hb = ctx.mobile_scaling ? HISTORY_BUTTON_PHONE : HISTORY_BUTTON;
    history_ = top->add_child(UIHelpers::make_image_button(HISTORY_ICON, {hb, hb}));
    history_->set_name("history_button");
    history_->v_flags.fill = false;
    history_->pressed.connect_forever([cb = std::move(on_history)] {
        if (cb) cb();
    });
    history_count_ = top->add<Label>("0", ctx.size(20, 26), UIHelpers::INK, "history_count");
    history_count_->set_font(FontStyle{ctx.size(20, 26), true, false});
    history_count_->v_flags.fill = false;

    auto* row = column->add<HBox>(14, "needs_bars");
    // Created last because it is handed pointers to the nodes built above.
    bars_ = std::make_unique<NeedsBars>(
        ctx, *row, screen, std::vector<const Node*>{name_, stage_box, personality_, ages, history_, history_count_}, panel_);
}

void PetHeader::relabel() {
    bars_->relabel();
    dirty_texts_ = true;
}

// Sizes are worked out from the base sizes and not from the current ones, so repeated calls do not
// compound. The base numbers repeat those of the constructor and must be changed together with
// them. The bar shrinks in width only.
void PetHeader::_apply_text_scale(float scale) {
    text_scale_ = scale;
    name_->set_font_size(ctx_.size(26, 30) * scale);
    stage_->set_font_size(ctx_.size(15, 21) * scale);
    personality_->set_font_size(ctx_.size(15, 21) * scale);
    age_->set_font_size(ctx_.size(15, 19) * scale);
    day_->set_font_size(ctx_.size(12, 19) * scale);
    history_count_->set_font_size(ctx_.size(20, 26) * scale);
    stage_bar_->set_min_size({STAGE_BAR_WIDTH * scale, 10});
}

void PetHeader::_fit_top_row() {
    const float width = screen_.size().x;
    // Recorded before the early return, so a screen too narrow for any header is not measured
    // again until its width or a text changes.
    fitted_width_ = width;
    // The width the header's anchors give it, against what it asks for.
    const float room = width - left_clear_ - right_clear_;
    if (room <= 0) return;
    // Measuring starts from full size, which also lets the texts grow back after the screen widens
    // or a name gets shorter.
    _apply_text_scale(1);
    // What does not shrink: the panel's own margins, the history button and
    // the gaps.
    int shown = 0;
    for (const auto& c : top_->children()) shown += c->visible() ? 1 : 0;
    float need = panel_->combined_min_size().x;
    // The whole width less the top row leaves the margins; the button and the gaps are then added
    // back. Six visible children make five gaps.
    const float fixed = need - top_->combined_min_size().x + history_->combined_min_size().x +
                        ROW_GAP * static_cast<float>(std::max(0, shown - 1));
    float scale = 1;
    // Text widths follow the font size closely; a few rounds settle it.
    for (int i = 0; i < 4 && need > room && scale > MIN_TEXT_SCALE; ++i) {
        // Only the part that can shrink is scaled. With room 700, need 900 and fixed 100 the
        // factor is 600 / 800 = 0.75, unless MIN_TEXT_SCALE is higher. The inner limits keep the
        // factor from going negative and the divisor from reaching zero.
        scale = std::max(MIN_TEXT_SCALE, scale * std::max(0.0f, room - fixed) / std::max(1.0f, need - fixed));
        _apply_text_scale(scale);
        need = panel_->combined_min_size().x;
    }
}

void PetHeader::refresh(const PetSnapshot& s) {
    bool changed = dirty_texts_;
    if (name_->text() != s.name) {
        name_->set_text(s.name);
        changed = true;
    }
    // The flag is kept in a local and cleared at once; `texts` then forces every
    // language-dependent label below to be rewritten even if its value is the same.
    const bool texts = dirty_texts_;
    dirty_texts_ = false;
    // shown_personality_ keeps the last real personality, so none is not compared with it;
    // appearing and vanishing are caught by the visibility test below.
    if (s.personality != Personality::none) changed = changed || s.personality != shown_personality_;
    // Must run before the blocks below, which overwrite the shown values; after them every
    // comparison would be equal and the row would not be refitted.
    changed = changed || s.stage != shown_stage_ || s.history_count != shown_history_ || s.age_months != shown_months_ ||
              s.age_weeks != shown_weeks_ || s.age_days != shown_days_ || s.game_day != shown_day_ ||
              personality_->visible() != (s.personality != Personality::none);
    if (texts || s.stage != shown_stage_) {
        shown_stage_ = s.stage;
        stage_->set_text(ctx_.loc.stage_name(s.stage));
    }
    // Set on every refresh without marking a change, as the bar's width does not depend on its
    // value.
    stage_bar_->set_value(s.stage_progress);
    personality_->set_visible(s.personality != Personality::none);
    if (s.personality != Personality::none && (texts || s.personality != shown_personality_)) {
        shown_personality_ = s.personality;
        personality_->set_text(ctx_.loc.personality_name(s.personality));
    }
    if (texts || s.history_count != shown_history_) {
        shown_history_ = s.history_count;
        history_count_->set_text(std::to_string(s.history_count));
    }
    if (texts || s.age_months != shown_months_ || s.age_weeks != shown_weeks_ || s.age_days != shown_days_) {
        shown_months_ = s.age_months;
        shown_weeks_ = s.age_weeks;
        shown_days_ = s.age_days;
        age_->set_text(ctx_.loc.t("age_full", {s.age_months, s.age_weeks, s.age_days}));
    }
    if (texts || s.game_day != shown_day_) {
        shown_day_ = s.game_day;
        day_->set_text(ctx_.loc.t("age_day", {s.game_day}));
    }
    // Comes after all the texts are set, because the fit measures them as they stand.
    if (changed || fitted_width_ != screen_.size().x) _fit_top_row();
    bars_->refresh(s);
}

void PetHeader::start_history_blink() {
    history_blink_ = true;
    // Starting from zero puts the full phase first, and a new start during a blink begins the
    // cycle again.
    history_blink_t_ = 0;
}

void PetHeader::stop_history_blink() {
    history_blink_ = false;
    // step does nothing once the flag is off, so without this the button could stay faint.
    history_->set_opacity(1.0f);
}

void PetHeader::step(double dt) {
    if (!history_blink_) return;
    history_blink_t_ += dt;
    // A cycle lasts 0.6 s: at 0.7 s the remainder is 0.1 and the button is full, at 1.0 s it is
    // 0.4 and the button is faint.
    history_->set_opacity(std::fmod(history_blink_t_, 2 * HISTORY_BLINK_HALF_SEC) < HISTORY_BLINK_HALF_SEC
                              ? 1.0f
                              : HISTORY_BLINK_LOW);
}

}  // namespace velmora
