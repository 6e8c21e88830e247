// Notifications: the reminders the simulation asks the phone to show while
// the game is in the background. Ready only on Android once the add-on has
// started; everywhere else every request quietly does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/platform.h"
#include "core/signal.h"

namespace velmora {

class Loc;
class NotificationAddon;

class Notifications {
public:
    // The number of a kind is also its notification's id at the system, so
    // at most one reminder of each kind is pending.
    enum class Kind : int {
        TIMER_REST = 1,
        TIMER_WALK = 2,
        TIMER_PUNISH = 3,
        TIMER_VET_VISIT = 4,
        TIMER_PAD_CHANGE = 5,
        TOILET_NEED = 6,
        CRITICAL_STAT = 7,
        ILLNESS = 8,
        VACCINATION_DUE = 9,
    };
    static constexpr std::array<Kind, 9> ALL_KINDS = {
        Kind::TIMER_REST,   Kind::TIMER_WALK,  Kind::TIMER_PUNISH,  Kind::TIMER_VET_VISIT, Kind::TIMER_PAD_CHANGE,
        Kind::TOILET_NEED, Kind::CRITICAL_STAT, Kind::ILLNESS, Kind::VACCINATION_DUE,
    };

    static constexpr const char* CHANNEL_ID = "velmora_reminders";
    // The platform's default importance level for a channel.
    static constexpr int IMPORTANCE_DEFAULT = 3;

    // `addon` may be null (desktop, web); it must outlive the facade.
    Notifications(Loc& loc, PlatformKind platform, NotificationAddon* addon);
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // Starts the add-on on Android; elsewhere nothing, and the facade stays
    // unavailable.
    void start();

    bool is_available() const { return ready_; }
    // Nothing when not ready or when delay_sec <= 0; otherwise replaces any
    // pending reminder of the same kind.
    void schedule(Kind kind, int64_t delay_sec, const std::string& title, const std::string& body);
    void cancel(Kind kind);
    void cancel_all();

    static int number(Kind kind) { return static_cast<int>(kind); }

private:
    void on_addon_ready();

    Loc& loc_;
    PlatformKind platform_;
    NotificationAddon* addon_;
    bool ready_ = false;
    Connection init_connection_;
};

}  // namespace velmora
