// The UI script runner: velmora-sim's commands (clock, randomness, platform,
// start, print, dump, events, ...) driving the real game, where the wall
// clock also advances with the frames, plus the UI commands:
//   size W H            window size in pixels (default 1280 720)
//   frames N            run N frames of 1/60 s
//   wait S              run frames for S seconds of game time
//   click SEL           press and release the pointer at the node's centre
//   hover SEL, unhover  move the pointer onto the node / out of the window
//   press name:NAME     press a button by name, shown or not (disabled: no effect)
//   type TEXT           text input
//   key COMBO           a key or chord: ctrl+shift+d, f9, return, backspace
//   screenshot FILE     draw the current frame into a PNG
//   tree                the visible nodes as one JSON array
//   node SEL            one node: name, kind, text, visible, disabled,
//                       hovered, focused (for tests that check one widget)
//   count SEL           how many shown nodes match (0 included): {"count": SEL, "shown": N}
//   tab_to SEL          press Tab until the keyboard focus is on that node
//   focus               the keyboard focus: {"focus": NAME, "kind", "text", "ring": shown}
//   gallery             show the widget gallery
// A selector is name:NAME, text:TEXT (a visible control showing exactly that
// text) or caption:TEXT (a picture button with that hover caption); the
// topmost match wins; no match stops the run (exit 2, tree on stderr), but
// for `count`.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/node.h"
#include "script/runner.h"

namespace velmora {

class GameShell;

// The visible nodes under `root` in drawing order: name, kind, text,
// rectangle [x, y, w, h] in root units, visible, disabled, opacity.
nlohmann::ordered_json ui_tree_json(Node& root);

// The node a selector picks (topmost visible match), or null; `error` says
// why when the selector itself is malformed.
Node* select_node(Node& root, std::string_view selector, std::string* error = nullptr);

// Adds the UI commands to a table (with standard_commands() for the rest)
// and makes `start` also point the game's services at the script's and show
// the first screen.
void register_ui_commands(CommandTable& table, GameShell& shell);

// Runs a whole script; returns the exit status (0, or 2 at the first line
// that cannot run, or 3 at the first whose frames failed the frame check,
// reported on `err`).
int run_ui_script(GameShell& shell, ScriptContext& ctx, std::istream& in, std::ostream& err);

}  // namespace velmora
