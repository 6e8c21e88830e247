#include "platform/web_page.h"

#include <algorithm>
#include <string>

#include "platform/open_url.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Copies one of the page's texts into buf (0: the address's query, 1: the
// user agent) and returns its length in bytes, which may exceed cap.
// clang-format off
EM_JS(int, velmora_page_text, (int which, char* buf, int cap), {
    var s = "";
    try { s = which === 0 ? String(window.location.search || "") : String(navigator.userAgent || ""); } catch (e) {}
    stringToUTF8(s, buf, cap);
    return lengthBytesUTF8(s);
});

// 1 when the page can have a WebGL context whose renderer is a graphics
// processor; the unmasked renderer name tells a CPU emulation apart.
EM_JS(int, velmora_page_gpu_webgl, (), {
    try {
        var gl = document.createElement("canvas").getContext("webgl");
        if (!gl) return 0;
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        var name = String(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
        var lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, velmora_page_navigate, (const char* url), {
    var u = UTF8ToString(url);
    // A frame that may not navigate the top window (a sandbox without
    // allow-top-navigation, or a foreign parent) is refused with an
    // exception; then the game's own frame goes.
    try {
        if (window.top && window.top !== window) {
            window.top.location.href = u;
            return;
        }
    } catch (e) {}
    window.location.href = u;
});
// clang-format on
#endif

namespace velmora {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode_component(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

#ifdef __EMSCRIPTEN__
std::string page_text(int which) {
    std::string buf(256, '\0');
    int n = velmora_page_text(which, buf.data(), static_cast<int>(buf.size()));
    if (n >= static_cast<int>(buf.size())) {
        buf.assign(static_cast<std::size_t>(n) + 1, '\0');
        n = velmora_page_text(which, buf.data(), static_cast<int>(buf.size()));
    }
    buf.resize(static_cast<std::size_t>(std::max(0, std::min(n, static_cast<int>(buf.size()) - 1))));
    return buf;
}
#endif

}  // namespace

std::string query_parameter(std::string_view query, std::string_view name) {
    if (query.starts_with('?')) query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (decode_component(pair.substr(0, eq)) != name) continue;
        return eq == std::string_view::npos ? std::string{} : decode_component(pair.substr(eq + 1));
    }
    return {};
}

PlatformInfo host_platform() {
    PlatformInfo p;
#ifdef __EMSCRIPTEN__
    p.kind = PlatformKind::web;
    p.url_lang = query_parameter(page_text(0), "lang");
    p.user_agent = page_text(1);
#endif
    return p;
}

bool browser_draws_with_gpu() {
#ifdef __EMSCRIPTEN__
    return velmora_page_gpu_webgl() != 0;
#else
    return false;
#endif
}

bool navigate_page(std::string_view url) {
    if (!is_web_address(url)) return false;
#ifdef __EMSCRIPTEN__
    velmora_page_navigate(std::string(url).c_str());
    return true;
#else
    return false;
#endif
}

}  // namespace velmora
