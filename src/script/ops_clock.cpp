// The clock concern's operations and queries, by name: the two drivers, the
// cadence steps, night, the lifecycle events and the debug time jump.
#include "script/ops.h"
#include "script/ops_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

using ops::Args;
using ops::action;
using ops::bool_action;
using ops::query;

namespace {

// The event is captured by value, because the entry runs long after this function has returned.
void lifecycle(OpRegistry& r, const std::string& name, GameData::AppLifecycle event) {
    r.op(name, {}, [event](GameData& g, Loc&, const Args&) -> std::optional<nlohmann::json> {
        g.handle_app_lifecycle(event);
        return std::nullopt;
    });
}
}  // namespace

void register_clock_ops(OpRegistry& r) {
    // The trailing 1 makes the number optional: without it the game ticks by 0.0, and with 5 it
    // ticks by 5.0.
    r.op("tick", {ArgKind::number}, [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        g.tick(a.empty() ? 0.0 : a[0].get<double>());
        return std::nullopt;
    }, 1);
    action(r, "apply_offline_decay", &GameData::apply_offline_decay);
    action(r, "_check_night_sleep_wake", &GameData::_check_night_sleep_wake);
    action(r, "_run_cadences", &GameData::_run_cadences);
    action(r, "_cadence_15min", &GameData::_cadence_15min);
    action(r, "_cadence_hour", &GameData::_cadence_hour);
    action(r, "_cadence_day", &GameData::_cadence_day);
    action(r, "_schedule_background_reminders", &GameData::_schedule_background_reminders);
    // The argument is required here, so a[0] is read without a size check and relies on the caller
    // having matched the arguments to the ArgKind list.
    r.op("_apply_continuous_decay", {ArgKind::number},
         [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
             g._apply_continuous_decay(a[0].get<double>());
             return std::nullopt;
         });
    // The three names differ only in the event they hand to handle_app_lifecycle, the same method
    // behind the script commands background, close and foreground.
    lifecycle(r, "on_app_background", GameData::AppLifecycle::background);
    lifecycle(r, "on_app_close_requested", GameData::AppLifecycle::close_requested);
    lifecycle(r, "on_app_foreground", GameData::AppLifecycle::foreground);

    // The seconds go to the game as given; the refusal of negative numbers sits in the script's
    // jump command, not in this table.
    const auto jump = [](GameData& g, Loc&, const Args& a) -> std::optional<nlohmann::json> {
        g.debug_time_jump(a[0].get<int64_t>());
        return std::nullopt;
    };
    // Both names share one function, so they cannot drift apart.
    r.op("jump", {ArgKind::integer}, jump);
    r.op("debug_time_jump", {ArgKind::integer}, jump);

    // The argument-less queries, for `print` and `call` alike.
    const std::pair<const char*, QueryFn> queries[] = {
        {"is_night", [](const GameData& g, const Loc&) { return nlohmann::json(g.is_night()); }},
        {"night_sleep_wake_unix", [](const GameData& g, const Loc&) { return nlohmann::json(g.night_sleep_wake_unix()); }},
        {"night_sleep_seconds_remaining",
         [](const GameData& g, const Loc&) { return nlohmann::json(g.night_sleep_seconds_remaining()); }},
        {"_last_wake_boundary_unix",
         [](const GameData& g, const Loc&) { return nlohmann::json(g._last_wake_boundary_unix()); }},
        {"_age_decay_mult", [](const GameData& g, const Loc&) { return nlohmann::json(g._age_decay_mult()); }},
        {"PET_RUNAWAY_THRESHOLD_SEC",
         [](const GameData&, const Loc&) { return nlohmann::json(GameData::PET_RUNAWAY_THRESHOLD_SEC); }},
    };
    // The array is local, so both registrations below keep their own copies of the function and
    // outlive it.
    for (const auto& [name, fn] : queries) {
        // The name goes into both maps because print looks in queries and does not search ops.
        r.query(name, fn);
        // A copy by name: not every compiler lets a lambda capture a structured binding.
        r.op(name, {}, [fn = fn](GameData& g, Loc& l, const Args&) -> std::optional<nlohmann::json> { return fn(g, l); });
    }
}

}  // namespace velmora
