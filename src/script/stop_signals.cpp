#include "script/stop_signals.h"

#include <csignal>

#ifndef _WIN32
#include <signal.h>
#endif

namespace velmora {
namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop_signal(int signal_number) { g_stop_signal = signal_number; }

}  // namespace

void install_script_stop_signals() {
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting on standard input returns, so the run
    // notices. SA_RESETHAND: the next signal takes its default course and
    // ends a run stuck somewhere that never looks.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#else
    std::signal(SIGTERM, note_stop_signal);
    std::signal(SIGINT, note_stop_signal);
#endif
}

int script_stop_signal() { return g_stop_signal; }

const char* script_stop_reason() {
    switch (g_stop_signal) {
        case SIGTERM: return "stopped by SIGTERM";
        case SIGINT: return "stopped by SIGINT";
        default: return "stopped by a signal";
    }
}

}  // namespace velmora
