/*
 * Adds two script commands that each print one JSON line and return an empty error, so an absent
 * screen or file shows as null and the script goes on. `screen` reads the live nodes under the
 * shell, while `file` reads from the script context's data directory.
 */
#include "game/shell_commands.h"

#include "game/game_shell.h"
#include "game/game_world.h"
#include "game/loading_screen.h"
#include "kit/services.h"
#include "platform/data_dir.h"

namespace velmora {

void register_shell_commands(CommandTable& t, GameShell& shell) {
    // The handler runs after this function returns, so the shell must outlive the table.
    GameShell* sh = &shell;
    t.add("screen", {0, 0, false, "screen", [sh](ScriptContext& ctx, const ScriptLine&) -> CommandError {
                         nlohmann::ordered_json j;
                         Node* current = nullptr;
                         for (const auto& c : sh->screen_layer().children()) {
                             // A replaced screen can still be a child while it awaits removal; the
                             // last child not queued wins.
                             if (!c->is_queued_for_removal()) current = c.get();
                         }
                         j["screen"] = current ? nlohmann::ordered_json(current->name()) : nlohmann::ordered_json();
                         LoadingScreen* l = services().loading;
                         // The status is given only while the overlay is visible; otherwise it is
                         // null.
                         const bool up = l && l->overlay().visible();
                         j["overlay"] = up;
                         j["status"] = up ? nlohmann::ordered_json(l->status_text()) : nlohmann::ordered_json();
                         nlohmann::ordered_json routed;
                         // The cast gives null for another kind of screen or for none, leaving
                         // "routed" null.
                         if (auto* world = dynamic_cast<GameWorld*>(current)) {
                             for (const auto& c : world->host()->children()) {
                                 if (!c->is_queued_for_removal()) routed = c->name();
                             }
                         }
                         j["routed"] = routed;
                         ctx.print_line(j);
                         return {};
                     }});
    t.add("file", {1, 1, false, "file NAME", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                       const auto text = DataFiles(ctx.data_dir).read(l.args[0].text);
                       nlohmann::ordered_json j;
                       j[l.args[0].text] = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
                       ctx.print_line(j);
                       return {};
                   }});
}

}  // namespace velmora
