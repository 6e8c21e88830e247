// Leaving and returning: the save, the background reminders with their
// kinds, delays and texts, and their cancellation on return.
#include <fstream>

#include "clock_fixture.h"

namespace velmora::testing {
namespace {

using Kind = Notifications::Kind;

nlohmann::json schedule_call(Kind k, int64_t delay, const std::string& title, const std::string& body) {
    return nlohmann::json::array({"schedule", static_cast<int>(k), delay, title, body});
}
nlohmann::json cancel_call(Kind k) { return nlohmann::json::array({"cancel", static_cast<int>(k)}); }

// The ids of the reminders a background leaves pending, with their delays.
std::map<int, int64_t> pending_delays(const RecordingNotificationAddon& a) {
    std::map<int, int64_t> out;
    for (const auto& [id, p] : a.pending()) out[id] = p.delay_sec;
    return out;
}

TEST_F(ClockTest, BackgroundWhileRestingWithToiletNeedThenForeground) {
    use_android_notifications();
    loc_.set_lang("en");
    GameData& g = *game_;
    g.resting_started_unix = now() - 100;  // 200 s left of 300
    g._rest_start_energy = 50;
    g.needs_toilet = true;
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    const nlohmann::json expected = nlohmann::json::array({
        cancel_call(Kind::TIMER_REST),
        schedule_call(Kind::TIMER_REST, 200, "Puppy is well rested!", "Come check the game — energy is full."),
        cancel_call(Kind::TOILET_NEED),
        schedule_call(Kind::TOILET_NEED, 180, "Puppy needs to go!", "Don't forget to walk them or change the pad."),
    });
    EXPECT_EQ(addon_.take_calls(), expected);

    g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
    nlohmann::json all = nlohmann::json::array();
    for (Kind k : Notifications::ALL_KINDS) all.push_back(cancel_call(k));
    EXPECT_EQ(addon_.take_calls(), all);
    EXPECT_TRUE(addon_.pending().empty());
}

// An add-on that looks at the save file whenever something is scheduled.
class SaveWatchingAddon final : public NotificationAddon {
public:
    explicit SaveWatchingAddon(std::filesystem::path save) : save_(std::move(save)) {}
    void initialize() override { initialization_completed.emit(); }
    void create_channel(const std::string&, const std::string&, const std::string&, int) override {}
    bool has_post_notifications_permission() override { return true; }
    void request_post_notifications_permission() override {}
    bool has_exact_alarm_permission() override { return true; }
    void request_exact_alarm_permission() override {}
    void schedule(int, const std::string&, const std::string&, const std::string&, int64_t) override {
        ++scheduled;
        if (std::filesystem::exists(save_)) ++scheduled_after_save;
    }
    void cancel(int) override {}
    int scheduled = 0;
    int scheduled_after_save = 0;

private:
    std::filesystem::path save_;
};

TEST_F(ClockTest, BackgroundAndCloseSaveBeforeScheduling) {
    GameData& g = *game_;
    SaveWatchingAddon watcher(g.save_path());
    Notifications facade(loc_, PlatformKind::android, &watcher);
    facade.start();
    g.set_notifications(&facade);
    g.needs_toilet = true;
    for (auto event : {GameData::AppLifecycle::background, GameData::AppLifecycle::close_requested}) {
        std::filesystem::remove(g.save_path());
        g.last_seen_unix = now() - 500;
        watcher.scheduled = watcher.scheduled_after_save = 0;
        g.handle_app_lifecycle(event);
        EXPECT_EQ(watcher.scheduled, 1);
        EXPECT_EQ(watcher.scheduled_after_save, 1);
        EXPECT_EQ(g.last_seen_unix, now()) << "the save stamps the time";
    }
    g.set_notifications(nullptr);
}

TEST_F(ClockTest, NoPetMeansNoSaveAndNoReminders) {
    use_android_notifications();
    GameData& g = *game_;
    g.exists = false;
    g.needs_toilet = true;
    g.is_sick = true;
    std::filesystem::remove(g.save_path());
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    g.handle_app_lifecycle(GameData::AppLifecycle::close_requested);
    EXPECT_FALSE(std::filesystem::exists(g.save_path()));
    EXPECT_EQ(addon_.take_calls(), nlohmann::json::array());
}

TEST_F(ClockTest, EachConditionSchedulesItsReminder) {
    struct Case {
        const char* name;
        void (*setup)(GameData&, int64_t now);
        std::map<int, int64_t> pending;
    };
    const Case cases[] = {
        {"nothing to remind", [](GameData&, int64_t) {}, {}},
        {"walk 250 s in", [](GameData& g, int64_t t) { g.walk_started_unix = t - 250; }, {{2, 350}}},
        {"time-out just begun", [](GameData& g, int64_t t) { g.punish_started_unix = t; }, {{3, 300}}},
        {"vet visit 10 s in", [](GameData& g, int64_t t) { g.vet_visit_started_unix = t - 10; }, {{4, 290}}},
        {"pad change 179 s in", [](GameData& g, int64_t t) { g.pad_change_started_unix = t - 179; }, {{5, 1}}},
        {"rest already over", [](GameData& g, int64_t t) { g.resting_started_unix = t - 300; }, {}},
        {"distressed", [](GameData& g, int64_t) { g.mood = 20; g.bond = 5; }, {{7, 180}}},
        {"one critical bar is no distress", [](GameData& g, int64_t) { g.bond = 5; }, {}},
        {"ill", [](GameData& g, int64_t) { g.is_sick = true; }, {{8, 180}}},
        {"vaccination due", [](GameData& g, int64_t) { g.needs_vaccination = true; }, {{9, 180}}},
        {"vaccination visit under way",
         [](GameData& g, int64_t t) { g.needs_vaccination = true; g.vaccination_visit_started_unix = t - 5; }, {}},
        {"room cleaning has no reminder", [](GameData& g, int64_t t) { g.room_clean_started_unix = t; }, {}},
        {"toilet timer not yet due has none", [](GameData& g, int64_t t) { g.toilet_timer_started_unix = t + 300; }, {}},
        {"everything at once",
         [](GameData& g, int64_t t) {
             g.resting_started_unix = t - 1;
             g.walk_started_unix = t - 1;
             g.punish_started_unix = t - 1;
             g.vet_visit_started_unix = t - 1;
             g.pad_change_started_unix = t - 1;
             g.needs_toilet = true;
             g.hunger = 0;
             g.water = 0;
             g.is_sick = true;
             g.needs_vaccination = true;
         },
         {{1, 299}, {2, 599}, {3, 299}, {4, 299}, {5, 179}, {6, 180}, {7, 180}, {8, 180}, {9, 180}}},
    };
    use_android_notifications();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adopt_by_hand(15 * DAY);
        GameData& g = *game_;
        g.hunger = g.energy = g.mood = g.water = g.hygiene = g.health = 100;
        g.bond = 50;
        g.resting_started_unix = g.walk_started_unix = g.punish_started_unix = g.vet_visit_started_unix = 0;
        g.pad_change_started_unix = g.room_clean_started_unix = g.vaccination_visit_started_unix = 0;
        g.toilet_timer_started_unix = 0;
        g.needs_toilet = g.is_sick = g.needs_vaccination = false;
        c.setup(g, now());
        g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
        g.handle_app_lifecycle(GameData::AppLifecycle::background);
        EXPECT_EQ(pending_delays(addon_), c.pending);
    }
}

TEST_F(ClockTest, ReminderOrderAndTextsFollowTheLanguageOfTheMoment) {
    use_android_notifications();
    GameData& g = *game_;
    g.is_sick = true;
    g.needs_toilet = true;
    loc_.set_lang("ru");
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    nlohmann::json calls = addon_.take_calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], schedule_call(Kind::TOILET_NEED, 180, "Щенок просится в туалет!",
                                      "Не забудьте вывести его или сменить пелёнку."));
    EXPECT_EQ(calls[3], schedule_call(Kind::ILLNESS, 180, "Щенок приболел", "Ему нужны лекарство и забота."));
    loc_.set_lang("en");
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    calls = addon_.take_calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3], schedule_call(Kind::ILLNESS, 180, "Puppy isn't feeling well", "They need medicine and some care."));
    EXPECT_EQ(addon_.pending().size(), 2u) << "each kind replaces its earlier reminder";
}

