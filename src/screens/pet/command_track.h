// The command track and the ways into the training mini-game. The track is
// a panel listing the eight commands in their order (learned, the next one
// with its "Train" button, locked), kept current though the player cannot
// open it yet. Training a new command and practising a learned one both lay
// the mini-game over the screen and hand its result to the simulation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/signal.h"
#include "engine/containers.h"
#include "screens/pet/overlays/overlay_context.h"
#include "screens/pet/pet_host.h"

namespace velmora {

class Button;
class Label;
class TrainingSession;

class CommandTrack : public Panel {
public:
    explicit CommandTrack(const OverlayContext& ctx);
    std::string_view kind() const override { return "CommandTrack"; }

    // One row per command, numbered from 1; after a command is learned and
    // on a language change.
    void rebuild_rows();
    // The click and the track shown or hidden.
    void toggle();

    // A row's "Train" button, with its command.
    Signal<std::string> train_pressed;
    Signal<> restart_pressed;

    static constexpr float ROW_MIN_HEIGHT = 56;
    static constexpr float LOCKED_OPACITY = 0.55f;

private:
    std::unique_ptr<Node> _make_command_row(int num, std::string_view cmd);

    OverlayContext ctx_;
    Label* title_ = nullptr;
    VBox* rows_ = nullptr;
    Button* restart_ = nullptr;
};


// The blocked popup: the reason's picture and text with the pet's name.
OverlayPopup show_blocked(const OverlayContext& ctx, std::string_view reason);

// Training a new command: blocked when the pet may not train now; else the
// mini-game, and on a win the command learned and its win popup. Returns
// the session opened (null when blocked).
TrainingSession* train_command(const OverlayContext& ctx, const PetHost& host, const std::string& cmd);

// Practice: a random learned command through the same mini-game, paid as
// practice on a win. Null when nothing opened.
TrainingSession* practise_command(const OverlayContext& ctx, const PetHost& host);

}  // namespace velmora
