#include "game/ui_script.h"


#include <cmath>
#include <istream>
#include <ostream>

#include "engine/app.h"
#include "engine/layers.h"
#include "engine/ui.h"
#include "game/game_shell.h"
#include "game/avatar_review.h"
#include "game/shell_commands.h"
#include "script/stop_signals.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "engine/base_button.h"

namespace velmora {
namespace {

// The longest `wait` a line may ask for: a day of game time; `frames` is
// held to as many frames.
constexpr double MAX_WAIT_SEC = 24 * 3600;
constexpr int64_t MAX_FRAMES = static_cast<int64_t>(MAX_WAIT_SEC / FRAME_SECONDS + 0.5);  // NOLINT(bugprone-incorrect-roundings): positive

nlohmann::ordered_json rect_json(const Rect& r) {
    auto round2 = [](float v) { return std::round(v * 100) / 100; };
    return nlohmann::ordered_json::array({round2(r.x), round2(r.y), round2(r.w), round2(r.h)});
}

void collect(Node& n, nlohmann::ordered_json& out) {
    if (!n.visible() || n.is_queued_for_removal()) return;
    if (dynamic_cast<LayerStack*>(&n)) {
        // The stack only orders the layers; they are listed as the window's own.
        for (Node* c : n.draw_order()) collect(*c, out);
        return;
    }
    nlohmann::ordered_json e;
    e["name"] = n.name();
    e["kind"] = std::string(n.kind());
    std::string text = n.display_text();
    if (text.empty()) text = n.caption();
    e["text"] = text;
    e["rect"] = rect_json(n.global_rect());
    e["visible"] = true;
    e["disabled"] = n.is_disabled();
    e["opacity"] = std::round(n.opacity() * 1000) / 1000;
    out.push_back(std::move(e));
    for (Node* c : n.draw_order()) collect(*c, out);
}

// Every shown node the selector matches (name:, text: or caption:).
int count_matches(Node& n, std::string_view kind, std::string_view value) {
    if (!n.visible() || n.is_queued_for_removal()) return 0;
    int count = 0;
    if (kind == "name") count = n.name() == value;
    else if (kind == "text") count = !n.display_text().empty() && n.display_text() == value;
    else if (kind == "caption") count = !n.caption().empty() && n.caption() == value;
    for (Node* c : n.draw_order()) count += count_matches(*c, kind, value);
    return count;
}

void find_matches(Node& n, std::string_view kind, std::string_view value, Node*& best) {
    if (!n.visible() || n.is_queued_for_removal()) return;
    bool match = false;
    if (kind == "name") match = n.name() == value;
    else if (kind == "text") match = !n.display_text().empty() && n.display_text() == value;
    else if (kind == "caption") match = !n.caption().empty() && n.caption() == value;
    if (match) best = &n;  // later in drawing order = on top
    for (Node* c : n.draw_order()) find_matches(*c, kind, value, best);
}

// Headless, a frame is presented for a screenshot; with the frame check
// also as a window would present a run of frames, but a long wait only
// every PRESENT_EVERY-th frame after its first PRESENT_ALL, so hours of
// game time stay quick. Either way every presented frame is drawn the
// window's way, onto what the last one left.
constexpr int64_t PRESENT_ALL = 90;
constexpr int64_t PRESENT_EVERY = 30;

void run_frames(GameShell& shell, ScriptContext& ctx, int64_t n) {
    for (int64_t i = 0; i < n && !script_stop_signal(); ++i) {
        ctx.clock.advance(FRAME_SECONDS);
        shell.app().advance(FRAME_SECONDS);
        if (shell.app().frame_check() && (i < PRESENT_ALL || i % PRESENT_EVERY == PRESENT_EVERY - 1 || i == n - 1)) {
            shell.app().present();
        }
    }
}

CommandError no_match(GameShell& shell, std::string_view selector) {
    // A node's text may hold broken UTF-8 (typed by the script itself): it is
    // shown with replacement characters rather than failing the report.
    const std::string tree =
        ui_tree_json(shell.app().ui().root()).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return "no node matches '" + std::string(selector) + "'; tree: " + tree;
}

// The node a command's selector picks, or why there is none: a selector
// that is not one, or no shown node matching it.
CommandError find_node(GameShell& shell, std::string_view selector, Node*& out) {
    std::string err;
    out = select_node(shell.app().ui().root(), selector, &err);
    if (!err.empty()) return err;
    if (!out) return no_match(shell, selector);
    return {};
}

}  // namespace

nlohmann::ordered_json ui_tree_json(Node& root) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    collect(root, out);
    return out;
}

Node* select_node(Node& root, std::string_view selector, std::string* error) {
    const std::size_t colon = selector.find(':');
    const std::string_view kind = colon == std::string_view::npos ? std::string_view{} : selector.substr(0, colon);
    if (kind != "name" && kind != "text" && kind != "caption") {
        if (error) *error = "a selector is name:NAME, text:TEXT or caption:TEXT, not '" + std::string(selector) + "'";
        return nullptr;
    }
    Node* best = nullptr;
    find_matches(root, kind, selector.substr(colon + 1), best);
    return best;
}

