// What the services believe they run on. Injected at start, so tests and the
// scenario runner can play a web page or a phone on a desktop machine.
#pragma once

#include <string>

namespace velmora {

enum class PlatformKind { desktop, web, android };

struct PlatformInfo {
    PlatformKind kind = PlatformKind::desktop;
    // Web builds only: the page address's `lang` query value ("" when absent)
    // and the browser's user-agent text.
    std::string url_lang;
    std::string user_agent;
};

inline const char* platform_name(PlatformKind k) {
    switch (k) {
        case PlatformKind::web: return "web";
        case PlatformKind::android: return "android";
        default: return "desktop";
    }
}

}  // namespace velmora
