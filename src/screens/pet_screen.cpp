/*
 * Builds the header, the needs bars, the bar tooltip and the puppy once, then copies the
 * simulation's state into them. process() ticks the simulation; its bars_changed signal leads to
 * _refresh_all(), which rewrites the values. Bar titles are the exception: _apply_texts() sets
 * them at the start and on a language change. The tooltip lives between the pointer entering and
 * leaving a bar, and process() keeps its number current. BAR_ROWS and bars_ are matched by index
 * throughout.
 */
#include "screens/pet_screen.h"

#include <cmath>

#include "engine/assets.h"
#include "engine/containers.h"
#include "engine/widgets.h"
#include "game/services.h"
#include "game/ui_helpers.h"
#include "screens/avatar/pet_avatar.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

namespace {

struct BarRow {
    const char* key;
    Color normal;
    // A pointer to member, so one loop can read seven different fields of the pet's record.
    double PetRecord::*value;
};

// The needs bars, left to right, with their normal fill colours.
const BarRow BAR_ROWS[7] = {
    {"hunger", UIHelpers::HONEY, &PetRecord::hunger},
    {"energy", UIHelpers::TEAL, &PetRecord::energy},
    {"mood", Color::hex(0xE58CB0), &PetRecord::mood},
    {"hygiene", Color::hex(0x8CC7D9), &PetRecord::hygiene},
    {"health", UIHelpers::RED, &PetRecord::health},
    {"bond", Color::hex(0xB89CC8), &PetRecord::bond},
    {"water", Color::hex(0x6FA8DC), &PetRecord::water},
};

constexpr const char* HISTORY_ICON = "assets/sprites/items/dog_treat.png";

// The text service is dereferenced unchecked and so must exist before the screen is built. The
// simulation may be absent, which is why game() returns a pointer that callers test.
Loc& loc() { return *services().loc; }
GameData* game() { return services().game_data; }

StyleBox fill_style(Color c) { return StyleBox::flat(c, 10).with_border(2, {0, 0, 0, 0.85f}); }

// The white, nearly opaque box that the bar tooltip and the hover caption share.
StyleBox tooltip_box() {
    return StyleBox::flat({1, 1, 1, 0.92f}, 10).with_margins(10, 4, 10, 4).with_shadow({0, 0, 0, 0.12f}, 4, {0, 2});
}

}  // namespace

PetScreen::PetScreen() : Node("pet_screen") {
    place(Anchor::full_rect);
    // Must come first: the texts and the refresh below write through widget pointers that are null
    // until the tree is built.
    _build();
    if (GameData* g = game()) keep(g->bars_changed.connect([this] { _refresh_all(); }));
    // Both calls are needed. The first translates the bar titles, the second the stage,
    // personality and age lines, which are put together from the pet's values.
    keep(loc().language_changed.connect([this](const std::string&) {
        _apply_texts();
        _refresh_all();
    }));
    _apply_texts();
    _refresh_all();
}

