/*
 * Lists the pet's commands as rows and opens the mini-game that teaches or practises one. Each row
 * is built from the command state in the current pet data, so the list changes only when
 * rebuild_rows runs again. A press on a row merely emits a signal; train_command and
 * practise_command do the checks and then share open_session. The two differ in the callback that
 * pays a win and in whether the host is asked to renew the rows.
 */
#include "screens/pet/command_track.h"

#include "asset_paths.h"
#include "engine/button.h"
#include "engine/label.h"
#include "kit/ui_helpers.h"
#include "screens/pet/overlays/celebrations.h"
#include "screens/pet/overlays/popup_parts.h"
#include "screens/training/training_session.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

namespace {

using K = UIHelpers;

constexpr double CLICK_DB = -6.0;
constexpr double JINGLE_DB = -4.0;
constexpr const char* MOOD_HUNGRY = asset::sprites::items::mood_hungry;
constexpr const char* MOOD_TIRED = asset::sprites::items::mood_tired;
const Color LEARNED_TINT{0.86f, 1.0f, 0.86f, 1};
const Color LIGHT_INK = K::INK.lightened(0.35f);

// The check badge of a learned command: a teal circle with a white "v".
std::unique_ptr<Node> check_badge() {
    auto dot = UIHelpers::make_dot(true, K::TEAL, 22);
    dot->set_name("check_badge");
    auto* v = dot->add<Label>("v", 15, Color::white());
    v->set_font(FontStyle{15, true, false});
    v->h_align = v->v_align = Align::centre;
    v->place(Anchor::full_rect);
    return dot;
}

// The mini-game laid over the screen, holding the pet's time while it
// shows; on `closed`, `paid` runs with the command on a win.
TrainingSession* open_session(const OverlayContext& ctx, const PetHost& host, const std::string& cmd,
                              std::function<int64_t(const std::string&)> paid, bool rows_change) {
    // The click sounds before the session is asked for, so it is heard even when the host supplies
    // none and null goes back.
    ctx.sfx(SFX_CLICK, CLICK_DB);
    std::unique_ptr<TrainingSession> session = host.new_session ? host.new_session() : nullptr;
    if (!session) return nullptr;
    session->setup(cmd);
    TrainingSession* raw = session.get();
    // The context is copied: the session's event may outlive the caller's frame.
    raw->closed.connect_forever([ctx, host, paid = std::move(paid), rows_change](bool success, const std::string& c) {
        // Only a win reaches `paid`; a loss falls through to the plain refresh at the end.
        if (success) {
            // Paying comes first, because the rows and the refresh below read the pet's state and
            // would otherwise show it as it was before the win. The treats it returns are passed
            // to the win popup.
            const int64_t treats = paid(c);
            ctx.sfx(SFX_JINGLE, JINGLE_DB);
            if (rows_change && host.rows_changed) host.rows_changed();
            if (host.refresh) host.refresh();
            show_command_win(ctx, c, treats, [host] {
                if (host.refresh) host.refresh();
            });
            return;
        }
        if (host.refresh) host.refresh();
    });
    if (host.lay_over) host.lay_over(std::move(session));
    return raw;
}

}  // namespace

CommandTrack::CommandTrack(const OverlayContext& ctx) : Panel("HudPanel", "command_track"), ctx_(ctx) {
    // Over the right half of the avatar area.
    set_anchors(0.52f, 0, 1, 1);
    // Offsets are left, top, right, bottom from the anchors. In a parent 1000 wide and 600 high
    // the panel runs from 520 + 8 = 528 to 1000 - 135 = 865 across, and from 170 to 584 down.
    set_offsets(8, 170, -135, -16);
    auto* col = add<Margins>(14, 10, 14, 14)->add<VBox>(10, "command_track_column");
    title_ = col->add_child(UIHelpers::heading("", 24));
    title_->set_name("command_track_title");
    auto* scroll = col->add<ScrollArea>("command_track_scroll");
    scroll->v_flags.expand = true;
    rows_ = scroll->add<VBox>(8, "command_rows");
    auto restart = UIHelpers::flat_button("", {300, 46}, K::RED);
    restart->set_name("command_track_restart");
    restart->look.font_size = 16;
    restart->h_flags.fill = false;
    restart->hand_cursor = true;
    restart_ = col->add_child(std::move(restart));
    restart_->pressed.connect_forever([this] { restart_pressed.emit(); });
    // The language signal belongs to loc and not to a child of this panel, so its connection is
    // handed to keep instead of being made with connect_forever like the button's.
    keep(ctx_.loc.language_changed.connect([this](const std::string&) { rebuild_rows(); }));
    // Must follow the building above: it writes through title_, restart_ and rows_, which are null
    // until then.
    rebuild_rows();
    hide();
}

void CommandTrack::toggle() {
    ctx_.sfx(SFX_CLICK, CLICK_DB);
    set_visible(!visible());
}

