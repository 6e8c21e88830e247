// UI script commands that look at the start-up flow:
//   screen       {"screen": the current screen's name, "overlay": whether the
//                loading overlay is up, "status": its status line, "routed":
//                the game world's current screen or null}
//   file NAME    {NAME: the data directory file's text, or null when absent}
#pragma once

#include "script/runner.h"

namespace velmora {

class GameShell;

void register_shell_commands(CommandTable& table, GameShell& shell);

}  // namespace velmora