void PetScreen::_build() {
    // The avatar area under the header, with the puppy in a band along its bottom.
    auto* avatar_area = add<Node>("avatar_area");
    avatar_area->set_anchors(0, 0, 1, 1);
    // The area starts at 170, 12 units below the header's bottom edge at 158.
    avatar_area->set_offsets(16, 170, -16, -16);
    avatar_ = avatar_area->add<PetAvatar>(AvatarContext::from_services());
    avatar_->set_anchors(0, 1, 1, 1);
    // Both vertical anchors sit on the area's bottom edge, so the band runs from 400 to 10 units
    // above it and is 390 high whatever the screen's height.
    avatar_->set_offsets(20, -400, -20, -10);

    // The header across the top.
    auto* header = add<Panel>("HudPanel", "pet_header");
    header->set_anchors(0, 0, 1, 0);
    // Right of it stays free for the gear of the top-right controls.
    header->set_offsets(16, 12, -72, 158);
    auto* inner = header->add<Margins>(18, 8, 18, 8);
    auto* column = inner->add<VBox>(6);

    auto* top = column->add<HBox>(18, "header_top");
    name_label_ = top->add_child(UIHelpers::heading("", 26));
    name_label_->set_name("pet_name");
    name_label_->v_flags.fill = false;

    auto* stage_box = top->add<VBox>(2);
    stage_box->v_flags.fill = false;
    stage_label_ = stage_box->add<Label>("", 15, UIHelpers::TEAL_DARK, "stage_name");
    stage_bar_ = stage_box->add<ProgressBar>("stage_progress");
    stage_bar_->min_value = 0;
    stage_bar_->max_value = 1;
    stage_bar_->set_min_size({140, 10});
    stage_bar_->track = StyleBox::flat(UIHelpers::INK.with_alpha(0.12f), 5);
    stage_bar_->fill = StyleBox::flat(UIHelpers::HONEY, 5);

    personality_label_ = top->add<Label>("", 15, UIHelpers::lighten(UIHelpers::INK, 0.15f), "personality_name");
    personality_label_->v_flags.fill = false;

    // The empty node takes the spare width of the row and so pushes the ages and the history
    // button to the right end.
    auto* spacer = top->add<Node>();
    spacer->h_flags.expand = true;

    auto* ages = top->add<VBox>(0);
    ages->v_flags.fill = false;
    age_label_ = ages->add<Label>("", 15, UIHelpers::INK, "age_line");
    age_label_->h_align = Align::end;
    day_label_ = ages->add<Label>("", 12, UIHelpers::lighten(UIHelpers::INK, 0.2f), "day_line");
    day_label_->h_align = Align::end;

    auto* history = top->add_child(UIHelpers::make_image_button(HISTORY_ICON, {57, 57}));
    history->set_name("history_button");
    history->v_flags.fill = false;
    history_count_ = top->add<Label>("0", 20, UIHelpers::INK, "history_count");
    history_count_->v_flags.fill = false;

    auto* bars = column->add<HBox>(14, "needs_bars");
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        CareBar cb = UIHelpers::care_bar("", BAR_ROWS[i].normal);
        cb.root->set_name(std::string("bar_") + BAR_ROWS[i].key);
        cb.root->pointer_filter = PointerFilter::pass;
        bars_[i].key = BAR_ROWS[i].key;
        bars_[i].bar = cb.bar;
        bars_[i].bar->set_name(std::string("bar_value_") + BAR_ROWS[i].key);
        // Relies on the title being the first child of the care bar. If that child is not a Label
        // the cast gives null, hence the tests of title wherever it is used.
        bars_[i].title = dynamic_cast<Label*>(cb.root->children().front().get());
        if (bars_[i].title) bars_[i].title->set_font_size(14);
        // Moving the root hands over ownership without moving the nodes themselves, so the bar and
        // title pointers stored above stay valid.
        Node* root = bars->add_child(std::move(cb.root));
        keep(root->mouse_entered.connect([this, i] { _open_tooltip(i); }));
        keep(root->mouse_exited.connect([this, i] { _close_tooltip(i); }));
    }

    tooltip_ = add<Panel>(tooltip_box(), "bar_tooltip");
    tooltip_->set_z_index(20);
    tooltip_->pointer_filter = PointerFilter::ignore;
    tooltip_label_ = tooltip_->add<Label>("", 14, UIHelpers::INK, "bar_tooltip_text");
    tooltip_->set_visible(false);
}

void PetScreen::_apply_texts() {
    for (auto& b : bars_) {
        if (b.title) b.title->set_text(loc().t(b.key));
    }
}

// Rounds to the nearest whole number, so a bar at 62.6 reads 63%. The title comes from the stored
// copy, which _open_tooltip() has to set before calling this.
std::string PetScreen::_tooltip_text(std::size_t i) const {
    const long value = std::lround(bars_[i].bar->value());
    return format_text("%s: %d%%", {_bar_tooltip_title, static_cast<int64_t>(value)});
}

