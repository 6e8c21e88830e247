// The app's lifecycle in scenarios: going to the background, closing,
// coming back, the debug time jump, the reminders sent to the add-on, and
// the Android add-on fake (a before_game start hook).
#include "script/runner.h"

namespace velmora {

void register_lifecycle_commands(CommandTable& t) {
    // Filled in with the clock, cadences and reminders.
    (void)t;
}

}  // namespace velmora
