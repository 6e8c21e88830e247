/*
 * Turns a game's save-failure signal into a red band on the layer stack. follow() ties the keeper
 * to one game and hands its present state to show(), which the signal also calls later. notice_
 * remembers the pushed band, so repeated calls with the same state change nothing.
 */
#include "game/save_notice.h"

#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/layers.h"
#include "kit/ui_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr float MARGIN = 12;
constexpr float TEXT_FONT = 18;
constexpr float BAND_HEIGHT = 44;

}  // namespace

std::string SaveNotice::text_for(std::string_view lang) {
    if (lang == "en") return "The game cannot be saved: progress may be lost.";
    return "Не удаётся сохранить игру: прогресс может пропасть.";
}

SaveNotice::SaveNotice(std::string_view lang) : Node("save_notice") {
    pointer_filter = PointerFilter::ignore;
    auto* band = add<ColorRect>(UIHelpers::RED.darkened(0.25f), "save_notice_band");
    // Across the top, clear of the window's edges at every size.
    band->place(Anchor::top_wide, {0, BAND_HEIGHT}, {MARGIN, MARGIN});
    band->pointer_filter = PointerFilter::ignore;
    auto* label = band->add<Label>(text_for(lang), TEXT_FONT, Color{1, 1, 1, 1}, "save_notice_text");
    label->place(Anchor::full_rect);
    label->set_wrap(true);
    label->h_align = Align::centre;
    label->pointer_filter = PointerFilter::ignore;
}

void SaveNoticeKeeper::follow(GameData* game) {
    // Cut the previous game's connection first, or its signal would still drive this notice.
    connection_.disconnect();
    game_ = game;
    if (game_) connection_ = game_->save_failing_changed.connect([this](bool failing) { show(failing); });
    // A failure that began before connecting is read here; a null game gives false, which removes
    // the notice.
    show(game_ && game_->is_save_failing());
}

void SaveNoticeKeeper::show(bool failing) {
    Node* shown = notice_.get();
    if (!failing) {
        if (shown) shown->queue_free();
        notice_ = {};
        return;
    }
    // A band already queued for removal doesn't count as shown: if saving fails again before it
    // goes, a new one is pushed.
    if (shown && !shown->is_queued_for_removal()) return;
    Node* n = layers_.push(std::make_unique<SaveNotice>(game_ ? game_->loc().lang : "ru"),
                           LayerOptions{"save_notice", LayerBand::notice, false, false});
    // A layer that stops nothing passes the pointer through where it shows nothing.
    n->pointer_filter = PointerFilter::ignore;
    notice_ = n->ref();
}

}  // namespace velmora
