// The per-user data folder of a web build: a folder of the in-memory file
// system kept in the browser's IndexedDB. The page's start-up script
// (web/velmora_pre.js) mounts it and reads it back before main runs; here
// every change to it is written out to the browser at once.
#pragma once

namespace velmora {

// Where the web build keeps the save, the audio settings and the intro
// marker (the same path as in web/velmora_pre.js).
inline constexpr const char* WEB_DATA_DIR = "/velmora_data";

// From now on, every write, append or removal of a per-user file starts a
// write-out to the browser's storage (one at a time; changes made meanwhile
// go out with the next). Does nothing off the web.
void keep_data_in_browser_storage();

}  // namespace velmora