// Rebuilds everything from the current language and pet state instead of patching single rows, so
// one call serves both a learned command and a new language.
void CommandTrack::rebuild_rows() {
    title_->set_text(ctx_.loc.t("training_track"));
    restart_->set_label(ctx_.loc.t("restart_breed"));
    for (const auto& c : rows_->children()) c->queue_free();
    int num = 1;
    for (std::string_view cmd : GameData::COMMAND_ORDER) rows_->add_child(_make_command_row(num++, cmd));
}

std::unique_ptr<Node> CommandTrack::_make_command_row(int num, std::string_view cmd) {
    // An owned copy, since the button's handler below keeps the id after the string_view argument
    // is gone.
    const std::string id(cmd);
    auto row = std::make_unique<Panel>("InventoryPanel", "command_row_" + id);
    row->set_min_size({0, ROW_MIN_HEIGHT});
    auto* line = row->add<Margins>(12, 6, 10, 6)->add<HBox>(10);
    auto* name = line->add<Label>(std::to_string(num) + ". " + ctx_.loc.command_name(cmd), 18, K::INK,
                                  "command_name_" + id);
    // The name takes the spare width, which pushes the mark, button or lock text to the row's
    // right end.
    name->h_flags.expand = true;
    // Row numbers start at 1 and the states at 0, so row 3 reads commands[2]. This holds only
    // while the pet's commands are stored in the order of COMMAND_ORDER.
    const CommandState state = ctx_.pet().commands[static_cast<std::size_t>(num - 1)];
    if (state == CommandState::learned) {
        Node* badge = line->add_child(check_badge());
        badge->v_flags.fill = false;
        line->add<Label>(ctx_.loc.t("done_mark"), 16, K::TEAL_DARK, "command_state_" + id);
        row->set_tint(LEARNED_TINT);
    } else if (state == CommandState::open) {
        auto train = UIHelpers::flat_button(ctx_.loc.t("train_verb"), {140, 44}, K::HONEY);
        train->set_name("command_train_" + id);
        train->look.font_color = K::INK;
        train->v_flags.fill = false;
        Button* b = line->add_child(std::move(train));
        b->pressed.connect_forever([this, id] { train_pressed.emit(id); });
    } else {
        line->add<Label>(ctx_.loc.t("locked"), 16, LIGHT_INK, "command_state_" + id);
        row->set_opacity(LOCKED_OPACITY);
    }
    return row;
}

OverlayPopup show_blocked(const OverlayContext& ctx, std::string_view reason) {
    ctx.sfx(SFX_CLICK, CLICK_DB);
    OverlayPopup p = ctx.make_popup({460, 0}, "blocked_popup", false);
    if (!p.column) return p;
    // Any reason other than "hungry" gets the tired picture. The text is stricter: the reason is
    // appended to the key, so "hungry" looks up "blocked_hungry", and a new reason needs its own
    // entry.
    auto pic = UIHelpers::sprite_rect(reason == "hungry" ? MOOD_HUNGRY : MOOD_TIRED, {90, 90});
    pic->set_name("blocked_picture");
    pic->h_flags.fill = false;
    p.column->add_child(std::move(pic));
    auto* text = p.column->add_child(
        UIHelpers::body(ctx.loc.t("blocked_" + std::string(reason), {ctx.pet().name}), 22));
    text->set_name("blocked_text");
    text->h_align = Align::centre;
    text->set_min_size({400, 0});
    auto close = UIHelpers::kit_button(ctx.loc.t("close"), {200, 64});
    close->set_name("blocked_close");
    close_on_escape(p.layer, add_closing_button(ctx, p, std::move(close)));
    return p;
}

TrainingSession* train_command(const OverlayContext& ctx, const PetHost& host, const std::string& cmd) {
    // A non-empty train_block both forbids training and serves as the reason shown.
    if (!ctx.pet().train_block.empty()) {
        show_blocked(ctx, ctx.pet().train_block);
        return nullptr;
    }
    // The actions are copied into the callback because it runs when the session closes, after this
    // function has returned. The final true has the rows rebuilt, as learning changes a command's
    // state.
    return open_session(
        ctx, host, cmd, [a = ctx.actions](const std::string& c) { return a.learn_command(c); }, true);
}

TrainingSession* practise_command(const OverlayContext& ctx, const PetHost& host) {
    if (host.night_lock && host.night_lock()) return nullptr;
    // The practice button's own rule, so a press can never beat its state.
    if (!ctx.pet().reinforcement_available) return nullptr;
    const PetActions actions = ctx.actions;
    // Picked before the session opens, so with no command to practise the function ends silently:
    // the click is played by open_session. The final false below leaves the rows alone.
    const std::string cmd = actions.pick_practice_command();
    if (cmd.empty()) return nullptr;
    return open_session(
        ctx, host, cmd, [actions](const std::string& c) { return actions.practise_command(c); }, false);
}

}  // namespace velmora
