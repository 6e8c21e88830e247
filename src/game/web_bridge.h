// What the page hosting a web build may ask of the running game: quitting
// to the maker's page (a control of the page's own may call it), and
// read-only looks for the page's diagnostics and the browser tests: the
// visible UI tree, the state of the services, and the current frame drawn
// whole beside the canvas (with the frame loop held meanwhile).
#pragma once

#include <string>

namespace velmora {

// Makes the calls below reachable from the page (as Module.velmora.quit(),
// .tree(), .status(), .hold(on) and .fullFrame()). Web builds only;
// elsewhere nothing.
void install_web_bridge();

// The services' state as one JSON object: language and its override, the
// phone flag, the audio lock, the music, the frame counters.
std::string web_status_json();

}  // namespace velmora
