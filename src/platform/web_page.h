// The bridge to the page that hosts a web build: its address's `lang`
// parameter, the browser's user-agent text, and leaving the game for another
// address. Off the web there is no page: the platform is the desktop and
// nothing navigates.
#pragma once

#include <string>
#include <string_view>

#include "core/platform.h"

namespace velmora {

#ifdef __EMSCRIPTEN__
inline constexpr bool WEB_BUILD = true;
#else
inline constexpr bool WEB_BUILD = false;
#endif

// What a program start tells the services it runs on: in a web build the
// page's `lang` value (as written, "" when absent) and the user agent.
PlatformInfo host_platform();

// The value of `name` in a query text ("?a=1&lang=en"), percent and plus
// decoded; "" when absent. The first occurrence wins, as in the browser.
std::string query_parameter(std::string_view query, std::string_view name);

// Whether the browser's WebGL runs on a graphics processor. A WebGL that the
// CPU emulates (SwiftShader, llvmpipe) draws the game several times slower
// than the game's own software renderer, and no WebGL at all leaves only
// that one. false off the web.
bool browser_draws_with_gpu();

// Sends the hosting page's top-level window to `url`; a page in a frame that
// may not navigate its parent goes there itself. Only http(s) addresses are
// followed; false when refused or off the web.
bool navigate_page(std::string_view url);

}  // namespace velmora
