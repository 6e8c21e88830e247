// A stand-in for the Android notification add-on that writes down every call
// the facade makes, for tests and velmora-sim's `platform android`. It
// completes its start-up at once (unless told to wait) and grants a
// permission once asked.
#pragma once

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/notification_addon.h"

namespace velmora {

class RecordingNotificationAddon final : public NotificationAddon {
public:
    struct Pending {
        std::string channel_id;
        std::string title;
        std::string text;
        int64_t delay_sec = 0;
    };

    explicit RecordingNotificationAddon(bool complete_at_once = true) : complete_at_once_(complete_at_once) {}

    void initialize() override;
    // Reports the completion of a start-up that was told to wait.
    void complete_initialization() { initialization_completed.emit(); }
    void create_channel(const std::string& id, const std::string& name, const std::string& description,
                        int importance) override;
    bool has_post_notifications_permission() override { return post_granted_; }
    void request_post_notifications_permission() override;
    bool has_exact_alarm_permission() override { return exact_granted_; }
    void request_exact_alarm_permission() override;
    void schedule(int id, const std::string& channel_id, const std::string& title, const std::string& text,
                  int64_t delay_sec) override;
    void cancel(int id) override;

    // The calls since the last take: ["schedule", id, delay, title, body],
    // ["cancel", id], ["initialize"], ["create_channel", id, name,
    // description, importance], ["request_post_notifications_permission"],
    // ["request_exact_alarm_permission"].
    nlohmann::json take_calls();
    const nlohmann::json& calls() const { return calls_; }
    // Reminders scheduled and not cancelled, by id.
    const std::map<int, Pending>& pending() const { return pending_; }

private:
    nlohmann::json calls_ = nlohmann::json::array();
    std::map<int, Pending> pending_;
    bool complete_at_once_;
    bool post_granted_ = false;
    bool exact_granted_ = false;
};

}  // namespace velmora
