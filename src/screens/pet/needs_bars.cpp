#include "screens/pet/needs_bars.h"

#include <algorithm>
#include <cmath>

#include "engine/containers.h"
#include "engine/label.h"
#include "kit/ui_helpers.h"
#include "screens/pet/pet_context.h"
#include "services/loc.h"

namespace velmora {
namespace {

struct BarRow {
    const char* key;
    Color normal;
};

// Left to right, with their normal fill colours.
constexpr BarRow BAR_ROWS[NEED_BAR_COUNT] = {
    {"hunger", UIHelpers::HONEY},
    {"energy", UIHelpers::TEAL},
    {"mood", Color::hex(0xE58CB0)},
    {"hygiene", Color::hex(0x8CC7D9)},
    {"health", UIHelpers::RED},
    {"bond", Color::hex(0xB89CC8)},
    {"water", Color::hex(0x6FA8DC)},
};

constexpr Color OUTLINE{0, 0, 0, 0.85f};
constexpr Color TRACK{1, 1, 1, 0.55f};
constexpr float OUTLINE_WIDTH = 2;
// A critical bar's track is ringed in the critical colour, a little wider
// than the ordinary outline.
constexpr float CRITICAL_OUTLINE_WIDTH = 3;

// The white, nearly opaque box that the bar tooltip and the hover caption share.
StyleBox tooltip_box() {
    return StyleBox::flat({1, 1, 1, 0.92f}, 10).with_margins(10, 4, 10, 4).with_shadow({0, 0, 0, 0.12f}, 4, {0, 2});
}

}  // namespace

Color NeedsBars::normal_color(NeedBar b) { return BAR_ROWS[static_cast<std::size_t>(b)].normal; }

NeedsBars::NeedsBars(const PetContext& ctx, HBox& row, Node& tooltip_host, std::vector<const Node*> keep_clear,
                     const Node* below)
    : ctx_(ctx), tooltip_host_(tooltip_host), keep_clear_(std::move(keep_clear)), below_(below) {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        CareBar cb = UIHelpers::care_bar(ctx.loc.t(BAR_ROWS[i].key), BAR_ROWS[i].normal);
        cb.root->set_name(std::string("bar_") + BAR_ROWS[i].key);
        cb.root->pointer_filter = PointerFilter::pass;
        Bar& b = bars_[i];
        b.key = BAR_ROWS[i].key;
        b.bar = cb.bar;
        b.bar->set_name(std::string("bar_value_") + BAR_ROWS[i].key);
        b.title = dynamic_cast<Label*>(cb.root->children().front().get());
        if (b.title) {
            b.title->set_font_size(ctx.size(14, 15));
            b.title->set_name(std::string("bar_title_") + BAR_ROWS[i].key);
        }
        b.column = row.add_child(std::move(cb.root));
        b.column->mouse_entered.connect_forever([this, i] { _open_tooltip(i); });
        b.column->mouse_exited.connect_forever([this, i] { _close_tooltip(i); });
    }

    tooltip_ = tooltip_host.add<Panel>(tooltip_box(), "bar_tooltip");
    tooltip_->set_z_index(20);
    tooltip_->pointer_filter = PointerFilter::ignore;
    tooltip_label_ = tooltip_->add<Label>("", ctx.size(14, 14 * PetContext::WEB_STAT_TOOLTIP_SCALE), UIHelpers::INK,
                                          "bar_tooltip_text");
    tooltip_->set_visible(false);
}

void NeedsBars::_style(Bar& b, NeedBar which, bool critical) {
    if (b.styled && b.critical == critical) return;
    b.styled = true;
    b.critical = critical;
    const Color fill = critical ? Color::hex(CRITICAL_BAR_COLOR) : normal_color(which);
    b.bar->fill = StyleBox::flat(fill, 10).with_border(OUTLINE_WIDTH, OUTLINE);
    // An empty bar has no fill to colour, so the warning rings its track
    // instead: the empty part keeps the empty track's colour (a bar at 0
    // still reads as empty) inside an outline of the critical colour.
    b.bar->track = critical ? StyleBox::flat(TRACK, 10).with_border(CRITICAL_OUTLINE_WIDTH, Color::hex(CRITICAL_BAR_COLOR))
                            : StyleBox::flat(TRACK, 10).with_border(OUTLINE_WIDTH, OUTLINE);
}

void NeedsBars::refresh(const PetSnapshot& s) {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const double v = s.bars[i];
        bars_[i].bar->set_value(v);
        _style(bars_[i], static_cast<NeedBar>(i), v <= 20.0);
    }
}

void NeedsBars::relabel() {
    for (Bar& b : bars_) {
        if (b.title) b.title->set_text(ctx_.loc.t(b.key));
    }
}

void NeedsBars::_set_tooltip_text(std::size_t i) {
    const long value = std::lround(bars_[i].bar->value());
    if (value == tooltip_value_) return;
    tooltip_value_ = value;
    tooltip_label_->set_text(format_text("%s: %d%%", {_bar_tooltip_title, static_cast<int64_t>(value)}));
}

void NeedsBars::_open_tooltip(std::size_t i) {
    Bar& b = bars_[i];
    b.bar->set_tint({HOVER_BRIGHTEN, HOVER_BRIGHTEN, HOVER_BRIGHTEN, 1});
    _bar_tooltip_bar = static_cast<int>(i);
    _bar_tooltip_title = b.title ? b.title->text() : std::string();
    tooltip_value_ = -1;
    _set_tooltip_text(i);
    const Vec2 size = tooltip_->combined_min_size();
    const Rect column = b.column->global_rect();
    const Rect host = tooltip_host_.global_rect();
    Rect r{column.x + column.w / 2 - size.x / 2, column.y - TOOLTIP_GAP - size.y, size.x, size.y};
    // Above the column, unless that would hide one of the header's texts
    // (the phone layout's larger texts reach down to the bars): then under
    // the header.
    const bool covers = std::any_of(keep_clear_.begin(), keep_clear_.end(), [&r](const Node* n) {
        if (!n || !n->is_visible_in_tree()) return false;
        const Rect hit = r.intersect(n->global_rect());
        return hit.w > 0 && hit.h > 0;
    });
    if (covers) r.y = (below_ ? below_->global_rect().bottom() : column.bottom()) + TOOLTIP_GAP;
    r.x = std::clamp(r.x, host.x + 4, std::max(host.x + 4, host.x + host.w - size.x - 4));
    tooltip_->set_anchors(0, 0, 0, 0);
    tooltip_->set_offsets(0, 0, 0, 0);
    tooltip_->set_rect({r.x - host.x, r.y - host.y, r.w, r.h});
    tooltip_->set_visible(true);
}

void NeedsBars::_close_tooltip(std::size_t i) {
    bars_[i].bar->set_tint(Color::white());
    if (_bar_tooltip_bar == static_cast<int>(i)) {
        _bar_tooltip_bar = -1;
        tooltip_->set_visible(false);
    }
}

void NeedsBars::update_tooltip() {
    if (_bar_tooltip_bar >= 0) _set_tooltip_text(static_cast<std::size_t>(_bar_tooltip_bar));
}

}  // namespace velmora
