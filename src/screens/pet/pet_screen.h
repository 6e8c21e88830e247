// PetScreen: the main gameplay screen, a frame that owns its parts. It keeps
// no pet state of its own: every refresh takes one snapshot of the pet and
// hands it to each part, and the parts never see the simulation. The game
// world ticks the simulation around the screen's frame steps, unless a
// blocking layer holds the pet's time.
//
// Parts, one file each in this folder:
//   header.*          name, stage, personality, age, history button, and
//   needs_bars.*      the seven bars with their tooltip
//   thought_bubble.*  what the puppy thinks, needs or answers
//   care_toolbar.*    the two button columns, drawn from care_actions.*
//   mess_props.*      the mess on the floor and the time-out countdown
//   mess_choice.*     the popup about a mess
//   alerts.*          health, house-training and life popups
//   popup_queue.*     the order in which popups are offered
//   popup_frame.*     the one look of every popup
//   overlays/vet_visit.*  the three steps of a vet visit
//
// The parts that lay layers over the screen are wired to the frame in
// pet_screen_layers.cpp, through the functions named after what they do:
//   command track, corner buttons (skip, help, book), training, the book:
//     command_track.*, corner_buttons.*, src/screens/training, src/screens/book
//     -> _build_command_track, _build_corner_buttons, _show_skip_welcome,
//        _on_reinforce_pressed, _toggle_commands, _on_book_opened/_closed
//   walk, bath, night, report card, growth, celebrations, personality
//   reveal, skip award, history, final report: overlays/
//     -> _build_bath_overlay, _build_walk_overlay, _build_night_overlay,
//        _update_night_overlay, _on_walk_finished, _show_growth_popup,
//        _show_monthly_report, _show_final_report, _show_personality_reveal,
//        _show_progress_history
// They are built from an OverlayContext (_overlay_context): the frame's own
// context, its snapshot and the named operations (pet_actions.h). What they
// ask of the screen goes through one host (pet_host.h, _make_host).
// Popups and full-screen layers go through the engine's layer stack (via
// _open_popup or _add_layer), which alone answers whether the pet's time is
// held: a layer that must stop it (book, training, bath, personality reveal)
// is opened with `holds_time`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/random.h"
#include "core/signal.h"
#include "engine/node.h"
#include "screens/pet/care_actions.h"
#include "screens/pet/overlays/overlay_context.h"
#include "screens/pet/overlays/vet_visit.h"
#include "screens/pet/pet_context.h"
#include "screens/pet/pet_host.h"
#include "screens/pet/pet_snapshot.h"
#include "screens/pet/popup_frame.h"
#include "screens/pet/popup_queue.h"
#include "services/monthly_report.h"

namespace velmora {

struct AvatarContext;
class BathOverlay;
class CareToolbar;
class CommandTrack;
class CornerButtons;
class GameData;
class NightLayer;
class WalkScreen;
class HoverCaption;
class MessProps;
class NeedsBars;
class PetAlerts;
class PetAvatar;
class PetHeader;
class ThoughtBubble;

class PetScreen : public Node {
public:
    static constexpr uint32_t CRITICAL_BAR_COLOR = 0xD94F3D;
    static constexpr int STABLE_VIEWPORT_MAX_FRAMES = 30;
    static constexpr float AVATAR_TOP = 170, AVATAR_SIDE = 16, AVATAR_BOTTOM = 16;
    static constexpr float FIGURE_BAND_TOP = 400, FIGURE_BAND_BOTTOM = 10, FIGURE_BAND_SIDE = 20;
    static constexpr double CLICK_DB = -8.0;

    // Builds itself from the global services.
    PetScreen();
    ~PetScreen() override;
    std::string_view kind() const override { return "PetScreen"; }

    // The player chose to start over; the router erases the pet.
    Signal<> request_reset;

    // ---- the frame --------------------------------------------------------
    // A blocking layer is open (the layer stack says the pet's time is
    // held): no tick, and the popups that wait for a free screen wait.
    bool _modal_open() const;
    // The frame's steps before the tick; false when the frame ends there
    // (the bath runs, or the time is held).
    bool _frame_before_tick(double dt);
    // The steps after the tick: the tooltip's live value and the bubble.
    void _frame_after_tick(double dt);
    bool is_built() const { return started_; }

    // The refresh pass; handlers call it when their effect must show at once.
    void _refresh_all();
    void _show_reaction(const std::string& text);
    // The reaction of `key`; it follows a language change while it shows.
    void _react(const char* key);
    // At night: the night message in the bubble, and true.
    bool _is_night_locked();

    // ---- popups and layers -------------------------------------------------
    OverlayPopup _open_popup(Vec2 min_size, std::string name, bool holds_time = false);
    // A full-screen layer of the caller's own; `holds_time` stops the pet's
    // time while it is open.
    Node* _add_layer(std::unique_ptr<Node> layer, bool holds_time);

