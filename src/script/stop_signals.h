// Scripted runs (scenarios, UI scripts) end when they are asked to: SIGTERM
// or SIGINT (a `timeout`, a Ctrl+C, a test harness giving up) is noted, the
// loops that may run long (frames, ticks, reading lines) stop at their next
// step, and the run ends with the status a shell expects of a process the
// signal ended (128 + its number). A second signal ends the process at once.
#pragma once

namespace velmora {

// Installs the handlers (again after SDL has put its own in place).
void install_script_stop_signals();

// The signal that asked the run to stop, or 0.
int script_stop_signal();

// "stopped by SIGTERM" for the line on standard error.
const char* script_stop_reason();

// The exit status of a run stopped by `signal_number`.
constexpr int stopped_run_status(int signal_number) { return 128 + signal_number; }

}  // namespace velmora