void PetScreen::_open_tooltip(std::size_t i) {
    bars_[i].bar->set_tint({1.15f, 1.15f, 1.15f, 1});
    _bar_tooltip_bar = static_cast<int>(i);
    _bar_tooltip_title = bars_[i].title ? bars_[i].title->text() : std::string();
    tooltip_label_->set_text(_tooltip_text(i));
    // Measured after the text is set, because the panel's size depends on it.
    const Vec2 size = tooltip_->combined_min_size();
    // Centred above the bar's column, 8 units over its top.
    const Rect column = bars_[i].bar->parent()->global_rect();
    const Rect mine = global_rect();
    tooltip_->set_anchors(0, 0, 0, 0);
    tooltip_->set_offsets(0, 0, 0, 0);
    // Subtracting the screen's own origin turns global into local coordinates. With the screen at
    // 0,0, a column at x 300, y 100 and 100 wide, and a tooltip of 80 by 24, x is 300 + 50 - 40 =
    // 310 and y is 100 - 8 - 24 = 68.
    tooltip_->set_rect({column.x - mine.x + column.w / 2 - size.x / 2, column.y - mine.y - 8 - size.y, size.x, size.y});
    tooltip_->set_visible(true);
}

void PetScreen::_close_tooltip(std::size_t i) {
    bars_[i].bar->set_tint(Color::white());
    // When the pointer moves to a neighbouring bar, that bar's enter may come before this one's
    // exit. The tooltip then already belongs to the other bar, and only this bar's tint is reset.
    if (_bar_tooltip_bar == static_cast<int>(i)) {
        _bar_tooltip_bar = -1;
        tooltip_->set_visible(false);
    }
}

void PetScreen::process(double dt) {
    // Returns before the tooltip too, so its number stands still together with the simulation.
    if (_modal_open) return;
    if (GameData* g = game()) g->tick(dt);
    // Read after the tick, so a bar changed by it shows its new value in the same frame.
    if (_bar_tooltip_bar >= 0) tooltip_label_->set_text(_tooltip_text(static_cast<std::size_t>(_bar_tooltip_bar)));
}

void PetScreen::_refresh_all() {
    GameData* g = game();
    // Without a simulation or a saved pet the widgets keep what they had.
    if (!g || !g->has_save()) return;

    name_label_->set_text(g->pet_name());
    stage_label_->set_text(loc().stage_name(g->stage));
    stage_bar_->set_value(g->stage_progress());
    personality_label_->set_visible(!g->personality.empty());
    if (!g->personality.empty()) personality_label_->set_text(loc().personality_name(g->personality));
    history_count_->set_text(std::to_string(g->monthly_reports_history.size()));

    const nlohmann::json age = g->age_months_weeks();
    // Reads one number of the age object; a missing key, a value that is not a number or a result
    // that is not an object counts as 0 instead of throwing.
    auto part = [&](const char* key) -> int64_t {
        return age.is_object() && age.contains(key) && age[key].is_number() ? age[key].get<int64_t>() : 0;
    };
    age_label_->set_text(loc().t("age_full", {part("months"), part("weeks"), part("days")}));
    day_label_->set_text(loc().t("age_day", {g->game_day}));

    avatar_->set_pet(g->breed, g->age);
    avatar_->set_sick(g->is_sick);
    // Sleep, the night and the time-out hold the figure; the edges tell it.
    const bool resting = g->is_resting(), punished = g->is_punished(), night = g->is_night();
    // was_punished_ starts false, so a pet already in time-out when the screen is built is
    // reported on the first refresh.
    if (punished && !was_punished_) avatar_->set_punished(true);
    if (!punished && was_punished_) avatar_->set_punished(false);
    // Rest is told when it begins, but night is tested on every refresh against the lock itself,
    // so a figure found unlocked at night is put to rest again. Time-out takes precedence over
    // both.
    if (!punished && ((resting && !was_resting_) || (night && !avatar_->is_hard_locked()))) avatar_->set_resting(true);
    // A lock that nothing holds any more (a rest or a night that ended) lets go.
    if (avatar_->is_hard_locked() && !resting && !punished && !night) avatar_->set_resting(false);
    // Stored after the comparisons above; stored earlier, old and new would be equal and no change
    // would be noticed.
    was_resting_ = resting;
    was_punished_ = punished;
    avatar_->set_distressed(g->is_distressed());

    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const double v = (*g).*(BAR_ROWS[i].value);
        bars_[i].bar->set_value(v);
        // Chosen anew on each refresh, so a bar that recovers gets its normal colour back.
        const Color c = GameData::is_bar_critical(v) ? Color::hex(CRITICAL_BAR_COLOR) : BAR_ROWS[i].normal;
        bars_[i].bar->fill = fill_style(c);
    }
}

}  // namespace velmora