TEST_F(ClockTest, RestReminderTextInRussianReadsInCyrillic) {
    use_android_notifications();
    loc_.set_lang("ru");
    GameData& g = *game_;
    g.resting_started_unix = now();
    g._rest_start_energy = 10;
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    ASSERT_EQ(addon_.pending().count(1), 1u);
    EXPECT_EQ(addon_.pending().at(1).title, "Щенок выспался!");
    EXPECT_EQ(addon_.pending().at(1).text, "Загляните в игру — энергия полна.");
}

TEST_F(ClockTest, LifecycleOnDesktopStillSavesAndSchedulesNothing) {
    notifications_ = std::make_unique<Notifications>(loc_, PlatformKind::desktop, &addon_);
    notifications_->start();
    game_->set_notifications(notifications_.get());
    GameData& g = *game_;
    g.needs_toilet = true;
    std::filesystem::remove(g.save_path());
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
    EXPECT_TRUE(std::filesystem::exists(g.save_path()));
    EXPECT_EQ(addon_.take_calls(), nlohmann::json::array());
}

TEST_F(ClockTest, LifecycleWithoutAFacadeIsHarmless) {
    GameData& g = *game_;
    g.needs_toilet = true;
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
    EXPECT_TRUE(std::filesystem::exists(g.save_path()));
}

}  // namespace
}  // namespace velmora::testing
