// Opening a web address in the system browser.
#pragma once

#include <string_view>

namespace velmora {

// Hands only http:// and https:// addresses to the system (anything else
// could start a program); false when refused or the system cannot open it.
bool open_url(std::string_view url);
bool is_web_address(std::string_view url);

}  // namespace velmora
