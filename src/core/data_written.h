// Tells whoever keeps the per-user files elsewhere that they changed: a web
// build's folder lives in memory and is copied out to the browser's storage
// after every write.
#pragma once

#include <functional>

namespace velmora {

// The listener, called after each successful write, append or removal of a
// per-user file (the save, the audio settings, the intro marker, logs).
// Empty by default: on desktop and Android the files are already on disk.
std::function<void()>& data_written_listener();

// Calls the listener, if one is set.
void note_data_written();

}  // namespace velmora
