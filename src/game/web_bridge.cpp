#include "game/web_bridge.h"

#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "game/audio_manager.h"
#include "game/main_menu.h"
#include "game/services.h"
#include "game/ui_script.h"
#include "services/loc.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace velmora {

std::string web_status_json() {
    const Services& s = services();
    nlohmann::ordered_json j;
    j["platform"] = platform_name(s.platform.kind);
    if (s.loc) {
        j["lang"] = s.loc->lang;
        j["url_lang_override"] = s.loc->url_lang_override;
        j["is_mobile_web"] = s.loc->is_mobile_web;
        j["lightweight_assets"] = s.loc->uses_lightweight_assets();
    }
    if (s.audio) {
        j["audio_unlocked"] = s.audio->is_unlocked();
        j["muted"] = s.audio->muted();
        const SoundRef music = s.audio->music_player.sound();
        j["music_playing"] = s.audio->music_player.is_playing();
        j["music"] = music ? music->path() : std::string();
    }
    if (s.app) {
        j["renderer"] = s.app->renderer_name();
        j["frames_presented"] = s.app->presented_frames();
        j["frames_unchanged"] = s.app->skipped_frames();
        j["startup_seconds"] = s.app->startup_seconds();
        j["view_scale"] = s.app->view_scale();
        const Vec2 v = s.app->ui().viewport();
        j["viewport"] = {v.x, v.y};
    }
    return j.dump();
}

}  // namespace velmora

#ifdef __EMSCRIPTEN__

namespace {
// The last answer stays alive until the next call (the page copies it).
std::string g_answer;
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_web_quit() { velmora::_quit_to_drevant(); }

EMSCRIPTEN_KEEPALIVE const char* velmora_web_status() {
    g_answer = velmora::web_status_json();
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_web_tree() {
    velmora::App* app = velmora::services().app;
    g_answer = app ? velmora::ui_tree_json(app->ui().root()).dump() : "[]";
    return g_answer.c_str();
}
}

// clang-format off
EM_JS(void, velmora_publish_bridge, (), {
    var answer = function(f) { return function() { return JSON.parse(UTF8ToString(f())); }; };
    Module["velmora"] = {
        "quit": function() { Module["_velmora_web_quit"](); },
        "status": answer(Module["_velmora_web_status"]),
        "tree": answer(Module["_velmora_web_tree"])
    };
});
// clang-format on

namespace velmora {

void install_web_bridge() { velmora_publish_bridge(); }

}  // namespace velmora

#else

namespace velmora {
void install_web_bridge() {}
}  // namespace velmora

#endif
