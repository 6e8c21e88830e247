// DebugPanel: the makers' hidden panel along the right edge, opened and
// closed by a key chord only (F9 in a web build, Ctrl+Shift+D elsewhere). It
// jumps the pet's clock forward, forces events and creates or erases a pet,
// so that the slow real-time play can be tried out in minutes. Its labels are
// fixed Russian texts.
#pragma once

#include <functional>
#include <string>

#include "core/signal.h"
#include "engine/node.h"

namespace velmora {

class Ui;

class DebugPanel {
public:
    // Listens for the chord on `ui` and puts the panel on its topmost layer.
    explicit DebugPanel(Ui& ui);
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;


    bool is_open() const { return static_cast<bool>(panel_); }
    // Opens (building from the state at this moment) or closes the panel;
    // logs the new state.
    void toggle();
    void close();

    // The chord that toggles the panel on this platform.
    static std::string toggle_chord(bool web);

    // Switches straight to the intro video, without the loading overlay;
    // set by the start-up flow.
    std::function<void()> open_intro;

    // The entries' actions, also for tools and tests.
    void time_jump(int64_t seconds);
    void quick_pet();
    void erase_pet();
    void replay_intro();

private:
    void build();
    Ui& ui_;
    NodeRef<Node> panel_;
    Connection key_conn_;
};

}  // namespace velmora
