// The reminder facade: unavailable off Android, its start-up on Android,
// and schedule / cancel / cancel_all once ready.
#include <gtest/gtest.h>

#include "services/loc.h"
#include "services/notification_addon_recording.h"
#include "services/notifications.h"

namespace velmora {
namespace {

using Kind = Notifications::Kind;
using nlohmann::json;

// These numbers are the ids handed to the add-on, as the cancel and schedule calls in the later
// tests show. Renumbering a kind would make a cancel miss a reminder scheduled under its old id.
TEST(Notifications, KindNumbersAndChannel) {
    const std::pair<Kind, int> numbers[] = {
        {Kind::TIMER_REST, 1},  {Kind::TIMER_WALK, 2},    {Kind::TIMER_PUNISH, 3},
        {Kind::TIMER_VET_VISIT, 4}, {Kind::TIMER_PAD_CHANGE, 5}, {Kind::TOILET_NEED, 6},
        {Kind::CRITICAL_STAT, 7}, {Kind::ILLNESS, 8},     {Kind::VACCINATION_DUE, 9},
    };
    for (const auto& [kind, n] : numbers) EXPECT_EQ(Notifications::number(kind), n);
    EXPECT_EQ(Notifications::ALL_KINDS.size(), 9u);
    EXPECT_STREQ(Notifications::CHANNEL_ID, "velmora_reminders");
}

TEST(Notifications, UnavailableAndSilentOffAndroid) {
    for (PlatformKind platform : {PlatformKind::desktop, PlatformKind::web}) {
        SCOPED_TRACE(platform_name(platform));
        Loc loc;
        RecordingNotificationAddon addon;
        Notifications n(loc, platform, &addon);
        n.start();
        EXPECT_FALSE(n.is_available());
        n.schedule(Kind::TIMER_REST, 100, "t", "b");
        n.cancel(Kind::TIMER_REST);
        n.cancel_all();
        // A working add-on was passed in, so the empty record shows that the platform alone is
        // enough to keep the facade silent, even for start.
        EXPECT_EQ(addon.take_calls(), json::array());
    }
    // Android without an add-on stays unavailable too.
    Loc loc;
    // The facade must check the pointer before each use: with a null add-on, start, schedule and
    // cancel_all have to return quietly.
    Notifications n(loc, PlatformKind::android, nullptr);
    n.start();
    EXPECT_FALSE(n.is_available());
    n.schedule(Kind::ILLNESS, 180, "t", "b");
    n.cancel_all();
}

TEST(Notifications, AndroidStartUpCreatesTheChannelInTheCurrentLanguage) {
    struct Case {
        const char* lang;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {"ru", "Напоминания о питомце", "Уведомления о щенке из «Velmora»"},
        {"en", "Pet reminders", "Reminders about your puppy from Velmora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Loc loc;
        // The language is chosen before start, because the channel's name and description are
        // taken from Loc during start-up.
        loc.set_lang(c.lang);
        RecordingNotificationAddon addon;
        Notifications n(loc, PlatformKind::android, &addon);
        EXPECT_FALSE(n.is_available());
        n.start();
        EXPECT_TRUE(n.is_available());
        // The order matters as well as the content: the channel is created once initialisation has
        // completed, and the two permission requests follow. This add-on completes at once, so the
        // whole sequence has run by the time start returns.
        const json expected = json::array({
            json::array({"initialize"}),
            json::array({"create_channel", "velmora_reminders", c.name, c.description, Notifications::IMPORTANCE_DEFAULT}),
            json::array({"request_post_notifications_permission"}),
            json::array({"request_exact_alarm_permission"}),
        });
        EXPECT_EQ(addon.take_calls(), expected);
    }
}

TEST(Notifications, RequestsBeforeTheAddOnIsReadyAreDropped) {
    Loc loc;
    // With completion held back, the facade stays between started and ready until
    // complete_initialization is called, which is the state this test needs.
    RecordingNotificationAddon addon(/*complete_at_once=*/false);
    Notifications n(loc, PlatformKind::android, &addon);
    n.start();
    n.start();  // a second start does not initialise twice
    EXPECT_FALSE(n.is_available());
    n.schedule(Kind::TIMER_WALK, 60, "t", "b");
    n.cancel_all();
    // One initialize for two starts, and no trace of the schedule or of cancel_all.
    EXPECT_EQ(addon.take_calls(), json::array({json::array({"initialize"})}));
    addon.complete_initialization();
    EXPECT_TRUE(n.is_available());
    EXPECT_TRUE(addon.pending().empty()) << "not queued for later";
    // Permissions once granted are not asked for again on a later start.
    Notifications again(loc, PlatformKind::android, &addon);
    // Clears what the first facade's start-up recorded, so that the calls read below belong to the
    // second one.
    addon.take_calls();
    again.start();
    addon.complete_initialization();
    const json calls = addon.take_calls();
    // Two calls instead of four: initialize and create_channel, with no permission request. The
    // second facade is a new object, so it can learn of the grant from the shared add-on alone.
    // The size is asserted because calls[1] is read next.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1][0], "create_channel");
}

// Starts each test with a ready facade and an empty call record. The facade is declared last
// because it is constructed from the other two members, and this order also destroys it before
// them.
class ReadyNotifications : public ::testing::Test {
protected:
    ReadyNotifications() : n_(loc_, PlatformKind::android, &addon_) {
        n_.start();
        addon_.take_calls();
    }
    Loc loc_;
    RecordingNotificationAddon addon_;
    Notifications n_;
};

// Each schedule is preceded by a cancel of the same id, even the first, when nothing is pending.
// The later request wins whatever its delay, here 50 s over 200 s, and one entry remains under id
// 1.
TEST_F(ReadyNotifications, ScheduleReplacesTheSameKind) {
    n_.schedule(Kind::TIMER_REST, 200, "first", "a");
    n_.schedule(Kind::TIMER_REST, 50, "second", "b");
    const json expected = json::array({
        json::array({"cancel", 1}), json::array({"schedule", 1, 200, "first", "a"}),
        json::array({"cancel", 1}), json::array({"schedule", 1, 50, "second", "b"}),
    });
    EXPECT_EQ(addon_.take_calls(), expected);
    ASSERT_EQ(addon_.pending().size(), 1u);
    EXPECT_EQ(addon_.pending().at(1).title, "second");
    EXPECT_EQ(addon_.pending().at(1).delay_sec, 50);
    EXPECT_EQ(addon_.pending().at(1).channel_id, "velmora_reminders");
}

// A delay of 0 or less is turned away before the cancel that normally opens a schedule. The
// reminder already pending with 180 s therefore survives untouched.
TEST_F(ReadyNotifications, NonPositiveDelayNeitherSchedulesNorCancels) {
    n_.schedule(Kind::TOILET_NEED, 180, "t", "b");
    addon_.take_calls();
    for (int64_t delay : {int64_t{0}, int64_t{-5}}) {
        n_.schedule(Kind::TOILET_NEED, delay, "x", "y");
        EXPECT_EQ(addon_.take_calls(), json::array());
    }
    ASSERT_EQ(addon_.pending().count(6), 1u);
    EXPECT_EQ(addon_.pending().at(6).delay_sec, 180);
}

TEST_F(ReadyNotifications, CancelAndCancelAll) {
    n_.schedule(Kind::TIMER_WALK, 10, "w", "w");
    n_.schedule(Kind::ILLNESS, 180, "i", "i");
    n_.schedule(Kind::VACCINATION_DUE, 180, "v", "v");
    n_.cancel(Kind::ILLNESS);
    EXPECT_EQ(addon_.pending().size(), 2u);
    addon_.take_calls();
    // Two reminders are pending, yet a cancel goes out for each of the nine ids in ascending
    // order: cancel_all walks the kinds and does not depend on what is scheduled.
    n_.cancel_all();
    json expected = json::array();
    for (int id = 1; id <= 9; ++id) expected.push_back(json::array({"cancel", id}));
    EXPECT_EQ(addon_.take_calls(), expected);
    EXPECT_TRUE(addon_.pending().empty());
}

}  // namespace
}  // namespace velmora
