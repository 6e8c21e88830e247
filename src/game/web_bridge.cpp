#include "game/web_bridge.h"

#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "engine/sdl_handles.h"
#include "kit/audio_manager.h"
#include "game/main_menu.h"
#include "kit/services.h"
#include "game/ui_script.h"
#include "services/loc.h"
#include "engine/text_input.h"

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
        const Vec2 out = s.app->output_size();
        j["output"] = {static_cast<int>(out.x), static_cast<int>(out.y)};
    }
    return j.dump();
}

}  // namespace velmora

#ifdef __EMSCRIPTEN__

namespace {
// The last answer stays alive until the next call (the page copies it).
std::string g_answer;
// What the page's input holds, copied in before velmora_web_text.
std::string g_typed;

velmora::TextInput* focused_field() {
    velmora::App* app = velmora::services().app;
    if (!app) return nullptr;
    auto* f = dynamic_cast<velmora::TextInput*>(app->ui().focused());
    return f && f->editable && f->is_visible_in_tree() ? f : nullptr;
}
// The last full frame's pixels (ARGB8888 rows, as a headless screenshot's),
// kept until the next call.
velmora::SurfacePtr g_frame;
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_web_quit() { velmora::_quit_to_drevant(); }

EMSCRIPTEN_KEEPALIVE const char* velmora_web_status() {
    g_answer = velmora::web_status_json();
    return g_answer.c_str();
}

// The page's text input mirrored into the game's focused field: the page
// copies the input's value into the buffer (room for `bytes` bytes and the
// end), then calls velmora_web_text with the caret in characters. The answer
// is the field's text after the cut to its length; null when no field has
// the focus.
EMSCRIPTEN_KEEPALIVE char* velmora_web_text_buffer(int bytes) {
    g_typed.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 0) + 1, '\0');
    return g_typed.data();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_web_text(int caret) {
    velmora::TextInput* f = focused_field();
    if (!f) return nullptr;
    f->set_text(std::string(g_typed.c_str()));
    f->set_caret(static_cast<std::size_t>(caret > 0 ? caret : 0));
    g_answer = f->text();
    return g_answer.c_str();
}

// The focused field's text (null: none), for the page's input when it takes
// the focus.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_text_now() {
    velmora::TextInput* f = focused_field();
    if (!f) return nullptr;
    g_answer = f->text();
    return g_answer.c_str();
}

// Enter, or the on-screen keyboard's Done: as Enter in the field.
EMSCRIPTEN_KEEPALIVE void velmora_web_text_submit() {
    if (velmora::TextInput* f = focused_field()) {
        const std::string copy = f->text();
        f->text_submitted.emit(copy);
    }
}

// 1 when the point (in the window's units: the canvas's own pixels, its CSS
// pixels times the device pixel ratio) lies on a field that takes typing: a
// tap there raises the page's input at once, inside the tap, as phones
// require for their keyboard.
EMSCRIPTEN_KEEPALIVE int velmora_web_field_at(float x, float y) {
    velmora::App* app = velmora::services().app;
    if (!app) return 0;
    auto* f = dynamic_cast<velmora::TextInput*>(app->ui().hit_test(app->to_design({x, y})));
    return f && f->editable ? 1 : 0;
}

// The frame drawn whole, as a headless screenshot draws it, on a surface of
// its own: the canvas keeps what was presented. The browser tests hold the
// frame loop, compare the canvas with this and let it go on.
EMSCRIPTEN_KEEPALIVE const void* velmora_web_full_frame() {
    velmora::App* app = velmora::services().app;
    if (!app) return nullptr;
    const velmora::Vec2 out = app->output_size();
    g_frame.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(out.x), static_cast<int>(out.y), 32,
                                                 SDL_PIXELFORMAT_ARGB8888));
    if (!g_frame) return nullptr;
    velmora::RendererPtr sdl{SDL_CreateSoftwareRenderer(g_frame.get())};
    if (!sdl) return nullptr;
    velmora::Renderer r(sdl.get());
    r.set_direct_surface(g_frame.get());
    const float scale = app->view_scale();
    // A renderer of its own scales a picture coarsely in its first frame and
    // smoothly once it was shown at that size before, as the window's did
    // long ago: the frame is drawn again until no stand-in is left.
    for (int pass = 0; pass < 4; ++pass) {
        r.begin_frame(scale, app->clear_color);
        app->ui().draw(r, velmora::Affine::scale({scale, scale}));
        r.end_frame();
        SDL_RenderFlush(sdl.get());
        if (r.take_provisional().empty()) break;
    }
    return g_frame->pixels;
}

EMSCRIPTEN_KEEPALIVE void velmora_web_hold(int hold) {
    if (hold) emscripten_pause_main_loop();
    else emscripten_resume_main_loop();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_web_tree() {
    velmora::App* app = velmora::services().app;
    g_answer = app ? velmora::ui_tree_json(app->ui().root()).dump() : "[]";
    return g_answer.c_str();
}
}

