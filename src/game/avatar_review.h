// The figure's review stage (UI scripts: `avatar_review`, then `avatar
// REQUEST`): three figures on the room floor, a young puppy, a six-month
// puppy and an adult, each with its own made-up pet, taking every request at
// once, so every state of both slots can be looked at and screenshot.
#pragma once

#include <memory>

#include "engine/node.h"
#include "script/runner.h"

namespace velmora {

class GameShell;

std::unique_ptr<Node> build_avatar_review();

//   avatar_review            show the stage
//   avatar REQUEST           feed, play, drink, pet, walk, rest, wake, punish,
//                            release, distress, calm, sick, well, grow, settle,
//                            book, unbook, wander, playbow, sniff
//   avatar state             each figure's slot, state, clip and frame (JSON)
void register_avatar_review_commands(CommandTable& table, GameShell& shell);

}  // namespace velmora
