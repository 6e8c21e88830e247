/*
 * Passes reminders on to the add-on once its start-up has completed. start() connects and
 * initializes, the completion signal sets up the channel and permissions, and only then do
 * schedule and cancel reach the add-on. Requests made earlier are dropped, not queued.
 */
#include "services/notifications.h"

#include "services/loc.h"
#include "services/notification_addon.h"

namespace velmora {

Notifications::Notifications(Loc& loc, PlatformKind platform, NotificationAddon* addon)
    : loc_(loc), platform_(platform), addon_(addon) {}

void Notifications::start() {
    // The connection test makes a second start() do nothing while the first still waits for
    // completion.
    if (platform_ != PlatformKind::android || !addon_ || ready_ || init_connection_.connected()) return;
    // Connected before initialize() because an add-on may report completion from inside that call.
    init_connection_ = addon_->initialization_completed.connect([this] { on_addon_ready(); });
    addon_->initialize();
}

void Notifications::on_addon_ready() {
    // A repeated completion signal must not create the channel or ask for permissions again.
    if (ready_) return;
    // Named in the language current when the add-on comes up.
    addon_->create_channel(CHANNEL_ID, loc_.t("notif_channel_name"), loc_.t("notif_channel_description"),
                           IMPORTANCE_DEFAULT);
    // Asked without waiting for the answer: reminders are simply not shown
    // if the player says no.
    if (!addon_->has_post_notifications_permission()) addon_->request_post_notifications_permission();
    if (!addon_->has_exact_alarm_permission()) addon_->request_exact_alarm_permission();
    ready_ = true;
}

void Notifications::schedule(Kind kind, int64_t delay_sec, const std::string& title, const std::string& body) {
    if (!ready_ || delay_sec <= 0) return;
    // The kind's number serves as the id in both calls, so only the reminder of this kind is
    // replaced.
    addon_->cancel(number(kind));
    addon_->schedule(number(kind), CHANNEL_ID, title, body, delay_sec);
}

void Notifications::cancel(Kind kind) {
    if (!ready_) return;
    addon_->cancel(number(kind));
}

void Notifications::cancel_all() {
    if (!ready_) return;
    for (Kind k : ALL_KINDS) addon_->cancel(number(k));
}

}  // namespace velmora
