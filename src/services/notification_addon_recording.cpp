/*
 * Logs the facade's requests as JSON arrays in call order and keeps the resulting state beside the
 * log: the granted permissions and the pending reminders. The permission queries leave no entry.
 * Taking the log empties it but leaves that state alone.
 */
#include "services/notification_addon_recording.h"

namespace velmora {

void RecordingNotificationAddon::initialize() {
    calls_.push_back(nlohmann::json::array({"initialize"}));
    // This runs inside initialize(), so a listener must be connected before the call to hear it.
    if (complete_at_once_) initialization_completed.emit();
}

void RecordingNotificationAddon::create_channel(const std::string& id, const std::string& name,
                                                const std::string& description, int importance) {
    calls_.push_back(nlohmann::json::array({"create_channel", id, name, description, importance}));
}

void RecordingNotificationAddon::request_post_notifications_permission() {
    calls_.push_back(nlohmann::json::array({"request_post_notifications_permission"}));
    post_granted_ = true;
}

void RecordingNotificationAddon::request_exact_alarm_permission() {
    calls_.push_back(nlohmann::json::array({"request_exact_alarm_permission"}));
    exact_granted_ = true;
}

void RecordingNotificationAddon::schedule(int id, const std::string& channel_id, const std::string& title,
                                          const std::string& text, int64_t delay_sec) {
    // The entry puts the delay before the texts and omits the channel, which only the pending
    // reminder keeps.
    calls_.push_back(nlohmann::json::array({"schedule", id, delay_sec, title, text}));
    // Scheduling an id again overwrites its pending reminder.
    pending_[id] = Pending{channel_id, title, text, delay_sec};
}

void RecordingNotificationAddon::cancel(int id) {
    calls_.push_back(nlohmann::json::array({"cancel", id}));
    pending_.erase(id);
}

nlohmann::json RecordingNotificationAddon::take_calls() {
    nlohmann::json out = nlohmann::json::array();
    // The swap leaves an empty array behind, ready for the next calls.
    std::swap(out, calls_);
    return out;
}

}  // namespace velmora
