/*
 * Holds the program's single Services object, created on first use, and forwards file waits to its
 * hook.
 */
#include "kit/services.h"

namespace velmora {

Services& services() {
    static Services instance;
    return instance;
}

bool wait_for_files(std::string_view screen, std::function<void()> then) {
    const auto& wait = services().wait_for_files;
    return wait && wait(screen, std::move(then));
}

}  // namespace velmora