// clang-format off
// The page's input: invisible, at the top left (a phone scrolls nothing),
// 16 px text (smaller makes some phones zoom in). Its value is the field's
// text; whatever reaches it (keys, an input method's composition, a paste,
// an on-screen keyboard) is mirrored into the field as it changes. Its keys
// stop here, so that the game does not get them a second time through the
// window, except those that are no typing (F9, Escape, Tab).
EM_JS(void, velmora_text_install, (), {
    var input = document.createElement("input");
    input.id = "velmora-text";
    input.type = "text";
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocorrect", "off");
    input.setAttribute("autocapitalize", "words");
    input.setAttribute("enterkeyhint", "next");
    input.setAttribute("aria-hidden", "true");
    input.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;margin:0;" +
                          "font-size:16px;pointer-events:none;";
    document.body.appendChild(input);
    var state = { active: false, composing: false, early: false };
    var answer = function(ptr) { return ptr ? UTF8ToString(ptr) : null; };
    // A tap raises the input before the game's next frame gives its field
    // the focus: what is typed that soon waits a few frames for the field.
    var send = function(tries) {
        tries = tries || 0;
        var v = input.value;
        var at = input.selectionStart === null ? v.length : input.selectionStart;
        var bytes = lengthBytesUTF8(v);
        stringToUTF8(v, Module["_velmora_web_text_buffer"](bytes), bytes + 1);
        var kept = answer(Module["_velmora_web_text"](Array.from(v.slice(0, at)).length));
        if (kept === null) {
            state.early = true;
            if (tries < 20) requestAnimationFrame(function() { send(tries + 1); });
            else if (document.activeElement === input) input.blur();
            return;
        }
        state.early = false;
        // The field's cut, shown in the input too (not while composing: that
        // would break the input method's work).
        if (kept !== v && !state.composing) {
            input.value = kept;
            input.setSelectionRange(kept.length, kept.length);
        }
    };
    var raise = function() {
        if (document.activeElement !== input) input.focus({ preventScroll: true });
    };
    input.addEventListener("input", function() { send(0); });
    input.addEventListener("compositionstart", function() { state.composing = true; });
    input.addEventListener("compositionend", function() { state.composing = false; send(0); });
    input.addEventListener("select", function() { send(0); });
    input.addEventListener("focus", function() {
        var now = answer(Module["_velmora_web_text_now"]());
        if (now !== null && now !== input.value) input.value = now;
    });
    var passes = function(e) { return e.key === "Escape" || e.key === "Tab" || /^F[0-9]+$/.test(e.key); };
    input.addEventListener("keydown", function(e) {
        if (passes(e)) return;
        e.stopPropagation();
        if (e.key === "Enter" && !e.isComposing) {
            e.preventDefault();
            Module["_velmora_web_text_submit"]();
        }
    });
    ["keyup", "keypress"].forEach(function(type) {
        input.addEventListener(type, function(e) {
            if (passes(e)) return;
            e.stopPropagation();
            if (type === "keyup") send(0);  // the caret moved
        });
    });
    // A tap on a field raises the input inside the tap itself.
    var tapped = function(x, y) {
        var r = Module["canvas"].getBoundingClientRect();
        // The window's units are the canvas's own pixels (device pixels).
        var k = r.width > 0 ? Module["canvas"].width / r.width : 1;
        if (Module["_velmora_web_field_at"]((x - r.left) * k, (y - r.top) * k)) raise();
    };
    Module["canvas"].addEventListener("touchend", function(e) {
        var t = e.changedTouches && e.changedTouches[0];
        if (t) tapped(t.clientX, t.clientY);
    });
    Module["canvas"].addEventListener("pointerup", function(e) {
        if (e.pointerType !== "touch") tapped(e.clientX, e.clientY);
    });
    Module["velmoraText"] = {
        "begin": function(text) {
            state.active = true;
            // Typing that came before the field had the focus is kept (and
            // sent on its next try).
            if (state.early && document.activeElement === input) return;
            input.value = text;
            raise();
            input.setSelectionRange(text.length, text.length);
        },
        "end": function() {
            state.active = false;
            if (document.activeElement === input) input.blur();
        },
        "input": input
    };
});

EM_JS(void, velmora_text_begin, (const char* text), { Module["velmoraText"]["begin"](UTF8ToString(text)); });
EM_JS(void, velmora_text_end, (), { Module["velmoraText"]["end"](); });

EM_JS(void, velmora_publish_bridge, (), {
    var answer = function(f) { return function() { return JSON.parse(UTF8ToString(f())); }; };
    Module["velmora"] = {
        "quit": function() { Module["_velmora_web_quit"](); },
        "status": answer(Module["_velmora_web_status"]),
        "tree": answer(Module["_velmora_web_tree"]),
        // Stops (true) or restarts (false) the frame loop: what the canvas
        // shows stays while the page looks at it.
        "hold": function(on) { Module["_velmora_web_hold"](on ? 1 : 0); },
        // The current frame drawn whole: {width, height, pixels} with the
        // pixels as base64 of RGBA rows.
        "fullFrame": function() {
            var out = JSON.parse(UTF8ToString(Module["_velmora_web_status"]()))["output"];
            var at = Module["_velmora_web_full_frame"]();
            if (!at) return null;
            var n = out[0] * out[1];
            var rgba = new Uint8Array(n * 4);
            var argb = HEAPU8.subarray(at, at + n * 4);
            for (var i = 0; i < n * 4; i += 4) {
                rgba[i] = argb[i + 2]; rgba[i + 1] = argb[i + 1]; rgba[i + 2] = argb[i]; rgba[i + 3] = 255;
            }
            var text = "";
            for (var k = 0; k < rgba.length; k += 32768) text += String.fromCharCode.apply(null, rgba.subarray(k, k + 32768));
            return { "width": out[0], "height": out[1], "pixels": btoa(text) };
        }
    };
});
// clang-format on

namespace velmora {

void install_web_bridge() {
    velmora_publish_bridge();
    velmora_text_install();
    text_entry_host().began = [](TextInput& f) { velmora_text_begin(f.text().c_str()); };
    text_entry_host().ended = [](TextInput&) { velmora_text_end(); };
}

}  // namespace velmora

#else

namespace velmora {
void install_web_bridge() {}
}  // namespace velmora

#endif
