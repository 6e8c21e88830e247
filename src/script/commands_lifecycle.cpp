// The app's lifecycle in scenarios: going to the background, closing,
// coming back, the debug time jump, the reminders sent to the add-on, and
// the Android add-on fake (a before_game start hook).
#include "script/runner.h"
#include "services/game_data.h"
#include "services/notification_addon_recording.h"
#include "services/notifications.h"

namespace velmora {

namespace {

// The fake add-on lives as long as the script, like the phone's own
// notification service: what it recorded and the permissions it granted
// survive a `start`.
constexpr const char* ADDON_EXTRA = "notification_addon";

RecordingNotificationAddon& recording_addon(ScriptContext& ctx) {
    auto& slot = ctx.extras[ADDON_EXTRA];
    if (!slot) slot = std::make_shared<RecordingNotificationAddon>();
    return *std::static_pointer_cast<RecordingNotificationAddon>(slot);
}

// Every start gets a facade for the platform of the moment: on android it
// talks to the fake add-on, elsewhere it stays unavailable. GameData is
// handed the facade when it is made; the facade starts once the save has
// loaded, as in the game, so the channel is named in the saved language.
void make_notifications(ScriptContext& ctx) {
    NotificationAddon* addon = ctx.platform.kind == PlatformKind::android ? &recording_addon(ctx) : nullptr;
    ctx.notifications = std::make_shared<Notifications>(*ctx.loc, ctx.platform.kind, addon);
}

void start_notifications(ScriptContext& ctx) {
    if (ctx.notifications) ctx.notifications->start();
}

ScriptCommand lifecycle_command(const char* name, GameData::AppLifecycle event) {
    return {0, 0, true, name, [event](ScriptContext& ctx, const ScriptLine&) -> CommandError {
                ctx.game->handle_app_lifecycle(event);
                return {};
            }};
}

}  // namespace

void register_lifecycle_commands(CommandTable& t) {
    t.before_game.push_back(make_notifications);
    t.after_start.push_back(start_notifications);
    t.add("background", lifecycle_command("background", GameData::AppLifecycle::background));
    t.add("close", lifecycle_command("close", GameData::AppLifecycle::close_requested));
    t.add("foreground", lifecycle_command("foreground", GameData::AppLifecycle::foreground));
    t.add("jump", {1, 1, true, "jump SECONDS", [](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                       const auto s = word_to_int(l.args[0].text);
                       if (!s || *s < 0) return "not a whole number of seconds from 0: " + l.args[0].text;
                       ctx.game->debug_time_jump(*s);
                       return {};
                   }});
    // Off android nothing ever reaches an add-on, so the list is empty.
    t.add("notifications", {0, 0, false, "notifications", [](ScriptContext& ctx, const ScriptLine&) -> CommandError {
                                nlohmann::json calls = nlohmann::json::array();
                                if (auto it = ctx.extras.find(ADDON_EXTRA); it != ctx.extras.end() && it->second) {
                                    calls = std::static_pointer_cast<RecordingNotificationAddon>(it->second)->take_calls();
                                }
                                ctx.print_line(nlohmann::ordered_json::parse(calls.dump(), nullptr, false));
                                return {};
                            }});
}

}  // namespace velmora
