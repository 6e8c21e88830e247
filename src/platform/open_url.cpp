#include "platform/open_url.h"

#include <SDL.h>

#include <string>

namespace velmora {

bool is_web_address(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    if (!scheme) return false;
    // No control characters or spaces: the address goes to another program.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool open_url(std::string_view url) {
    if (!is_web_address(url)) return false;
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

}  // namespace velmora
