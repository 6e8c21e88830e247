#include "platform/open_url.h"

#include <SDL.h>

#include <cctype>
#include <string>

namespace velmora {

bool is_web_address(std::string_view url) {
    // The scheme in any case, as the update check reads it.
    const auto starts_with_scheme = [url](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    };
    if (!starts_with_scheme("https://") && !starts_with_scheme("http://")) return false;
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
