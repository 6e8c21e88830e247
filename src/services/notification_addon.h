// What the reminder facade needs of a local-notification add-on: the Android
// add-on implements it on phones; the recording fake stands in for it in
// tests and velmora-sim. Desktop and web builds have none.
#pragma once

#include <cstdint>
#include <string>

#include "core/signal.h"

namespace velmora {

class NotificationAddon {
public:
    virtual ~NotificationAddon() = default;

    // Raised once when the initialisation begun by `initialize` completes.
    Signal<> initialization_completed;

    // Creates the scheduler and starts its initialisation.
    virtual void initialize() = 0;
    virtual void create_channel(const std::string& id, const std::string& name, const std::string& description,
                                int importance) = 0;
    virtual bool has_post_notifications_permission() = 0;
    virtual void request_post_notifications_permission() = 0;
    virtual bool has_exact_alarm_permission() = 0;
    virtual void request_exact_alarm_permission() = 0;
    virtual void schedule(int id, const std::string& channel_id, const std::string& title, const std::string& text,
                          int64_t delay_sec) = 0;
    virtual void cancel(int id) = 0;
};

}  // namespace velmora
