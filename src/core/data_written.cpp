/*
 * Holds one listener for the whole program, created on first use, possibly empty.
 */
#include "core/data_written.h"

namespace velmora {

std::function<void()>& data_written_listener() {
    static std::function<void()> listener;
    return listener;
}

void note_data_written() {
    if (const auto& f = data_written_listener()) f();
}

}  // namespace velmora