    // ---- care handlers (the toolbar's rows name them) ----------------------
    // A toolbar press: the row's rule decides, then its handler runs.
    void _press(CareId id);
    void _on_feed();
    void _on_give_water();
    void _on_play();
    void _on_rest();
    void _on_bathe();
    void _on_change_pad();
    void _on_walk();
    void _on_pet_me();
    void _on_give_medicine();
    void _on_room_clean_pressed();
    void _on_vet_visit_pressed();
    void _on_pad_change_finished(bool resolved_toilet);
    void _on_vaccination_visit_finished(const std::string& kind);

    // ---- alerts and the vet -----------------------------------------------
    void _show_mess_choice();
    // The vet row blinks and its alert says why: illness, or a vaccination
    // or check-up due.
    void _show_vet_alert(const PetSnapshot& s);
    void _show_toilet_success_popup(bool pad);
    void _maybe_show_pet_ran_away();
    void _maybe_welcome_back();
    void _start_vet_visit_sequence(VetReason reason);

    // ---- the parts that lay layers over the screen (see the top) --------------
    void _build_command_track();
    void _build_corner_buttons();
    bool _show_skip_welcome();
    void _on_reinforce_pressed();
    void _toggle_commands();
    void _build_bath_overlay();
    void _build_walk_overlay();
    void _build_night_overlay();
    void _update_night_overlay(const PetSnapshot& s);
    void _on_walk_finished(bool resolved_toilet);
    // Each answers whether it showed its popup; the queue clears the
    // simulation's flag only then.
    bool _show_growth_popup();
    // The report waiting in the simulation.
    bool _show_monthly_report();
    bool _show_final_report(FinalOutcome outcome);
    bool _show_personality_reveal(Personality personality);
    void _show_progress_history();

    // ---- state --------------------------------------------------------------
    Personality _personality_pending = Personality::none;
    bool _was_resting = false;
    bool _was_punished = false;
    bool _growth_popup_open = false;

    // ---- parts, for the frame's helpers and tests --------------------------
    const PetContext& context() const { return ctx_; }
    const PetSnapshot& snapshot() const { return *snap_; }
    GameData* game() const { return game_; }
    PetHeader& header() { return *header_; }
    PetAlerts& alerts() { return *alerts_; }
    NeedsBars& bars();
    ThoughtBubble& bubble() { return *bubble_; }
    CareToolbar& toolbar() { return *toolbar_; }
    HoverCaption& hover_caption() { return *caption_; }
    PetAvatar& figure() { return *figure_; }
    PopupQueue& queue() { return queue_; }
    Node* avatar_area() const { return avatar_area_; }
    CommandTrack* command_track() const { return track_; }
    CornerButtons* corner_buttons() const { return corners_; }
    WalkScreen* walk_screen() const { return walk_; }
    BathOverlay* bath() const { return bath_; }
    NightLayer* night_layer() const { return night_; }
    OverlayContext& _overlay_context();
    // The named operations the parts change the pet through.
    const PetActions& actions() { return _overlay_context().actions; }

private:
    void _wait_for_stable_viewport();
    // Refills the snapshot from the simulation.
    void _take_snapshot();
    AvatarContext _figure_context();
    void _build();
    void _lay_out_now();
    void _subscribe();
    void _on_lang_changed();
    std::string _pet_picture() const;
    PetHost _make_host();
    void _on_book_opened();
    void _on_book_closed();

    GameData* game_ = nullptr;
    PetContext ctx_;
    // The one snapshot, refilled in place; the overlays' contexts share it.
    std::shared_ptr<PetSnapshot> snap_ = std::make_shared<PetSnapshot>();
    PopupQueue queue_;
    std::unique_ptr<PetHeader> header_;
    std::unique_ptr<ThoughtBubble> bubble_;
    std::unique_ptr<HoverCaption> caption_;
    std::unique_ptr<CareToolbar> toolbar_;
    std::unique_ptr<MessProps> mess_props_;
    std::unique_ptr<PetAlerts> alerts_;
    PetAvatar* figure_ = nullptr;
    Node* avatar_area_ = nullptr;

    // The layers' parts (pet_screen_layers.cpp).
    Random ui_random_;
    std::unique_ptr<OverlayContext> overlay_ctx_;
    CommandTrack* track_ = nullptr;
    CornerButtons* corners_ = nullptr;
    WalkScreen* walk_ = nullptr;
    BathOverlay* bath_ = nullptr;
    NightLayer* night_ = nullptr;
    bool track_was_open_ = false;
    // What the parts ask of the screen, built once with the screen.
    PetHost host_;

    // The layers this screen opened, closed with it.
    struct Layer {
        NodeRef<Node> node;
    };
    std::vector<Layer> layers_;
    bool started_ = false;
    bool refreshing_ = false;
    bool refresh_again_ = false;
    std::vector<Connection> connections_;
};

}  // namespace velmora