void register_ui_commands(CommandTable& t, GameShell& shell) {
    GameShell* sh = &shell;
    // `start` as velmora-sim does it, then the game's services are the
    // script's and the first screen is shown.
    t.after_start.push_back([sh](ScriptContext& ctx) {
        sh->use_services(ctx.loc, ctx.game, ctx.platform);
        sh->show_first_screen();
        sh->app().advance(0);
    });
    auto pointer_target = [sh](std::string_view sel, Vec2& at) -> CommandError {
        Node* n = nullptr;
        if (auto e = find_node(*sh, sel, n); !e.empty()) return e;
        at = n->global_rect().centre();
        return {};
    };

    t.add("size", {2, 2, false, "size W H", [sh](ScriptContext&, const ScriptLine& l) -> CommandError {
                       const auto w = word_to_int(l.args[0].text), h = word_to_int(l.args[1].text);
                       if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192) return "not a window size: " + l.args[0].text + " " + l.args[1].text;
                       sh->app().resize(static_cast<int>(*w), static_cast<int>(*h));
                       sh->app().advance(0);
                       return {};
                   }});
    t.add("frames", {1, 1, false, "frames N", [sh](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                         const auto n = word_to_int(l.args[0].text);
                         if (!n || *n < 0 || *n > MAX_FRAMES) {
                             return "not a number of frames from 0 to " + std::to_string(MAX_FRAMES) + ": " + l.args[0].text;
                         }
                         run_frames(*sh, ctx, *n);
                         return {};
                     }});
    t.add("wait", {1, 1, false, "wait S", [sh](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                       const auto s = word_to_double(l.args[0].text);
                       if (!s || *s < 0 || *s > MAX_WAIT_SEC) return "not a number of seconds from 0: " + l.args[0].text;
                       run_frames(*sh, ctx, static_cast<int64_t>(std::ceil(*s / FRAME_SECONDS - 1e-6)));
                       return {};
                   }});
    t.add("click", {1, 1, false, "click SELECTOR", [sh, pointer_target](ScriptContext&, const ScriptLine& l) -> CommandError {
                        Vec2 at;
                        if (auto e = pointer_target(l.args[0].text, at); !e.empty()) return e;
                        Ui& ui = sh->app().ui();
                        ui.pointer_move(at);
                        ui.pointer_down(at);
                        ui.pointer_up(at);
                        return {};
                    }});
    // A button pressed as a click would, found by name even where the player
    // cannot reach it yet (the command track waits behind a disabled entry).
    t.add("press", {1, 1, false, "press name:NAME", [sh](ScriptContext&, const ScriptLine& l) -> CommandError {
                        const std::string_view sel = l.args[0].text;
                        if (sel.rfind("name:", 0) != 0) return "press takes name:NAME, not '" + std::string(sel) + "'";
                        auto* b = dynamic_cast<BaseButton*>(sh->app().ui().root().find(sel.substr(5)));
                        if (!b || b->is_queued_for_removal()) return no_match(*sh, sel);
                        b->press();
                        return {};
                    }});
    t.add("hover", {1, 1, false, "hover SELECTOR", [sh, pointer_target](ScriptContext&, const ScriptLine& l) -> CommandError {
                        Vec2 at;
                        if (auto e = pointer_target(l.args[0].text, at); !e.empty()) return e;
                        sh->app().ui().pointer_move(at);
                        return {};
                    }});
    t.add("unhover", {0, 0, false, "unhover", [sh](ScriptContext&, const ScriptLine&) -> CommandError {
                          sh->app().ui().pointer_leave();
                          return {};
                      }});
    t.add("type", {1, 1, false, "type TEXT", [sh](ScriptContext&, const ScriptLine& l) -> CommandError {
                       sh->app().ui().text(l.args[0].text);
                       return {};
                   }});
    t.add("key", {1, 1, false, "key COMBO", [sh](ScriptContext&, const ScriptLine& l) -> CommandError {
                      const KeyEvent k = KeyEvent::parse(l.args[0].text);
                      if (k.key == 0) return "unknown key: " + l.args[0].text;
                      sh->app().ui().key(k);
                      return {};
                  }});
    // Tab pressed until the keyboard focus is on the node (or inside it):
    // how a player without a mouse gets to a control. Fails when a whole
    // round of Tab never gets there (hidden, disabled, under a popup).
    t.add("tab_to", {1, 1, false, "tab_to SELECTOR", [sh](ScriptContext&, const ScriptLine& l) -> CommandError {
                         Node* target = nullptr;
                         if (auto e = find_node(*sh, l.args[0].text, target); !e.empty()) return e;
                         Ui& ui = sh->app().ui();
                         FocusNav& nav = ui.focus_nav();
                         auto there = [&] {
                             for (Node* n = nav.current(); nav.shown() && n; n = n->parent()) {
                                 if (n == target) return true;
                             }
                             return false;
                         };
                         const std::size_t round = nav.controls().size() + 1;
                         KeyEvent tab = KeyEvent::parse("tab");
                         for (std::size_t i = 0; i <= round && !there(); ++i) ui.key(tab);
                         if (!there()) return "Tab never reaches " + l.args[0].text;
                         return {};
                     }});
    t.add("screenshot", {1, 1, false, "screenshot FILE", [sh](ScriptContext&, const ScriptLine& l) -> CommandError {
                             sh->app().advance(0);
                             if (!sh->app().screenshot(l.args[0].text)) return "cannot write the screenshot " + l.args[0].text;
                             return {};
                         }});
    t.add("tree", {0, 0, false, "tree", [sh](ScriptContext& ctx, const ScriptLine&) -> CommandError {
                       ctx.print_line(ui_tree_json(sh->app().ui().root()));
                       return {};
                   }});
    // The shown layers of the layer stack, bottom to top, by name: which
    // popup lies above which.
    t.add("layers", {0, 0, false, "layers", [sh](ScriptContext& ctx, const ScriptLine&) -> CommandError {
                         nlohmann::ordered_json names = nlohmann::ordered_json::array();
                         for (const Node* n : sh->app().ui().layers().shown()) names.push_back(n->name());
                         nlohmann::ordered_json j;
                         j["layers"] = std::move(names);
                         ctx.print_line(j);
                         return {};
                     }});
    t.add("node", {1, 1, false, "node SELECTOR", [sh](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                       Node* n = nullptr;
                       if (auto e = find_node(*sh, l.args[0].text, n); !e.empty()) return e;
                       nlohmann::ordered_json j;
                       j["name"] = n->name();
                       j["kind"] = std::string(n->kind());
                       j["text"] = n->display_text().empty() ? n->caption() : n->display_text();
                       j["visible"] = n->is_visible_in_tree();
                       j["disabled"] = n->is_disabled();
                       j["hovered"] = n->is_hovered();
                       j["focused"] = sh->app().ui().focused() == n;
                       ctx.print_line(j);
                       return {};
                   }});
    // Where a node lies on the screen, in design units: what the player sees
    // of its place and size.
    t.add("rect", {1, 1, false, "rect SELECTOR", [sh](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                       Node* n = nullptr;
                       if (auto e = find_node(*sh, l.args[0].text, n); !e.empty()) return e;
                       nlohmann::ordered_json j;
                       j["name"] = n->name();
                       j["rect"] = rect_json(n->global_rect());
                       ctx.print_line(j);
                       return {};
                   }});
    // Where the keyboard focus is: the control's name, kind and text (the
    // caption of a picture button), and whether its ring shows.
    t.add("focus", {0, 0, false, "focus", [sh](ScriptContext& ctx, const ScriptLine&) -> CommandError {
                        FocusNav& nav = sh->app().ui().focus_nav();
                        nlohmann::ordered_json j;
                        Node* n = nav.current();
                        j["focus"] = n ? n->name() : std::string();
                        j["kind"] = n ? std::string(n->kind()) : std::string();
                        j["text"] = !n ? std::string() : n->display_text().empty() ? n->caption() : n->display_text();
                        j["ring"] = nav.shown();
                        ctx.print_line(j);
                        return {};
                    }});
    // How many shown nodes match; 0 is an answer, not a failure (stacked
    // popups of one kind, something that must not be there).
    t.add("count", {1, 1, false, "count SELECTOR", [sh](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                        const std::string_view sel = l.args[0].text;
                        std::string err;
                        select_node(sh->app().ui().root(), sel, &err);
                        if (!err.empty()) return err;
                        const std::size_t colon = sel.find(':');
                        nlohmann::ordered_json j;
                        j["count"] = std::string(sel);
                        j["shown"] = count_matches(sh->app().ui().root(), sel.substr(0, colon), sel.substr(colon + 1));
                        ctx.print_line(j);
                        return {};
                    }});
    t.add("gallery", {0, 0, false, "gallery", [sh](ScriptContext&, const ScriptLine&) -> CommandError {
                          sh->show_gallery();
                          sh->app().advance(0);
                          return {};
                      }});
}

int run_ui_script(GameShell& shell, ScriptContext& ctx, std::istream& in, std::ostream& err) {
    CommandTable table = standard_commands();
    register_ui_commands(table, shell);
    register_shell_commands(table, shell);
    register_avatar_review_commands(table, shell);
    ScriptRunner runner(ctx, std::move(table));
    std::string line;
    int number = 0;
    while (!script_stop_signal() && std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const CommandError e = runner.run_line(line, number);
        if (script_stop_signal()) break;
        if (!e.empty()) {
            err << "line " << number << ": " << e << '\n';
            return 2;
        }
        if (const std::string& bad = shell.app().frame_check_failure(); !bad.empty()) {
            err << "line " << number << ": " << bad << '\n';
            return 3;
        }
    }
    return stopped_script_status(number, err);
}

}  // namespace velmora
